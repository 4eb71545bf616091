#pragma once

// The suite's pictures as Windows BMP files, laid out by the loader tests' fixture builder, and
// the committed pictures read back.

#include "bitmap_fixture.h"
#include "picture.h"

#include <cstdint>
#include <string>
#include <vector>

enum class row_order { bottom_up, top_down };

// 24 bits per pixel, or 32 with a top byte that the loader must not show.
std::vector<std::uint8_t> bmp_file(const picture& p, int bits_per_pixel = 24, row_order order = row_order::bottom_up);

// Where the pixel rows start in such a file.
inline constexpr std::size_t bmp_pixels_at = 54;

// A file as tools/make_pictures writes them: 24 bits per pixel, rows bottom to top. Throws on any
// other.
picture read_bmp_file(const std::string& file_name);
