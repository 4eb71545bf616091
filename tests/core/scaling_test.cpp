/*
 * Checks how a frame is enlarged by a whole factor and placed in a window. A factor comes from the
 * room alone or from the desktop's scale limited by the work area; centred_view turns it into a
 * view, a factor with a corner; scaled_rect and copy_scaled then use that view for a changed
 * rectangle. Most checks are tables of named cases run through parameterized tests. The copy is
 * checked against a frame whose pixels all differ, in a window filled beforehand with a marker, so
 * both a wrong pixel and a write outside the rectangle show.
 */
#include "core/drawing/scaling.h"
#include "core/pixels/image.h"
#include "core/pixels/region.h"
#include "pixel_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

namespace {

// The expected factors and corners in the desktop and centring tables are worked out for this size
// and have to be redone if it changes.
constexpr int frame_width = 550;
constexpr int frame_height = 316;
constexpr int huge = std::numeric_limits<int>::max();

// ---- The largest factor that fits ----

struct fitting_case {
    const char* name;
    int width, height, room_width, room_height;
    int factor;
};
// Found by GoogleTest through argument lookup, so that a failure shows the case's name rather than
// its bytes; the other case types here do the same.
void PrintTo(const fitting_case& c, std::ostream* out) { *out << c.name; }

class fitting : public testing::TestWithParam<fitting_case> {};

// The side with less room decides: 4000 x 700 has room for 7 across but only 2 down, so the factor
// is 2. The result never falls below 1, even where the frame then overflows.
TEST_P(fitting, is_the_largest_whole_factor_that_fits_and_at_least_one) {
    const fitting_case c = GetParam();
    EXPECT_EQ(largest_fitting_factor(c.width, c.height, c.room_width, c.room_height), c.factor);
}

// A frame side of zero or less also gives 1, so the sides must be checked before dividing by them.
// In the largest room the width decides, as 550 is the longer side.
INSTANTIATE_TEST_SUITE_P(
    rooms, fitting,
    testing::Values(fitting_case{"exactly_the_frame", 550, 316, 550, 316, 1},
                    fitting_case{"exactly_twice", 550, 316, 1100, 632, 2},
                    fitting_case{"a_pixel_short_of_twice_across", 550, 316, 1099, 632, 1},
                    fitting_case{"a_pixel_short_of_twice_down", 550, 316, 1100, 631, 1},
                    fitting_case{"wide_room_held_by_its_height", 550, 316, 4000, 700, 2},
                    fitting_case{"tall_room_held_by_its_width", 550, 316, 1700, 4000, 3},
                    fitting_case{"full_hd", 550, 316, 1920, 1080, 3},
                    fitting_case{"ultra_hd", 550, 316, 3840, 2160, 6},
                    fitting_case{"smaller_than_the_frame", 550, 316, 400, 300, 1},
                    fitting_case{"no_room", 550, 316, 0, 0, 1},
                    fitting_case{"negative_room", 550, 316, -1100, -632, 1},
                    fitting_case{"frame_with_no_width", 0, 316, 1100, 632, 1},
                    fitting_case{"frame_with_no_height", 550, -1, 1100, 632, 1},
                    fitting_case{"largest_room", 550, 316, huge, huge, huge / 550}),
    [](const testing::TestParamInfo<fitting_case>& info) { return info.param.name; });

// ---- The factor the desktop asks for ----

struct desktop_case {
    const char* name;
    // The desktop's scale as a ratio: 1.5 is 150 percent.
    double scale;
    int work_width, work_height;
    int factor;
};
void PrintTo(const desktop_case& c, std::ostream* out) { *out << c.name; }

class desktop : public testing::TestWithParam<desktop_case> {};

// The scale is rounded first and then held to what fits. 2.5 becomes 3, where rounding to even
// would give 2; 3.0 in 1200 x 700 comes down to 2, as three frames across need 1650.
TEST_P(desktop, is_the_nearest_whole_scale_halves_up_within_the_work_area) {
    const desktop_case c = GetParam();
    EXPECT_EQ(desktop_factor(c.scale, frame_width, frame_height, c.work_width, c.work_height), c.factor);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Zero, negative, infinite and not-a-number scales fall back to 1. The finite 1e300 gives 64
// although the room would allow millions, so a ceiling applies, and it has to come before the
// conversion to int, which is undefined for a value that large.
INSTANTIATE_TEST_SUITE_P(
    scales, desktop,
    testing::Values(desktop_case{"at_100_percent", 1.0, 3840, 2160, 1},
                    desktop_case{"at_125_percent", 1.25, 3840, 2160, 1},
                    desktop_case{"just_under_150_percent", 1.4999, 3840, 2160, 1},
                    desktop_case{"at_150_percent_halves_up", 1.5, 3840, 2160, 2},
                    desktop_case{"at_175_percent", 1.75, 3840, 2160, 2},
                    desktop_case{"at_200_percent", 2.0, 3840, 2160, 2},
                    desktop_case{"at_250_percent_halves_up", 2.5, 3840, 2160, 3},
                    desktop_case{"at_300_percent", 3.0, 3840, 2160, 3},
                    desktop_case{"at_200_percent_on_a_test_display", 2.0, 800, 600, 1},
                    desktop_case{"at_300_percent_clamped_to_two", 3.0, 1200, 700, 2},
                    desktop_case{"exactly_room_for_three", 3.0, 1650, 948, 3},
                    desktop_case{"work_area_smaller_than_the_frame", 2.0, 500, 300, 1},
                    desktop_case{"below_100_percent", 0.6, 3840, 2160, 1},
                    desktop_case{"rounding_down_to_none", 0.4, 3840, 2160, 1},
                    desktop_case{"zero", 0.0, 3840, 2160, 1},
                    desktop_case{"negative", -2.0, 3840, 2160, 1},
                    desktop_case{"not_a_number", nan, 3840, 2160, 1},
                    desktop_case{"infinite", infinity, 3840, 2160, 1},
                    desktop_case{"too_large_for_an_int", 1e300, huge, huge, 64}),
    [](const testing::TestParamInfo<desktop_case>& info) { return info.param.name; });

// ---- A window's side in a desktop's units at a fractional scale ----

struct units_case {
    const char* name;
    // Window pixels that must be covered; units below is the side to ask the desktop for, and
    // units times scale is what it shows before rounding.
    int pixels;
    double scale;
    int units;
};
void PrintTo(const units_case& c, std::ostream* out) { *out << c.name; }

class units_for_pixels : public testing::TestWithParam<units_case> {};

// A side that lands on half a pixel is refused, as a half may be rounded either way. For 1100
// pixels at 1.5, 733 units make 1099.5, so the answer is 734, which makes 1101. Falling a quarter
// short is accepted, because it rounds up: 361 units at 1.75 make 631.75, shown as 632.
TEST_P(units_for_pixels, is_the_smallest_side_holding_them_off_half_pixels) {
    const units_case c = GetParam();
    EXPECT_EQ(units_holding(c.pixels, c.scale), c.units);
}

// Without a usable scale, zero or not a number, the pixel count comes back unchanged. A scale
// under one needs more units than pixels: 550 at 0.5 takes 1100.
INSTANTIATE_TEST_SUITE_P(
    scales, units_for_pixels,
    testing::Values(units_case{"whole_scale_one", 550, 1.0, 550},
                    units_case{"whole_scale_two", 1100, 2.0, 550},
                    units_case{"whole_scale_three", 948, 3.0, 316},
                    units_case{"exactly_at_125_percent", 550, 1.25, 440},       // 550
                    units_case{"a_quarter_over_at_125_percent", 316, 1.25, 253},  // 316.25 shows 316
                    units_case{"a_half_over_at_150_percent_takes_one_more", 1100, 1.5, 734},  // 1101, not 1099.5
                    units_case{"height_at_150_percent", 632, 1.5, 422},                       // 633, not 631.5
                    units_case{"three_quarters_over_at_175_percent", 1100, 1.75, 629},        // 1100.75 shows 1101
                    units_case{"a_quarter_under_at_175_percent", 632, 1.75, 361},             // 631.75 shows 632
                    units_case{"scale_under_one", 550, 0.5, 1100},
                    units_case{"no_scale", 550, 0.0, 550},
                    units_case{"not_a_number", 550, nan, 550},
                    units_case{"no_pixels", 0, 1.5, 0}),
    [](const testing::TestParamInfo<units_case>& info) { return info.param.name; });

// ---- Where the frame lands ----

struct centring_case {
    const char* name;
    int factor, room_width, room_height;
    // Factor first, then the x and y of the frame's corner in the window.
    scaled_view view;
};
void PrintTo(const centring_case& c, std::ostream* out) { *out << c.name; }

class centring : public testing::TestWithParam<centring_case> {};

// Each corner coordinate is half the room left over, rounded down, and zero when the frame is
// larger than the room. Full HD at three leaves 1920 - 1650 = 270 across and 1080 - 948 = 132
// down, hence 135 and 66.
TEST_P(centring, puts_the_scaled_frame_in_the_middle_or_at_the_edge_it_overflows) {
    const centring_case c = GetParam();
    EXPECT_EQ(centred_view(frame_width, frame_height, c.factor, c.room_width, c.room_height), c.view);
}

// The two axes are independent: in a 1000 x 800 room at twice, the width overflows and stays at 0,
// while the height still has 168 to spare and is centred at 84.
INSTANTIATE_TEST_SUITE_P(
    rooms, centring,
    testing::Values(centring_case{"window_of_the_frame", 1, 550, 316, {1, 0, 0}},
                    centring_case{"window_at_twice", 2, 1100, 632, {2, 0, 0}},
                    centring_case{"full_hd_at_three", 3, 1920, 1080, {3, 135, 66}},
                    centring_case{"full_hd_at_one", 1, 1920, 1080, {1, 685, 382}},
                    centring_case{"odd_pixel_left_over_goes_right_and_down", 2, 1101, 633, {2, 0, 0}},
                    centring_case{"three_pixels_left_over", 1, 553, 319, {1, 1, 1}},
                    centring_case{"room_narrower_than_the_scaled_frame", 2, 1000, 800, {2, 0, 84}},
                    centring_case{"room_lower_than_the_scaled_frame", 2, 1300, 600, {2, 100, 0}}),
    [](const testing::TestParamInfo<centring_case>& info) { return info.param.name; });

TEST(scaled_rect, covers_each_frame_pixel_of_the_rectangle_as_a_block_from_the_view_corner) {
    EXPECT_EQ(scaled_rect({1, 0, 0}, {3, 4, 5, 6}), (rect{3, 4, 5, 6}));
    // The corner is 10 + 3 * 2 = 16 and 20 + 4 * 2 = 28; the size only doubles, as the view's
    // corner does not enter into it.
    EXPECT_EQ(scaled_rect({2, 10, 20}, {3, 4, 5, 6}), (rect{16, 28, 10, 12}));
    EXPECT_EQ(scaled_rect({3, 135, 66}, {0, 0, 550, 316}), (rect{135, 66, 1650, 948}));
    // An empty rectangle must stay empty after scaling and moving, so that nothing is drawn for
    // it.
    EXPECT_TRUE(scaled_rect({3, 7, 7}, {5, 5, 0, 4}).empty());
}

// ---- The scaled copy ----

// A frame whose every pixel is different, each byte too, so that a misplaced or misordered one shows.
image numbered_frame(int width, int height) {
    image frame = make_buffer(width, height);
    const std::span<std::uint32_t> pixels = frame.writable_pixels();
    // The multiplier is odd, so values repeat only after 2^24 pixels, far more than the frames
    // here have. The top byte 0x40 keeps them all apart from the marker untouched, and from the
    // 0xFF a canvas gets.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x40000000u | static_cast<std::uint32_t>((i * 0x010305u + 0x0A0B0C) & 0xFFFFFFu);
    return frame;
}

// A window's pixels with padding at the end of each row, as a window surface may have.
struct window_pixels {
    int width = 0;
    int height = 0;
    // Counted in pixels of four bytes, not in bytes.
    int padding = 0;
    std::vector<std::uint32_t> words;

    window_pixels(int width, int height, int padding)
        : width(width), height(height), padding(padding),
          words(static_cast<std::size_t>(width + padding) * height, untouched) {}
    // Bytes from one row to the next, padding included, as copy_scaled takes it.
    std::ptrdiff_t pitch() const { return static_cast<std::ptrdiff_t>(width + padding) * 4; }
    // Also reads the padding, for x from width up to width + padding - 1; there is no bounds
    // check.
    std::uint32_t at(int x, int y) const { return words[static_cast<std::size_t>(y) * (width + padding) + x]; }
};

// The bytes red, green, blue, opaque, as a canvas holds them, read as one word on this machine.
std::uint32_t as_canvas(std::uint32_t pixel) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                   static_cast<std::uint8_t>(pixel), 0xFF};
    // Copying the bytes keeps their order in memory whatever the machine's byte order. 0x00112233
    // becomes 11 22 33 FF, which a little-endian machine reads as 0xFF332211.
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Checks every word of the window, padding included: inside the scaled rectangle the frame pixel
// it is a block of, elsewhere what was there.
testing::AssertionResult holds_the_blocks(const window_pixels& window, const image& frame, const rect& area,
                                          const scaled_view& view, pixel_order order) {
    const rect to = scaled_rect(view, area);
    int differ = 0;
    testing::AssertionResult result = testing::AssertionSuccess();
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width + window.padding; ++x) {
            // Decides before the frame is read: outside the rectangle the indices below could be
            // negative or past a row's end.
            const bool inside = x >= to.x && x < to.right() && y >= to.y && y < to.bottom();
            std::uint32_t expected = untouched;
            if (inside) {
                // Undoes the view: with factor 3 and corner x 5, window columns 8 to 10 all come
                // from frame column 1.
                expected = frame.row((y - view.y) / view.factor)[(x - view.x) / view.factor];
                if (order == pixel_order::rgba) expected = as_canvas(expected);
            }
            const std::uint32_t actual = window.at(x, y);
            if (actual == expected) continue;
            // Replaced only at the first difference; doing so again would throw away the positions
            // already listed.
            if (differ == 0) result = testing::AssertionFailure();
            if (++differ <= 6) result << "\n  (" << x << ", " << y << ") is " << hex(actual) << ", expected " << hex(expected);
        }
    if (differ > 6) result << "\n  and " << differ - 6 << " more";
    return result;
}

