#pragma once

// The drawing itself: functions of two images and a rectangle, for draw_image() and for the
// screen's record of its frames. They know nothing of the screen.

#include "core/pixels/image.h"
#include "core/pixels/region.h"

#include <cmath>

// Rounds a drawing position half away from zero. False for a position too far out (or not a
// number) for any image to reach a target from it; keeping those out also keeps the conversion to
// int defined. Inline, as every draw rounds two.
inline bool round_position(float value, int& rounded) {
    constexpr double farthest_position = 1.0e9;
    const double v = value;  // in double, so that 0.49999997f + 0.5 does not round up to 1
    if (!(std::fabs(v) < farthest_position)) return false;
    rounded = static_cast<int>(v > 0 ? v + 0.5 : v - 0.5);
    return true;
}

// The part of target that source covers with its top-left pixel at (left, top).
rect covered_part(const image& target, int left, int top, const image& source);

// Draws what of source, placed at (left, top), falls inside area, a part of target: every pixel
// whole, or colour-keyed (magenta left out, the top byte written as 0). The target gets a new
// version; source may be target.
void draw_within(image& target, image& source, int left, int top, bool colour_keyed, const rect& area);
