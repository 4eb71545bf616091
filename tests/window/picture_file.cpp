/*
 * Turns pictures into BMP bytes through the fixture builder, and reads 24 bit files back into
 * 0xRRGGBB words.
 */
#include "picture_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<std::uint8_t> bmp_file(const picture& p, int bits_per_pixel, row_order order) {
    bitmap_fixture::description d;
    d.width = p.width;
    // A negative height is how a BMP says that its rows run from the top.
    d.height = order == row_order::top_down ? -p.height : p.height;
    d.bits = static_cast<std::uint16_t>(bits_per_pixel);
    d.values = p.pixels;
    if (bits_per_pixel == 32)
        for (std::uint32_t& value : d.values) value |= 0x5A000000;  // no alpha mask: a byte that means nothing
    return bitmap_fixture::build(d);
}

picture read_bmp_file(const std::string& file_name) {
    std::ifstream in(file_name, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto u32 = [&](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
    };
    const auto refuse = [&](const char* why) { return std::runtime_error(file_name + ": " + why); };
    // The size test comes first, so that the header fields read below lie within the file.
    if (b.size() < bmp_pixels_at || b[0] != 'B' || b[1] != 'M') throw refuse("no bitmap");
    const auto width = static_cast<std::int32_t>(u32(bitmap_fixture::width_field));
    const auto height = static_cast<std::int32_t>(u32(bitmap_fixture::height_field));
    if ((u32(bitmap_fixture::bits_field) & 0xFFFF) != 24 || u32(bitmap_fixture::compression_field) != 0 ||
        width <= 0 || height <= 0)
        throw refuse("not 24 bits per pixel, uncompressed, bottom to top");
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t pixels_at = u32(bitmap_fixture::pixel_offset_field);
    if (b.size() < pixels_at + stride * height) throw refuse("cut short");
    picture p(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // The file's first row is the bottom one: with height 10, y = 0 reads stored row 9. Pixels
        // are stored blue, green, red.
        const std::uint8_t* row = b.data() + pixels_at + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x)
            p.at(x, y) = std::uint32_t(row[3 * x + 2]) << 16 | std::uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    }
    return p;
}
