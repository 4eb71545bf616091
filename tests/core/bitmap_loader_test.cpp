/*
 * Builds bitmap files in memory from bf::description values, loads them into an image, and checks
 * both the load_result and the pixels of the destination. A case passes through small helpers that
 * alter a copy of its description, then bf::build turns it into bytes, which a test may still
 * patch, pad or cut before loading. A description lists its pixels from the top row down,
 * whichever way the sign of height says the rows are stored, so one expected vector serves both
 * orders. make_buffer hands out pixels that hold the marker untouched, so a pixel wrongly written
 * or wrongly skipped shows up. The bitmap_file tests write the same kind of bytes to a directory
 * of their own and load them by path.
 */
#include "allocation_watch.h"
#include "bitmap_fixture.h"
#include "core/lock/facility_lock.h"
#include "pixel_check.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <numeric>
#include <thread>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

namespace bf = bitmap_fixture;

// Combined by OR with a 0xRRGGBB colour to give the pixel expected in the buffer; the named
// colours below leave the top byte zero for that reason.
constexpr std::uint32_t opaque = 0xFF000000;
constexpr std::uint32_t magenta = 0xFF00FF;
constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t green = 0x00FF00;
constexpr std::uint32_t blue = 0x0000FF;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t black = 0x000000;
// Fills the table entries that no pixel of the picture refers to. It is not one of the picture's
// colours, so a wrongly read index gives a mismatch.
constexpr std::uint32_t filler = 0x808080;

// Masks are listed in the order red, green, blue and then, where there is one, alpha. The tests
// rely on that order when the same list goes both into the file and into packing the pixel values.
const std::vector<std::uint32_t> standard_masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
const std::vector<std::uint32_t> alpha_masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// Passes the real length of the vector, so the loader's bounds are exactly the bytes the test
// built. Use it for non-empty files; the refusals suite deals with an empty one itself.
load_result load(const std::vector<std::uint8_t>& file, image& dest) {
    return load_bitmap_from_memory(file.data(), file.size(), &dest);
}

// ---- One small picture in every format ----

// 3 x 2, so that every depth pads its rows, with no two pixels alike so that any mix-up of rows,
// columns or channels shows. Magenta is in it, so every format is also checked for magenta exactness.
const std::vector<std::uint32_t> picture = {magenta, red, green, blue, white, black};

std::vector<std::uint32_t> opaque_picture() {
    std::vector<std::uint32_t> out;
    for (const std::uint32_t colour : picture) out.push_back(opaque | colour);
    return out;
}

// Serves on both sides of a test: as stored 32-bit values whose top byte should be dropped, and as
// expected pixels where that byte is the file's own alpha. With 0x5A, red becomes 0x5AFF0000.
std::vector<std::uint32_t> with_top_byte(std::uint32_t top) {
    std::vector<std::uint32_t> out;
    for (const std::uint32_t colour : picture) out.push_back(top << 24 | colour);
    return out;
}

// Encodes the picture as pixel values for the given masks. The picture's components are only 0x00
// or 0xFF, so they survive even 4-bit masks unharmed, and the same expected pixels hold for every
// mask set.
std::vector<std::uint32_t> under_masks(const std::vector<std::uint32_t>& masks, std::uint8_t alpha = 0xFF) {
    std::vector<std::uint32_t> out;
    for (const std::uint32_t colour : picture) out.push_back(bf::packed(colour, masks, alpha));
    return out;
}

// The size is fixed at 3 x 2, so values needs six entries, top row first. A caller that wants
// another size has to set width, height and values afterwards, as the widening test does.
bf::description picture_file(std::uint16_t bits, std::uint32_t info_size, std::vector<std::uint32_t> values) {
    bf::description d;
    d.width = 3;
    d.height = 2;
    d.bits = bits;
    d.info_size = info_size;
    d.values = std::move(values);
    return d;
}

// Only the sign changes, not the order of values: the expected picture stays the same while the
// rows are stored the other way round. Applying it twice would give a bottom-up file again.
bf::description top_down(bf::description d) {
    d.height = -d.height;
    return d;
}

// Declares the masks through the compression field. With a 40-byte header they follow the header;
// the longer headers in these cases have room for them inside.
bf::description masked(bf::description d, std::vector<std::uint32_t> masks) {
    d.compression = bf::bit_fields;
    d.masks = std::move(masks);
    return d;
}

// Leaves compression as it was, so the header carries masks without announcing bit fields. That
// separates a loader that reads the header's own mask fields from one that looks only at the
// compression value.
bf::description with_masks_in_header(bf::description d, std::vector<std::uint32_t> masks) {
    d.masks = std::move(masks);
    return d;
}

// A full table with the picture's colours at indices that put them in every position of a byte.
bf::description indexed(std::uint16_t bits, std::uint32_t info_size) {
    // The 4-bit indices make rows 9, 2, 14 and 5, 15, 0, stored as the bytes 0x92 0xE0 and 0x5F
    // 0x00. Swapping the two halves of a byte would therefore change the picture.
    const std::vector<std::uint32_t> indices = bits == 8 ? std::vector<std::uint32_t>{200, 3, 77, 128, 255, 1}
                                                         : std::vector<std::uint32_t>{9, 2, 14, 5, 15, 0};
    bf::description d = picture_file(bits, info_size, indices);
    // The table has 256 or 16 entries, all filler at first; then each picture colour goes to the
    // index its pixel uses. For 8 bits, magenta lands at entry 200 and red at entry 3.
    d.colours.assign(std::size_t{1} << bits, filler);
    for (std::size_t i = 0; i < picture.size(); ++i) d.colours[indices[i]] = picture[i];
    return d;
}

// Two colours only, laid out so that reading the bits of a byte in the wrong order shows.
bf::description two_colour(std::uint32_t info_size) {
    // The rows 1, 0, 0 and 0, 1, 1 are stored from the highest bit down, as 0x80 and 0x60. Read
    // from the lowest bit up, the first row would come out as 0, 0, 0.
    bf::description d = picture_file(1, info_size, {1, 0, 0, 0, 1, 1});
    d.colours = {white, magenta};
    return d;
}
const std::vector<std::uint32_t> two_colour_picture = {opaque | magenta, opaque | white, opaque | white,
                                                       opaque | white,   opaque | magenta, opaque | magenta};

struct format_case {
    const char* name;
    bf::description file;
    std::vector<std::uint32_t> expected;
};

