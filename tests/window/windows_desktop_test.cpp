// The Windows build under Wine at the sizes Windows gives it: the window at the density Wine's
// setting asks for, full screen by Alt+Enter, and maximised by the system's own command, which
// Wine carries out where it draws the window's frame itself (with a window manager's frame it is
// refused, as for any window of a fixed size). At each the scene is whole blocks, the arrows steer
// to the limits, the video page opens once and Escape ends the program with 0.

#include "real_window_case.h"

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// What a person sees of the window on Windows that no window manager tells, asked of the system
// by a small program of ours beside the scene, on the same Wine desktop.
class windows_desktop_case : public real_window_case {
protected:
    using real_window_case::real_window_case;

    void SetUp() override {
        if (!runs_the_windows_build() || std::string(SEASIDE_WINDOW_PROBE).empty())
            GTEST_SKIP() << "a case of the Windows build, under Wine";
    }

    std::string ask_windows(const std::string& what) {
        std::istringstream words(SEASIDE_WINDOW_PROBE);
        spawn_request request;
        request.arguments.assign(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
        request.arguments.push_back(what);
        request.arguments.push_back(std::filesystem::path(program->file_name()).stem().string());
        request.environment = {{"DISPLAY", server.display_name()}};
        request.output_file = folder.path() + "/probe.out";
        std::remove(request.output_file.c_str());
        const pid_t pid = spawn(request);
        const std::optional<int> status = wait_for_exit(pid, 30s);
        end_process(pid, false);
        std::ifstream file(request.output_file);
        const std::string answer((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
            fail("the probe's " + what + " failed: " + answer);
        return answer;
    }

    // The client area, as the system has it, within the window's X window, which holds the frame
    // that Wine draws too.
    void read_client_area() {
        std::istringstream answer(ask_windows("client"));
        int x = 0, y = 0, width = 0, height = 0;
        if (!(answer >> x >> y >> width >> height)) fail("the probe's client area: " + answer.str());
        const point window = window_position();
        program->set_area(x - window.x, y - window.y, width, height);
    }

    void wait_for_the_window(const std::string& what, const std::function<bool(window_size)>& wanted) {
        const bool seen = poll_until([&] { return wanted(program->area_size(display())); }, 20s);
        const window_size size = program->area_size(display());
        if (!seen)
            fail("the window did not become " + what + ": it is " + std::to_string(size.width) + " x " +
                 std::to_string(size.height));
    }

    // From the start position: right past the video line to the limit, left, up and down to theirs.
    void steer_to_every_limit() {
        const struct {
            KeySym key;
            corner_range limit;
        } steps[] = {
            {XK_Right, bobbing_around(351, 110)},
            {XK_Left, bobbing_around(0, 110)},
            {XK_Up, bobbing_around(0, -100)},
            {XK_Down, bobbing_around(0, 137)},
        };
        for (const auto& step : steps) {
            keys.hold(step.key);
            const auto at_limit = [&](const seen_frame& f) {
                if (std::string why = ship_within(f, step.limit); !why.empty()) return why;
                return scene_difference(f, standard_buffers());
            };
            wait_for("the ship at its limit, " + describe(step.limit), at_limit);
            watch_frames(4, at_limit);
            keys.let_go(step.key);
        }
    }

    void end_having_opened_the_video_once() {
        end_with_escape();
        ASSERT_TRUE(program->wait_for_leftovers(10s)) << "what the program started did not end";
        EXPECT_EQ(program->opener_calls().size(), 1u) << "the video page was not opened once";
    }
};

enum class size_kind { windowed, full_screen, maximised };

struct size_case {
    const char* name;
    desktop on;
    size_kind kind;
    scene_view view;
    friend void PrintTo(const size_case& c, std::ostream* out) { *out << c.name; }
};

const size_case size_cases[] = {
    // Twice the scene, with room to spare for the frame Wine's window manager stand-in would draw.
    {"log_pixels_192", {1280, 800, 192}, size_kind::windowed, {2, scene_placement::fills_the_window}},
    {"log_pixels_288", {1920, 1080, 288}, size_kind::windowed, {3, scene_placement::fills_the_window}},
    // 192 asks for twice the scene, which the screen's height cannot hold with the title bar.
    {"log_pixels_192_on_a_small_screen", {1100, 640, 192}, size_kind::windowed,
     {1, scene_placement::fills_the_window}},
    // 1280 x 800 holds the scene twice, centred with black around it.
    {"full_screen", {1280, 800}, size_kind::full_screen, {2, scene_placement::centred}},
    {"full_screen_at_log_pixels_192", {1920, 1080, 192}, size_kind::full_screen, {3, scene_placement::centred}},
    {"maximised", {1280, 800}, size_kind::maximised, {2, scene_placement::centred}},
};

class wine_at_each_size : public windows_desktop_case, public testing::WithParamInterface<size_case> {
protected:
    wine_at_each_size() : windows_desktop_case(GetParam().on) {}
};

TEST_P(wine_at_each_size, whole_blocks_the_arrows_to_the_limits_the_video_once_and_escape_ends_with_0) {
    const size_case& c = GetParam();
    program_setup setup = standard_pictures();
    if (c.kind == size_kind::maximised) setup.environment["SEASIDE_WINE_MANAGED"] = "N";
    start(setup);
    shown_as = c.view;
    switch (c.kind) {
    case size_kind::windowed: break;
    case size_kind::full_screen:
        press_alt_enter();
        wait_for_the_window("the whole screen",
                            [&](window_size s) { return s.width == c.on.width && s.height == c.on.height; });
        break;
    case size_kind::maximised:
        ask_windows("maximise");
        wait_for_the_window("maximised", [](window_size s) { return s.width > window_width + 20; });
        read_client_area();
        break;
    }
    wait_for_scene();
    steer_to_every_limit();
    end_having_opened_the_video_once();
}

INSTANTIATE_TEST_SUITE_P(sizes, wine_at_each_size, testing::ValuesIn(size_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Under a window manager, whose frame Wine leaves to it: Alt+Enter and back, the window where it
// was, the keys reaching the scene in full screen and after.
class wine_alt_enter : public windows_desktop_case {
protected:
    wine_alt_enter() : windows_desktop_case(desktop{1280, 800}) {}
};

TEST_F(wine_alt_enter, under_a_window_manager_switches_to_full_screen_and_back_where_the_window_was) {
    start_window_manager();
    start();
    wait_for_scene();
    const point before = window_position();

    press_alt_enter();
    wait_for_the_window("the whole screen", [](window_size s) { return s.width == 1280 && s.height == 800; });
    shown_as = {2, scene_placement::centred};
    wait_for_scene();
    keys.hold(XK_Right);
    wait_for("the ship steered right in full screen", [](const seen_frame& f) {
        return f.ship && f.ship->x >= 80 ? "" : "the ship has not moved right yet";
    });
    keys.let_go(XK_Right);

    press_alt_enter();
    wait_for_the_window("its own size again",
                        [](window_size s) { return s.width == window_width && s.height == window_height; });
    shown_as = {};
    wait_for_scene();
    EXPECT_TRUE(poll_until([&] { return window_position() == before; }, 5s))
        << "the window is at " << describe(window_position()) << ", not back at " << describe(before);
    end_with_escape();
}

}  // namespace
