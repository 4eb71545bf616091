/*
 * Makes the pictures a scene is built from, composes the frame they should give, and finds the
 * ship and the lollipop in a grab. The made pictures carry each pixel's own coordinates in its
 * colour, so a single visible pixel tells where the whole picture lies. The committed pictures
 * carry no such marks and are found by comparing them with the grab at each position of a range.
 */
#include "scene_pictures.h"

#include "picture_file.h"

#ifndef SEASIDE_ASSETS_DIR
#error "SEASIDE_ASSETS_DIR must name the folder of the committed pictures"
#endif

namespace {

constexpr std::uint32_t ship_mark = 0x80;
constexpr std::uint32_t lollipop_mark = 0xC0;

// Red and green hold the pixel's place within its picture, so subtracting them gives the picture's
// top-left corner, even when that corner is hidden or off the grab. A ship pixel 0x1E0580 seen at
// (130, 95) puts the ship at (100, 90).
std::optional<point> find_marked(const picture& grab, std::uint32_t mark) {
    for (int y = 0; y < grab.height; ++y)
        for (int x = 0; x < grab.width; ++x) {
            const std::uint32_t colour = grab.at(x, y);
            if ((colour & 0xFF) == mark)
                return point{x - static_cast<int>(colour >> 16), y - static_cast<int>(colour >> 8 & 0xFF)};
        }
    return std::nullopt;
}

void draw_transparent(picture& target, const picture& source, point at) {
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const int tx = at.x + x;
            const int ty = at.y + y;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
            // Only the exact magenta is left out; a colour one step away from it is drawn.
            if (source.at(x, y) != magenta) target.at(tx, ty) = source.at(x, y);
        }
}

// Where the drawn picture is transparent the background must show through, so anything else lying
// over it spoils the match. Pixels beyond the grab's edges are not compared. The background must
// cover the grab.
bool shows_drawn_at(const picture& grab, const picture& background, const picture& drawn, point at) {
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const int gx = at.x + x;
            const int gy = at.y + y;
            if (gx < 0 || gy < 0 || gx >= grab.width || gy >= grab.height) continue;
            const std::uint32_t wanted = drawn.at(x, y) != magenta ? drawn.at(x, y) : background.at(gx, gy);
            if (grab.at(gx, gy) != wanted) return false;
        }
    return true;
}

}  // namespace

