#pragma once

// Small Windows BMP files made in memory, for the loader's tests and as seeds for fuzzing it.
// build() lays out a well-formed file from a description; patch_u16/patch_u32 then bend single
// fields of it into the broken or hostile headers a loader must refuse or survive.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bitmap_fixture {

// Where the fields sit in a file, counted from its first byte.
inline constexpr std::size_t pixel_offset_field = 10;
inline constexpr std::size_t info_size_field = 14;
inline constexpr std::size_t width_field = 18;         // 16 bits in a 12-byte header, else 32
inline constexpr std::size_t height_field = 22;        // 20 in a 12-byte header
inline constexpr std::size_t planes_field = 26;        // 22 in a 12-byte header
inline constexpr std::size_t bits_field = 28;          // 24 in a 12-byte header
inline constexpr std::size_t compression_field = 30;
inline constexpr std::size_t colours_used_field = 46;
inline constexpr std::size_t header_masks_field = 54;  // red, green, blue, alpha in 52+ byte headers

inline constexpr std::uint32_t no_compression = 0;
inline constexpr std::uint32_t bit_fields = 3;

struct description {
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: rows stored top to bottom
    std::uint16_t bits = 24;
    std::uint32_t info_size = 40;
    std::uint32_t compression = no_compression;
    // Red, green, blue and, if given, alpha. Headers of 52 bytes or more hold them (alpha from 56);
    // with bit fields and a smaller header the first three follow the header.
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> colours;  // 0x00RRGGBB, written as 3 bytes in a 12-byte header, else 4
    std::uint32_t colours_used = 0;
    // What is stored for each pixel, top row first whatever the row order: a colour index up to
    // 8 bits, else the little-endian pixel value (24 bits: 0xRRGGBB).
    std::vector<std::uint32_t> values;
};

inline void patch_u16(std::vector<std::uint8_t>& file, std::size_t at, std::uint16_t value) {
    file.at(at) = static_cast<std::uint8_t>(value);
    file.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

inline void patch_u32(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// A colour 0xRRGGBB and an alpha as stored under channel masks (red, green, blue, alpha), each
// component cut to the top bits its mask has room for.
inline std::uint32_t packed(std::uint32_t rgb, const std::vector<std::uint32_t>& masks, std::uint8_t alpha = 0xFF) {
    const std::uint32_t parts[4] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, alpha};
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < masks.size() && i < 4; ++i) {
        if (masks[i] == 0) continue;
        const int shift = std::countr_zero(masks[i]);
        const int width = std::bit_width(masks[i] >> shift);
        const std::uint32_t part = width >= 8 ? parts[i] << (width - 8) : parts[i] >> (8 - width);
        value |= part << shift & masks[i];
    }
    return value;
}

inline std::size_t row_stride(std::int32_t width, int bits) {
    return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

// Where the pixel data of a file made from d begins.
inline std::size_t pixel_offset(const description& d) {
    const bool core = d.info_size == 12;
    const bool masks_follow = d.compression == bit_fields && d.info_size < 52;
    return 14 + d.info_size + (masks_follow ? 12 : 0) + d.colours.size() * (core ? 3 : 4);
}

inline std::vector<std::uint8_t> build(const description& d) {
    const bool core = d.info_size == 12;
    const std::int64_t rows = d.height < 0 ? -static_cast<std::int64_t>(d.height) : d.height;
    const std::size_t stride = row_stride(d.width, d.bits);
    const std::size_t offset = pixel_offset(d);
    std::vector<std::uint8_t> file(offset + stride * static_cast<std::size_t>(rows));

    auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(pixel_offset_field, static_cast<std::uint32_t>(offset), 4);
    put(info_size_field, d.info_size, 4);
    if (core) {
        put(18, static_cast<std::uint32_t>(d.width), 2);
        put(20, static_cast<std::uint32_t>(d.height), 2);
        put(22, 1, 2);
        put(24, d.bits, 2);
    } else {
        // Only the fields that fit in the header are written; a 16-byte one ends at the bit count.
        put(width_field, static_cast<std::uint32_t>(d.width), 4);
        put(height_field, static_cast<std::uint32_t>(d.height), 4);
        put(planes_field, 1, 2);
        put(bits_field, d.bits, 2);
        if (d.info_size >= 20) put(compression_field, d.compression, 4);
        if (d.info_size >= 24) put(34, static_cast<std::uint32_t>(stride * rows), 4);
        if (d.info_size >= 36) put(colours_used_field, d.colours_used, 4);
    }

    std::size_t at = 14 + d.info_size;
    if (d.info_size >= 52) {
        for (std::size_t i = 0; i < d.masks.size() && header_masks_field + 4 * i + 4 <= at; ++i)
            put(header_masks_field + 4 * i, d.masks[i], 4);
    } else if (d.compression == bit_fields) {
        for (std::size_t i = 0; i < 3; ++i) put(at + 4 * i, i < d.masks.size() ? d.masks[i] : 0, 4);
        at += 12;
    }
    for (const std::uint32_t colour : d.colours) {
        put(at, colour, core ? 3 : 4);  // blue, green, red (and a reserved 0)
        at += core ? 3 : 4;
    }

    for (std::int64_t y = 0; y < rows; ++y) {
        // A bottom-up file stores the picture's bottom row first; a 12-byte header is always bottom-up.
        const std::int64_t file_row = d.height < 0 && !core ? y : rows - 1 - y;
        std::uint8_t* row = file.data() + offset + static_cast<std::size_t>(file_row) * stride;
        for (std::int32_t x = 0; x < d.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * d.width + x;
            const std::uint32_t value = i < d.values.size() ? d.values[i] : 0;
            if (d.bits < 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * d.bits;
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - d.bits - bit % 8));
            } else {
                for (int b = 0; b < d.bits / 8; ++b) row[x * (d.bits / 8) + b] = static_cast<std::uint8_t>(value >> (8 * b));
            }
        }
    }
    return file;
}

}  // namespace bitmap_fixture
