#pragma once

// The scene's three pictures and the program's icon, drawn from nothing but shapes.

#include "bmp_writer.h"
#include "picture_list.h"

#include <array>
#include <cstdint>
#include <string>

// What the scene leaves out when it draws the ship and the lollipop.
inline constexpr std::uint32_t see_through = 0xFF00FF;

picture paint_background();  // 550 x 316, every pixel painted
picture paint_goodship();    // 200 x 244, see-through around the ship
picture paint_lollipop();    // 97 x 171, see-through around the lollipop

// The program's icon, pixels wide and high, in pixels 0xAARRGGBB: clear around a rounded tile.
// Every size is the same picture, whose layout is that of 128 pixels.
picture paint_icon(int pixels);

// Painters in the order of scene_picture_names.
inline constexpr std::array<picture (*)(), 3> scene_picture_painters{paint_background, paint_goodship,
                                                                      paint_lollipop};
static_assert(scene_picture_painters.size() == scene_picture_names.size(),
              "each picture of assets/pictures.cmake has its painter");

// The menu's icon of that size, its file's name.
std::string icon_png_name(int pixels);
