#pragma once

// The frame as the window shows it: at the largest whole factor that fits the window's client
// area, centred, with black around. The window's thread keeps the scaled frame in a bitmap of its
// own, into which only the changed rectangles are copied, with the facility lock held; the window
// is painted from that bitmap, which always holds a whole frame, without the lock.

#include "core/drawing/scaling.h"
#include "core/pixels/image.h"
#include "core/pixels/region.h"

#include <windows.h>

#include <string>

// Fits the view to a client area of this size, with the frame copied in whole when its factor
// changes; the caller holds the facility lock and paints the window again. False, saying why,
// when no bitmap of the new size can be made: the view then stays as it was.
bool fit_view(const image& frame, int client_width, int client_height, std::string& why);

// Copies the changed rectangles of the frame into the view's bitmap; the caller holds the lock.
void copy_into_view(const image& frame, const region& changed);

// Puts the changed rectangles, scaled, onto the window.
void show_view(HDC window_dc, const region& changed);

// Paints the whole client area: the view's bitmap, and black around it.
void paint_view(HDC window_dc, const RECT& client);

void drop_view();
