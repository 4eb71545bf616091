/*
 * Draws a numbered source into a target of untouched pixels and compares the whole target with an
 * expectation worked out pixel by pixel, so a pixel written in the wrong place fails as surely as
 * one left out. The rounding table is used twice, first on round_position alone and then through
 * draw_image, which must place the source by the same rule. Further groups cover clipping at the
 * sides and corners, what copy and transparent write, and the calls that must leave the target as
 * it was. One check of key_row runs at compile time instead.
 */
#include "core/drawing/draw.h"
#include "core/drawing/keyed_row.h"
#include "core/pixels/image.h"
#include "pixel_check.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <limits>
#include <string>
#include <vector>

namespace {

// A source whose every pixel is different, so that a misplaced one shows.
image numbered(int width, int height) {
    image source = make_buffer(width, height);
    const std::span<std::uint32_t> pixels = source.writable_pixels();
    // Counting from 1 under the top byte 0xA0 gives 0xA0000001, 0xA0000002 and so on. The non-zero
    // top byte shows whether a draw kept or cleared it, and at the sizes used here the low bytes
    // stay far from magenta, so a transparent draw leaves no pixel out.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xA0000000 | static_cast<std::uint32_t>(i + 1);
    return source;
}

// What a copy of source with its top-left pixel at (left, top) leaves in a target of untouched pixels.
std::vector<std::uint32_t> copied(const image& target, const image& source, int left, int top) {
    // Only the target's size is read here, never its pixels, so this may be called after the draw
    // under test.
    std::vector<std::uint32_t> expected(target.pixels().size(), untouched);
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x) {
            const int sx = x - left;
            const int sy = y - top;
            // Asking this of each target pixel avoids any clipping arithmetic that could share a
            // mistake with the code under test. With left at -2, target column 0 takes source
            // column 2.
            if (sx >= 0 && sy >= 0 && sx < source.width && sy < source.height)
                expected[static_cast<std::size_t>(y) * target.width + x] = source.row(sy)[sx];
        }
    return expected;
}

// ---- Rounding ----

struct rounding_case {
    float value;
    int rounded;
};

class rounding : public testing::TestWithParam<rounding_case> {};
// Nine significant digits tell any two floats apart; with the default six, 0.49999997 would be
// printed as 0.5.
void PrintTo(const rounding_case& c, std::ostream* out) { *out << std::setprecision(9) << c.value << " to " << c.rounded; }

TEST_P(rounding, is_half_away_from_zero_from_the_exact_single_precision_value) {
    const rounding_case c = GetParam();
    // No case expects 12345, so a call that returns true without storing a result fails.
    int rounded = 12345;
    ASSERT_TRUE(round_position(c.value, rounded));
    EXPECT_EQ(rounded, c.rounded);
}

const rounding_case near_the_origin[] = {
    {0.0f, 0},       {-0.0f, 0},        {0.5f, 1},         {-0.5f, -1},      {2.5f, 3},
    {-2.5f, -3},     {1.5f, 2},         {-1.5f, -2},       {0.49999997f, 0}, {-0.49999997f, 0},
    {1.4999999f, 1}, {-1.4999999f, -1}, {2.4999998f, 2},   {0.50000006f, 1}, {0.1f, 0},
    {-0.9f, -1},     {3.0f, 3},         {-3.4999998f, -3}, {3.5f, 4},
};

INSTANTIATE_TEST_SUITE_P(halves_and_near_halves, rounding, testing::ValuesIn(near_the_origin));
// 8388607.5 is the largest float with a half in it; from 8388608 upwards floats are whole numbers
// and must come back unchanged.
INSTANTIATE_TEST_SUITE_P(far_out, rounding,
                         testing::Values(rounding_case{8388607.5f, 8388608}, rounding_case{-8388607.5f, -8388608},
                                         rounding_case{16777216.0f, 16777216}));

class drawn_position : public testing::TestWithParam<rounding_case> {};

