#pragma once

#include <cstdint>
#include <vector>

// A picture in memory: 32-bit pixels 0xAARRGGBB, rows top to bottom with no padding.
// In memory a pixel reads blue, green, red, then a top byte the window never shows.
struct image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

using image_handle = image*;

// The three colour bytes of magenta: pixels of this colour are left out by transparent drawing.
inline constexpr std::uint32_t transparent_colour = 0x00FF00FF;
inline constexpr std::uint32_t colour_bytes = 0x00FFFFFF;
// What a new image buffer holds: magenta with the top byte set.
inline constexpr std::uint32_t unfilled_pixel = 0xFFFF00FF;

inline bool is_transparent(std::uint32_t pixel) { return (pixel & colour_bytes) == transparent_colour; }
