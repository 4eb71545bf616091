/*
 * Copies a rectangle of an X window into a picture of 0xRRGGBB pixels, whole rows at a time when
 * the image's layout already matches, otherwise pixel by pixel through its colour masks.
 */
#include "screen_grab.h"

#include <X11/Xutil.h>

#include <cstring>

std::optional<picture> grab(Display* display, Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    picture p(width, height, 0);
    const bool plain = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                       image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int row = 0; row < height; ++row) {
        if (plain) {
            const char* line = image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
            std::memcpy(&p.at(0, row), line, static_cast<std::size_t>(width) * 4);
            // The top byte of a 32-bit pixel carries no colour and may hold anything, so it is
            // cleared to let equal colours compare equal.
            for (int column = 0; column < width; ++column) p.at(column, row) &= 0xFFFFFF;
            continue;
        }
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const auto component = [&](unsigned long mask) {
                if (mask == 0) return 0u;
                unsigned long value = pixel & mask;
                // Shifting mask and value down together leaves the mask as the component's largest
                // value, so the division below spreads it over 0 to 255: under mask 0xF800, 16 of
                // 31 becomes 131.
                while ((mask & 1) == 0) {
                    mask >>= 1;
                    value >>= 1;
                }
                return static_cast<unsigned>(value * 255 / mask);
            };
            p.at(column, row) = component(image->red_mask) << 16 | component(image->green_mask) << 8 |
                                component(image->blue_mask);
        }
    }
    XDestroyImage(image);
    return p;
}
