// The window natively on the compositors of KDE Plasma and GNOME: KWin at the scales its settings
// offer, whole and fractional, and mutter at 200 %, where its output's pixels can be read. The
// scene at the desktop's factor (its scale to the nearest whole number, halves up), every frame
// pixel an exact block of the output's device pixels, filling its window; full screen at the
// largest factor that fits the output's device pixels; the steering, the video once and Escape as
// at factor 1.

#include "real_window_case.h"

namespace {

struct desktop_case {
    const char* name;
    compositor_kind compositor;
    double scale;
    scene_view windowed;
    window_size window;  // in the output's device pixels
    int full_screen_factor;
    friend void PrintTo(const desktop_case& c, std::ostream* out) { *out << c.name; }
};

const char* program_of(compositor_kind compositor) {
    return compositor == compositor_kind::kwin ? "kwin_wayland" : "mutter";
}
bool installed(compositor_kind compositor) { return !found_on_path(program_of(compositor)).empty(); }

// Where the compositor is not installed, the case is an X one, skipped before it starts the program.
desktop desktop_of(const desktop_case& c) {
    desktop on{.output_width = 1024, .output_height = 700, .output_scale = c.scale};
    if (installed(c.compositor)) on.compositor = c.compositor;
    return on;
}

class on_the_desktop : public real_window_case, public testing::WithParamInterface<desktop_case> {
protected:
    on_the_desktop() : real_window_case(desktop_of(GetParam())) {}

    void SetUp() override {
        if (!installed(GetParam().compositor)) GTEST_SKIP() << program_of(GetParam().compositor) << " is not installed";
        if (runs_the_windows_build()) GTEST_SKIP() << "the Windows build meets no Wayland compositor";
    }

    void switch_to(bool full) {
        press_alt_enter();
        const desktop_case& c = GetParam();
        const weston_output& output = compositor->output();
        shown_as = full ? scene_view{c.full_screen_factor, scene_placement::centred} : c.windowed;
        follow_the_window_to(full ? window_size{output.pixels_wide(), output.pixels_high()} : c.window);
        wait_for_scene();
    }
};

TEST_P(on_the_desktop, shows_the_scene_at_the_desktop_factor_in_device_pixels_and_in_full_screen) {
    const desktop_case& c = GetParam();
    shown_as = c.windowed;
    start();
    follow_the_window_to(c.window);
    wait_for_scene();
    steer_to_every_limit();

    switch_to(true);
    steer_up();
    switch_to(false);
    end_with_escape();
}

constexpr scene_view fills_at(int factor) { return {factor, scene_placement::fills_the_window}; }

// The output is 1024 x 700 in KWin's units, its device pixels that times the scale. At 150 % no
// window of whole units is 1100 pixels wide: 733 units would be 1099.5, of which KWin shows 1099,
// so the window is 734 x 422 units, 1101 x 633 pixels, the scene at its top-left corner and one
// column and one row of black beside it.
// mutter at a fractional scale shows its nested output in its units, shrunk: no device pixel of
// it can be read there.
const desktop_case desktop_cases[] = {
    {"kwin_at_100_percent", compositor_kind::kwin, 1.0, fills_at(1), {550, 316}, 1},
    {"kwin_at_125_percent", compositor_kind::kwin, 1.25, fills_at(1), {550, 316}, 2},
    {"kwin_at_150_percent", compositor_kind::kwin, 1.5, {2, scene_placement::centred}, {1101, 633}, 2},
    {"kwin_at_200_percent", compositor_kind::kwin, 2.0, fills_at(2), {1100, 632}, 3},
    {"mutter_at_200_percent", compositor_kind::mutter, 2.0, fills_at(2), {1100, 632}, 3},
};
INSTANTIATE_TEST_SUITE_P(natively, on_the_desktop, testing::ValuesIn(desktop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
