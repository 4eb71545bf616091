#include "core/frame/frame.h"
#include "core/lock/facility_lock.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int frame_height = 10;

class screen_lock : public testing::Test {
protected:
    void SetUp() override { open_frame(4, frame_height); }
    void TearDown() override { close_frame(); }
};

using range = std::pair<int, int>;
using ranges = std::vector<range>;

// The line ranges the refresh thread would take, top first, under the lock as it takes them. A
// frame that draws nothing marks whole lines, those its unlocks name.
ranges take() {
    std::lock_guard guard(facility_lock());
    region changed;
    if (!take_changed_region(changed)) return {};
    ranges taken;
    for (const rect& lines : changed.rects()) {
        EXPECT_EQ(lines.x, 0);
        EXPECT_EQ(lines.width, 4);
        taken.emplace_back(lines.y, lines.bottom() - 1);
    }
    std::sort(taken.begin(), taken.end());
    return taken;
}

// ---- Changed lines ----

struct changed_case {
    const char* name;
    std::vector<std::pair<int, int>> unlocks;  // first, last of each lock and unlock in turn
    ranges taken;
};

class changed_lines : public screen_lock, public testing::WithParamInterface<changed_case> {};
void PrintTo(const changed_case& c, std::ostream* out) { *out << c.name; }

TEST_P(changed_lines, are_reported_as_named_since_the_last_take_and_then_not_again) {
    const changed_case& c = GetParam();
    for (const auto& [first, last] : c.unlocks) {
        lock_screen();
        unlock_screen(first, last);
    }
    EXPECT_EQ(take(), c.taken);
    EXPECT_EQ(take(), ranges{});
}

INSTANTIATE_TEST_SUITE_P(
    ranges_and_unions, changed_lines,
    testing::Values(changed_case{"none", {}, ranges{}}, changed_case{"one_line", {{3, 3}}, ranges{{3, 3}}},
                    changed_case{"inside", {{2, 5}}, ranges{{2, 5}}},
                    changed_case{"whole_frame", {{0, frame_height - 1}}, ranges{{0, frame_height - 1}}},
                    changed_case{"negative_first_is_the_top", {{-1, 3}}, ranges{{0, 3}}},
                    changed_case{"negative_last_is_the_bottom", {{4, -1}}, ranges{{4, frame_height - 1}}},
                    changed_case{"both_negative", {{-7, -5}}, ranges{{0, frame_height - 1}}},
                    changed_case{"last_past_the_bottom", {{3, 100}}, ranges{{3, frame_height - 1}}},
                    changed_case{"wholly_below", {{frame_height, frame_height + 5}}, ranges{}},
                    changed_case{"backwards", {{6, 2}}, ranges{}},
                    changed_case{"two_apart_stay_apart", {{2, 3}, {7, 8}}, ranges{{2, 3}, {7, 8}}},
                    changed_case{"later_one_above", {{5, 6}, {1, 2}}, ranges{{1, 2}, {5, 6}}},
                    changed_case{"one_inside_another", {{1, 8}, {3, 4}}, ranges{{1, 8}}},
                    changed_case{"an_empty_one_adds_nothing", {{3, 4}, {12, 20}, {6, 2}}, ranges{{3, 4}}},
                    changed_case{"top_line_after_others", {{5, 5}, {0, 0}}, ranges{{0, 0}, {5, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(screen_lock, a_nested_lock_marks_lines_at_each_level) {
    lock_screen();
    lock_screen();
    unlock_screen(1, 1);
    unlock_screen(8, 8);
    EXPECT_EQ(take(), (ranges{{1, 8}}));
}

TEST_F(screen_lock, lines_marked_after_a_take_start_a_new_union) {
    lock_screen();
    unlock_screen(1, 2);
    EXPECT_EQ(take(), (ranges{{1, 2}}));
    lock_screen();
    unlock_screen(6, 7);
    EXPECT_EQ(take(), (ranges{{6, 7}}));
}

TEST_F(screen_lock, opening_a_frame_forgets_lines_marked_before) {
    lock_screen();
    unlock_screen(2, 3);
    open_frame(4, frame_height);
    EXPECT_EQ(take(), ranges{});
}

// ---- The lock between threads ----

// Whether another thread can take the facility's lock right now. A try that fails proves nothing
// about an unheld lock (try_lock may fail spuriously), so this is only asked while it is held.
bool another_thread_gets_in_at_once() {
    return std::async(std::launch::async, [] {
               if (!facility_lock().try_lock()) return false;
               facility_lock().unlock();
               return true;
           })
        .get();
}

// Whether another thread, waiting for the lock, gets it: a bound only so that a lock never
// released ends the test rather than hanging it.
bool another_thread_gets_in_eventually() {
    std::future<void> entered = std::async(std::launch::async, [] { std::lock_guard guard(facility_lock()); });
    return entered.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

TEST_F(screen_lock, keeps_another_thread_out_until_the_outermost_unlock) {
    lock_screen();
    EXPECT_FALSE(another_thread_gets_in_at_once());
    lock_screen();  // re-entered on the same thread without waiting on itself
    EXPECT_FALSE(another_thread_gets_in_at_once());
    unlock_screen(0, 0);
    EXPECT_FALSE(another_thread_gets_in_at_once());
    unlock_screen(0, 0);
    EXPECT_TRUE(another_thread_gets_in_eventually());
}

// Where the refresh shares the program's one thread, the lock cannot keep it off a frame being
// drawn: it asks the frame instead, which must answer for every level, a stray unlock included.
TEST_F(screen_lock, the_frame_tells_it_is_being_drawn_from_the_outermost_lock_to_its_unlock) {
    EXPECT_FALSE(frame_being_drawn());
    lock_screen();
    EXPECT_TRUE(frame_being_drawn());
    lock_screen();
    unlock_screen(0, 0);
    EXPECT_TRUE(frame_being_drawn());
    unlock_screen(0, 0);
    EXPECT_FALSE(frame_being_drawn());
    unlock_screen(0, 0);
    EXPECT_FALSE(frame_being_drawn());
    lock_screen();
    EXPECT_TRUE(frame_being_drawn());
    unlock_screen(-1, -1);
    EXPECT_FALSE(frame_being_drawn());
}

TEST_F(screen_lock, an_unlock_without_a_lock_is_harmless) {
    unlock_screen(0, 3);
    unlock_screen(-1, -1);
    EXPECT_TRUE(another_thread_gets_in_eventually());

    // The stray unlocks must not have been counted against the next lock.
    lock_screen();
    EXPECT_FALSE(another_thread_gets_in_at_once());
    unlock_screen(2, 2);
    EXPECT_TRUE(another_thread_gets_in_eventually());
    EXPECT_EQ(take(), (ranges{{2, 2}}));
}

TEST(screen_lock_without_frame, locks_and_unlocks_with_no_frame_open) {
    close_frame();
    lock_screen();
    unlock_screen(0, 5);
    EXPECT_TRUE(another_thread_gets_in_eventually());
    EXPECT_EQ(take(), ranges{});
}

}  // namespace
