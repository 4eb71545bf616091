#include "picture_file.h"

std::vector<std::uint8_t> bmp_file(const picture& p, int bits_per_pixel, row_order order) {
    bitmap_fixture::description d;
    d.width = p.width;
    d.height = order == row_order::top_down ? -p.height : p.height;
    d.bits = static_cast<std::uint16_t>(bits_per_pixel);
    d.values = p.pixels;
    if (bits_per_pixel == 32)
        for (std::uint32_t& value : d.values) value |= 0x5A000000;  // no alpha mask: a byte that means nothing
    return bitmap_fixture::build(d);
}
