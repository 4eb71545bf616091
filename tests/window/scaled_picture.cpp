/*
 * Takes a grab of a window back to the frame it shows, or gives the reason as text at the first
 * thing that does not fit. The size is checked first, which keeps the later pixel reads inside the
 * window; then, for a centred scene, the black around it; then each block of window pixels, which
 * becomes one frame pixel.
 */
#include "scaled_picture.h"

#include <cstdio>

namespace {

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string pixel_text(const picture& p, int x, int y) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) is 0x%06X", x, y, static_cast<unsigned>(p.at(x, y)));
    return text;
}

// The first window pixel outside the scene's rectangle that is not black, if any.
std::string black_around(const picture& window, int left, int top, int width, int height) {
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            if (x >= left && x < left + width && y >= top && y < top + height) {
                // The loop's own step then lands on the first pixel right of the scene: with left
                // 50 and width 1100, x goes from 50 to 1149 and on to 1150.
                x = left + width - 1;  // on to the right of the scene
                continue;
            }
            if (window.at(x, y) != 0) return "beside the scene, " + pixel_text(window, x, y) + ", not black";
        }
    return {};
}

}  // namespace

std::variant<picture, std::string> unscaled(const picture& window, const scene_view& view, int frame_width,
                                            int frame_height) {
    const int n = view.factor;
    const int width = frame_width * n;
    const int height = frame_height * n;
    int left = 0, top = 0;
    if (view.placement == scene_placement::fills_the_window) {
        if (window.width != width || window.height != height)
            return "the window is " + size_text(window.width, window.height) + ", not " + size_text(width, height) +
                   " for the scene at " + describe(view);
    } else {
        if (window.width < width || window.height < height)
            return "the window is " + size_text(window.width, window.height) + ", too small for the scene at " +
                   describe(view);
        // An odd spare pixel falls to the right or the bottom. A 550 x 316 frame at factor 2 in a
        // 1200 x 700 window lies at (50, 34).
        left = (window.width - width) / 2;
        top = (window.height - height) / 2;
        if (std::string why = black_around(window, left, top, width, height); !why.empty()) return why;
    }
    picture frame(frame_width, frame_height, 0);
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x) {
            const int block_x = left + x * n;
            const int block_y = top + y * n;
            // The block's top-left pixel sets the colour the others must equal exactly. With the
            // scene at (50, 34) and factor 2, frame pixel (10, 5) covers (70, 44) to (71, 45).
            const std::uint32_t colour = window.at(block_x, block_y);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    if (window.at(block_x + i, block_y + j) != colour)
                        return "the block of frame pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                               ") is not one colour: " + pixel_text(window, block_x, block_y) + ", " +
                               pixel_text(window, block_x + i, block_y + j);
            frame.at(x, y) = colour;
        }
    return frame;
}

std::string describe(const scene_view& view) {
    return std::to_string(view.factor) + "x" +
           (view.placement == scene_placement::centred ? ", centred" : std::string());
}
