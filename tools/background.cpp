// The sea under a summer sky, with the sun between where the ship and the lollipop float.

#include "canvas.h"
#include "fixed_math.h"
#include "pictures.h"

namespace {

constexpr int width = 550;
constexpr int height = 316;
constexpr int horizon = 184;  // low enough that the ship's hull sits in the water
constexpr point sun = at(322, 62);
constexpr int sun_radius = 21 * unit;
constexpr int glow_radius = 120 * unit;

constexpr colour sky_top{66, 134, 205};
constexpr colour sky_middle{126, 185, 232};
constexpr colour sky_low{214, 234, 242};
constexpr colour glow{255, 244, 205};

colour sky_at(point p) {
    const int middle = 110 * unit;
    colour c = p.y < middle ? mix(sky_top, sky_middle, p.y, middle)
                            : mix(sky_middle, sky_low, p.y - middle, horizon * unit - middle);
    // The glow falls off with the square of the distance, so it has no visible rim.
    const auto d = static_cast<int>(square_root(static_cast<std::uint64_t>(
        std::int64_t{p.x - sun.x} * (p.x - sun.x) + std::int64_t{p.y - sun.y} * (p.y - sun.y))));
    if (d < glow_radius) {
        const int near = glow_radius - d;
        c = mix(c, glow, near * near / glow_radius, glow_radius * 5 / 4);
    }
    return c;
}

void draw_sky(canvas& c) {
    c.fill(rectangle(at(0, 0), at(width, horizon)), sky_at);
    c.fill(circle(sun, sun_radius + 3 * unit), colour{255, 238, 170}, 150);
    c.fill(circle(sun, sun_radius), radial(sun, sun_radius, colour{255, 250, 214}, colour{255, 214, 92}));
}

// A cloud is a row of puffs on a flat base, lit from above.
void draw_cloud(canvas& c, point base, int size) {
    const int s = size;
    shape puffs = circle({base.x - 26 * s, base.y - 9 * s}, 10 * s) | circle({base.x - 9 * s, base.y - 17 * s}, 15 * s) |
                  circle({base.x + 12 * s, base.y - 14 * s}, 12 * s) | circle({base.x + 28 * s, base.y - 7 * s}, 8 * s);
    const shape body = (puffs | rectangle({base.x - 30 * s, base.y - 9 * s}, {base.x + 30 * s, base.y})) &
                       rectangle({base.x - 40 * s, base.y - 40 * s}, {base.x + 40 * s, base.y});
    c.fill(body, linear({0, base.y - 32 * s}, colour{255, 255, 255}, {0, base.y}, colour{206, 222, 238}));
    // A lighter cap on the upper puffs, where the sun falls.
    c.fill(body & circle({base.x - 6 * s, base.y - 22 * s}, 14 * s), colour{255, 255, 255}, 110);
}

void draw_far_hills(canvas& c) {
    const colour far{118, 160, 178};
    const colour nearer{92, 140, 150};
    c.fill(polygon(chain({cubic(at(446, horizon + 1), at(470, horizon - 16), at(500, horizon - 20), at(524, horizon - 10), 16),
                          cubic(at(524, horizon - 10), at(536, horizon - 6), at(545, horizon - 12), at(552, horizon - 13), 8),
                          {at(552, horizon + 1)}})),
           far);
    c.fill(polygon(chain({cubic(at(492, horizon + 1), at(506, horizon - 9), at(526, horizon - 9), at(540, horizon - 4), 12),
                          {at(552, horizon - 3), at(552, horizon + 1)}})),
           nearer);
    c.fill(polygon(chain({cubic(at(262, horizon + 1), at(278, horizon - 9), at(300, horizon - 10), at(318, horizon + 1), 12)})),
           far);
}

constexpr colour sea_far{78, 150, 190};
constexpr colour sea_near{22, 86, 142};

void draw_sea(canvas& c) {
    c.fill(rectangle(at(0, horizon), at(width, height)), linear(at(0, horizon), sea_far, at(0, height), sea_near));
    // A pale line along the horizon, where the far water takes the sky's light.
    c.fill(rectangle(at(0, horizon), at(width, horizon + 2)), colour{168, 206, 222}, 150);

    // The sun's path on the water: short bright strokes, fewer and fainter further down.
    scatter dice(7);
    for (int row = 0; row < 22; ++row) {
        const int y = horizon * unit + 4 * unit + row * row * 3 + row * 2 * unit;
        if (y >= height * unit) break;
        const int spread = (8 + row * 2) * unit;
        for (int k = 0; k < 2; ++k) {
            const int x = sun.x + dice.between(-spread, spread);
            const int half = (4 + row / 2 + dice.between(0, 5)) * unit;
            c.fill(stroke({{x - half, y}, {x + half, y}}, unit + row * 2), colour{255, 246, 214}, 200 - row * 7);
        }
    }

    // Little wave crests in rows, larger and further apart towards the front.
    scatter waves(31);
    int y = (horizon + 6) * unit;
    for (int row = 0; y < (height + 6) * unit; ++row) {
        const int size = 4 + row * 2;  // in half pixels
        int x = waves.between(-20, 0) * unit;
        while (x < (width + 20) * unit) {
            const int w = size * unit * 3 / 2;
            const int lift = size * unit / 4 + unit;
            const int dy = waves.between(-size, size) * unit / 4;
            const point from{x, y + dy};
            const point to{x + w, y + dy};
            const point top{x + w / 2, y + dy - lift};
            c.fill(stroke(quadratic(from, top, to, 8), unit + size * 2), colour{178, 222, 240}, 120);
            c.fill(stroke(quadratic({from.x + w / 6, from.y + lift}, {top.x, top.y + lift * 2}, {to.x - w / 6, to.y + lift}, 8), unit + size),
                   colour{12, 62, 112}, 50);
            x += w + waves.between(size, size * 4) * unit;
        }
        y += (3 + row * 2) * unit;
    }
}

}  // namespace

picture paint_background() {
    canvas c(width, height);
    draw_sky(c);
    draw_cloud(c, at(98, 62), unit * 11 / 8);
    draw_cloud(c, at(470, 46), unit);
    draw_cloud(c, at(232, 102), unit * 5 / 8);
    draw_far_hills(c);
    draw_sea(c);
    return c.finish(see_through);
}
