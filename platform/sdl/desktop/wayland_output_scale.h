#pragma once

// The largest scale among the Wayland compositor's outputs, learnt before SDL starts, as the
// choice of SDL's video driver needs it: a dense output shows only a native window crisp.

#include <chrono>

// Connects to the compositor WAYLAND_DISPLAY names, reads each output's scale and lets go: 1 where
// no output tells one, 0 where no compositor answers within the time given (a compositor that
// takes the connection and never replies must not hold up the start). Says nothing, provided
// keep_libwayland_quiet() was called.
int largest_wayland_output_scale(std::chrono::milliseconds within);
