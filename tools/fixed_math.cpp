#include "fixed_math.h"

namespace {

// CORDIC works in 2^24ths of a turn: arctan(2^-i) for each step.
constexpr int steps = 24;
constexpr std::int64_t arctangents[steps] = {2097152, 1238021, 654136, 332050, 166669, 83416, 41718, 20860,
                                             10430,   5215,    2608,   1304,   652,    326,   163,   81,
                                             41,      20,      10,     5,      3,      1,     1,     0};
constexpr int fine_bits = 8;  // from 2^16ths to 2^24ths of a turn
// 2^30 over the gain of all the steps, so that rotating (this, 0) leaves a vector of length 2^30.
constexpr std::int64_t start_length = 652032874;

}  // namespace

int sine(int angle) {
    // Fold into -quarter .. +quarter turn, where the rotation converges.
    int a = angle & (full_turn - 1);
    if (a >= full_turn / 2) a -= full_turn;
    if (a > quarter_turn) a = full_turn / 2 - a;
    if (a < -quarter_turn) a = -full_turn / 2 - a;

    std::int64_t x = start_length;
    std::int64_t y = 0;
    std::int64_t left = static_cast<std::int64_t>(a) << fine_bits;
    for (int i = 0; i < steps; ++i) {
        const std::int64_t dx = y >> i;
        const std::int64_t dy = x >> i;
        if (left >= 0) {
            x -= dx;
            y += dy;
            left -= arctangents[i];
        } else {
            x += dx;
            y -= dy;
            left += arctangents[i];
        }
    }
    return static_cast<int>((y + (std::int64_t{1} << 15)) >> 16);
}

int cosine(int angle) { return sine(angle + quarter_turn); }

int direction(std::int64_t x, std::int64_t y) {
    if (x == 0 && y == 0) return 0;
    // Bring the vector to a length near 2^30 so that the small steps still move it.
    while ((x > -(std::int64_t{1} << 29) && x < (std::int64_t{1} << 29)) &&
           (y > -(std::int64_t{1} << 29) && y < (std::int64_t{1} << 29))) {
        x *= 2;
        y *= 2;
    }
    std::int64_t turned = 0;
    if (x < 0) {
        x = -x;
        y = -y;
        turned = std::int64_t{1} << 23;  // half a turn
    }
    for (int i = 0; i < steps; ++i) {
        const std::int64_t dx = y >> i;
        const std::int64_t dy = x >> i;
        if (y > 0) {
            x += dx;
            y -= dy;
            turned += arctangents[i];
        } else {
            x -= dx;
            y += dy;
            turned -= arctangents[i];
        }
    }
    const std::int64_t rounded = (turned + (std::int64_t{1} << (fine_bits - 1))) >> fine_bits;
    return static_cast<int>(rounded & (full_turn - 1));
}

std::uint64_t square_root(std::uint64_t value) {
    std::uint64_t root = 0;
    std::uint64_t bit = std::uint64_t{1} << 62;
    while (bit > value) bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}
