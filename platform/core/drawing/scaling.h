#pragma once

// The frame shown larger than it is: at a whole factor, so that every pixel of the frame is an
// exact N x N block of the display's pixels and nothing is blended, centred in the room the
// window gives it, with black around. Every backend asks its desktop for the room and the
// density, and hands these the numbers.

#include "core/pixels/image.h"
#include "core/pixels/region.h"

#include <cstddef>
#include <cstdint>

// Where the frame lands in a window's pixels: its top-left corner and its factor.
struct scaled_view {
    int factor = 1;
    int x = 0;
    int y = 0;
    friend bool operator==(const scaled_view&, const scaled_view&) = default;
};

// The largest whole factor at which width x height fits in room_width x room_height; at least 1,
// as a frame too large for its room is shown cut rather than not at all.
int largest_fitting_factor(int width, int height, int room_width, int room_height);

// The factor a desktop's density asks for, given as its scale (1.0 at 96 dots per inch): the
// nearest whole number, halves up, no larger than what the work area holds and at least 1.
int desktop_factor(double scale, int width, int height, int work_width, int work_height);

// A side of a window, in a desktop's units, that holds this many of its device pixels at a
// fractional scale: the smallest whose device pixels (units times the scale, to the nearest,
// halves up, as Wayland's clients count a buffer) are at least as many, and not a whole number and
// a half. Such a window's edges lie on half pixels, and a compositor rounds each edge on its own:
// KWin shows 733 units at 1.5 as 1099 device pixels of a buffer of 1100, cutting one. At a whole
// scale that divides them, the pixels over the scale.
int units_holding(int pixels, double scale);

// The frame of width x height at factor, centred in the room; left at the top-left corner along a
// side where the room is smaller than the scaled frame.
scaled_view centred_view(int width, int height, int factor, int room_width, int room_height);

// The window's pixels that a rectangle of the frame covers in the view.
rect scaled_rect(const scaled_view& view, const rect& area);

// The order of a pixel's bytes in memory where the copy writes it.
enum class pixel_order {
    bgrx,  // as the frame holds them: blue, green, red, then a byte never shown
    rgba,  // red, green, blue, then alpha, which the copy makes opaque (a canvas's)
};

// Copies area, a rectangle of the frame, into the pixels of a window at view: every frame pixel
// becomes a factor x factor block. target is the window's top-left pixel, pitch its row length
// in bytes; the caller makes sure the scaled rectangle lies within the window.
void copy_scaled(const image& frame, const rect& area, const scaled_view& view, void* target, std::ptrdiff_t pitch,
                 pixel_order order = pixel_order::bgrx);
