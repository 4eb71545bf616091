#pragma once

// A picture as the suite sees pixels: 0xRRGGBB words, row by row from the top.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t magenta = 0xFF00FF;

struct point {
    int x = 0;
    int y = 0;
    bool operator==(const point&) const = default;
};

struct picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    picture() = default;
    picture(int w, int h, std::uint32_t colour) : width(w), height(h), pixels(std::size_t(w) * h, colour) {}
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Empty when the two are the same; otherwise how many pixels differ and the first of them.
std::string difference(const picture& seen, const picture& expected);
