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
#include "scene_pictures.h"
#include "temp_folder.h"
#include "weston.h"
#include "x_server.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct seen_frame {
    picture image;
    std::optional<point> ship;
    std::optional<point> lollipop;
};

// Tells why a frame is not yet the one wanted, or "" when it is.
using frame_test = std::function<std::string(const seen_frame&)>;

// SEASIDE_ON_WAYLAND set: the cases run the program on a Wayland compositor nested in their X
// server instead of on that server itself.
bool cases_on_wayland();

// The three pictures as the program finds them in its folder, for the standard scene.
program_setup standard_pictures();

class real_window_case : public testing::Test {
protected:
    real_window_case();

    // Starts the program and waits for its window, giving it the keyboard's focus unless told not to.
    void start(const program_setup& setup = standard_pictures(), bool focused = true);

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

    // Ends the program's display under it: the X server, or the Wayland compositor.
    void end_display();

    // Taps Escape and expects the program to end with status 0.
    void end_with_escape();

    [[noreturn]] void fail(const std::string& why, const seen_frame* last = nullptr);

    Display* display() const { return server.display(); }

    temp_folder folder;
    x_server server{folder.path()};
    keyboard keys{server.display()};
    std::unique_ptr<weston> compositor;  // on Wayland
    std::unique_ptr<program_run> program;

private:
    std::vector<Window> ours_;
};

// "" when the frame is the scene of these buffers with the pictures where they are seen.
std::string scene_difference(const seen_frame& frame, const scene_buffers& buffers);
// "" when the ship (or the lollipop) is seen within the range.
std::string ship_within(const seen_frame& frame, const corner_range& range);
std::string lollipop_within(const seen_frame& frame, const corner_range& range);
