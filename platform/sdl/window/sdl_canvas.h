#pragma once

// The window's pixels, where the window's thread copies the frame: the window's surface where the
// driver has a framebuffer of its own (X11's shared memory); on Wayland, where SDL's surface is in
// the compositor's units, a texture of the frame's size that SDL's renderer draws at the largest
// whole factor of the window's device pixels, centred, so that a factor counts pixels and the frame
// is scaled once (docs/figures-scaling.md weighs the other ways). On the window's thread alone.

#include "core/drawing/scaling.h"

#include <SDL.h>

#include <optional>

// The window's pixels made anew, black, for a frame of this size: after the window's start, and
// after a change of its size, which SDL drops its surface for. False when SDL gave none (the
// reason in SDL_GetError).
bool make_canvas(SDL_Window* window, int frame_width, int frame_height);
bool have_canvas();
// After a failure to show it: made anew at the next make_canvas.
void drop_canvas();
void close_canvas();

// In its own pixels: the window's surface's, or on Wayland the frame's size, which the renderer
// scales.
int canvas_width();
int canvas_height();

// Where a rectangle of the canvas is written: its top-left pixel, the length of a row in bytes,
// and the order of the pixels' bytes, none for a format of another size (a 16-bit X screen's).
struct canvas_pixels {
    void* pixels = nullptr;
    int pitch = 0;
    std::optional<pixel_order> order;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
};
// Opens the rectangle for writing until done_writing(); false when SDL could not.
bool write_into(const rect& area, canvas_pixels& out);
void done_writing();

// Shows what was written: the whole canvas, or only the rectangles given, where the driver shows
// part of a window. False when SDL could not, and the canvas is to be made anew.
bool show_canvas(const SDL_Rect* rects, int count, bool whole);