struct copy_case {
    const char* name;
    scaled_view view;
    rect area;
    pixel_order order;
};
void PrintTo(const copy_case& c, std::ostream* out) { *out << c.name; }

class scaled_copy : public testing::TestWithParam<copy_case> {};

TEST_P(scaled_copy, writes_each_pixel_of_the_rectangle_as_a_block_and_nothing_else) {
    const copy_case c = GetParam();
    const image frame = numbered_frame(37, 23);
    // Room for the frame at three with some to spare: 122 x 76, and 127 words a row with padding.
    // The margins catch writes past the right and bottom edges, so a case with a larger factor or
    // corner needs a larger window.
    window_pixels window(37 * 3 + 11, 23 * 3 + 7, 5);
    copy_scaled(frame, c.area, c.view, window.words.data(), window.pitch(), c.order);
    EXPECT_TRUE(holds_the_blocks(window, frame, c.area, c.view, c.order));
}

constexpr rect whole_frame{0, 0, 37, 23};
// Touches no edge of the frame, so a copy that starts reading at the frame's corner instead of the
// rectangle's gives wrong pixels.
constexpr rect inner{5, 3, 13, 9};

// The factors 1, 2 and 3 are each run in both pixel orders. The single pixel (36, 22) is the
// frame's last, and a width of 0 or a height of -1 must leave the whole window as it was.
INSTANTIATE_TEST_SUITE_P(
    rectangles, scaled_copy,
    testing::Values(copy_case{"whole_at_one", {1, 0, 0}, whole_frame, pixel_order::bgrx},
                    copy_case{"whole_at_two", {2, 0, 0}, whole_frame, pixel_order::bgrx},
                    copy_case{"whole_at_three_centred", {3, 5, 3}, whole_frame, pixel_order::bgrx},
                    copy_case{"inner_at_one_off_the_corner", {1, 9, 4}, inner, pixel_order::bgrx},
                    copy_case{"inner_at_two_off_the_corner", {2, 9, 4}, inner, pixel_order::bgrx},
                    copy_case{"inner_at_three_off_the_corner", {3, 9, 4}, inner, pixel_order::bgrx},
                    copy_case{"one_pixel_at_three", {3, 1, 2}, {36, 22, 1, 1}, pixel_order::bgrx},
                    copy_case{"one_column_at_two", {2, 0, 0}, {0, 0, 1, 23}, pixel_order::bgrx},
                    copy_case{"one_row_at_two", {2, 0, 0}, {0, 22, 37, 1}, pixel_order::bgrx},
                    copy_case{"whole_at_one_for_a_canvas", {1, 0, 0}, whole_frame, pixel_order::rgba},
                    copy_case{"inner_at_two_for_a_canvas", {2, 9, 4}, inner, pixel_order::rgba},
                    copy_case{"whole_at_three_for_a_canvas", {3, 5, 3}, whole_frame, pixel_order::rgba},
                    copy_case{"nothing_across", {2, 0, 0}, {4, 4, 0, 5}, pixel_order::bgrx},
                    copy_case{"nothing_down", {2, 0, 0}, {4, 4, 5, -1}, pixel_order::rgba}),
    [](const testing::TestParamInfo<copy_case>& info) { return info.param.name; });

