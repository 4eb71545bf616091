// The scene at the size the desktop asks for, and in full screen: every frame pixel an exact block
// of the window's pixels, black around, and the steering, the video line and Escape as at factor 1.

#include "real_window_case.h"

#include <X11/keysym.h>

namespace {

class scaled_scene : public real_window_case {
protected:
    using real_window_case::real_window_case;

    void SetUp() override {
        if (runs_the_windows_build()) GTEST_SKIP() << "Wine's desktop takes its density from LogPixels, not Xft.dpi";
    }

    // On a screen of 16 bits a pixel the suite's pictures would lose the marks in their colours:
    // the real ones are watched bobbing instead, until the scene has changed this many times,
    // every frame the real scene in the screen's colours. Only the changed rectangles are sent
    // after the first frame, so each change is one of them, seen where the view puts it.
    void watch_the_real_scene_at_16_bits(int changes) {
        static const scene_buffers shown = at_16_bits(real_buffers());
        const frame_test unmet = [](const seen_frame& f) {
            return f.shape.empty() ? real_scene_difference(f, shown) : f.shape;
        };
        seen_frame last = wait_for("the real scene in 16 bits a pixel", unmet);
        int seen = 0;
        const bool done = poll_until(
            [&] {
                seen_frame frame = look();
                if (const std::string why = unmet(frame); !why.empty()) fail(why, &frame);
                if (!difference(frame.image, last.image).empty()) ++seen;
                last = std::move(frame);
                return seen >= changes;
            },
            30s, 5ms);
        if (!done) fail("the scene stopped changing after " + std::to_string(seen) + " frames", &last);
    }
};

// 0 for a factor: the case says nothing there.
struct density_case {
    const char* name;
    desktop on;
    int factor_on_x;
    int factor_on_wayland;
    friend void PrintTo(const density_case& d, std::ostream* out) { *out << d.name; }
};

class density : public scaled_scene, public testing::WithParamInterface<density_case> {
protected:
    density() : scaled_scene(GetParam().on) {}
};

TEST_P(density, shows_every_frame_pixel_as_a_block_of_the_factor_and_steers_as_at_factor_1) {
    const int factor = compositor ? GetParam().factor_on_wayland : GetParam().factor_on_x;
    if (factor == 0) GTEST_SKIP() << "not a case on this display";
    const bool sixteen_bits = GetParam().on.depth == 16;
    shown_as = {factor, scene_placement::fills_the_window};
    start(sixteen_bits ? real_pictures() : standard_pictures());
    const window_size size = program->area_size(display());
    EXPECT_EQ(size.width, 550 * factor);
    EXPECT_EQ(size.height, 316 * factor);
    if (const std::optional<window_size> fixed = program->fixed_size(display())) {
        EXPECT_EQ(fixed->width, 550 * factor) << "the window may be resized";
        EXPECT_EQ(fixed->height, 316 * factor) << "the window may be resized";
    } else if (!compositor) {
        ADD_FAILURE() << "the window does not ask to keep one size";
    }
    if (sixteen_bits) {
        watch_the_real_scene_at_16_bits(8);
    } else {
        wait_for_scene();
        steer_to_every_limit();
    }
    end_with_escape();
}

// On X the density is the resources' Xft.dpi over 96, to the nearest whole number with halves up,
// at most what the screen holds; on Wayland it is the output's scale, which SDL gives.
const density_case densities[] = {
    {"dpi_192", {.width = 1200, .height = 700, .dpi = 192, .output_scale = 2}, 2, 2},
    {"dpi_288", {.width = 1700, .height = 1000, .dpi = 288, .output_scale = 3}, 3, 3},
    {"dpi_144_rounds_up", {.width = 1200, .height = 700, .dpi = 144}, 2, 0},
    {"dpi_120_rounds_down", {.width = 1200, .height = 700, .dpi = 120}, 1, 0},
    // 1100 x 632 would not fit the screen.
    {"dpi_192_on_a_screen_too_small", {.width = 1000, .height = 700, .dpi = 192}, 1, 0},
    // A surface of another format than the frame's, converted by SDL after the scaled copy.
    {"dpi_192_at_16_bits", {.width = 1200, .height = 700, .dpi = 192, .depth = 16}, 2, 0},
};
INSTANTIATE_TEST_SUITE_P(desktops, density, testing::ValuesIn(densities),
                         [](const auto& info) { return std::string(info.param.name); });

enum class switch_by { alt_enter, window_manager_request };

struct full_screen_case {
    const char* name;
    desktop on;
    switch_by how;
    scene_view windowed_on_x, full_on_x;
    scene_view windowed_on_wayland, full_on_wayland;  // a factor of 0: not a case there
    friend void PrintTo(const full_screen_case& c, std::ostream* out) { *out << c.name; }
};

class full_screen : public scaled_scene, public testing::WithParamInterface<full_screen_case> {
protected:
    full_screen() : scaled_scene(GetParam().on) {}

