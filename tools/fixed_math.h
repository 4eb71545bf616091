#pragma once

// Integer stand-ins for the few functions of real analysis the pictures need. The C library's
// sin, atan2 and pow differ in their last bits from one runtime to another; these give the same
// answer everywhere, so the pictures come out byte for byte the same on every build.

#include <cstdint>

// Angles in turns: a whole turn is 65536.
inline constexpr int full_turn = 65536;
inline constexpr int quarter_turn = full_turn / 4;

// Sine and cosine scaled by 16384.
inline constexpr int unit_sine = 16384;
int sine(int angle);
int cosine(int angle);

// The direction of (x, y) from the origin, in 0 .. full_turn - 1; 0 for the origin itself.
int direction(std::int64_t x, std::int64_t y);

// The largest r with r * r <= value.
std::uint64_t square_root(std::uint64_t value);

// A fixed, seeded run of numbers for scattering details, the same on every build.
class scatter {
public:
    explicit scatter(std::uint32_t seed) : state_(seed ? seed : 1) {}
    // A number in low .. high, both included.
    int between(int low, int high) {
        // xorshift32: small, and defined entirely by unsigned integer arithmetic.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return low + static_cast<int>(state_ % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    std::uint32_t state_;
};
