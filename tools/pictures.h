#pragma once

// The scene's three pictures and the program's icon, drawn from nothing but shapes.

#include "bmp_writer.h"

#include <array>
#include <cstdint>

// What the scene leaves out when it draws the ship and the lollipop.
inline constexpr std::uint32_t see_through = 0xFF00FF;

picture paint_background();  // 550 x 316, every pixel painted
picture paint_goodship();    // 200 x 244, see-through around the ship
picture paint_lollipop();    // 97 x 171, see-through around the lollipop

// The desktop's icon for the program, in pixels 0xAARRGGBB: clear around a rounded tile.
inline constexpr int icon_size = 128;
inline constexpr const char* icon_file_name = "seaside.png";
picture paint_icon();

struct scene_picture {
    const char* file_name;
    picture (*paint)();
};

inline constexpr std::array<scene_picture, 3> scene_pictures{{
    {"background.bmp", paint_background},
    {"goodship.bmp", paint_goodship},
    {"lollipop.bmp", paint_lollipop},
}};
