#pragma once

// The program's icon as the window shows it to the desktop, and as the program carries it.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <vector>

struct icon_image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
};

// The images of the window's _NET_WM_ICON.
std::vector<icon_image> window_icons(Display* display, Window window);

// The image of this size in the committed .ico, or none when it holds none.
std::optional<icon_image> program_icon(int size);