// Blue takes the bits of x and y above the low eight, so columns 256 apart still differ: (300,
// 260) becomes 0x2C0405.
picture background_pattern(int width, int height) {
    picture p(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.at(x, y) = std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 | std::uint32_t(x >> 8 | (y >> 8) << 2);
    return p;
}

picture ship_pattern() {
    picture p(ship_width, ship_height, 0);
    for (int y = 0; y < ship_height; ++y)
        for (int x = 0; x < ship_width; ++x) {
            const bool hole = (x >= 60 && x < 140 && y >= 80 && y < 160) || x + y < 20;
            p.at(x, y) = hole ? magenta : std::uint32_t(x) << 16 | std::uint32_t(y) << 8 | ship_mark;
        }
    // Their low bytes are neither mark, so the search by mark passes over these patches.
    constexpr std::uint32_t near_magenta[] = {0xFE00FF, 0xFF01FF, 0xFF00FE};
    // High up, where they show whatever the bobbing does at the start.
    for (int i = 0; i < 3; ++i)
        for (int y = 20; y < 30; ++y)
            for (int x = 150 + 10 * i; x < 160 + 10 * i; ++x) p.at(x, y) = near_magenta[i];
    return p;
}

picture lollipop_pattern() {
    picture p(lollipop_width, lollipop_height, magenta);
    for (int y = 0; y < lollipop_height; ++y)
        for (int x = 0; x < lollipop_width; ++x) {
            const int dx = x - 48;
            const int dy = y - 48;
            const bool disc = dx * dx + dy * dy <= 45 * 45;
            // The stick starts at row 90, inside the disc, whose last row is 93, so the two join
            // without a gap.
            const bool stick = x >= 44 && x < 53 && y >= 90;
            if (disc || stick) p.at(x, y) = std::uint32_t(x) << 16 | std::uint32_t(y) << 8 | lollipop_mark;
        }
    return p;
}

// A smaller file leaves the rest transparent; a larger one is cut at the right and the bottom.
picture loaded_into(int width, int height, const picture& file_picture) {
    picture p = unloaded(width, height);
    for (int y = 0; y < height && y < file_picture.height; ++y)
        for (int x = 0; x < width && x < file_picture.width; ++x) p.at(x, y) = file_picture.at(x, y);
    return p;
}

picture unloaded(int width, int height) { return picture(width, height, magenta); }

scene_buffers standard_buffers() { return {background_pattern(), ship_pattern(), lollipop_pattern()}; }

std::map<std::string, std::vector<std::uint8_t>> standard_picture_files() {
    return {{"background.bmp", bmp_file(background_pattern())},
            {"goodship.bmp", bmp_file(ship_pattern(), 24, row_order::top_down)},
            {"lollipop.bmp", bmp_file(lollipop_pattern(), 32)}};
}

std::optional<point> find_ship(const picture& grab) { return find_marked(grab, ship_mark); }
std::optional<point> find_lollipop(const picture& grab) { return find_marked(grab, lollipop_mark); }

// The lollipop is drawn last and covers the ship where they overlap. A picture without a position
// is left out.
picture composed(const scene_buffers& buffers, std::optional<point> ship, std::optional<point> lollipop) {
    picture frame = buffers.background;
    if (ship) draw_transparent(frame, buffers.ship, *ship);
    if (lollipop) draw_transparent(frame, buffers.lollipop, *lollipop);
    return frame;
}

// Fractions are cut off before the margins are added: (100.7, 50.2) gives x 95..105 and y 40..60.
corner_range bobbing_around(double x, double y) {
    return {static_cast<int>(x) - 5, static_cast<int>(y) - 10, static_cast<int>(x) + 5, static_cast<int>(y) + 10};
}

scene_buffers real_buffers() {
    const std::string folder = SEASIDE_ASSETS_DIR;
    return {read_bmp_file(folder + "/background.bmp"), read_bmp_file(folder + "/goodship.bmp"),
            read_bmp_file(folder + "/lollipop.bmp")};
}

namespace {

// Keeps the channel's top bits and spreads them over 0..255 again: 100 in 5 bits is 12, which
// comes back as 98.
std::uint32_t channel_at(std::uint32_t colour, int shift, int bits) {
    const std::uint32_t top = (colour >> shift & 0xFF) >> (8 - bits);
    const std::uint32_t most = (1u << bits) - 1;
    return top * 255 / most << shift;
}

// Magenta comes through unchanged, so transparent pixels stay transparent.
picture at_16_bits(picture p) {
    for (std::uint32_t& colour : p.pixels)
        colour = channel_at(colour, 16, 5) | channel_at(colour, 8, 6) | channel_at(colour, 0, 5);
    return p;
}

}  // namespace

scene_buffers at_16_bits(const scene_buffers& buffers) {
    return {at_16_bits(buffers.background), at_16_bits(buffers.ship), at_16_bits(buffers.lollipop)};
}

// Both ends of the range are tried, row by row, and the first position that matches is returned.
std::optional<point> find_drawn(const picture& grab, const picture& background, const picture& drawn,
                                const corner_range& range) {
    for (int y = range.top; y <= range.bottom; ++y)
        for (int x = range.left; x <= range.right; ++x)
            if (shows_drawn_at(grab, background, drawn, {x, y})) return point{x, y};
    return std::nullopt;
}

std::string describe(point p) {
    std::string text(1, '(');  // built up, as "(" + a temporary trips a false -Wrestrict in GCC 12
    text += std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    return text;
}

std::string describe(corner_range r) {
    return "x " + std::to_string(r.left) + ".." + std::to_string(r.right) + ", y " + std::to_string(r.top) + ".." +
           std::to_string(r.bottom);
}
