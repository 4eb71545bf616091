// The window natively on KDE Plasma's compositor, KWin, at the scales its settings offer, whole
// and fractional: the scene at the desktop's factor (its scale to the nearest whole number, halves
// up), every frame pixel an exact block of the output's device pixels, filling its window; full
// screen at the largest factor that fits the output's device pixels; the steering, the video once
// and Escape as at factor 1.

#include "real_window_case.h"

namespace {

struct kwin_case {
    const char* name;
    double scale;
    scene_view windowed;
    window_size window;  // in the output's device pixels
    int full_screen_factor;
    friend void PrintTo(const kwin_case& c, std::ostream* out) { *out << c.name; }
};

bool kwin_installed() { return !found_on_path("kwin_wayland").empty(); }

// Where KWin is not installed, the case is an X one, skipped before it starts the program.
desktop kwin_desktop(double scale) {
    desktop on{.output_width = 1024, .output_height = 700, .output_scale = scale};
    if (kwin_installed()) on.compositor = compositor_kind::kwin;
    return on;
}

class on_kwin : public real_window_case, public testing::WithParamInterface<kwin_case> {
protected:
    on_kwin() : real_window_case(kwin_desktop(GetParam().scale)) {}

    void SetUp() override {
        if (!kwin_installed()) GTEST_SKIP() << "kwin_wayland is not installed";
        if (runs_the_windows_build()) GTEST_SKIP() << "the Windows build meets no Wayland compositor";
    }

    void switch_to(bool full) {
        press_alt_enter();
        const kwin_case& c = GetParam();
        const weston_output& output = compositor->output();
        shown_as = full ? scene_view{c.full_screen_factor, scene_placement::centred} : c.windowed;
        follow_the_window_to(full ? window_size{output.pixels_wide(), output.pixels_high()} : c.window);
        wait_for_scene();
    }
};

TEST_P(on_kwin, shows_the_scene_at_the_desktop_factor_in_device_pixels_and_in_full_screen) {
    const kwin_case& c = GetParam();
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
const kwin_case kwin_cases[] = {
    {"at_100_percent", 1.0, fills_at(1), {550, 316}, 1},
    {"at_125_percent", 1.25, fills_at(1), {550, 316}, 2},
    {"at_150_percent", 1.5, {2, scene_placement::centred}, {1101, 633}, 2},
    {"at_200_percent", 2.0, fills_at(2), {1100, 632}, 3},
};
INSTANTIATE_TEST_SUITE_P(scales, on_kwin, testing::ValuesIn(kwin_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
