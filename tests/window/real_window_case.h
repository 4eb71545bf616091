#pragma once

// One case: an X server of its own, the real program in it, and the ways to watch it and press
// its keys. Waits poll the window against a deadline and end the case with the reason, and the
// last frame seen, when it passes.

// GoogleTest first: Xlib's macros (None among them) would break its headers.
#include <gtest/gtest.h>

#include "deadline.h"
#include "keyboard.h"
#include "picture.h"
#include "program_run.h"
#include "scaled_picture.h"
#include "scene_pictures.h"
#include "temp_folder.h"
#include "weston.h"
#include "window_manager.h"
#include "x_server.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct seen_frame {
    picture image;  // the frame the window shows, at factor 1; the window's own pixels when shape says why not
    std::optional<point> ship;
    std::optional<point> lollipop;
    std::string shape;  // why the window shows no frame as the case expects it (see shown_as), or ""
};

// Tells why a frame is not yet the one wanted, or "" when it is.
using frame_test = std::function<std::string(const seen_frame&)>;

// SEASIDE_ON_WAYLAND set: the cases run the program on a Wayland compositor nested in their X
// server instead of on that server itself.
bool cases_on_wayland();

// The three pictures as the program finds them in its folder, for the standard scene.
program_setup standard_pictures();

// The desktop a case runs on: on X its screen and the density its resources give, on Wayland
// the compositor's output. The X server then holds the output and a strip beside it for the
// suite's own window.
struct desktop {
    int width = 800;  // the X server's screen, in its pixels
    int height = 600;
    int dpi = 96;  // Xft.dpi in the root window's resources; none set at 96, as on a plain X server
    int depth = 24;  // bits a pixel of the X server's screen
    int output_width = 760;  // in the compositor's own units: its pixels are these times the scale
    int output_height = 560;
    double output_scale = 1;
    // KWin and mutter run their cases on Wayland whatever SEASIDE_ON_WAYLAND says.
    compositor_kind compositor = compositor_kind::weston;
    // The compositor serves X clients too, through XWayland, and the program is given both
    // displays, as a Wayland desktop gives them.
    bool xwayland = false;
};

class real_window_case : public testing::Test {
protected:
    explicit real_window_case(const desktop& on = {});
    ~real_window_case() override;

    // Starts the program and waits for its window, giving it the keyboard's focus unless told not to.
    void start(const program_setup& setup = standard_pictures(), bool focused = true);

    // The window's picture, taken as the scene shown as shown_as says.
    seen_frame look();
    // The window shows black until the program's first frame: this waits that out.
    void wait_for_scene(const scene_buffers& buffers = standard_buffers());
    seen_frame wait_for(const std::string& what, const frame_test& unmet, std::chrono::milliseconds timeout = 20s);
    // Watches until the scene has visibly changed this many times, each change a new frame, every
    // frame passing the test: a clock that counts frames, not seconds.
    void watch_frames(int changes, const frame_test& test);

    // A window of the suite's own, away from the program's, that can take the focus from it.
    Window other_window();
    void focus_other_window();

    // On Wayland, once the window changes its size: waits until the compositor shows it at the
    // size, then keeps weston's cursor off it. Nothing on X.
    void follow_the_window_to(window_size size);
    // Where the window's drawable area lies on the screen (on Wayland, on the compositor's output).
    point window_position();
    // Left Alt held, Enter tapped: the switch to full screen and back.
    void press_alt_enter();

    // Starts a window manager (openbox unless told) on the X server and waits until it manages
    // windows; it ends with the case.
    void start_window_manager(const manager_start& which = {});
    // What wmctrl -b add,fullscreen (or remove) asks of the window manager for the program's window.
    void ask_for_full_screen(bool on);

    // Ends the program's display under it: the X server, or the Wayland compositor.
    void end_display();

    // Holds both arrows until the ship stands in the corner of their two limits, every frame the
    // scene.
    void steer_into_corner(KeySym one, KeySym other, const corner_range& corner);
    // To the top right, across the video line, and back to the bottom left: all four limits, and
    // the address handed over once.
    void steer_to_every_limit();
    // Up to the limit at the top, short of the video line.
    void steer_up();

    // Taps Escape and expects the program to end with status 0.
    void end_with_escape();

    [[noreturn]] void fail(const std::string& why, const seen_frame* last = nullptr);

    Display* display() const { return server.display(); }

    desktop on_desktop;
    temp_folder folder;
    x_server server;
    keyboard keys{server.display()};
    std::unique_ptr<weston> compositor;  // on Wayland
    std::unique_ptr<program_run> program;
    // How the window shows the scene: the factor in the window's own pixels, and where.
    scene_view shown_as;

private:
    std::vector<Window> ours_;
    pid_t window_manager_ = -1;
};

// "" when the frame is the scene of these buffers with the pictures where they are seen.
std::string scene_difference(const seen_frame& frame, const scene_buffers& buffers);
// The committed pictures, as the program finds them beside its file.
program_setup real_pictures();
// "" when the frame is the scene of the real pictures (or of these, as a screen of fewer colours
// shows them), the ship and the lollipop seen near where they start: they carry no marks.
std::string real_scene_difference(const seen_frame& frame, const scene_buffers& real = real_buffers());
// "" when the ship (or the lollipop) is seen within the range.
std::string ship_within(const seen_frame& frame, const corner_range& range);
std::string lollipop_within(const seen_frame& frame, const corner_range& range);