    void switch_to(bool full, const scene_view& view) {
        if (GetParam().how == switch_by::alt_enter)
            press_alt_enter();
        else
            ask_for_full_screen(full);
        shown_as = view;
        if (!compositor) return;
        const weston_output& output = compositor->output();
        follow_the_window_to(full ? window_size{output.pixels_wide(), output.pixels_high()}
                                  : window_size{window_width * view.factor, window_height * view.factor});
    }
};

// Switched to full screen and back, under a window manager on X: the scene centred at the largest
// factor that fits, black around, and steered there as in the window; back in its window, where
// the window was; and Escape ends the program in full screen.
TEST_P(full_screen, shows_the_scene_centred_at_the_largest_factor_and_goes_back_where_it_was) {
    const full_screen_case& c = GetParam();
    const scene_view windowed = compositor ? c.windowed_on_wayland : c.windowed_on_x;
    const scene_view full = compositor ? c.full_on_wayland : c.full_on_x;
    if (full.factor == 0) GTEST_SKIP() << "not a case on this display";
    if (!compositor) start_window_manager();
    shown_as = windowed;
    start();
    wait_for_scene();
    const point before = window_position();

    switch_to(true, full);
    wait_for_scene();
    steer_to_every_limit();

    switch_to(false, windowed);
    wait_for_scene();
    const point after = window_position();
    EXPECT_EQ(after, before) << "the window was at " << describe(before) << ", it is at " << describe(after);
    steer_up();

    switch_to(true, full);
    wait_for_scene();
    end_with_escape();
}

// On Wayland the outputs leave room above the scene for weston's cursor, which it draws into
// them.
constexpr scene_view at(int factor) { return {factor, scene_placement::fills_the_window}; }
constexpr scene_view centred_at(int factor) { return {factor, scene_placement::centred}; }
constexpr scene_view none{0, scene_placement::fills_the_window};

const full_screen_case full_screens[] = {
    {"by_alt_enter",
     {.width = 1200, .height = 700, .output_width = 1160, .output_height = 700},
     switch_by::alt_enter, at(1), centred_at(2), at(1), centred_at(2)},
    // On Wayland the output's scale times a factor of the program's own.
    {"by_alt_enter_at_dpi_192",
     {.width = 1700, .height = 1000, .dpi = 192, .output_width = 1160, .output_height = 700, .output_scale = 2},
     switch_by::alt_enter, at(2), centred_at(3), at(2), centred_at(4)},
    // The factor counts device pixels whatever the output's scale: 3 fits 2048 x 1400, where 2
    // would in the compositor's 1024 x 700 units.
    {"by_alt_enter_at_dpi_192_on_2048_by_1400",
     {.width = 2048, .height = 1400, .dpi = 192, .output_width = 1024, .output_height = 700, .output_scale = 2},
     switch_by::alt_enter, at(2), centred_at(3), at(2), centred_at(3)},
    // As wmctrl -b add,fullscreen asks: the window manager sets the window's state, and tells the
    // window nothing more.
    {"by_the_window_manager",
     {.width = 1200, .height = 700},
     switch_by::window_manager_request, at(1), centred_at(2), none, none},
};
INSTANTIATE_TEST_SUITE_P(ways, full_screen, testing::ValuesIn(full_screens),
                         [](const auto& info) { return std::string(info.param.name); });

// Full screen on a 16-bit X screen: the converted frame and every changed rectangle after it in
// the centred view, and back in the window at its corner.
struct sixteen_bit_screen : scaled_scene {
    sixteen_bit_screen() : scaled_scene(desktop{.width = 1200, .height = 700, .depth = 16}) {}
};

TEST_F(sixteen_bit_screen, shows_the_scene_centred_in_full_screen_and_back_in_its_window) {
    if (compositor) GTEST_SKIP() << "an X screen's case";
    start_window_manager();
    shown_as = at(1);
    start(real_pictures());
    watch_the_real_scene_at_16_bits(4);
    press_alt_enter();
    shown_as = centred_at(2);
    watch_the_real_scene_at_16_bits(4);
    press_alt_enter();
    shown_as = at(1);
    watch_the_real_scene_at_16_bits(4);
    end_with_escape();
}

// A Wayland desktop runs XWayland for X programs, and names both displays. On a scaled output
// only a native window is crisp: through XWayland the compositor stretches the X window's buffer
// and blends the edges of the pictures. Elsewhere the window goes through XWayland, where it costs
// less.
class wayland_desktop_with_xwayland : public scaled_scene {
protected:
    explicit wayland_desktop_with_xwayland(double output_scale)
        : scaled_scene(desktop{.output_scale = output_scale, .xwayland = true}) {}