class formats : public testing::TestWithParam<format_case> {};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// type. Failure messages then show the case's name instead of a dump of the struct's bytes.
void PrintTo(const format_case& c, std::ostream* out) { *out << c.name; }

// The buffer has exactly the picture's size, so every pixel must be overwritten; clipping and
// leftover pixels are left to the sizes suite.
TEST_P(formats, load_every_pixel_as_0xFFRRGGBB_unless_the_file_brings_its_own_alpha) {
    const format_case& c = GetParam();
    image dest = make_buffer(3, 2);
    EXPECT_EQ(load(bf::build(c.file), dest), load_result::loaded);
    EXPECT_TRUE(same_pixels(dest, c.expected));
}

const std::vector<std::uint32_t> mask_565 = {0xF800, 0x07E0, 0x001F};
const std::vector<std::uint32_t> mask_444 = {0x0F00, 0x00F0, 0x000F};
// Red sits in the lowest byte here, so a loader that assumed the usual order would swap red and
// blue. Magenta and white look the same either way; the red and blue pixels reveal it.
const std::vector<std::uint32_t> bytes_reversed = {0x000000FF, 0x0000FF00, 0x00FF0000};
const std::vector<std::uint32_t> alpha_low = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
// The picture written by hand with 5 bits each of red, green and blue, from bit 14 down. 0x7C1F
// has red 31 and blue 31, which is magenta, and 0x7FFF is white.
const std::vector<std::uint32_t> values_555 = {0x7C1F, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000};

