// The ship under the arrow keys, and both pictures bobbing on their own, seen in the window.

#include "real_window_case.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

// Frames seen while no key is pressed keep to the bobbing range and the scene, and each picture is
// seen in more than one place.
class bobbing : public real_window_case {};

TEST_F(bobbing, moves_both_pictures_within_five_columns_and_ten_rows_of_their_base) {
    start();
    wait_for_scene();
    std::set<std::pair<int, int>> ship_corners, lollipop_corners;
    wait_for("both pictures to move", [&](const seen_frame& f) {
        for (const std::string& why : {ship_within(f, ship_start_range), lollipop_within(f, lollipop_range),
                                       scene_difference(f, standard_buffers())})
            if (!why.empty()) fail(why, &f);
        ship_corners.emplace(f.ship->x, f.ship->y);
        lollipop_corners.emplace(f.lollipop->x, f.lollipop->y);
        if (ship_corners.size() < 2) return "the ship has been seen only at " + describe(*f.ship);
        if (lollipop_corners.size() < 2) return "the lollipop has been seen only at " + describe(*f.lollipop);
        return std::string();
    });
    end_with_escape();
}

enum class key_set { cursor, keypad_num_lock_off, keypad_num_lock_on };

struct arrow_case {
    std::string name;
    key_set keys;
    KeySym key;
    corner_range limit;  // where the drawn corner stays once the ship stands at its limit
    friend void PrintTo(const arrow_case& c, std::ostream* out) { *out << c.name; }
};

std::vector<arrow_case> arrow_cases() {
    struct arrow {
        const char* name;
        KeySym cursor;
        KeySym keypad;
        corner_range limit;
    };
    const arrow arrows[] = {
        {"up", XK_Up, XK_KP_8, bobbing_around(60, -100)},
        {"down", XK_Down, XK_KP_2, bobbing_around(60, 137)},
        {"left", XK_Left, XK_KP_4, bobbing_around(0, 110)},
        {"right", XK_Right, XK_KP_6, bobbing_around(351, 110)},
    };
    std::vector<arrow_case> cases;
    for (const arrow& a : arrows) {
        const std::string name = a.name;
        cases.push_back({name, key_set::cursor, a.cursor, a.limit});
        cases.push_back({"keypad_" + name + "_num_lock_off", key_set::keypad_num_lock_off, a.keypad, a.limit});
        cases.push_back({"keypad_" + name + "_num_lock_on", key_set::keypad_num_lock_on, a.keypad, a.limit});
    }
    return cases;
}

class arrow_held : public real_window_case, public testing::WithParamInterface<arrow_case> {};

TEST_P(arrow_held, from_the_start_stops_the_ship_at_its_limit) {
    const arrow_case& c = GetParam();
    if (c.keys != key_set::cursor) {
        ASSERT_TRUE(keys.set_num_lock(c.keys == key_set::keypad_num_lock_on)) << "NumLock would not change";
    }
    start();
    keys.hold(c.key);
    const auto at_limit = [&](const seen_frame& f) {
        if (std::string why = ship_within(f, c.limit); !why.empty()) return why;
        return scene_difference(f, standard_buffers());
    };
    wait_for("the ship at its limit, " + describe(c.limit), at_limit);
    // Still held, the ship goes no further however many frames pass.
    watch_frames(8, at_limit);
    keys.let_go(c.key);
    end_with_escape();
}

INSTANTIATE_TEST_SUITE_P(arrows, arrow_held, testing::ValuesIn(arrow_cases()),
                         [](const auto& info) { return info.param.name; });

class focus : public real_window_case {};

TEST_F(focus, a_held_arrow_stops_moving_the_ship_when_another_window_takes_the_focus) {
    start();
    keys.hold(XK_Right);
    wait_for("the ship steered right", [](const seen_frame& f) {
        return f.ship && f.ship->x >= 80 ? "" : "the ship has not moved right yet";
    });
    focus_other_window();
    // The ship may take a few more steps while the focus moves; then it must stand, well short of
    // the limit at 351 where the arrow would take it. A step moves it 3 columns from one frame to
    // the next, the bobbing at most 1: it stands once nine new frames in a row have come without a
    // step, and from then on it keeps to the 11 columns of its bobbing. Frames of its last steps
    // must not count among the nine: they would put the range too far left for the standing ship.
    std::vector<int> columns;  // the ship's column in each new frame since its last step
    std::optional<point> ship, lollipop;
    wait_for("the ship to stand still", [&](const seen_frame& f) {
        if (!f.ship) fail("the ship is not seen", &f);
        if (f.ship->x >= 330) fail("the ship went on to " + describe(*f.ship) + " without the focus", &f);
        if (f.ship == ship && f.lollipop == lollipop) return "no new frame";
        ship = f.ship;
        lollipop = f.lollipop;
        if (!columns.empty() && std::abs(f.ship->x - columns.back()) > 1) columns.clear();
        columns.push_back(f.ship->x);
        return columns.size() >= 9 ? "" : "the ship still moves";
    });
    const int low = *std::min_element(columns.begin(), columns.end());
    const int high = *std::max_element(columns.begin(), columns.end());
    watch_frames(8, [&](const seen_frame& f) {
        if (!f.ship || std::max(high, f.ship->x) - std::min(low, f.ship->x) > 10)
            return "the ship moved on to " + (f.ship ? describe(*f.ship) : std::string("nowhere"));
        return scene_difference(f, standard_buffers());
    });
    keys.let_go(XK_Right);
    program->take_focus(display());
    end_with_escape();
}

TEST_F(focus, keys_pressed_while_another_window_has_it_do_nothing) {
    other_window();
    start(standard_pictures(), false);
    // Once the scene shows: the program raises its new window, taking the focus, at the end of its
    // opening, which on a busy machine may come after the window is first seen.
    wait_for_scene();
    focus_other_window();
    keys.hold(XK_Right);
    keys.tap(XK_Escape);
    keys.tap(XK_Up);
    watch_frames(8, [&](const seen_frame& f) {
        if (!program->running()) return "the program ended: " + program->output();
        if (std::string why = ship_within(f, ship_start_range); !why.empty()) return why;
        return scene_difference(f, standard_buffers());
    });
    keys.let_go(XK_Right);

    // The same key works once the window has the focus.
    program->take_focus(display());
    keys.hold(XK_Right);
    wait_for("the ship steered right", [](const seen_frame& f) {
        return f.ship && f.ship->x > ship_start_range.right ? "" : "the ship has not moved right yet";
    });
    keys.let_go(XK_Right);
    end_with_escape();
}

}  // namespace
