// The icon's PNG files against zlib, a reader that shares nothing with our writer: every chunk's
// CRC, the stream, each row's filter byte and the channels' order; then the committed icon itself.

#include "pictures.h"
#include "png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;

// Pictures built by patterned() go through encode_png() and then decode(), which walks the chunks,
// joins the IDAT data, inflates it and rebuilds 0xAARRGGBB pixels to compare with those written.
// The committed icon files take the same path from disk, but only their size and the alpha of
// chosen pixels are checked. decode() records most faults as failures and carries on, returning
// nothing only when the joined stream cannot be inflated, so callers must test its result before
// using it.
std::uint32_t big_endian_at(const bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

struct decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};

// Reads an 8-bit RGBA file whose rows are unfiltered; fails the test on anything else.
std::optional<decoded> decode(const bytes& file) {
    const bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested first so that std::equal never reads past the end of a short file.
    EXPECT_TRUE(file.size() > signature.size() && std::equal(signature.begin(), signature.end(), file.begin()));
    decoded d;
    bytes stream;
    bool ended = false;
    // Twelve bytes is the smallest chunk: length, type and CRC at four bytes each, with no data.
    for (std::size_t at = signature.size(); at + 12 <= file.size() && !ended;) {
        const std::uint32_t length = big_endian_at(file, at);
        // A chunk that claims to run past the end of the file stops the walk with ended still
        // false, so the IEND check below reports it.
        if (at + 12 + length > file.size()) break;
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* typed = file.data() + at + 4;
        // The CRC covers the type and the data but not the length field, hence 4 + length bytes
        // starting at the type.
        EXPECT_EQ(crc32(0, typed, 4 + length), big_endian_at(file, at + 8 + length)) << "CRC of " << type;
        const bytes data(typed + 4, typed + 4 + length);
        if (type == "IHDR") {
            d.width = big_endian_at(data, 0);
            d.height = big_endian_at(data, 4);
            EXPECT_EQ(bytes(data.begin() + 8, data.end()), (bytes{8, 6, 0, 0, 0})) << "not 8-bit RGBA";
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the parts are joined here
            // and inflated only after the walk.
            stream.insert(stream.end(), data.begin(), data.end());
        }
        ended = type == "IEND";
        at += 12 + length;
    }
    EXPECT_TRUE(ended) << "no IEND chunk";

    // A row is its filter byte and four bytes a pixel: 3 pixels make 13 bytes, so a 3 x 2 picture
    // inflates to 26.
    const std::size_t row = 1 + 4 * static_cast<std::size_t>(d.width);
    bytes rows(row * d.height + 1);  // one byte more, to see that the stream holds no more
    // Goes in as the room in the buffer and comes back as the number of bytes inflated.
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK) {
        ADD_FAILURE() << "zlib cannot read the pixel stream";
        return std::nullopt;
    }
    EXPECT_EQ(size, row * d.height);
    for (std::uint32_t y = 0; y < d.height; ++y) {
        EXPECT_EQ(rows[y * row], 0) << "filter of row " << y;
        for (std::uint32_t x = 0; x < d.width; ++x) {
            const std::uint8_t* p = &rows[y * row + 1 + 4 * x];
            // The file holds red, green, blue, alpha. Alpha is widened to unsigned first, since
            // 0x80 or more shifted by 24 would not fit an int.
            d.pixels.push_back(static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
        }
    }
    return d;
}

// Every pixel different in every channel, the alpha too.
picture patterned(int width, int height) {
    picture p{width, height, {}};
    // Alpha may pass 255: at the last pixel of 150 x 120 it is 64 + 149 + 119 = 332, and the
    // unsigned shift keeps the low byte, 76. Blue goes no lower than 240 - 149 = 91, so it never
    // borrows from the other channels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(static_cast<std::uint32_t>(0x40 + x + y) << 24 | static_cast<std::uint32_t>(x) << 16 |
                               static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(0xF0 - x));
    return p;
}

TEST(png_writer, writes_rgba_files_that_zlib_reads_back_pixel_for_pixel) {
    // 150 x 120 needs more than one stored block, which holds at most 65535 bytes.
    const struct {
        int width;
        int height;
    } sizes[] = {{1, 1}, {3, 2}, {2, 5}, {128, 128}, {150, 120}};
    // With filter bytes, 150 x 120 is 120 * 601 = 72120 raw bytes, and 128 x 128 is 128 * 513 =
    // 65664, also just over one block.
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const picture written = patterned(size.width, size.height);
        const std::optional<decoded> read = decode(encode_png(written));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->width, static_cast<std::uint32_t>(size.width));
        EXPECT_EQ(read->height, static_cast<std::uint32_t>(size.height));
        EXPECT_EQ(read->pixels, written.pixels);
    }
}

// Each size of the menu's icon, as the packages install it.
TEST(icon, each_size_is_a_square_clear_at_its_corners_and_opaque_in_the_middle) {
    for (const int size : icon_png_sizes) {
        SCOPED_TRACE(icon_png_name(size));
        std::ifstream in(std::string(ASSETS_DIR) + "/" + icon_png_name(size), std::ios::binary);
        // A file that cannot be opened gives no bytes, which decode() reports as a failure.
        const bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::optional<decoded> icon = decode(file);
        ASSERT_TRUE(icon.has_value());
        // Both dimensions must hold before alpha() indexes the pixels by size.
        ASSERT_EQ(icon->width, static_cast<std::uint32_t>(size));
        ASSERT_EQ(icon->height, static_cast<std::uint32_t>(size));
        const auto alpha = [&](int x, int y) { return icon->pixels[static_cast<std::size_t>(y) * size + x] >> 24; };
        for (const int x : {0, size - 1})
            for (const int y : {0, size - 1}) EXPECT_EQ(alpha(x, y), 0u) << "corner " << x << ", " << y;
        // The middle half each way: for a size of 16, rows and columns 4 to 11. ASSERT stops at
        // the first wrong pixel instead of reporting hundreds.
        for (int y = size / 4; y < size * 3 / 4; ++y)
            for (int x = size / 4; x < size * 3 / 4; ++x) ASSERT_EQ(alpha(x, y), 255u) << "at " << x << ", " << y;
    }
}

}  // namespace
