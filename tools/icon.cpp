// The menu's icon: the scene in a rounded tile, a ship under sail on the sea, the sun and the
// lollipop, in the pictures' colours. Drawn bolder than the pictures, to read at small sizes.

#include "canvas.h"
#include "fixed_math.h"
#include "palette.h"
#include "pictures.h"

namespace {

constexpr int size = icon_size;
constexpr int margin = 4;
constexpr int corner = 26;
constexpr int horizon = 84;


shape tile() {
    const int near = margin + corner;
    const int far = size - margin - corner;
    return rectangle(at(margin, near), at(size - margin, far)) | rectangle(at(near, margin), at(far, size - margin)) |
           circle(at(near, near), corner * unit) | circle(at(far, near), corner * unit) |
           circle(at(near, far), corner * unit) | circle(at(far, far), corner * unit);
}

void draw_sky_and_sea(canvas& c, const shape& inside) {
    c.fill(inside & rectangle(at(0, 0), at(size, horizon)), linear(at(0, margin), sky_top, at(0, horizon), sky_low));
    const point sun = at(72, 30);
    c.fill(inside & circle(sun, 15 * unit), colour{255, 244, 205}, 80);
    c.fill(circle(sun, 12 * unit), radial(sun, 12 * unit, colour{255, 250, 214}, colour{255, 214, 92}));
    c.fill(inside & rectangle(at(0, horizon), at(size, size)),
           linear(at(0, horizon), sea_far, at(0, size - margin), sea_near));
    for (int row = 0; row < 3; ++row) {
        const int y = horizon + 12 + row * 11;
        for (int x = 8 + row * 9; x < size; x += 30) {
            c.fill(inside & stroke(quadratic(at(x, y), at(x + 7, y - 4), at(x + 14, y), 6), 2 * unit + row * 4),
                   colour{170, 218, 238}, 170);
        }
    }
}

// One square sail, bellied to the right by the wind.
void draw_sail(canvas& c, int left, int right, int top, int bottom) {
    const shape cloth = polygon(chain({
        {at(left, top), at(right, top)},
        quadratic(at(right, top), at(right + 5, (top + bottom) / 2), at(right + 3, bottom), 8),
        quadratic(at(right + 3, bottom), at((left + right) / 2, bottom + 5), at(left - 3, bottom), 8),
        quadratic(at(left - 3, bottom), at(left + 1, (top + bottom) / 2), at(left, top), 8),
    }));
    c.fill(cloth, linear(at(right, top), cloth_light, at(left, bottom), cloth_shade));
    c.fill(stroke({at(left - 2, top), at(right + 2, top)}, 2 * unit), wood_dark);
}

void draw_ship(canvas& c) {
    for (const int mast : {38, 62}) {
        c.fill(rectangle(at(mast - 1, 18), at(mast + 1, 84)), wood_dark);
        c.fill(circle(at(mast, 18), 2 * unit), trim);
    }
    draw_sail(c, 27, 49, 24, 46);
    draw_sail(c, 25, 51, 50, 74);
    draw_sail(c, 52, 72, 30, 50);
    draw_sail(c, 50, 74, 54, 76);
    c.fill(polygon({at(62, 14), at(78, 17), at(62, 22)}), colour{210, 42, 46});

    const shape hull = polygon(chain({{at(12, 76), at(90, 76)},
                                      quadratic(at(90, 76), at(86, 94), at(70, 100), 8),
                                      {at(28, 100)},
                                      quadratic(at(28, 100), at(16, 94), at(12, 76), 8)}));
    c.fill(hull, linear(at(0, 76), wood_light, at(0, 100), wood_dark));
    c.fill(hull & rectangle(at(0, 79), at(size, 83)), trim);
    for (int x = 26; x < 80; x += 12) c.fill(rectangle(at(x, 86), at(x + 6, 90)), colour{58, 38, 30});
    c.fill(stroke(quadratic(at(18, 99), at(52, 104), at(88, 96), 8), 3 * unit), colour{236, 248, 252}, 200);
}

// The candy's swirl: bands winding out from the middle, as in the lollipop picture.
paint swirl(point centre, int radius) {
    return [=](point p) {
        const std::int64_t dx = p.x - centre.x;
        const std::int64_t dy = p.y - centre.y;
        const auto r = static_cast<int>(square_root(static_cast<std::uint64_t>(dx * dx + dy * dy)));
        const int turned = (direction(dx, dy) + r * full_turn / radius) & (full_turn - 1);
        return swirl_bands[turned * static_cast<int>(std::size(swirl_bands)) / full_turn];
    };
}

void draw_lollipop(canvas& c, const shape& inside) {
    const point centre = at(102, 58);
    const int radius = 15 * unit;
    c.fill(inside & rectangle(at(100, 60), at(104, 112)), linear(at(100, 0), colour{255, 253, 246}, at(104, 0),
                                                                 colour{196, 186, 168}));
    c.fill(circle(centre, radius + unit), colour{150, 40, 60});
    c.fill(circle(centre, radius), swirl(centre, radius));
    c.fill(ellipse(at(97, 52), 4 * unit, 3 * unit), colour{255, 255, 255}, 200);
}

}  // namespace

picture paint_icon() {
    canvas c(size, size);
    const shape inside = tile();
    draw_sky_and_sea(c, inside);
    draw_lollipop(c, inside);
    draw_ship(c);
    return c.finish_translucent();
}
