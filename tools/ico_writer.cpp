#include "ico_writer.h"

#include "file_output.h"
#include "little_endian.h"

#include <cstddef>

namespace {

constexpr std::uint32_t directory_size = 6;
constexpr std::uint32_t entry_size = 16;
constexpr std::uint32_t info_header_size = 40;

// The mask's rows, one bit a pixel, are padded to a multiple of 4 bytes.
std::uint32_t mask_stride(std::uint32_t side) { return (side + 31) / 32 * 4; }

std::uint32_t image_size(std::uint32_t side) { return info_header_size + side * side * 4 + mask_stride(side) * side; }

// A 32-bit bitmap of twice the height, as icons hold it: the colours, then the mask below them.
void put_image(std::vector<std::uint8_t>& out, const picture& p) {
    const auto side = static_cast<std::uint32_t>(p.width);
    put_u32(out, info_header_size);
    put_u32(out, side);
    put_u32(out, side * 2);
    put_u16(out, 1);   // planes
    put_u16(out, 32);  // bits per pixel
    put_u32(out, 0);   // no compression
    put_u32(out, image_size(side) - info_header_size);
    for (int i = 0; i < 4; ++i) put_u32(out, 0);  // resolution and colour table: none
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x) put_u32(out, p.pixels[static_cast<std::size_t>(y) * side + x]);
    // Set where the picture is wholly clear.
    for (int y = p.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(mask_stride(side), 0);
        for (int x = 0; x < p.width; ++x)
            if ((p.pixels[static_cast<std::size_t>(y) * side + x] >> 24) == 0)
                row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<std::uint8_t> encode_ico(const std::vector<picture>& sizes) {
    const auto count = static_cast<std::uint32_t>(sizes.size());
    std::vector<std::uint8_t> out;
    put_u16(out, 0);  // reserved
    put_u16(out, 1);  // an icon, not a cursor
    put_u16(out, count);
    std::uint32_t offset = directory_size + entry_size * count;
    for (const picture& p : sizes) {
        const auto side = static_cast<std::uint32_t>(p.width);
        out.push_back(static_cast<std::uint8_t>(side));  // 256 is written as 0
        out.push_back(static_cast<std::uint8_t>(side));
        out.push_back(0);  // colours in a palette: none
        out.push_back(0);  // reserved
        put_u16(out, 1);   // planes
        put_u16(out, 32);  // bits per pixel
        put_u32(out, image_size(side));
        put_u32(out, offset);
        offset += image_size(side);
    }
    for (const picture& p : sizes) put_image(out, p);
    return out;
}

bool write_ico(const std::string& file_name, const std::vector<picture>& sizes) {
    return write_file(file_name, encode_ico(sizes));
}
