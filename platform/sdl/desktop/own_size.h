#pragma once

// The window's one size, given back to it after full screen or a maximise. A window manager may
// give back another: fluxbox, which counts its title bar twice, gives 550 x 313 for 550 x 316. The
// first size a manager gives the window once it is out of full screen, and no longer the screen's
// (which may still come after the switch back), is the one given back; where it is not the
// window's own, the window asks for its own once.

struct pixel_size {
    int width = 0;
    int height = 0;
    friend bool operator==(const pixel_size&, const pixel_size&) = default;
};

struct own_size_step {
    bool still_awaiting = false;    // the size given back is yet to come
    bool ask_for_own_size = false;  // once, now
};

// What a size the window manager gave the window asks of it: awaiting says the window is back
// from full screen or a maximise and no size has been given back since.
own_size_step on_size_given(bool awaiting, bool full_screen, pixel_size given, pixel_size screen, pixel_size own);
