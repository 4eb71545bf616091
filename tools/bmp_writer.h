#pragma once

// Pictures as 24-bit uncompressed Windows BMP files, the plainest form every reader takes.

#include <cstdint>
#include <string>
#include <vector>

// Pixels 0x00RRGGBB (0xAARRGGBB in a picture with see-through edges), rows top to bottom with no
// padding.
struct picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The whole file: BITMAPINFOHEADER, rows bottom-up, each padded to a multiple of 4 bytes.
std::vector<std::uint8_t> encode_bmp(const picture& p);

// False when the file cannot be written in full.
bool write_bmp(const std::string& file_name, const picture& p);
