// The window's decorations where the program draws them itself, as on weston or GNOME on Wayland
// (SDL has libdecor draw them): on a dense output the title bar whole, its buttons drawn, in
// every start and back from full screen.

#include "real_window_case.h"
#include "screen_grab.h"

#include <X11/keysym.h>

namespace {

class decorations_on_an_output_of_scale_2 : public real_window_case {
protected:
    decorations_on_an_output_of_scale_2() : real_window_case(desktop{.output_width = 1024, .output_height = 700, .output_scale = 2}) {}

    void SetUp() override {
        if (!cases_on_wayland() || runs_the_windows_build())
            GTEST_SKIP() << "decorations the program draws itself: a Wayland desktop's case";
    }

    // The title bar: the part of the decorations as wide as the window, just above it.
    std::optional<shown_view> title_bar() const {
        const std::vector<shown_view> views = compositor->views();
        const std::optional<shown_view> window = toplevel_of(views, program->pid());
        if (!window) return std::nullopt;
        for (const shown_view& view : views)
            if (view.pid == program->pid() && view.role == "wl_subsurface" && view.x == window->x &&
                view.width == window->width && view.y + view.height == window->y)
                return view;
        return std::nullopt;
    }

    // Why the title bar is not whole, or "": its top rows one colour from end to end (a bar drawn
    // in part leaves what was there before, the desktop or an older bar, over the rest), and its
    // buttons drawn at its right end, a quarter of its width.
    std::string title_bar_flaw() {
        const std::optional<shown_view> bar = title_bar();
        if (!bar) return "the compositor shows no title bar above the window";
        const std::optional<picture> seen =
            grab(display(), compositor->output_window(), bar->x, bar->y, bar->width, bar->height);
        server.take_error();
        if (!seen) return "the title bar could not be read";
        const std::uint32_t colour = seen->at(0, 0);
        const int top_rows = bar->height / 8;
        for (int y = 0; y < top_rows; ++y)
            for (int x = 0; x < seen->width; ++x)
                if (seen->at(x, y) != colour)
                    return "the title bar is drawn only in part: its pixel (" + std::to_string(x) + ", " +
                           std::to_string(y) + ") is not the colour of its first";
        for (int y = top_rows; y < seen->height; ++y)
            for (int x = seen->width * 3 / 4; x < seen->width; ++x)
                if (seen->at(x, y) != colour) return {};
        return "the title bar has no buttons";
    }

    void wait_for_a_whole_title_bar() {
        std::string why;
        if (!poll_until([&] { return (why = title_bar_flaw()).empty(); }, 20s, 20ms))
            fail("waited in vain for a whole title bar: " + why);
    }
};

// A new program each time: whether the bar came out whole depended on when the compositor drew
// the window's first frames.
TEST_F(decorations_on_an_output_of_scale_2, the_title_bar_is_whole_in_every_start_and_back_from_full_screen) {
    constexpr int starts = 5;
    for (int n = 1; n <= starts; ++n) {
        SCOPED_TRACE("start " + std::to_string(n));
        shown_as = {2, scene_placement::fills_the_window};
        start();
        wait_for_scene();
        wait_for_a_whole_title_bar();
        if (n == starts) {
            press_alt_enter();
            shown_as = {3, scene_placement::centred};
            follow_the_window_to({2048, 1400});
            wait_for_scene();
            press_alt_enter();
            shown_as = {2, scene_placement::fills_the_window};
            follow_the_window_to({1100, 632});
            wait_for_scene();
            wait_for_a_whole_title_bar();
        }
        end_with_escape();
    }
}

}  // namespace
