// The menu's icon: the scene in a rounded tile, a ship under sail on the sea, the sun and the
// lollipop, in the pictures' colours. Drawn bolder than the pictures, to read at small sizes.

#include "canvas.h"
#include "fixed_math.h"
#include "palette.h"
#include "pictures.h"

namespace {

// The icon is laid out on a tile of 128 pixels and drawn at any size by scaling that layout.
constexpr int size = 128;
constexpr int margin = 4;
constexpr int corner = 26;
constexpr int horizon = 84;

// Shared by all the drawing below through scaled(). paint_icon sets it before building a shape, so
// one icon has to be finished before another of a different size is begun.
int drawn_size = size;

// Geometry units of the layout in those of the size drawn.
int scaled(int units) { return units * drawn_size / size; }
// Multiplying by unit before scaling keeps fractions of a pixel: at 32 pixels, x = 102 becomes 102
// * unit * 32 / 128, or 25.5 * unit.
point on_tile(int x, int y) { return {scaled(x * unit), scaled(y * unit)}; }

shape tile() {
    // The corner circles' centres lie at 4 + 26 = 30 and 128 - 4 - 26 = 98, so with radius 26 they
    // just touch the margin and meet the two crossed rectangles without a step.
    const int near = margin + corner;
    const int far = size - margin - corner;
    return rectangle(on_tile(margin, near), on_tile(size - margin, far)) | rectangle(on_tile(near, margin), on_tile(far, size - margin)) |
           circle(on_tile(near, near), scaled(corner * unit)) | circle(on_tile(far, near), scaled(corner * unit)) |
           circle(on_tile(near, far), scaled(corner * unit)) | circle(on_tile(far, far), scaled(corner * unit));
}

void draw_sky_and_sea(canvas& c, const shape& inside) {
    c.fill(inside & rectangle(on_tile(0, 0), on_tile(size, horizon)), linear(on_tile(0, margin), sky_top, on_tile(0, horizon), sky_low));
    const point sun = on_tile(72, 30);
    // The glow goes under the disc, so it shows only as a ring between radius 12 and 15.
    c.fill(inside & circle(sun, scaled(15 * unit)), colour{255, 244, 205}, 80);
    c.fill(circle(sun, scaled(12 * unit)), radial(sun, scaled(12 * unit), colour{255, 250, 214}, colour{255, 214, 92}));
    c.fill(inside & rectangle(on_tile(0, horizon), on_tile(size, size)),
           linear(on_tile(0, horizon), sea_far, on_tile(0, size - margin), sea_near));
    // Ripples at y = 96, 107 and 118, thicker in each nearer row. The last one in the bottom row
    // runs from x = 116 to 130, past the tile's edge at 124, hence the clipping to inside.
    for (int row = 0; row < 3; ++row) {
        const int y = horizon + 12 + row * 11;
        for (int x = 8 + row * 9; x < size; x += 30) {
            c.fill(inside & stroke(quadratic(on_tile(x, y), on_tile(x + 7, y - 4), on_tile(x + 14, y), 6), scaled(2 * unit + row * 4)),
                   colour{170, 218, 238}, 170);
        }
    }
}

// One square sail, bellied to the right by the wind.
void draw_sail(canvas& c, int left, int right, int top, int bottom) {
    // The pieces run in one direction round the sail, each starting where the last ended;
    // reversing one would make the outline cross itself.
    const shape cloth = polygon(chain({
        {on_tile(left, top), on_tile(right, top)},
        quadratic(on_tile(right, top), on_tile(right + 5, (top + bottom) / 2), on_tile(right + 3, bottom), 8),
        quadratic(on_tile(right + 3, bottom), on_tile((left + right) / 2, bottom + 5), on_tile(left - 3, bottom), 8),
        quadratic(on_tile(left - 3, bottom), on_tile(left + 1, (top + bottom) / 2), on_tile(left, top), 8),
    }));
    c.fill(cloth, linear(on_tile(right, top), cloth_light, on_tile(left, bottom), cloth_shade));
    c.fill(stroke({on_tile(left - 2, top), on_tile(right + 2, top)}, scaled(2 * unit)), wood_dark);
}

void draw_ship(canvas& c) {
    // The masts go first: the sails then cover them, and the hull, whose deck is at 76, hides
    // their feet at 84.
    for (const int mast : {38, 62}) {
        c.fill(rectangle(on_tile(mast - 1, 18), on_tile(mast + 1, 84)), wood_dark);
        c.fill(circle(on_tile(mast, 18), scaled(2 * unit)), trim);
    }
    draw_sail(c, 27, 49, 24, 46);
    draw_sail(c, 25, 51, 50, 74);
    draw_sail(c, 52, 72, 30, 50);
    draw_sail(c, 50, 74, 54, 76);
    c.fill(polygon({on_tile(62, 14), on_tile(78, 17), on_tile(62, 22)}), colour{210, 42, 46});

    // Drawn after the sails, so that the lower ones' sagging feet disappear behind the deck.
    const shape hull = polygon(chain({{on_tile(12, 76), on_tile(90, 76)},
                                      quadratic(on_tile(90, 76), on_tile(86, 94), on_tile(70, 100), 8),
                                      {on_tile(28, 100)},
                                      quadratic(on_tile(28, 100), on_tile(16, 94), on_tile(12, 76), 8)}));
    c.fill(hull, linear(on_tile(0, 76), wood_light, on_tile(0, 100), wood_dark));
    c.fill(hull & rectangle(on_tile(0, 79), on_tile(size, 83)), trim);
    for (int x = 26; x < 80; x += 12) c.fill(rectangle(on_tile(x, 86), on_tile(x + 6, 90)), colour{58, 38, 30});
    c.fill(stroke(quadratic(on_tile(18, 99), on_tile(52, 104), on_tile(88, 96), 8), scaled(3 * unit)), colour{236, 248, 252}, 200);
}

// The candy's swirl: bands winding out from the middle, as in the lollipop picture.
paint swirl(point centre, int radius) {
    // The centre and radius are captured by value, since the paint is used after this function
    // returns. The radius must not be zero, and r * full_turn has to fit an int, so r must stay
    // below 32768.
    return [=](point p) {
        const std::int64_t dx = p.x - centre.x;
        const std::int64_t dy = p.y - centre.y;
        const auto r = static_cast<int>(square_root(static_cast<std::uint64_t>(dx * dx + dy * dy)));
        // One full turn is added from middle to rim, and the mask wraps the sum to 0 .. 65535,
        // which keeps the index within the table. With six bands, direction 0 at half the radius
        // gives 32768 * 6 / 65536 = band 3.
        const int turned = (direction(dx, dy) + r * full_turn / radius) & (full_turn - 1);
        return swirl_bands[turned * static_cast<int>(std::size(swirl_bands)) / full_turn];
    };
}

void draw_lollipop(canvas& c, const shape& inside) {
    const point centre = on_tile(102, 58);
    const int radius = scaled(15 * unit);
    // The stick starts at y = 60, behind the candy, which is painted over it down to about 73, so
    // no gap shows between them.
    c.fill(inside & rectangle(on_tile(100, 60), on_tile(104, 112)), linear(on_tile(100, 0), colour{255, 253, 246}, on_tile(104, 0),
                                                                 colour{196, 186, 168}));
    c.fill(circle(centre, radius + scaled(unit)), colour{150, 40, 60});
    c.fill(circle(centre, radius), swirl(centre, radius));
    c.fill(ellipse(on_tile(97, 52), scaled(4 * unit), scaled(3 * unit)), colour{255, 255, 255}, 200);
}

}  // namespace

picture paint_icon(int pixels) {
    drawn_size = pixels;
    canvas c(pixels, pixels);
    // The sky and sea must come first, as they cover the whole tile. The corners outside it get no
    // paint.
    const shape inside = tile();
    draw_sky_and_sea(c, inside);
    draw_lollipop(c, inside);
    draw_ship(c);
    return c.finish_translucent();
}

std::string icon_png_name(int pixels) { return icon_png_prefix + std::to_string(pixels) + ".png"; }
