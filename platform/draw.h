#pragma once

// The drawing itself: functions of two images and a rectangle, for draw_image() and for the
// screen's record of its frames. They know nothing of the screen.

#include "image.h"
#include "region.h"

// Rounds a drawing position half away from zero. False for a position too far out (or not a
// number) for any image to reach a target from it.
bool round_position(float value, int& rounded);

// The part of target that source covers with its top-left pixel at (left, top).
rect covered_part(const image& target, int left, int top, const image& source);

// Where a draw can write: a colour-keyed one leaves the see-through edges of its source alone.
rect footprint(const image& target, image& source, int left, int top, bool colour_keyed);

// Draws what of source, placed at (left, top), falls inside area, a part of target: every pixel
// whole, or colour-keyed (magenta left out, the top byte written as 0). The target gets a new
// version; source may be target.
void draw_within(image& target, image& source, int left, int top, bool colour_keyed, const rect& area);
