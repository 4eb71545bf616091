#pragma once

#include "core/pixels/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Neither a colour the tests store nor anything a loader or a draw produces, so that a pixel left
// alone is told apart from one written.
inline constexpr std::uint32_t untouched = 0x5EC0DE17;

inline image make_buffer(int width, int height, std::uint32_t fill = untouched) {
    return image{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, fill)};
}

inline std::string hex(std::uint32_t pixel) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(pixel));
    return text;
}

// Compares pixel by pixel, naming the first few that differ by position, in hex.
inline testing::AssertionResult same_pixels(const image& actual, const std::vector<std::uint32_t>& expected) {
    if (actual.pixels().size() != expected.size())
        return testing::AssertionFailure() << actual.pixels().size() << " pixels, expected " << expected.size();
    testing::AssertionResult result = testing::AssertionSuccess();
    int differ = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (actual.pixels()[i] == expected[i]) continue;
        if (differ == 0) result = testing::AssertionFailure();
        if (++differ <= 6)
            result << "\n  (" << i % actual.width << ", " << i / actual.width << ") is " << hex(actual.pixels()[i])
                   << ", expected " << hex(expected[i]);
    }
    if (differ > 6) result << "\n  and " << differ - 6 << " more";
    return result;
}
