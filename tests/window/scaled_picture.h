#pragma once

// A window that shows the scene larger than the frame: each frame pixel must be an exact block of
// factor x factor window pixels, all of one colour, and the window around the scene black. What
// the frame checks then read is the frame those blocks make, as at factor 1.

#include "picture.h"

#include <string>
#include <variant>

// Where the scene lies in a window: at the top-left corner of a window of its own size, or centred
// in a larger one (full screen, maximised).
enum class scene_placement { fills_the_window, centred };

struct scene_view {
    int factor = 1;
    scene_placement placement = scene_placement::fills_the_window;
};

// The frame of frame_width x frame_height shown in the window at the view, or why the window's
// pixels are no such frame: a window of the wrong size, a block of more than one colour, a pixel
// beside the scene that is not black.
std::variant<picture, std::string> unscaled(const picture& window, const scene_view& view, int frame_width,
                                            int frame_height);

std::string describe(const scene_view& view);
