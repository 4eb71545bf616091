#pragma once

// The suite's pictures and what the window must show with them. Each pixel says where it is: the
// background's red and green are its x and y (low bytes) and its blue is below 8; the ship's red
// and green are its own column and row with blue 0x80, the lollipop's the same with blue 0xC0.
// So any visible pixel of the ship or the lollipop tells where that picture is drawn, even when
// the window cuts it, and the whole frame can be predicted from those two corners.

#include "picture.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

inline constexpr int window_width = 550;
inline constexpr int window_height = 316;
inline constexpr int ship_width = 200;
inline constexpr int ship_height = 244;
inline constexpr int lollipop_width = 97;
inline constexpr int lollipop_height = 171;

picture background_pattern(int width = window_width, int height = window_height);
// With see-through holes, and colours one step from magenta that must be drawn.
picture ship_pattern();
// A disc on a stick, magenta around it.
picture lollipop_pattern();

// What the program's buffer holds after loading a picture of any size: its top-left part, the rest
// magenta.
picture loaded_into(int width, int height, const picture& file_picture);
picture unloaded(int width, int height);

struct scene_buffers {
    picture background;
    picture ship;
    picture lollipop;
};
scene_buffers standard_buffers();
// The files that load into those buffers, by name, each in another of the layouts the loader reads.
std::map<std::string, std::vector<std::uint8_t>> standard_picture_files();

// Where the ship and the lollipop are drawn in a grab, if any of their pixels shows.
std::optional<point> find_ship(const picture& grab);
std::optional<point> find_lollipop(const picture& grab);

// The frame the program draws with the pictures at these corners.
picture composed(const scene_buffers& buffers, std::optional<point> ship, std::optional<point> lollipop);

// The corners the bobbing may take around a base position: ±5 columns, ±10 rows.
struct corner_range {
    int left, top, right, bottom;
    bool holds(point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};
corner_range bobbing_around(double x, double y);
inline const corner_range ship_start_range = bobbing_around(60, 110);
inline const corner_range lollipop_range = bobbing_around(400, 100);

// The committed pictures, which carry no marks: the scene as the packages show it.
scene_buffers real_buffers();
// The pictures as a 16-bit screen shows them, read back: 5 bits of red, 6 of green, 5 of blue,
// each widened again to 8 as an X client reads it. Magenta stays magenta.
scene_buffers at_16_bits(const scene_buffers& buffers);
// Where a picture is drawn transparent over the background, searched for within the range; none
// when no corner there shows it exactly. The other picture must not overlap it.
std::optional<point> find_drawn(const picture& grab, const picture& background, const picture& drawn,
                                const corner_range& range);
std::string describe(point p);
std::string describe(corner_range r);
