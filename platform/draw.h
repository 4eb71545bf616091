#pragma once

// The drawing itself, for draw_image() and for the screen's record of its frames.

#include "platform.h"
#include "region.h"

// Rounds a drawing position half away from zero. False for a position too far out (or not a
// number) for any image to reach a target from it.
bool round_position(float value, int& rounded);

// The part of target that source covers with its top-left pixel at (left, top).
rect covered_part(const image& target, int left, int top, const image& source);

// Draws what of source, placed at (left, top), falls inside area, a part of target. Writes the
// pixels and nothing else: the caller keeps versions and records.
void draw_within(image& target, image& source, int left, int top, draw_mode mode, const rect& area);
