#include "scene_constants.h"
#include "scene_state.h"
#include "stand_in_facility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct position {
    double x;
    double y;
};

// Plays the script through set-up and the loop, and returns the ship's position after each pass.
std::vector<position> run(std::vector<stand_in::pass> passes) {
    // play() must come before on_pass_end(), because it clears the hook.
    stand_in::play(std::move(passes));
    std::vector<position> after_pass;
    // The hook refers to this local vector, so it is good only for the loop run below; the next
    // play() drops it.
    stand_in::on_pass_end([&](int) { after_pass.push_back({ship_x, ship_y}); });
    EXPECT_TRUE(set_up_scene());
    run_frame_loop();
    return after_pass;
}

// Joins two scripts, the second starting from wherever the first left the ship.
std::vector<stand_in::pass> then(std::vector<stand_in::pass> first, const std::vector<stand_in::pass>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct limit_case {
    const char* name;
    int key;
    // Steps from the start until the coordinate first equals the limit.
    int passes_to_limit;
    double limit;
    bool vertical;
    friend void PrintTo(const limit_case& c, std::ostream* out) { *out << c.name; }
};

class arrow_limits : public testing::TestWithParam<limit_case> {};

TEST_P(arrow_limits, a_held_arrow_stops_at_its_limit_and_stays) {
    const limit_case c = GetParam();
    // The 30 extra passes keep the arrow held at the limit, where a further step would show.
    const std::vector<position> after = run(holding({c.key}, c.passes_to_limit + 30));
    auto along = [&](const position& p) { return c.vertical ? p.y : p.x; };
    auto across = [&](const position& p) { return c.vertical ? p.x : p.y; };

    // Pass n is at index n - 1. For "left", index 18 must still be short of the limit (3) and
    // index 19 exactly on it (0).
    EXPECT_NE(along(after[c.passes_to_limit - 2]), c.limit);
    EXPECT_EQ(along(after[c.passes_to_limit - 1]), c.limit);
    for (const position& p : after) EXPECT_EQ(across(p), c.vertical ? ship_start_x : ship_start_y);
    // The last entry is the pass that takes Escape, with no key held; the ship must not spring
    // back.
    EXPECT_EQ(along(after.back()), c.limit);
}

// The ship starts at 60, 110 and moves 3 a pass: up 110 - 70 * 3 = -100, down 110 + 9 * 3 = 137,
// left 60 - 20 * 3 = 0, right 60 + 97 * 3 = 351.
INSTANTIATE_TEST_SUITE_P(each_arrow, arrow_limits,
                         testing::Values(limit_case{"up", key_up, 70, -100.0, true},
                                         limit_case{"down", key_down, 9, 137.0, true},
                                         limit_case{"left", key_left, 20, 0.0, false},
                                         limit_case{"right", key_right, 97, 351.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(video_command, is_handed_over_once_in_the_pass_that_reaches_282_before_its_frame) {
    const std::vector<position> after = run(holding({key_right}, 120));
    const std::vector<stand_in::call> commands = stand_in::calls_named("command");

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, video_command);
    // Pass n ends at 60 + 3 * (n + 1), so pass 73 ends at 282, the first position past 280.
    const int pass = commands[0].pass;
    EXPECT_EQ(pass, 73);  // the 74th step
    EXPECT_EQ(after[pass].x, 282.0);
    EXPECT_EQ(after[pass - 1].x, 279.0);
    EXPECT_FALSE(video_pending);

    // Handed over before that pass's frame is drawn.
    const auto& all = stand_in::calls();
    const auto command_at = std::find_if(all.begin(), all.end(), [](const auto& c) { return c.what == "command"; });
    // Every pass locks the screen, so the lock must be matched by pass number as well as by name.
    const auto frame_at =
        std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.what == "lock" && c.pass == pass; });
    EXPECT_LT(command_at, frame_at);
}

TEST(video_command, is_never_handed_over_again_after_crossing_back_and_forth) {
    // 100 passes right reach the limit, 351. Each 40 passes left then go back to 231, well short
    // of 280, and 40 right return to 351, so the line is crossed anew each time.
    std::vector<stand_in::pass> script = holding({key_right}, 100);
    for (int crossing = 0; crossing < 3; ++crossing)
        script = then(then(script, holding({key_left}, 40)), holding({key_right}, 40));
    run(script);
    EXPECT_EQ(stand_in::calls_named("command").size(), 1u);
}

TEST(video_command, waits_while_the_ship_sits_exactly_on_the_line) {
    // 280 is never reached from 60 in steps of 3, so stand the ship there by hand.
    stand_in::play({{{}, ""}});
    set_up_scene();
    // Must follow set_up_scene(), which puts the ship back at its start.
    ship_x = 280.0;
    run_frame_loop();
    EXPECT_TRUE(stand_in::calls_named("command").empty());
    EXPECT_TRUE(video_pending);
}

struct pair_case {
    const char* name;
    // Passes played first to bring the ship to a limit; empty to begin at the starting position.
    std::vector<stand_in::pass> to_the_limit;
    std::set<int> pair;
    double x;
    double y;
    friend void PrintTo(const pair_case& c, std::ostream* out) { *out << c.name; }
};

class opposite_arrows : public testing::TestWithParam<pair_case> {};

TEST_P(opposite_arrows, held_together_end_each_pass_where_the_limits_allow) {
    const pair_case& c = GetParam();
    const std::vector<position> after = run(then(c.to_the_limit, holding(c.pair, 10)));
    // Skips the approach to the limit and the final Escape pass, in which the pair is no longer
    // held.
    for (std::size_t i = c.to_the_limit.size(); i < after.size() - 1; ++i) {
        EXPECT_EQ(after[i].x, c.x) << "pass " << i;
        EXPECT_EQ(after[i].y, c.y) << "pass " << i;
    }
}

// The values tell the order in which a pair acts. At the top, up is refused at -100 and down gives
// -97; in the next pass up returns to -100 and down to -97 again. Down first would end at -100. At
// the right, left gives 348 and right returns to 351.
INSTANTIATE_TEST_SUITE_P(
    pairs, opposite_arrows,
    testing::Values(pair_case{"cancel_in_open_water", {}, {key_up, key_down}, 60.0, 110.0},
                    pair_case{"top", holding({key_up}, 80), {key_up, key_down}, 60.0, -97.0},
                    pair_case{"bottom", holding({key_down}, 20), {key_up, key_down}, 60.0, 137.0},
                    pair_case{"left", holding({key_left}, 30), {key_left, key_right}, 3.0, 110.0},
                    pair_case{"right", holding({key_right}, 110), {key_left, key_right}, 351.0, 110.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(frame, is_drawn_between_lock_and_unlock_in_a_fixed_order_then_paused_then_a_key_taken) {
    run({{{}, ""}});
    std::vector<std::string> first_pass;
    // Set-up calls are logged as pass 0 too, since the count has not yet moved, so they are left
    // out by name.
    for (const stand_in::call& c : stand_in::calls())
        if (c.pass == 0 && c.what != "open_screen" && c.what != "create_image" && c.what != "load_bitmap")
            first_pass.push_back(c.what);
    // Each moving picture takes two timer readings just before its draw; the background takes
    // none.
    const std::vector<std::string> expected = {"lock",  "draw",  "timer",  "timer", "draw", "timer",
                                               "timer", "draw", "unlock", "sleep", "next_key"};
    EXPECT_EQ(first_pass, expected);

    const std::vector<stand_in::call> draws = stand_in::calls_named("draw");
    ASSERT_GE(draws.size(), 3u);
    EXPECT_EQ(draws[0].source, background);
    EXPECT_EQ(draws[0].mode, draw_mode::copy);
    EXPECT_EQ(draws[0].x, 0.0f);
    EXPECT_EQ(draws[0].y, 0.0f);
    EXPECT_EQ(draws[1].source, goodship);
    EXPECT_EQ(draws[1].mode, draw_mode::transparent);
    EXPECT_EQ(draws[2].source, lollipop);
    EXPECT_EQ(draws[2].mode, draw_mode::transparent);
    for (const stand_in::call& d : draws) EXPECT_EQ(d.target, stand_in::the_screen());

    const stand_in::call unlock = stand_in::calls_named("unlock")[0];
    EXPECT_LT(unlock.a, 0);  // every line
    EXPECT_LT(unlock.b, 0);
    EXPECT_EQ(stand_in::calls_named("sleep")[0].a, frame_pause_ms);
}

TEST(frame, bobbing_takes_the_four_timer_readings_in_order_and_hands_single_precision_positions) {
    stand_in::play({{{}, ""}});
    // Must follow play(), which resets the timer to a single reading of 0. Four different readings
    // make any swap between the coordinates visible.
    stand_in::set_timer({1.0, 2.0, 3.0, 4.0});
    set_up_scene();
    run_frame_loop();

    const std::vector<stand_in::call> draws = stand_in::calls_named("draw");
    ASSERT_EQ(draws.size(), 6u);  // the script's pass and the one that takes Escape
    // The sum is done in double and narrowed once, as exact equality needs; float arithmetic could
    // differ in the last bit.
    EXPECT_EQ(draws[1].y, static_cast<float>(110.0 + 10.0 * std::cos(1.3 * 1.0)));
    EXPECT_EQ(draws[1].x, static_cast<float>(60.0 + 5.0 * std::cos(1.2 * 2.0)));
    EXPECT_EQ(draws[2].y, static_cast<float>(100.0 + 10.0 * std::cos(1.31 * 3.0)));
    EXPECT_EQ(draws[2].x, static_cast<float>(400.0 + 5.0 * std::cos(1.21 * 4.0)));
}

TEST(frame, bobbing_never_moves_the_stored_positions) {
    stand_in::play(holding({}, 50));
    std::vector<double> readings;
    // 51 passes take four readings each, 204 in all, so 400 never run out and the bobbing keeps
    // moving.
    for (int i = 0; i < 400; ++i) readings.push_back(0.37 * i);
    stand_in::set_timer(readings);
    set_up_scene();
    run_frame_loop();
    EXPECT_EQ(ship_x, ship_start_x);
    EXPECT_EQ(ship_y, ship_start_y);
    EXPECT_EQ(lollipop_x, lollipop_base_x);
    EXPECT_EQ(lollipop_y, lollipop_base_y);
    for (const stand_in::call& d : stand_in::calls_named("draw")) {
        if (d.source == goodship) {
            EXPECT_LE(std::fabs(d.x - 60.0), 5.0);
            EXPECT_LE(std::fabs(d.y - 110.0), 10.0);
        }
    }
}

TEST(keys, only_a_lone_escape_ends_the_loop_one_key_taken_per_pass) {
    // Five positions mean that the fifth pass, with its single Escape, was the last. The doubled
    // Escape before it must not end the loop, and the sixth key stays untaken.
    const std::vector<position> after = run({{{}, "a"},
                                             {{}, "\xFFH"},
                                             {{}, "\xFFk"},  // the close button
                                             {{}, "\x1b\x1b"},
                                             {{}, "\x1b"},
                                             {{}, "never taken"}});
    EXPECT_EQ(after.size(), 5u);
}

}  // namespace