    void SetUp() override {
        if (!cases_on_wayland() || runs_the_windows_build())
            GTEST_SKIP() << "a Wayland desktop's case: it runs with the cases on Wayland";
    }

    // Starts the program and finds its window in the compositor's scene by its title, from
    // whichever client shows it: the program itself, or XWayland for it.
    shown_view start_and_find_the_window() {
        program = std::make_unique<program_run>(standard_pictures(), server.display_name(), folder.path() + "/program",
                                                compositor.get());
        std::optional<shown_view> found;
        poll_until(
            [&] {
                for (const shown_view& view : compositor->views())
                    if (view.title == program->file_name()) found = view;
                return found || !program->running();
            },
            20s, 20ms);
        if (!found) fail("the compositor shows no window titled " + program->file_name() + "; the program wrote: " +
                         program->output());
        return *found;
    }
};

struct on_an_output_of_scale_2 : wayland_desktop_with_xwayland {
    on_an_output_of_scale_2() : wayland_desktop_with_xwayland(2) {}
};

TEST_F(on_an_output_of_scale_2, the_window_is_native_every_frame_pixel_a_2x2_block) {
    const shown_view shown = start_and_find_the_window();
    EXPECT_EQ(shown.pid, program->pid()) << "the window is shown by another client, XWayland";
    ASSERT_EQ(shown.role, "xdg_toplevel") << "not a Wayland window";
    shown_as = at(2);
    program->wait_for_window(display(), {});
    program->take_focus(display());
    wait_for_scene();
    const window_size size = program->area_size(display());
    EXPECT_EQ(size.width, 1100);
    EXPECT_EQ(size.height, 632);
    end_with_escape();
}

struct on_an_output_of_scale_1 : wayland_desktop_with_xwayland {
    on_an_output_of_scale_1() : wayland_desktop_with_xwayland(1) {}
};

TEST_F(on_an_output_of_scale_1, the_window_goes_through_xwayland) {
    const shown_view shown = start_and_find_the_window();
    EXPECT_NE(shown.pid, program->pid()) << "the window is the program's own Wayland window";
    EXPECT_NE(shown.role, "xdg_toplevel") << "the window is a Wayland window";
}

// An X server with no window manager has nobody to make the window full screen: Alt+Enter leaves
// it as it is, the whole frame still in it.
using no_window_manager = scaled_scene;

TEST_F(no_window_manager, alt_enter_leaves_the_window_as_it_is) {
    if (compositor) GTEST_SKIP() << "the compositor manages the window";
    start();
    wait_for_scene();
    press_alt_enter();
    watch_frames(8, [](const seen_frame& f) { return scene_difference(f, standard_buffers()); });
    steer_up();
    end_with_escape();
}

}  // namespace