// Where a draw puts a source shows the same rounding, on both axes.
TEST_P(drawn_position, is_rounded_half_away_from_zero) {
    const rounding_case c = GetParam();
    image target = make_buffer(9, 9);
    image source = numbered(9, 9);
    // The cases round to between -3 and 4, so on a 9 by 9 target at least five rows and columns
    // still overlap, and rounding wrongly by one shifts visible pixels.
    draw_image(&target, c.value, c.value, &source, draw_mode::copy);
    EXPECT_TRUE(same_pixels(target, copied(target, source, c.rounded, c.rounded)));
}

// The far-out values are left out, since a source placed there misses the target whichever way it
// is rounded.
INSTANTIATE_TEST_SUITE_P(halves_and_near_halves, drawn_position, testing::ValuesIn(near_the_origin));

// ---- Placement and clipping ----

struct placement_case {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    int left;
    int top;
};

class placement : public testing::TestWithParam<placement_case> {};
void PrintTo(const placement_case& c, std::ostream* out) { *out << c.name; }

TEST_P(placement, writes_only_the_part_that_lands_on_the_target) {
    const placement_case c = GetParam();
    for (const draw_mode mode : {draw_mode::copy, draw_mode::transparent}) {
        SCOPED_TRACE(mode == draw_mode::copy ? "copy" : "transparent");
        image target = make_buffer(6, 5);
        image source = numbered(3, 4);
        draw_image(&target, static_cast<float>(c.left), static_cast<float>(c.top), &source, mode);
        std::vector<std::uint32_t> expected = copied(target, source, c.left, c.top);
        // A transparent draw clears the top byte of what it writes, so 0xA0000001 is expected as
        // 0x00000001. Pixels outside the source keep the untouched value whole.
        if (mode == draw_mode::transparent)
            for (std::uint32_t& pixel : expected)
                if (pixel != untouched) pixel &= colour_bytes;
        EXPECT_TRUE(same_pixels(target, expected));
    }
}