// The header lengths include ones past the usual fields, such as 200, to check that the table,
// masks and pixels are still found. Alpha is expected from the file only where the header has 108
// bytes or more and holds an alpha mask; the 56-byte case has such a mask and still loads opaque.
// An alpha of 0x00 in every pixel must also be kept as it is rather than taken for missing alpha.
// Case names become test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    each_depth_header_and_row_order, formats,
    testing::Values(
        format_case{"rgb24_info40_bottom_up", picture_file(24, 40, picture), opaque_picture()},
        format_case{"rgb24_info40_top_down", top_down(picture_file(24, 40, picture)), opaque_picture()},
        format_case{"rgb24_core12", picture_file(24, 12, picture), opaque_picture()},
        format_case{"rgb24_info16", picture_file(24, 16, picture), opaque_picture()},
        format_case{"rgb24_info52", picture_file(24, 52, picture), opaque_picture()},
        format_case{"rgb24_info56", picture_file(24, 56, picture), opaque_picture()},
        format_case{"rgb24_info64", picture_file(24, 64, picture), opaque_picture()},
        format_case{"rgb24_info108", picture_file(24, 108, picture), opaque_picture()},
        format_case{"rgb24_info124_top_down", top_down(picture_file(24, 124, picture)), opaque_picture()},
        format_case{"rgb24_info200", picture_file(24, 200, picture), opaque_picture()},
        format_case{"rgb32_top_byte_0", picture_file(32, 40, with_top_byte(0x00)), opaque_picture()},
        format_case{"rgb32_top_byte_ignored", picture_file(32, 40, with_top_byte(0x5A)), opaque_picture()},
        format_case{"rgb32_top_down", top_down(picture_file(32, 40, with_top_byte(0x5A))), opaque_picture()},
        format_case{"rgb32_masks_after_info40", masked(picture_file(32, 40, with_top_byte(0x5A)), standard_masks),
                    opaque_picture()},
        format_case{"rgb32_reversed_masks", masked(picture_file(32, 40, under_masks(bytes_reversed)), bytes_reversed),
                    opaque_picture()},
        format_case{"rgb32_alpha_mask_in_info56_not_used",
                    masked(picture_file(32, 56, under_masks(alpha_masks, 0x40)), alpha_masks), opaque_picture()},
        format_case{"rgb32_own_alpha_info108_bit_fields",
                    masked(picture_file(32, 108, under_masks(alpha_masks, 0x40)), alpha_masks), with_top_byte(0x40)},
        format_case{"rgb32_own_alpha_info124_no_compression",
                    with_masks_in_header(picture_file(32, 124, under_masks(alpha_masks, 0x40)), alpha_masks),
                    with_top_byte(0x40)},
        format_case{"rgb32_own_alpha_in_low_byte",
                    masked(picture_file(32, 124, under_masks(alpha_low, 0x40)), alpha_low), with_top_byte(0x40)},
        format_case{"rgb32_own_alpha_top_down",
                    top_down(masked(picture_file(32, 108, under_masks(alpha_masks, 0x00)), alpha_masks)),
                    with_top_byte(0x00)},
        format_case{"rgb32_info108_zero_alpha_mask",
                    with_masks_in_header(picture_file(32, 108, with_top_byte(0x40)), standard_masks), opaque_picture()},
        format_case{"rgb16_555", picture_file(16, 40, values_555), opaque_picture()},
        format_case{"rgb16_555_top_down", top_down(picture_file(16, 40, values_555)), opaque_picture()},
        format_case{"rgb16_555_info108_no_compression", picture_file(16, 108, values_555), opaque_picture()},
        format_case{"rgb16_565_after_info40", masked(picture_file(16, 40, under_masks(mask_565)), mask_565),
                    opaque_picture()},
        format_case{"rgb16_565_in_info56", masked(picture_file(16, 56, under_masks(mask_565)), mask_565),
                    opaque_picture()},
        format_case{"rgb16_444", masked(picture_file(16, 40, under_masks(mask_444)), mask_444), opaque_picture()},
        format_case{"indexed8_info40", indexed(8, 40), opaque_picture()},
        format_case{"indexed8_top_down", top_down(indexed(8, 40)), opaque_picture()},
        format_case{"indexed8_core12", indexed(8, 12), opaque_picture()},
        format_case{"indexed8_info16", indexed(8, 16), opaque_picture()},
        format_case{"indexed8_info124", indexed(8, 124), opaque_picture()},
        format_case{"indexed8_info200", indexed(8, 200), opaque_picture()},
        format_case{"rgb32_own_alpha_info200",
                    masked(picture_file(32, 200, under_masks(alpha_masks, 0x40)), alpha_masks), with_top_byte(0x40)},
        format_case{"indexed4_info40", indexed(4, 40), opaque_picture()},
        format_case{"indexed4_top_down", top_down(indexed(4, 40)), opaque_picture()},
        format_case{"indexed4_core12", indexed(4, 12), opaque_picture()},
        format_case{"indexed1_info40", two_colour(40), two_colour_picture},
        format_case{"indexed1_top_down", top_down(two_colour(40)), two_colour_picture},
        format_case{"indexed1_core12", two_colour(12), two_colour_picture}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Components narrower or wider than 8 bits ----

struct widening_case {
    // Width of the red mask, from 1 to 16: the mask starts at bit 16, and a wider one would run
    // out of the 32-bit value.
    int mask_bits;
    // The raw component as stored. It must fit in mask_bits, or it would spill into bits outside
    // the mask.
    std::uint32_t value;
    // The 8-bit red the loader should make of value.
    std::uint32_t red;
};

class widening : public testing::TestWithParam<widening_case> {};
void PrintTo(const widening_case& c, std::ostream* out) { *out << c.mask_bits << "-bit " << hex(c.value); }

// Red sits in a mask of the given width from bit 16 up; green and blue take the bytes below it.
TEST_P(widening, repeats_the_top_bits_of_a_narrow_component_and_keeps_the_top_8_of_a_wide_one) {
    const widening_case c = GetParam();
    // Gives mask_bits ones starting at bit 16: 5 bits give 0x001F0000, 16 bits give 0xFFFF0000.
    // The largest mask touches the top bit without reaching the green byte below.
    const std::uint32_t red_mask = ((std::uint32_t{1} << c.mask_bits) - 1) << 16;
    // Starts from the 3 x 2 helper for its depth, header and masks; the size and the single value
    // are then replaced together, since their number must agree.
    bf::description d = masked(picture_file(32, 40, {}), {red_mask, 0x0000FF00, 0x000000FF});
    d.width = 1;
    d.height = 1;
    // Green 0x12 and blue 0x34 ride along unchanged, so a red mask handled wrongly that leaks into
    // its neighbours shows as well.
    d.values = {c.value << 16 | 0x1234};
    image dest = make_buffer(1, 1);
    ASSERT_EQ(load(bf::build(d), dest), load_result::loaded);
    EXPECT_EQ(hex(dest.pixels()[0]), hex(opaque | c.red << 16 | 0x1234));
}

// A narrow component fills 8 bits by repeating its own bits from the top. Three bits 101 become
// 10110110, or 0xB6, and five bits 10000 become 10000100, or 0x84. Zero thus stays 0x00 and the
// largest value becomes 0xFF. A wide component keeps its top 8 bits: 0x155 in ten bits is
// 0101010101, which gives 01010101, or 0x55.
INSTANTIATE_TEST_SUITE_P(mask_widths, widening,
                         testing::Values(widening_case{1, 0, 0x00}, widening_case{1, 1, 0xFF},
                                         widening_case{2, 2, 0xAA}, widening_case{3, 5, 0xB6},
                                         widening_case{3, 7, 0xFF}, widening_case{4, 9, 0x99},
                                         widening_case{5, 1, 0x08}, widening_case{5, 16, 0x84},
                                         widening_case{5, 30, 0xF7}, widening_case{5, 31, 0xFF},
                                         widening_case{6, 33, 0x86}, widening_case{6, 63, 0xFF},
                                         widening_case{7, 0x41, 0x83}, widening_case{8, 0x5A, 0x5A},
                                         widening_case{10, 0x155, 0x55}, widening_case{10, 0x3FF, 0xFF},
                                         widening_case{16, 0xABCD, 0xAB}));

TEST(bitmap_depths, a_24_bit_and_a_32_bit_copy_of_one_picture_give_the_same_buffer) {
    bf::description d24;
    d24.width = 7;
    d24.height = 5;
    // The multiplication binds before the mask. The largest product, 34 times 0x0754A3, still fits
    // in 24 bits, so all 35 pixels differ.
    for (std::uint32_t i = 0; i < 35; ++i) d24.values.push_back(i * 0x0754A3 & 0xFFFFFF);
    bf::description d32 = d24;
    d32.bits = 32;
    // This top byte has no counterpart in the 24-bit file. If it leaked into the alpha of the
    // buffer, the comparisons below would fail.
    for (std::uint32_t& v : d32.values) v |= 0xA5000000;
    bf::description d32_masked = masked(d32, standard_masks);

    image from24 = make_buffer(7, 5);
    image from32 = make_buffer(7, 5);
    image from32_masked = make_buffer(7, 5);
    ASSERT_EQ(load(bf::build(d24), from24), load_result::loaded);
    ASSERT_EQ(load(bf::build(d32), from32), load_result::loaded);
    ASSERT_EQ(load(bf::build(d32_masked), from32_masked), load_result::loaded);
    // The 24-bit result is the reference, so this test shows only that the three loads agree. That
    // its colours are right is checked by the formats suite.
    EXPECT_TRUE(same_pixels(from32, from24.pixels()));
    EXPECT_TRUE(same_pixels(from32_masked, from24.pixels()));
}

// ---- Picture and buffer of different sizes ----

struct size_case {
    int bits;
    int picture_width;
    int picture_height;  // negative: top-down
    int buffer_width;
    int buffer_height;
};

// A colour index or a pixel value for each position, distinct wherever the depth allows.
std::uint32_t pattern(int bits, int x, int y) {
    // Steps of 7 across and 13 down mean that a shift by one column or one row changes the value.
    // Both coordinates must not be negative, since the sum is converted to unsigned.
    const std::uint32_t n = static_cast<std::uint32_t>(x * 7 + y * 13 + 1);
    // Keeps the index within a full table for the depth. At 1 bit this is a chequerboard, as both
    // steps are odd: position 0, 0 gives 1 and its neighbours give 0.
    if (bits <= 8) return n % (1u << bits);
    // The 16-bit value has its top bit cleared because it is read as three groups of 5 bits, and
    // pattern_pixel relies on that when it takes red without a mask.
    return bits == 16 ? n * 0x01F3 & 0x7FFF : n * 0x010B03 & 0xFFFFFF;
}

// Takes a component from 0 to 31 and repeats its top 3 bits below it: 16 becomes 128 + 4, or 0x84,
// and 31 becomes 248 + 7, or 0xFF.
std::uint32_t widened_5(std::uint32_t v) { return v << 3 | v >> 2; }

// A negative height asks for a top-down file. The values still run from the top row down, so
// pattern_pixel can use the same coordinates for both orders.
bf::description pattern_file(int bits, int width, int height) {
    bf::description d;
    d.width = width;
    d.height = height;
    d.bits = static_cast<std::uint16_t>(bits);
    for (int y = 0; y < std::abs(height); ++y)
        for (int x = 0; x < width; ++x) d.values.push_back(pattern(bits, x, y));
    // Always a full table, with distinct colours none of which is black, so an index wrongly taken
    // to lie past the table, which reads as black, would be noticed.
    if (bits <= 8)
        for (std::uint32_t i = 0; i < (1u << bits); ++i) d.colours.push_back(0x102030 * (i + 1) & 0xFFFFFF);
    return d;
}

// Works out by its own arithmetic what the loader should put at x, y, counted from the top left.
// It must be given a description from pattern_file, since it recomputes the value from the pattern
// instead of reading d.values.
std::uint32_t pattern_pixel(const bf::description& d, int x, int y) {
    const std::uint32_t v = pattern(d.bits, x, y);
    if (d.bits <= 8) return opaque | d.colours[v];
    // Shifts bind before the masks here: v >> 5 & 31 is green. Red needs no mask because bit 15 is
    // zero in every 16-bit pattern value.
    if (d.bits == 16) return opaque | widened_5(v >> 10) << 16 | widened_5(v >> 5 & 31) << 8 | widened_5(v & 31);
    return opaque | v;
}

class sizes : public testing::TestWithParam<size_case> {};
void PrintTo(const size_case& c, std::ostream* out) {
    *out << c.bits << "-bit " << c.picture_width << " x " << c.picture_height << " into " << c.buffer_width << " x "
         << c.buffer_height;
}

// Positions are counted from the top left even for bottom-up files. Of a 5 x 4 bottom-up picture
// in a 3 x 2 buffer, the two rows wanted are the last two stored, so taking the first rows of the
// file would fail.
TEST_P(sizes, copy_the_top_left_of_the_smaller_width_and_height_and_leave_the_rest_of_the_buffer) {
    const size_case c = GetParam();
    const bf::description d = pattern_file(c.bits, c.picture_width, c.picture_height);
    image dest = make_buffer(c.buffer_width, c.buffer_height);
    ASSERT_EQ(load(bf::build(d), dest), load_result::loaded);

    std::vector<std::uint32_t> expected;
    for (int y = 0; y < c.buffer_height; ++y)
        for (int x = 0; x < c.buffer_width; ++x)
            expected.push_back(x < c.picture_width && y < std::abs(c.picture_height) ? pattern_pixel(d, x, y)
                                                                                     : untouched);
    EXPECT_TRUE(same_pixels(dest, expected));
}

// Width and height are varied separately, so a picture may be wider yet shorter than the buffer,
// as with 6 x 1 into 3 x 3. The low depths end inside a byte: 3 of 11 pixels at 4 bits stop
// halfway through the second byte. A 1-bit row of 33 pixels needs 5 bytes and is padded to 8.
INSTANTIATE_TEST_SUITE_P(larger_and_smaller, sizes,
                         testing::Values(size_case{24, 5, 4, 3, 2}, size_case{24, 5, -4, 3, 2},
                                         size_case{24, 2, 2, 4, 3}, size_case{24, 2, -2, 4, 3},
                                         size_case{24, 6, 1, 3, 3}, size_case{24, 1, 6, 3, 3},
                                         size_case{32, 9, 9, 4, 4}, size_case{16, 9, 3, 5, 5},
                                         size_case{8, 9, 7, 3, 5}, size_case{4, 11, 4, 3, 6},
                                         size_case{4, 3, -9, 6, 4}, size_case{1, 20, 5, 3, 3},
                                         size_case{1, 3, 3, 20, 5}, size_case{1, 33, -2, 31, 3}));

TEST(bitmap_layout, pixel_data_begins_at_the_offset_the_file_header_gives) {
    // The 8-bit file has a colour table between its headers and pixels and the 24-bit one has
    // none, so both ways of working out the start by arithmetic alone are caught.
    for (const std::uint16_t bits : {8, 24}) {
        SCOPED_TRACE(bits);
        const bf::description d = bits == 8 ? indexed(8, 40) : picture_file(24, 40, picture);
        std::vector<std::uint8_t> file = bf::build(d);
        // Something between the headers (and table) and the pixels that is not a picture.
        const std::size_t offset = bf::pixel_offset(d);
        // Ten is no multiple of four, so the pixels no longer begin where an aligned start would
        // be. For the 24-bit file the offset moves from 54 to 64.
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(offset), 10, 0xAB);
        bf::patch_u32(file, bf::pixel_offset_field, static_cast<std::uint32_t>(offset + 10));
        image dest = make_buffer(3, 2);
        EXPECT_EQ(load(file, dest), load_result::loaded);
        EXPECT_TRUE(same_pixels(dest, opaque_picture()));
    }
}

