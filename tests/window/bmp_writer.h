#pragma once

// Windows BMP files of the suite's own pictures, with an information header of 40 bytes.

#include "picture.h"

#include <cstdint>
#include <vector>

enum class row_order { bottom_up, top_down };

// 24 bits per pixel, or 32 with a top byte the loader must not show.
std::vector<std::uint8_t> bmp_file(const picture& p, int bits_per_pixel = 24, row_order order = row_order::bottom_up);

// Where the fields the cases tamper with sit in such a file.
namespace bmp_offset {
inline constexpr std::size_t width = 18;
inline constexpr std::size_t height = 22;
inline constexpr std::size_t pixels = 54;
}  // namespace bmp_offset

void put_u32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);
