#include "draw.h"

#include "platform.h"
#include "screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Positions further out than this put any image wholly off any target; keeping them out also
// keeps the conversion to int defined.
constexpr double farthest_position = 1.0e9;

void copy_row(std::uint32_t* to, const std::uint32_t* from, int count) {
    std::memmove(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
}

// Written as a select with no early exit so that the compiler can vectorise it.
void key_row(std::uint32_t* __restrict to, const std::uint32_t* __restrict from, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t colour = from[i] & colour_bytes;
        to[i] = colour == transparent_colour ? to[i] : colour;
    }
}

}  // namespace

bool round_position(float value, int& rounded) {
    const double v = value;  // in double, so that 0.49999997f + 0.5 does not round up to 1
    if (!(std::fabs(v) < farthest_position)) return false;
    rounded = static_cast<int>(v > 0 ? v + 0.5 : v - 0.5);
    return true;
}

void draw_image(image_handle target, float x, float y, image_handle source, draw_mode mode) {
    int left = 0;
    int top = 0;
    if (target == nullptr || source == nullptr) return;
    if (!round_position(x, left) || !round_position(y, top)) return;

    std::lock_guard guard(facility_lock());
    const int from_x = std::max(0, -left);
    const int from_y = std::max(0, -top);
    const long long right = std::min<long long>(target->width, static_cast<long long>(left) + source->width);
    const long long bottom = std::min<long long>(target->height, static_cast<long long>(top) + source->height);
    const int columns = static_cast<int>(right - (left + from_x));
    const int rows = static_cast<int>(bottom - (top + from_y));
    if (columns <= 0 || rows <= 0) return;

    if (mode == draw_mode::copy && columns == source->width && columns == target->width) {
        // Rows of one width lie back to back in both, as with the background: one copy for all.
        copy_row(target->row(top + from_y), source->row(from_y), columns * rows);
        return;
    }
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t* from = source->row(from_y + r) + from_x;
        std::uint32_t* to = target->row(top + from_y + r) + left + from_x;
        if (mode == draw_mode::copy)
            copy_row(to, from, columns);
        else
            key_row(to, from, columns);
    }
}
