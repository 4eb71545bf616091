/*
 * Builds a BMP file in memory: a zeroed buffer gets its header field by field, then the rows of
 * pixels. put_u32 stores 32-bit numbers low byte first, whatever the machine's byte order, and
 * needs four bytes present at the offset.
 */
#include "bmp_writer.h"

void put_u32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> bmp_file(const picture& p, int bits_per_pixel, row_order order) {
    const std::size_t step = static_cast<std::size_t>(bits_per_pixel) / 8;
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, and (15 + 3)
    // / 4 * 4 gives 16.
    const std::size_t stride = (p.width * step + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes(bmp_offset::pixels + stride * p.height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put_u32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    put_u32(bytes, 10, bmp_offset::pixels);
    put_u32(bytes, 14, 40);
    put_u32(bytes, bmp_offset::width, static_cast<std::uint32_t>(p.width));
    // A negative height, stored in two's complement, tells a reader that the top row comes first.
    put_u32(bytes, bmp_offset::height, static_cast<std::uint32_t>(order == row_order::top_down ? -p.height : p.height));
    bytes[26] = 1;  // planes
    bytes[28] = static_cast<std::uint8_t>(bits_per_pixel);
    put_u32(bytes, 34, static_cast<std::uint32_t>(stride * p.height));
    for (int row = 0; row < p.height; ++row) {
        const int y = order == row_order::top_down ? row : p.height - 1 - row;
        std::uint8_t* out = bytes.data() + bmp_offset::pixels + stride * row;
        for (int x = 0; x < p.width; ++x, out += step) {
            const std::uint32_t colour = p.at(x, y);
            out[0] = static_cast<std::uint8_t>(colour);
            out[1] = static_cast<std::uint8_t>(colour >> 8);
            out[2] = static_cast<std::uint8_t>(colour >> 16);
            if (step == 4) out[3] = 0x5A;  // no alpha mask: a byte that means nothing
        }
    }
    return bytes;
}