TEST(scaled_copy, gives_a_canvas_red_green_blue_and_opaque_whatever_the_top_byte) {
    // One pixel with a top byte of 0x00 and one with 0xFF: both must come out with 0xFF as their
    // fourth byte.
    const image frame{2, 1, std::vector<std::uint32_t>{0x00112233u, 0xFFA0B0C0u}};
    std::uint8_t canvas[8] = {};
    copy_scaled(frame, {0, 0, 2, 1}, {1, 0, 0}, canvas, sizeof canvas, pixel_order::rgba);
    const std::uint8_t expected[8] = {0x11, 0x22, 0x33, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF};
    // Compared as bytes, so the expected order holds on a machine of either byte order.
    EXPECT_EQ(std::memcmp(canvas, expected, sizeof canvas), 0);
}

TEST(scaled_copy, of_the_whole_scene_at_each_factor_fills_the_window_exactly) {
    const image frame = numbered_frame(frame_width, frame_height);
    for (int factor = 1; factor <= 3; ++factor) {
        SCOPED_TRACE(factor);
        // The window is exactly the scaled frame without padding, so the view's corner is (0, 0)
        // and no word may keep the marker.
        window_pixels window(frame_width * factor, frame_height * factor, 0);
        const scaled_view view = centred_view(frame_width, frame_height, factor, window.width, window.height);
        const rect whole{0, 0, frame_width, frame_height};
        // Leaves the pixel order to its default, which the check below expects to be bgrx.
        copy_scaled(frame, whole, view, window.words.data(), window.pitch());
        EXPECT_TRUE(holds_the_blocks(window, frame, whole, view, pixel_order::bgrx));
    }
}

}  // namespace
