#pragma once

// Pictures of what a window shows, through XGetImage.

#include "picture.h"

#include <X11/Xlib.h>

#include <optional>

// The window's pixels in the given rectangle; none when the window cannot be read (it has gone).
std::optional<picture> grab(Display* display, Window window, int x, int y, int width, int height);
