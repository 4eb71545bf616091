#pragma once

// Icons as Windows .ico files: one 32-bit image a size, with its alpha and the mask that older
// readers use in place of it.

#include "bmp_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole file, from square pictures of pixels 0xAARRGGBB, each at most 256 pixels a side.
std::vector<std::uint8_t> encode_ico(const std::vector<picture>& sizes);

// False when the file cannot be written in full.
bool write_ico(const std::string& file_name, const std::vector<picture>& sizes);