// The source is 3 by 4 and the target 6 by 5, so left at -2 or 5 shows a single column, while -3
// and 6 are the first positions that show none.
INSTANTIATE_TEST_SUITE_P(
    inside_across_each_side_and_outside, placement,
    testing::Values(placement_case{"inside", 1, 1}, placement_case{"top_left_corner", 0, 0},
                    placement_case{"bottom_right_corner", 3, 1}, placement_case{"across_left", -2, 1},
                    placement_case{"across_right", 5, 0}, placement_case{"across_top", 2, -3},
                    placement_case{"across_bottom", 1, 4}, placement_case{"across_top_left", -1, -1},
                    placement_case{"across_bottom_right", 4, 3}, placement_case{"across_top_right", 4, -2},
                    placement_case{"across_bottom_left", -2, 3}, placement_case{"just_off_left", -3, 0},
                    placement_case{"just_off_right", 6, 0}, placement_case{"just_off_top", 0, -4},
                    placement_case{"just_off_bottom", 0, 5}, placement_case{"far_off", -500000, 700000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(draw_clipping, a_source_larger_than_the_target_covers_it_on_all_four_sides) {
    image target = make_buffer(4, 3);
    image source = numbered(8, 7);
    // The target shows source columns 2 to 5 and rows 3 to 5, so something is cut off on each
    // side.
    draw_image(&target, -2.0f, -3.0f, &source, draw_mode::copy);
    EXPECT_TRUE(same_pixels(target, copied(target, source, -2, -3)));
}

// The frame's top row with the ship hanging over its left edge, as the scene draws it at x = -3:
// run in a constant expression, where a pointer formed before the row is an error that clang
// reports, although nothing is written through it and no check at run time sees it.
constexpr std::array<std::uint32_t, 4> keyed_top_row_over_the_left_edge() {
    std::array<std::uint32_t, 4> row{};
    // Each run holds its first column, its length and the index of its first colour, so columns 2
    // and 3 take colours 1 and 2, and columns 5 to 7 take 3, 4 and 5.
    const std::array<opaque_run, 2> runs{{{2, 2, 0}, {5, 3, 2}}};  // source columns 2-3 and 5-7
    const std::array<std::uint32_t, 5> colours{1, 2, 3, 4, 5};
    key_row(row.data(), -3, runs, colours.data(), 3, 7);  // the target's 4 columns are the source's 3 to 6
    return row;
}
// Source column 3 gives 2, column 4 lies between the runs and stays 0, and columns 5 and 6 give 3
// and 4. Column 2 is cut at the left and column 7 at the right.
static_assert(keyed_top_row_over_the_left_edge() == std::array<std::uint32_t, 4>{2, 0, 3, 4});

// ---- What each mode writes ----

TEST(draw_modes, copy_writes_every_pixel_whole_and_transparent_leaves_out_magenta_whatever_its_top_byte) {
    const std::vector<std::uint32_t> source_pixels = {
        0xFFFF00FF, 0x00FF00FF, 0x7FFF00FF,  // magenta under any top byte
        0xFF123456, 0x00FF00FE, 0xFFFE00FF,  // near magenta is a colour like any other
        0x80FF01FF, 0x7F000000, 0x00FFFFFF,
    };
    image source{3, 3, source_pixels};

    image copy_target = make_buffer(3, 3);
    draw_image(&copy_target, 0, 0, &source, draw_mode::copy);
    EXPECT_TRUE(same_pixels(copy_target, source_pixels));

    image keyed_target = make_buffer(3, 3);
    draw_image(&keyed_target, 0, 0, &source, draw_mode::transparent);
    // The 0x00000000 near the end is black that was written, from 0x7F000000, and not a pixel left
    // out.
    EXPECT_TRUE(same_pixels(keyed_target, {untouched, untouched, untouched, 0x00123456, 0x00FF00FE, 0x00FE00FF,
                                           0x00FF01FF, 0x00000000, 0x00FFFFFF}));
}

// ---- Positions no image can be drawn from, and missing images ----

TEST(draw_refusals, positions_not_a_number_infinite_or_beyond_any_target_draw_nothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Near the ends of int, where a careless conversion or clip overflows.
    const float bad[] = {nan, -nan, inf, -inf, 1.0e30f, -1.0e30f, 3.0e9f, -3.0e9f, 2147483520.0f, -2147483648.0f,
                         std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    // The other axis stays at 0, where the source would cover the target, so only the bad
    // coordinate can stop the draw. Both modes share one target, as neither may write to it.
    for (const float position : bad) {
        for (const bool on_x : {true, false}) {
            SCOPED_TRACE(std::to_string(position) + (on_x ? " as x" : " as y"));
            image target = make_buffer(4, 4);
            image source = numbered(4, 4);
            for (const draw_mode mode : {draw_mode::copy, draw_mode::transparent})
                draw_image(&target, on_x ? position : 0.0f, on_x ? 0.0f : position, &source, mode);
            EXPECT_TRUE(same_pixels(target, make_buffer(4, 4).pixels()));
        }
    }
}

TEST(draw_refusals, a_missing_target_or_source_does_nothing) {
    image target = make_buffer(2, 2);
    image source = numbered(2, 2);
    draw_image(nullptr, 0, 0, &source, draw_mode::copy);
    draw_image(nullptr, 0, 0, &source, draw_mode::transparent);
    draw_image(&target, 0, 0, nullptr, draw_mode::copy);
    draw_image(&target, 0, 0, nullptr, draw_mode::transparent);
    draw_image(nullptr, 0, 0, nullptr, draw_mode::copy);
    EXPECT_TRUE(same_pixels(target, make_buffer(2, 2).pixels()));
    // The source is compared as well, so a refused draw may change neither image.
    EXPECT_TRUE(same_pixels(source, numbered(2, 2).pixels()));
}

}  // namespace
