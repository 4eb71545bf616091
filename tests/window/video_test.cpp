// The video page, handed to the stand-in opener the first time the ship passes the line.

#include "real_window_case.h"

#include <X11/keysym.h>

#include <filesystem>
#include <regex>

namespace {

struct opener_case {
    const char* name;
    opener_kind opener;
    friend void PrintTo(const opener_case& c, std::ostream* out) { *out << c.name; }
};

class video_line_steering : public real_window_case {
protected:
    void steer_until(KeySym key, const std::string& what, const std::function<bool(point)>& there) {
        keys.hold(key);
        wait_for(what, [&](const seen_frame& f) {
            if (!f.ship) return std::string("the ship is not seen");
            return there(*f.ship) ? std::string() : "the ship is at " + describe(*f.ship);
        });
        keys.let_go(key);
    }
};

class video_line : public video_line_steering, public testing::WithParamInterface<opener_case> {};

TEST_P(video_line, hands_the_address_over_once_when_the_ship_first_passes_it_and_the_frames_go_on) {
    program_setup setup = standard_pictures();
    setup.opener = GetParam().opener;
    start(setup);
    wait_for_scene();

    // Held right the ship is handed over at 282, the first step past 280, and drawn at 277 or more.
    // The opener is read before each look, so what it was handed had happened by then; the window
    // may still show a frame or two from before, which is why five steps are allowed for.
    keys.hold(XK_Right);
    const bool handed_over = poll_until(
        [&] {
            const bool called = !program->opener_calls().empty();
            const seen_frame f = look();
            if (called && (!f.ship || f.ship->x < 277 - 5 * 3)) fail("the address was handed over before the line", &f);
            return called;
        },
        20s);
    ASSERT_TRUE(handed_over) << "the opener was never started";

    // The loop does not wait for the opener: the ship goes on to its limit while it still runs.
    wait_for("the ship at its right-hand limit", [](const seen_frame& f) {
        return f.ship && f.ship->x >= 346 ? "" : "the ship has not reached its limit";
    });
    keys.let_go(XK_Right);
    if (GetParam().opener == opener_kind::waits_for_release) {
        EXPECT_FALSE(program->opener_returned()) << "the stand-in opener did not wait";
        program->release_opener();
    }
    EXPECT_TRUE(poll_until([&] { return program->opener_returned(); }, 10s));

    // Back and forth across the line: nothing more is handed over.
    for (int crossing = 0; crossing < 2; ++crossing) {
        steer_until(XK_Left, "the ship back left of the line", [](point p) { return p.x <= 265; });
        steer_until(XK_Right, "the ship past the line again", [](point p) { return p.x >= 296; });
    }
    end_with_escape();
    ASSERT_TRUE(program->wait_for_leftovers(10s)) << "what the program started did not end";

    const std::vector<std::vector<std::string>> calls = program->opener_calls();
    ASSERT_EQ(calls.size(), 1u) << "the opener was started " << calls.size() << " times";
    ASSERT_EQ(calls[0].size(), 1u) << "the opener was not handed one address";
    EXPECT_TRUE(std::regex_search(calls[0][0], std::regex(R"(^https?://[^/?#\s]+/watch\?([^#\s]*&)?v=[^&#\s]+)")))
        << "not a video page's address: " << calls[0][0];
    // None of the program's files, its display's connection among them, goes to the opener and the
    // browser it starts. Under Wine the opener is started by Wine's own.
    if (!runs_the_windows_build()) {
        EXPECT_EQ(program->opener_descriptors(), std::vector<std::string>{"0 1 2"});
    }
}

// The opener may run as long as the browser it starts; Escape ends the program meanwhile. The
// opener alone is left (it must be, to start the browser): nothing of the program's own, and
// when the opener then fails, nothing more is said, for the program has ended.
class opener_still_running : public video_line_steering {};

TEST_F(opener_still_running, at_escape_is_all_that_is_left_and_nothing_is_said_after_the_end) {
    if (runs_the_windows_build()) GTEST_SKIP() << "the Windows build opens pages through Wine";
    program_setup setup = standard_pictures();
    setup.opener = opener_kind::fails_after_release;
    start(setup);
    wait_for_scene();
    keys.hold(XK_Right);
    ASSERT_TRUE(poll_until([&] { return !program->opener_calls().empty(); }, 20s)) << "the opener was never started";
    keys.let_go(XK_Right);
    end_with_escape();

    const std::string said_by_the_end = program->output();
    bool opener_left = false;
    for (const program_run::leftover& l : program->leftovers()) {
        EXPECT_NE(std::filesystem::path(l.file).filename(), std::filesystem::path(program->file_name()))
            << "a process of the program's own is left: " << l.command_line;
        opener_left = opener_left || l.command_line.find("xdg-open") != std::string::npos;
    }
    EXPECT_TRUE(opener_left) << "the opener did not outlive the program";
    program->release_opener();
    ASSERT_TRUE(program->wait_for_leftovers(10s)) << "the opener did not end";
    EXPECT_EQ(program->output(), said_by_the_end) << "said after the program had ended";
}

const opener_case openers[] = {
    {"opener_returns_at_once", opener_kind::returns_at_once},
    {"opener_takes_its_time", opener_kind::waits_for_release},
};
INSTANTIATE_TEST_SUITE_P(openers, video_line, testing::ValuesIn(openers),
                         [](const auto& info) { return std::string(info.param.name); });

struct failing_opener_case {
    const char* name;
    opener_kind opener;
    const char* what_failed;
    friend void PrintTo(const failing_opener_case& c, std::ostream* out) { *out << c.name; }
};

class no_page_opened : public video_line_steering, public testing::WithParamInterface<failing_opener_case> {};

TEST_P(no_page_opened, is_said_once_on_standard_error_and_the_scene_goes_on) {
    // Under Wine the address goes through Wine's own opener, which needs the system's PATH.
    if (runs_the_windows_build()) GTEST_SKIP() << "the Windows build opens pages through Wine";
    program_setup setup = standard_pictures();
    setup.opener = GetParam().opener;
    start(setup);
    wait_for_scene();

    // The address is given, so that the user can open it by hand.
    const std::regex said(program->file_name() + R"(: no page opened for https?://\S+/watch\?\S*v=\S+: )" +
                          GetParam().what_failed + "\n");
    const auto times_said = [&] {
        const std::string output = program->output();
        return std::distance(std::sregex_iterator(output.begin(), output.end(), said), std::sregex_iterator());
    };
    steer_until(XK_Right, "the ship at its right-hand limit", [](point p) { return p.x >= 346; });
    EXPECT_TRUE(poll_until([&] { return times_said() > 0; }, 10s)) << "it wrote: " << program->output();
    steer_until(XK_Left, "the ship back left of the line", [](point p) { return p.x <= 265; });
    steer_until(XK_Right, "the ship past the line again", [](point p) { return p.x >= 296; });
    end_with_escape();
    ASSERT_TRUE(program->wait_for_leftovers(10s)) << "what the program started did not end";
    EXPECT_EQ(times_said(), 1) << "it wrote: " << program->output();
}

const failing_opener_case failing_openers[] = {
    {"no_opener_on_the_path", opener_kind::missing, "xdg-open was not found"},
    {"opener_fails", opener_kind::fails, R"(xdg-open failed \(exit status 3\))"},
};
INSTANTIATE_TEST_SUITE_P(openers, no_page_opened, testing::ValuesIn(failing_openers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
