#pragma once

// What the window offers through an X11 window manager's frame. Its size is fixed, so a maximise
// would either be refused or make it larger than its scene. The window names the functions it has
// in the Motif hints that the managers read: moving, minimising, closing and a resize (which full
// screen needs: metacity refuses full screen to a window without it, and the window's size limits
// still keep its size), and no maximise. xfwm4, metacity, fluxbox, icewm, mutter and KWin then draw
// no maximise button; openbox draws one on every window of one size, whatever the window says, and
// it does nothing there. On another driver nothing is done.

#include <SDL.h>

// Before the window is shown, as some managers read the hints only when it is mapped.
void offer_no_maximise(SDL_Window* window);

// Asks the window manager for this size, leaving the window where it is: SDL would also move it
// to where it last saw it, which fluxbox's reports of the window's place put a pixel off.
void ask_for_size_in_place(SDL_Window* window, int width, int height);

// Tells the window manager that the window keeps this one size, whatever SDL told it last.
void keep_size_limits(SDL_Window* window, int width, int height);