// ---- Short colour tables ----

struct short_table_case {
    const char* name;
    int bits;
    std::uint32_t info_size;
    std::vector<std::uint32_t> colours;   // what the file stores
    // The count written in the header, which need not match the number of colours above. 0 stands
    // for as many as the depth allows.
    std::uint32_t colours_used;
    std::vector<std::uint32_t> indices;   // one row
    std::vector<std::uint32_t> expected;
};

class short_tables : public testing::TestWithParam<short_table_case> {};
void PrintTo(const short_table_case& c, std::ostream* out) { *out << c.name; }

TEST_P(short_tables, read_an_index_past_the_table_as_opaque_black) {
    const short_table_case& c = GetParam();
    bf::description d;
    // One pixel for each index; the height keeps the fixture's default, which the one-row buffer
    // matches.
    d.width = static_cast<std::int32_t>(c.indices.size());
    d.bits = static_cast<std::uint16_t>(c.bits);
    d.info_size = c.info_size;
    d.colours = c.colours;
    d.colours_used = c.colours_used;
    d.values = c.indices;
    image dest = make_buffer(d.width, 1);
    EXPECT_EQ(load(bf::build(d), dest), load_result::loaded);
    EXPECT_TRUE(same_pixels(dest, c.expected));
}

// What an index without a colour must give. It is a pixel the loader has written, so leaving the
// buffer's old content there would fail the test.
constexpr std::uint32_t none = opaque | black;

