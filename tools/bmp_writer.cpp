/*
 * Builds a Windows bitmap in memory, headers first and then the pixel rows, and hands the finished
 * buffer to write_file in a single call. The sizes written in the headers are worked out before
 * any pixel is stored, so the row loop has to produce exactly stride bytes for each row.
 */
#include "bmp_writer.h"

#include "file_output.h"
#include "little_endian.h"

#include <cstddef>

namespace {

constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t info_header_size = 40;
constexpr std::uint32_t pixels_per_metre = 2835;  // 72 dots per inch, what paint programs assume

}  // namespace

std::vector<std::uint8_t> encode_bmp(const picture& p) {
    const auto width = static_cast<std::uint32_t>(p.width);
    const auto height = static_cast<std::uint32_t>(p.height);
    // Rounds the row length up to a multiple of 4: 550 pixels take 1650 bytes, which become 1652.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixel_bytes = stride * height;
    const std::uint32_t pixel_offset = file_header_size + info_header_size;

    std::vector<std::uint8_t> out;
    out.reserve(pixel_offset + pixel_bytes);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, pixel_offset + pixel_bytes);
    put_u32(out, 0);  // reserved
    put_u32(out, pixel_offset);

    put_u32(out, info_header_size);
    put_u32(out, width);
    put_u32(out, height);  // positive: the bottom row comes first
    put_u16(out, 1);       // planes
    put_u16(out, 24);      // bits per pixel
    put_u32(out, 0);       // no compression
    put_u32(out, pixel_bytes);
    put_u32(out, pixels_per_metre);
    put_u32(out, pixels_per_metre);
    put_u32(out, 0);  // colours in a table: none
    put_u32(out, 0);  // important colours: all

    // y is signed so that the countdown can reach -1 and end.
    for (int y = p.height - 1; y >= 0; --y) {
        const std::uint32_t* row = p.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            // Lowest byte first gives the file's order of blue, green, red; the top byte, alpha if
            // there is one, is dropped.
            out.push_back(static_cast<std::uint8_t>(row[x]));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

bool write_bmp(const std::string& file_name, const picture& p) { return write_file(file_name, encode_bmp(p)); }
