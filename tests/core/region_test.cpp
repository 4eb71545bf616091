// The changed region: it always holds what was added, its rectangles never overlap, and it stays a
// few rectangles however many are added.

#include "core/pixels/region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Right and bottom edges are exclusive, so a rectangle of no width or height holds no point.
bool holds(const region& r, int x, int y) {
    for (const rect& part : r.rects())
        if (x >= part.x && x < part.right() && y >= part.y && y < part.bottom()) return true;
    return false;
}

TEST(region, holds_what_was_added_in_rectangles_that_never_overlap) {
    // A fixed seed gives the same rectangles on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        region r;
        std::vector<rect> added;
        const int count = 1 + static_cast<int>(random() % 20);
        for (int i = 0; i < count; ++i) {
            // Sizes run from 0 to 14, so empty rectangles are among those added.
            const rect next{static_cast<int>(random() % 60), static_cast<int>(random() % 40),
                            static_cast<int>(random() % 15), static_cast<int>(random() % 15)};
            r.add(next);
            added.push_back(next);
        }
        ASSERT_LE(r.rects().size(), static_cast<std::size_t>(region::capacity));
        for (const rect& a : r.rects()) {
            for (const rect& b : r.rects()) {
                // Compared by address, so that two equal rectangles in the list still count as an
                // overlap.
                if (&a != &b) {
                    ASSERT_FALSE(overlap(a, b));
                }
            }
        }
        // Checks only that nothing added is lost; the region may hold more, since merging takes
        // the box round its parts.
        for (const rect& a : added)
            for (int y = a.y; y < a.bottom(); ++y)
                for (int x = a.x; x < a.right(); ++x) ASSERT_TRUE(holds(r, x, y)) << x << ", " << y;
    }
}

TEST(region, keeps_rectangles_apart_that_do_not_meet_and_merges_those_that_do) {
    region r;
    r.add({0, 0, 4, 4});
    r.add({10, 0, 4, 4});
    EXPECT_EQ(r.rects().size(), 2u);
    // It touches the first at (3, 3) and the second at (10, 3). The box has 56 pixels, though only
    // 38 were added.
    r.add({3, 3, 8, 1});  // meets both: one rectangle round all three
    ASSERT_EQ(r.rects().size(), 1u);
    EXPECT_EQ(r.rects()[0], (rect{0, 0, 14, 4}));
    r.add({20, 20, 0, 5});  // empty
    EXPECT_EQ(r.rects().size(), 1u);
}

TEST(region, within_lines_keeps_only_the_part_on_those_lines) {
    region r;
    r.add({2, 1, 3, 6});
    r.add({10, 8, 2, 2});
    const region part = r.within_lines(3, 8);
    ASSERT_EQ(part.rects().size(), 2u);
    EXPECT_TRUE(part.holds_only_lines(3, 8));
    EXPECT_FALSE(r.holds_only_lines(3, 8));
    EXPECT_TRUE(holds(part, 2, 3) && holds(part, 4, 6) && holds(part, 10, 8) && !holds(part, 10, 9));
}

}  // namespace