// The usable table is limited both by the count in the header and by what is stored ahead of the
// pixels. With two colours stored and a count of 0 or 256, reading index 2 as an entry would take
// pixel data for a colour. With four stored and a count of 2, indices 2 and 3 are black although
// entries for them exist. The count 0xFFFFFFFF would also wrap in 32 bits if multiplied by the
// size of an entry.
INSTANTIATE_TEST_SUITE_P(
    fewer_colours_than_the_depth_allows, short_tables,
    testing::Values(
        short_table_case{"two_of_256", 8, 40, {red, green}, 0, {0, 1, 2, 255}, {opaque | red, opaque | green, none, none}},
        short_table_case{"colours_used_limits_the_table", 8, 40, {red, green, blue, white}, 2, {1, 2, 3},
                         {opaque | green, none, none}},
        short_table_case{"colours_used_beyond_what_is_stored", 8, 40, {red, green}, 256, {1, 2, 200},
                         {opaque | green, none, none}},
        short_table_case{"colours_used_largest", 8, 40, {red, green}, 0xFFFFFFFF, {1, 2}, {opaque | green, none}},
        short_table_case{"three_byte_entries", 8, 12, {red, magenta, blue}, 0, {1, 3, 255, 2},
                         {opaque | magenta, none, none, opaque | blue}},
        short_table_case{"empty_table", 8, 40, {}, 0, {0, 7, 255}, {none, none, none}},
        short_table_case{"three_of_16", 4, 40, {red, green, magenta}, 0, {2, 3, 15, 0, 9},
                         {opaque | magenta, none, none, opaque | red, none}},
        short_table_case{"one_of_2", 1, 40, {white}, 0, {0, 1, 1, 0}, {opaque | white, none, none, opaque | white}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Refused files ----

struct refusal_case {
    const char* name;
    std::vector<std::uint8_t> file;
    load_result expected;
};

// The starting point for the patched cases: it would load if left alone, so the one field a case
// changes is what gets it refused.
std::vector<std::uint8_t> valid_file(std::uint32_t info_size = 40) { return bf::build(picture_file(24, info_size, picture)); }

// Works on its own copy, and the default file is built anew for each call, so no patch carries
// over into another case. The value must belong to a 4-byte field; patched16 is for the 2-byte
// ones.
std::vector<std::uint8_t> patched32(std::size_t at, std::uint32_t value, std::vector<std::uint8_t> file = valid_file()) {
    bf::patch_u32(file, at, value);
    return file;
}

std::vector<std::uint8_t> patched16(std::size_t at, std::uint16_t value, std::vector<std::uint8_t> file = valid_file()) {
    bf::patch_u16(file, at, value);
    return file;
}

// The size must not exceed that of the file, or resize would lengthen it with zero bytes instead
// of cutting it.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> file, std::size_t size) {
    file.resize(size);
    return file;
}

// Lets a case pair a compression value with the depth it belongs to, such as 1 with 8 bits and 2
// with 4 bits. The refusal then comes from the compression and not from a mismatched depth.
std::vector<std::uint8_t> indexed_with_compression(std::uint16_t bits, std::uint32_t compression) {
    bf::description d = indexed(bits, 40);
    d.compression = compression;
    return bf::build(d);
}

// 40-byte header, bit fields, but the file ends inside the masks that should follow it.
std::vector<std::uint8_t> masks_cut_short() {
    std::vector<std::uint8_t> file = bf::build(masked(picture_file(32, 40, with_top_byte(0)), standard_masks));
    // Keeps the 14-byte file header, the 40-byte info header and 6 of the 12 mask bytes, so the
    // end falls in the middle of the green mask.
    return cut(file, 14 + 40 + 6);
}

// Keeps the bit pattern of a signed field for patch_u32: -3 becomes 0xFFFFFFFD.
constexpr std::uint32_t as_u32(std::int32_t v) { return static_cast<std::uint32_t>(v); }

class refusals : public testing::TestWithParam<refusal_case> {};
void PrintTo(const refusal_case& c, std::ostream* out) { *out << c.name; }

TEST_P(refusals, leave_the_buffer_untouched) {
    const refusal_case& c = GetParam();
    image dest = make_buffer(3, 2);
    const std::uint8_t none_at_all = 0;
    // The data pointer of an empty vector may be null. A real address with size 0 makes sure that
    // the length alone decides the result.
    const std::uint8_t* data = c.file.empty() ? &none_at_all : c.file.data();
    EXPECT_EQ(load_bitmap_from_memory(data, c.file.size(), &dest), c.expected);
    EXPECT_TRUE(same_pixels(dest, make_buffer(3, 2).pixels()));
}

// The signature is judged before anything else: one byte is not a bitmap, while a bare BM has a
// bad header. Info sizes 11, 13 and 15 lie just beside the accepted 12 and 16. The most negative
// height is refused since its positive counterpart does not fit in 32 bits, whereas one more than
// it is accepted in the huge_headers suite. The core cases patch by plain offset because a 12-byte
// header has 2-byte fields at 18, 20, 22 and 24.
INSTANTIATE_TEST_SUITE_P(
    bad_files, refusals,
    testing::Values(
        refusal_case{"empty", {}, load_result::not_a_bitmap},
        refusal_case{"one_byte", {'B'}, load_result::not_a_bitmap},
        refusal_case{"signature_MB", patched16(0, 'M' | 'B' << 8), load_result::not_a_bitmap},
        refusal_case{"signature_BA", patched16(0, 'B' | 'A' << 8), load_result::not_a_bitmap},
        refusal_case{"signature_only", {'B', 'M'}, load_result::bad_header},
        refusal_case{"ends_in_the_file_header", cut(valid_file(), 12), load_result::bad_header},
        refusal_case{"ends_in_the_info_header", cut(valid_file(), 30), load_result::bad_header},
        refusal_case{"info_size_0", patched32(bf::info_size_field, 0), load_result::bad_header},
        refusal_case{"info_size_11", patched32(bf::info_size_field, 11), load_result::bad_header},
        refusal_case{"info_size_13", patched32(bf::info_size_field, 13), load_result::bad_header},
        refusal_case{"info_size_15", patched32(bf::info_size_field, 15), load_result::bad_header},
        refusal_case{"info_size_past_the_file", patched32(bf::info_size_field, 4000), load_result::bad_header},
        refusal_case{"info_size_largest", patched32(bf::info_size_field, 0xFFFFFFFF), load_result::bad_header},
        refusal_case{"planes_0", patched16(bf::planes_field, 0), load_result::bad_header},
        refusal_case{"planes_2", patched16(bf::planes_field, 2), load_result::bad_header},
        refusal_case{"width_0", patched32(bf::width_field, 0), load_result::bad_header},
        refusal_case{"width_negative", patched32(bf::width_field, as_u32(-3)), load_result::bad_header},
        refusal_case{"width_most_negative", patched32(bf::width_field, as_u32(INT_MIN)), load_result::bad_header},
        refusal_case{"height_0", patched32(bf::height_field, 0), load_result::bad_header},
        refusal_case{"height_most_negative", patched32(bf::height_field, as_u32(INT_MIN)), load_result::bad_header},
        refusal_case{"rle8", indexed_with_compression(8, 1), load_result::bad_header},
        refusal_case{"rle4", indexed_with_compression(4, 2), load_result::bad_header},
        refusal_case{"jpeg", patched32(bf::compression_field, 4), load_result::bad_header},
        refusal_case{"png", patched32(bf::compression_field, 5), load_result::bad_header},
        refusal_case{"alpha_bit_fields", patched32(bf::compression_field, 6), load_result::bad_header},
        refusal_case{"compression_largest", patched32(bf::compression_field, 0xFFFFFFFF), load_result::bad_header},
        refusal_case{"bit_fields_on_8_bits", indexed_with_compression(8, bf::bit_fields), load_result::bad_header},
        refusal_case{"bit_fields_on_4_bits", indexed_with_compression(4, bf::bit_fields), load_result::bad_header},
        refusal_case{"masks_cut_short", masks_cut_short(), load_result::bad_header},
        refusal_case{"pixel_offset_inside_the_headers", patched32(bf::pixel_offset_field, 30), load_result::bad_header},
        refusal_case{"core_width_0", patched16(18, 0, valid_file(12)), load_result::bad_header},
        refusal_case{"core_height_0", patched16(20, 0, valid_file(12)), load_result::bad_header},
        refusal_case{"core_planes_2", patched16(22, 2, valid_file(12)), load_result::bad_header},
        refusal_case{"core_bits_33", patched16(24, 33, valid_file(12)), load_result::bad_header}),
    [](const auto& info) { return std::string(info.param.name); });

// A BMP has six depths: every other one is refused before the buffer is touched, and the six pass
// the header's checks, whatever the rows then hold.
TEST(bitmap_refusals, every_depth_but_1_4_8_16_24_and_32) {
    std::vector<std::uint32_t> depths(65);
    // Covers 0 to 64 in full; the entry added after them is the largest value the 2-byte field can
    // hold.
    std::iota(depths.begin(), depths.end(), 0u);
    depths.push_back(0xFFFF);
    for (const std::uint32_t bits : depths) {
        const std::vector<std::uint8_t> file = patched16(bf::bits_field, static_cast<std::uint16_t>(bits));
        image dest = make_buffer(3, 2);
        const load_result result = load_bitmap_from_memory(file.data(), file.size(), &dest);
        const bool a_bmp_depth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        if (a_bmp_depth) {
            // Only the header's verdict is checked for these depths. The rows were written as
            // 24-bit pixels and no table or masks were added, so neither the pixels nor a full
            // load can be expected.
            EXPECT_NE(result, load_result::bad_header) << bits;
        } else {
            EXPECT_EQ(result, load_result::bad_header) << bits;
            EXPECT_TRUE(same_pixels(dest, make_buffer(3, 2).pixels())) << bits;
        }
    }
}

TEST(bitmap_refusals, a_null_destination_is_no_image) {
    const std::vector<std::uint8_t> file = valid_file();
    EXPECT_EQ(load_bitmap_from_memory(file.data(), file.size(), nullptr), load_result::no_image);
    // The file does not exist either, so this also fixes the precedence: a missing destination is
    // reported ahead of a file that cannot be opened.
    EXPECT_EQ(load_bitmap("no such file.bmp", nullptr), load_result::no_image);
}

// ---- Files that end early ----

struct truncation_case {
    int bits;
    // Decides which rows of the buffer survive the cut: the upper ones when set, the lower ones
    // otherwise.
    bool top_down;
    // Must be less than height, so that the file really loses bytes.
    int complete_rows;  // of the file, before it ends one byte short of the next row's pixels
    int height = 4;     // of the picture; the buffer is 4 rows
};

class truncation : public testing::TestWithParam<truncation_case> {};
void PrintTo(const truncation_case& c, std::ostream* out) {
    *out << c.bits << "-bit, " << c.height << " rows " << (c.top_down ? "top-down" : "bottom-up") << ", "
         << c.complete_rows << " stored";
}

TEST_P(truncation, keeps_the_complete_rows_stored_before_the_end) {
    const truncation_case c = GetParam();
    constexpr int width = 5;
    const int height = c.height;
    const bf::description d = pattern_file(c.bits, width, c.top_down ? -height : height);
    const std::size_t stride = bf::row_stride(width, c.bits);
    // Bytes that hold pixels in one row, without padding: 15 at 24 bits, 3 at 4 bits and 1 at 1
    // bit for this width of 5.
    const std::size_t pixel_bytes = (width * c.bits + 7) / 8;
    // Ending one byte short of the next row's pixels is the closest cut that must cost a row. At
    // 24 bits with 2 complete rows, 2 x 16 + 14 = 46 bytes of pixel data stay. At 1 bit nothing of
    // the next row is left.
    const std::vector<std::uint8_t> file =
        cut(bf::build(d), bf::pixel_offset(d) + stride * static_cast<std::size_t>(c.complete_rows) + pixel_bytes - 1);

    image dest = make_buffer(width, 4);
    EXPECT_EQ(load(file, dest), load_result::truncated);
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < 4; ++y) {
        // A bottom-up file stores its lowest row first. With 4 of 6 rows stored, rows 2 to 5
        // exist, so a 4-row buffer gets its rows 2 and 3 while 0 and 1 stay untouched.
        const bool stored = c.top_down ? y < c.complete_rows : y >= height - c.complete_rows;
        for (int x = 0; x < width; ++x) expected.push_back(stored ? pattern_pixel(d, x, y) : untouched);
    }
    EXPECT_TRUE(same_pixels(dest, expected));
}

INSTANTIATE_TEST_SUITE_P(each_depth_and_order, truncation,
                         testing::Values(truncation_case{24, false, 2}, truncation_case{24, true, 2},
                                         truncation_case{24, false, 0}, truncation_case{24, true, 3},
                                         truncation_case{32, false, 1}, truncation_case{16, true, 1},
                                         truncation_case{8, false, 3}, truncation_case{4, true, 2},
                                         truncation_case{1, false, 1},
                                         // Taller than the buffer: a bottom-up file holds the
                                         // buffer's rows last, so only the lower ones of them arrive.
                                         truncation_case{24, false, 4, 6}, truncation_case{8, false, 3, 6},
                                         truncation_case{24, true, 3, 6}));

// Three of the four 12-byte rows are stored and the buffer takes only two. The result depends on
// whether the file is complete, not on whether the buffer could be filled.
TEST(bitmap_truncation, rows_past_the_buffer_missing_from_the_file_still_make_it_truncated) {
    const bf::description d = pattern_file(24, 3, -4);
    const std::vector<std::uint8_t> file = cut(bf::build(d), bf::pixel_offset(d) + bf::row_stride(3, 24) * 3);
    image dest = make_buffer(3, 2);
    EXPECT_EQ(load(file, dest), load_result::truncated);
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) expected.push_back(pattern_pixel(d, x, y));
    EXPECT_TRUE(same_pixels(dest, expected));
}

