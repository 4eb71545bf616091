#pragma once

// Pictures with see-through edges as PNG files, the form desktop icons take: 8-bit RGBA, rows
// unfiltered, in deflate's stored blocks. Nothing is compressed, so the bytes depend on nothing but
// the pixels.

#include "bmp_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole file, from pixels 0xAARRGGBB.
std::vector<std::uint8_t> encode_png(const picture& p);

// False when the file cannot be written in full.
bool write_png(const std::string& file_name, const picture& p);
