// The bytes of a picture's pixels, worked out without wrapping where size_t has 32 bits, as in a
// browser's WebAssembly: there size_t(65536) * 65536 is 0, and a frame of that size would have
// been given no memory at all and every draw would write outside it.

#include "core/pixels/pixel_bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

namespace {

constexpr std::uint64_t size_t_of_32_bits = UINT32_MAX;
constexpr std::uint64_t ptrdiff_t_of_32_bits = INT32_MAX;

TEST(pixel_bytes, are_four_a_pixel_or_none_past_what_the_sizes_hold) {
    const struct {
        int width;
        int height;
        std::uint64_t largest;
        std::optional<std::size_t> bytes;
    } cases[] = {
        {1, 1, PTRDIFF_MAX, 4},
        {640, 480, PTRDIFF_MAX, 640 * 480 * 4},
        {0, 5, PTRDIFF_MAX, std::nullopt},
        {5, -1, PTRDIFF_MAX, std::nullopt},
        {INT_MIN, INT_MIN, PTRDIFF_MAX, std::nullopt},
        {65536, 65536, size_t_of_32_bits, std::nullopt},
        {32768, 32768, size_t_of_32_bits, std::nullopt},
        {16384, 16384, size_t_of_32_bits, std::size_t{1} << 30},
        {32768, 16384, ptrdiff_t_of_32_bits, std::nullopt},
        {INT_MAX, INT_MAX, PTRDIFF_MAX, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixel_bytes(c.width, c.height, c.largest), c.bytes) << c.width << " x " << c.height << " up to " << c.largest;
}

}  // namespace
