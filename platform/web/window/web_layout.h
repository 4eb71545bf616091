#pragma once

// Where the page puts the scene, its touch controls and its line of text, in device pixels: the
// scene at the largest whole factor that leaves the others room, none of them over it where the
// page has room for them.

#include "core/drawing/scaling.h"
#include "core/pixels/region.h"

#include <array>

// What the page holds beside the scene: the touch controls' buttons, square, button pixels a side
// and gap apart (none when button is 0), and the line of text across the page's foot, line_height
// tall (none when 0).
struct controls_and_line {
    int button = 0;
    int gap = 0;
    int line_height = 0;
};

enum class controls_place { none, below, beside, over };

// The arrows' buttons in this order.
enum arrow_button { left_button, right_button, up_button, down_button };

struct page_layout {
    scaled_view scene;
    controls_place controls = controls_place::none;
    std::array<rect, 4> buttons{};
    // How far above the room's foot the line's foot lies.
    int line_lift = 0;
};

// The controls go below the scene in a tall room and beside it in a wide one, whichever gives the
// scene the larger factor; over its bottom corners only where neither leaves it room at 1. Left
// and right go at the room's left, up and down at its right, where two thumbs hold them: below the
// scene, at the room's foot, with the line just above them, so that they stay put as the line
// comes and goes. Elsewhere the line lies across the room's foot, and when it would cover the
// scene or the controls, they are laid out in the room above it.
page_layout lay_out_page(int frame_width, int frame_height, int room_width, int room_height,
                         const controls_and_line& extras);
