#pragma once

#include <cstdint>

// The three colour bytes of magenta: pixels of this colour are left out by transparent drawing.
inline constexpr std::uint32_t transparent_colour = 0x00FF00FF;
inline constexpr std::uint32_t colour_bytes = 0x00FFFFFF;

inline bool is_transparent(std::uint32_t pixel) { return (pixel & colour_bytes) == transparent_colour; }