TEST(bitmap_truncation, pixel_data_past_the_end_of_the_file_loads_nothing) {
    image dest = make_buffer(3, 2);
    // The header is otherwise valid, so an offset beyond the end counts as missing pixels and not
    // as a bad header.
    EXPECT_EQ(load(patched32(bf::pixel_offset_field, 0x7FFFFFF0), dest), load_result::truncated);
    EXPECT_TRUE(same_pixels(dest, make_buffer(3, 2).pixels()));
}

// Some writers leave out the last row's padding; every pixel is still in the file.
TEST(bitmap_truncation, a_missing_pad_after_the_last_row_loses_no_pixel) {
    const bf::description d = top_down(picture_file(24, 40, picture));
    // A row is 9 bytes of pixels and 3 of padding, so cutting 3 bytes takes exactly the last row's
    // padding. Being top-down, the file ends with the picture's bottom row.
    const std::vector<std::uint8_t> file = cut(bf::build(d), bf::build(d).size() - 3);
    image dest = make_buffer(3, 2);
    // The result is not looked at here; the test only asks that all six pixels arrive.
    load(file, dest);
    EXPECT_TRUE(same_pixels(dest, opaque_picture()));
}

// ---- Hostile headers ----

struct huge_case {
    const char* name;
    std::uint16_t bits;
    std::int32_t width;
    std::int32_t height;
    // One row is enough for a top-down case: the file holds the start of row 0, which is all the
    // buffer needs of it, and row 1 would begin megabytes further on.
    int rows_kept;  // top rows of the buffer the file really holds
};

