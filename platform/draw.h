#pragma once

// Rounds a drawing position half away from zero. False for a position too far out (or not a
// number) for any image to reach a target from it.
bool round_position(float value, int& rounded);
