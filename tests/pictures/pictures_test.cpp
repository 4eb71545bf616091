/*
 * Checks the bitmaps and the icon twice over: header fields and padding are read straight from the
 * raw bytes, and pixels are compared after a trip through the program's own loader or, for the
 * icon, at computed offsets. Made-up patterns test the bitmap encoder, while the files in
 * ASSETS_DIR are held to the scene's sizes, the key colour and a fresh encoding of the painted
 * icon. The cases share helpers but no state.
 */
#include "bmp_writer.h"
#include "core/pixels/image.h"
#include "ico_writer.h"
#include "pictures.h"
#include "platform.h"
#include "scene_constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads a little-endian value, so 36 00 00 00 gives 54. The top byte is cast before its shift
// because a promoted int shifted by 24 could run into the sign bit. There is no bounds check: at +
// 3 must lie inside the vector.
std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint32_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

image blank(int width, int height) { return image(width, height, unfilled_pixel); }

// Every pixel different, and every byte of a pixel different, so that a swapped channel, a row
// out of place or padding read as colour shows.
picture patterned(int width, int height) {
    // Red grows with x, green with y, and blue falls with both, so the pixel at x 1, y 2 is
    // 0x1182ED. Rows go in top first, and the top byte stays 0.
    picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(static_cast<std::uint32_t>(0x10 + x) << 16 | static_cast<std::uint32_t>(0x80 + y) << 8 |
                               static_cast<std::uint32_t>(0xF0 - x - y));
    return p;
}

// Only the loaded side is masked to its colour bytes, so the written picture must have a zero top
// byte, as patterned() gives. A failed ASSERT leaves this helper alone, and the calling case goes
// on.
void expect_same_pixels(const picture& written, const image& loaded) {
    for (int y = 0; y < written.height; ++y)
        for (int x = 0; x < written.width; ++x)
            ASSERT_EQ(loaded.row(y)[x] & colour_bytes, written.pixels[static_cast<std::size_t>(y) * written.width + x])
                << "at " << x << ", " << y;
}