class huge_headers : public testing::TestWithParam<huge_case> {};
void PrintTo(const huge_case& c, std::ostream* out) { *out << c.name; }

// The header claims far more than the file holds; the loader must neither allocate nor read what
// it claims, nor overflow working out where rows start.
TEST_P(huge_headers, load_what_rows_exist_and_report_truncated) {
    const huge_case c = GetParam();
    // Carries the same sign as the claimed height, so its first stored row is the top row when the
    // claim is top-down. Row 0 of the huge picture then begins with these 8 pixels.
    const bf::description small = pattern_file(c.bits, 8, c.height < 0 ? -8 : 8);
    std::vector<std::uint8_t> file = bf::build(small);
    // Only the two sizes change; the pixel bytes stay where they are and are now read as the
    // beginning of one enormous row.
    bf::patch_u32(file, bf::width_field, as_u32(c.width));
    bf::patch_u32(file, bf::height_field, as_u32(c.height));
    // Fills the file up to 24 KiB with bytes that are not the pattern, so reading a row from the
    // wrong place shows. The file still ends far inside the first claimed row.
    file.resize(24 * 1024, 0x77);

    // The order matters: the buffer is made before the reset and the figure is taken straight
    // after the load, so the test's own vectors do not count towards it.
    image dest = make_buffer(8, 8);
    reset_largest_allocation();
    const load_result result = load(file, dest);
    const std::size_t largest = largest_allocation();
    EXPECT_EQ(result, load_result::truncated);
    // A single row of any picture claimed here is 9 MB or more.
    EXPECT_LT(largest, std::size_t{1} << 20);
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) expected.push_back(y < c.rows_kept ? pattern_pixel(small, x, y) : untouched);
    EXPECT_TRUE(same_pixels(dest, expected));
}

// The largest claim at 32 bits has rows of almost 8 GiB, and times 2147483647 rows that is just
// below 2^64, past what a signed 64-bit number holds. Bottom-up pictures keep no row, because
// their top rows would lie at the far end of that range.
INSTANTIATE_TEST_SUITE_P(
    claimed_sizes, huge_headers,
    testing::Values(huge_case{"rgb24_3000000_by_2000000_top_down", 24, 3000000, -2000000, 1},
                    huge_case{"rgb24_3000000_by_2000000_bottom_up", 24, 3000000, 2000000, 0},
                    huge_case{"rgb32_largest_top_down", 32, INT_MAX, -INT_MAX, 1},
                    huge_case{"rgb32_largest_bottom_up", 32, INT_MAX, INT_MAX, 0},
                    huge_case{"indexed8_largest_top_down", 8, INT_MAX, -INT_MAX, 1},
                    huge_case{"indexed1_largest_bottom_up", 1, INT_MAX, INT_MAX, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- From a file ----

class bitmap_file : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // Other builds may run these tests at the same time.
        directory_ = std::filesystem::temp_directory_path() /
                     ("bitmap_loader_test_" + std::string(info->name()) + "_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(directory_);
    }
    // Removes the directory with all that a test put in it, pipes and folders included. GoogleTest
    // also calls it when an assertion has ended the test early.
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // The stream is closed when the function returns, so the bytes are in the file before a caller
    // can load it.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = directory_ / name;
        // Binary mode matters on Windows, where text mode would turn each 0x0A byte of the picture
        // into two bytes.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path directory_;
};

// Reading a file seeks past the parts of rows the buffer has no room for; from memory it does not.
TEST_F(bitmap_file, loads_as_the_same_bytes_in_memory_do) {
    // The truncated case keeps two whole rows of 16 bytes and 5 bytes of the third after the 54
    // header bytes. The refused one checks that a file, too, leaves the buffer alone when its
    // header is bad.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int width, height;
    } cases[] = {
        {"whole.bmp", bf::build(picture_file(24, 40, picture)), 3, 2},
        {"indexed.bmp", bf::build(indexed(4, 12)), 3, 2},
        {"wider than the buffer.bmp", bf::build(pattern_file(24, 9, 6)), 4, 3},
        {"top-down, wider.bmp", bf::build(pattern_file(8, 9, -6)), 4, 3},
        {"truncated.bmp", cut(bf::build(pattern_file(32, 4, 4)), 54 + 16 * 2 + 5), 4, 4},
        {"refused.bmp", patched16(bf::bits_field, 33), 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image from_memory = make_buffer(c.width, c.height);
        image from_file = make_buffer(c.width, c.height);
        // The load from memory sets the expected result and pixels, so this test looks for
        // differences between the two routes; the suites above judge the memory route itself.
        const load_result expected = load(c.bytes, from_memory);
        EXPECT_EQ(load_bitmap(write(c.name, c.bytes).c_str(), &from_file), expected);
        EXPECT_TRUE(same_pixels(from_file, from_memory.pixels()));
    }
}

TEST_F(bitmap_file, the_real_thing_loads) {
    image dest = make_buffer(3, 2);
    EXPECT_EQ(load_bitmap(write("picture.bmp", bf::build(picture_file(24, 40, picture))).c_str(), &dest),
              load_result::loaded);
    EXPECT_TRUE(same_pixels(dest, opaque_picture()));
}

// A named pipe with no writer would block an ordinary open for good: the load runs on a thread of
// its own, and a writer is let in to free it when it has not come back in time.
TEST_F(bitmap_file, what_is_no_regular_file_cannot_be_opened_and_leaves_the_buffer) {
    const std::filesystem::path missing = directory_ / "missing.bmp";
    const std::filesystem::path folder = directory_ / "folder.bmp";
    std::filesystem::create_directory(folder);
    // On Windows only the missing file and the folder are tried, since mkfifo is not available
    // there.
    std::vector<std::filesystem::path> cases = {missing, folder};
#if !defined(_WIN32)
    const std::filesystem::path pipe = directory_ / "pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    cases.push_back(pipe);
#endif
    for (const std::filesystem::path& path : cases) {
        SCOPED_TRACE(path.filename().string());
        image dest = make_buffer(3, 2);
        // The lambda uses path and dest by reference, so the thread must be done before this round
        // of the loop ends. Both ways out see to that, one with wait and the other with get.
        std::future<load_result> loaded =
            std::async(std::launch::async, [&] { return load_bitmap(path.string().c_str(), &dest); });
        if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Opening the pipe for writing releases a reader stuck in its open. The two bytes and
            // the close then give it some data and an end of file, so that wait can return.
            std::ofstream writer(path, std::ios::binary);
            writer << "BM";
            writer.close();
            loaded.wait();
            ADD_FAILURE() << "the load waited for a writer";
            // The failure is already recorded, and what the load made of the two bytes says
            // nothing about the rule under test.
            continue;
        }
        EXPECT_EQ(loaded.get(), load_result::cannot_open);
        EXPECT_TRUE(same_pixels(dest, make_buffer(3, 2).pixels()));
    }
}

#if defined(__linux__)
// Where the reads of the descriptor this process has open on the file have come to, as the system
// tells it; -1 while none is open.
long long read_position(const std::filesystem::path& file) {
    // The links under /proc/self/fd name the resolved path, so a temporary directory reached
    // through a symbolic link would otherwise never match. The file must exist, or canonical
    // throws.
    const std::filesystem::path wanted = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        // A descriptor may be closed between being listed and being read, and the error code
        // overload turns that into a skip instead of an exception. The code is tested after the
        // call that sets it, as || goes from left to right.
        if (std::filesystem::read_symlink(entry.path(), unreadable) != wanted || unreadable) continue;
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string key;
        long long position = -1;
        // The system's entry for a descriptor begins with "pos:" and the offset in bytes. If the
        // entry cannot be read, the search goes on to the next descriptor.
        if (info >> key >> position && key == "pos:") return position;
    }
    return -1;
}

// The pixels lie far behind the headers, past what reading the headers brings in: the file is
// read there only if the loader reads rows while another thread holds the facility's lock.
TEST_F(bitmap_file, is_read_and_converted_while_another_thread_holds_the_facility_lock) {
    std::vector<std::uint8_t> bytes = bf::build(picture_file(24, 40, picture));
    constexpr std::size_t headers = 54;
    // A gap of 1 MiB puts the first pixel at byte 54 + 1048576 = 1048630.
    constexpr std::size_t gap = 1 << 20;
    bytes.insert(bytes.begin() + headers, gap, 0);
    bf::patch_u32(bytes, bf::pixel_offset_field, headers + gap);
    const std::string path = write("far pixels.bmp", bytes);
    image dest = make_buffer(3, 2);

    // Taken before the load starts, so whatever the loader does under the lock has to wait until
    // held.unlock().
    std::unique_lock held(facility_lock());
    std::future<load_result> loaded = std::async(std::launch::async, [&] { return load_bitmap(path.c_str(), &dest); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool rows_read = false;
    while (!rows_read && std::chrono::steady_clock::now() < deadline) {
        // Strictly greater, because a mere seek to the pixels would leave the position equal to
        // headers + gap; only a read moves it further. The position is visible only while the
        // loader has the file open, which is why it is polled every millisecond.
        rows_read = read_position(path) > static_cast<long long>(headers + gap);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The lock has to go before get: a loader that needs it to finish would otherwise wait for
    // this thread while this thread waits for the loader.
    held.unlock();
    EXPECT_TRUE(rows_read) << "no row was read while the lock was held";
    EXPECT_EQ(loaded.get(), load_result::loaded);
    EXPECT_TRUE(same_pixels(dest, opaque_picture()));
}
#endif

// The file opens without trouble, so the answer is about its content: not_a_bitmap, the same as
// for zero bytes in memory, and not cannot_open.
TEST_F(bitmap_file, an_empty_file_is_no_bitmap) {
    image dest = make_buffer(3, 2);
    EXPECT_EQ(load_bitmap(write("empty.bmp", {}).c_str(), &dest), load_result::not_a_bitmap);
    EXPECT_TRUE(same_pixels(dest, make_buffer(3, 2).pixels()));
}

}  // namespace