TEST(bmp_writer, writes_24_bit_bottom_up_files_our_loader_reads_back_pixel_for_pixel) {
    // Widths 1 to 5 give every amount of row padding.
    const struct {
        int width;
        int height;
    } sizes[] = {{1, 1}, {2, 3}, {3, 2}, {4, 1}, {5, 4}, {7, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const picture written = patterned(size.width, size.height);
        const std::vector<std::uint8_t> file = encode_bmp(written);
        // Rows are rounded up to a multiple of four bytes: width 5 takes 15 bytes and is stored as
        // 16, width 4 takes 12 and needs no padding.
        const std::uint32_t stride = (size.width * 3 + 3) / 4 * 4;
        // The 54 bytes are the 14-byte file header and the 40-byte info header. A wrong size stops
        // the case here, before the padding loop indexes by it.
        ASSERT_EQ(file.size(), 54 + stride * size.height);
        EXPECT_EQ(u32_at(file, 2), file.size());
        EXPECT_EQ(u32_at(file, 10), 54u);
        EXPECT_EQ(u32_at(file, 14), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(u32_at(file, 22)), size.height);  // positive: bottom-up
        EXPECT_EQ(u16_at(file, 28), 24u);
        EXPECT_EQ(u32_at(file, 30), 0u);
        for (int y = 0; y < size.height; ++y)
            for (std::uint32_t pad = size.width * 3; pad < stride; ++pad) EXPECT_EQ(file[54 + y * stride + pad], 0);

        image loaded = blank(size.width, size.height);
        ASSERT_EQ(load_bitmap_from_memory(file.data(), file.size(), &loaded), load_result::loaded);
        expect_same_pixels(written, loaded);
    }
}

TEST(bmp_writer, writes_the_file_it_encodes) {
    const picture written = patterned(6, 5);
    const std::string name = testing::TempDir() + "bmp_writer_test.bmp";
    ASSERT_TRUE(write_bmp(name, written));
    image loaded = blank(6, 5);
    // An EXPECT, since an ASSERT would return from the case before the temporary file is removed.
    EXPECT_EQ(load_bitmap(name.c_str(), &loaded), load_result::loaded);
    expect_same_pixels(written, loaded);
    std::remove(name.c_str());
}

// A file that cannot be opened gives an empty vector rather than an error, so callers find out by
// comparing the size or contents.
std::vector<std::uint8_t> read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Within 40 of magenta in every channel: a colour a keyed blit would show as a pink fringe, or a
// converter might round onto the key.
bool near_magenta(std::uint32_t c) {
    // The limits are 215 and up for red and blue, 40 and down for green: 0xE010F0 (224, 16, 240)
    // is near, 0xD610F0 (214, 16, 240) is not.
    const int r = c >> 16 & 0xFF;
    const int g = c >> 8 & 0xFF;
    const int b = c & 0xFF;
    return r >= 255 - 40 && g <= 40 && b >= 255 - 40;
}

TEST(scene_pictures, have_the_scene_sizes_and_keep_clear_of_magenta_except_the_key_itself) {
    const struct {
        const char* file;
        int width;
        int height;
        bool keyed;  // drawn transparent over the background
    } pictures[] = {{"background.bmp", screen_width, screen_height, false},
                    {"goodship.bmp", goodship_width, goodship_height, true},
                    {"lollipop.bmp", lollipop_width, lollipop_height, true}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        const std::string name = std::string(ASSETS_DIR) + "/" + p.file;
        const std::vector<std::uint8_t> file = read_file(name);
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(static_cast<std::int32_t>(u32_at(file, 18)), p.width);
        EXPECT_EQ(static_cast<std::int32_t>(u32_at(file, 22)), p.height);
        EXPECT_EQ(u16_at(file, 28), 24u);

        image loaded = blank(p.width, p.height);
        ASSERT_EQ(load_bitmap(name.c_str(), &loaded), load_result::loaded);
        // The painted part's extent, to see that the picture is filled and the key shows around it.
        int left = p.width, right = -1, top = p.height, bottom = -1;
        // The extents start inside out, so the first painted pixel sets all four.
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const std::uint32_t c = loaded.row(y)[x] & colour_bytes;
                // Only the exact key is let through, and only in keyed pictures. A colour merely
                // close to it, or the key in the background, goes on to the magenta check.
                if (p.keyed && c == see_through) continue;
                ASSERT_FALSE(near_magenta(c)) << std::hex << c << std::dec << " at " << x << ", " << y;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // Whole-number forms of 90 per cent of the width and 80 per cent of the height: a 200 x
        // 244 picture needs 180 columns and 196 rows. If nothing was painted, right - left + 1 is
        // -width and the check fails.
        EXPECT_GE((right - left + 1) * 10, p.width * 9);
        EXPECT_GE((bottom - top + 1) * 10, p.height * 8);
        if (p.keyed) {
            // Top left, top right, bottom left and bottom right, as indices into the pixels taken
            // as one run of rows without gaps.
            for (const int corner : {0, p.width - 1, (p.height - 1) * p.width, p.height * p.width - 1})
                EXPECT_EQ(loaded.pixels()[static_cast<std::size_t>(corner)] & colour_bytes, see_through)
                    << "corner " << corner;
        }
    }
}

// The Windows program's icon: each size a 32-bit image of the picture drawn at that size, whose
// mask is set exactly where the picture is clear; the images follow the directory in order.
TEST(windows_icon, holds_each_size_with_its_mask_as_the_committed_file) {
    std::vector<picture> sizes;
    for (const int size : icon_ico_sizes) sizes.push_back(paint_icon(size));
    const std::vector<std::uint8_t> file = encode_ico(sizes);
    // Byte for byte, so a change to the painting, the sizes or the encoder fails here until the
    // icon file is written anew.
    EXPECT_EQ(file, read_file(std::string(ASSETS_DIR) + "/" + icon_ico_name));
    ASSERT_GE(file.size(), 6u);
    ASSERT_EQ(u16_at(file, 2), 1u);
    ASSERT_EQ(u16_at(file, 4), sizes.size());
    // Images start right after the 6-byte header and the 16-byte directory entries; with three
    // sizes the first would be at 54.
    std::size_t expected_offset = 6 + 16 * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const picture& p = sizes[i];
        SCOPED_TRACE(p.width);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(file[entry], static_cast<std::uint8_t>(p.width));  // 256 as 0
        EXPECT_EQ(u16_at(file, entry + 6), 32u);
        const std::size_t offset = u32_at(file, entry + 12);
        const std::size_t length = u32_at(file, entry + 8);
        ASSERT_EQ(offset, expected_offset);
        ASSERT_LE(offset + length, file.size());
        expected_offset += length;
        EXPECT_EQ(u32_at(file, offset + 4), static_cast<std::uint32_t>(p.width));
        // The stored height is doubled because it counts the colour rows and the mask rows
        // together.
        EXPECT_EQ(u32_at(file, offset + 8), static_cast<std::uint32_t>(p.height * 2));
        const std::size_t colours = offset + 40;
        const std::size_t mask = colours + static_cast<std::size_t>(p.width) * p.height * 4;
        // The mask has one bit per pixel, with rows rounded up to 32 bits: 16 wide takes 4 bytes,
        // 48 wide takes 8.
        const std::size_t mask_stride = (static_cast<std::size_t>(p.width) + 31) / 32 * 4;
        // Colours and mask must fill the entry's length exactly, which also keeps the reads below
        // inside the file.
        ASSERT_EQ(mask + mask_stride * p.height, offset + length);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const std::uint32_t pixel = p.pixels[static_cast<std::size_t>(y) * p.width + x];
                const std::size_t row = static_cast<std::size_t>(p.height - 1 - y);  // bottom up
                ASSERT_EQ(u32_at(file, colours + (row * p.width + x) * 4), pixel) << x << ", " << y;
                // The leftmost pixel is the highest bit: x 10 is bit 0x20 of the row's byte 1.
                // Only a zero alpha counts as clear, so a faintly visible pixel must be unmasked.
                const bool masked = (file[mask + row * mask_stride + x / 8] & (0x80 >> (x % 8))) != 0;
                ASSERT_EQ(masked, pixel >> 24 == 0) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(expected_offset, file.size());
}

}  // namespace
