// The sea under a summer sky, with the sun between where the ship and the lollipop float.

#include "canvas.h"
#include "fixed_math.h"
#include "palette.h"
#include "pictures.h"

namespace {

constexpr int width = 550;
constexpr int height = 316;
constexpr int horizon = 184;  // low enough that the ship's hull sits in the water
constexpr point sun = at(322, 62);
constexpr int sun_radius = 21 * unit;
constexpr int glow_radius = 120 * unit;

constexpr colour sky_middle{126, 185, 232};
constexpr colour glow{255, 244, 205};

colour sky_at(point p) {
    const int middle = 110 * unit;
    colour c = p.y < middle ? mix(sky_top, sky_middle, p.y, middle)
                            : mix(sky_middle, sky_low, p.y - middle, horizon * unit - middle);
    // The glow falls off with the square of the distance, so it has no visible rim.
    const auto d = static_cast<int>(square_root(static_cast<std::uint64_t>(std::int64_t{p.x - sun.x} * (p.x - sun.x) +
                                                                           std::int64_t{p.y - sun.y} * (p.y - sun.y))));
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
    shape puffs = circle({base.x - 26 * s, base.y - 9 * s}, 10 * s) |
                  circle({base.x - 9 * s, base.y - 17 * s}, 15 * s) |
                  circle({base.x + 12 * s, base.y - 14 * s}, 12 * s) | circle({base.x + 28 * s, base.y - 7 * s}, 8 * s);
    const shape body = (puffs | rectangle({base.x - 30 * s, base.y - 9 * s}, {base.x + 30 * s, base.y})) &
                       rectangle({base.x - 40 * s, base.y - 40 * s}, {base.x + 40 * s, base.y});
    c.fill(body, linear({0, base.y - 32 * s}, colour{255, 255, 255}, {0, base.y}, colour{206, 222, 238}));
    // A lighter cap on the upper puffs, where the sun falls.
    c.fill(body & circle({base.x - 6 * s, base.y - 22 * s}, 14 * s), colour{255, 255, 255}, 110);
}

// A gull far off: two thin wings meeting at the body.
void draw_gull(canvas& c, point body, int span) {
    const int s = span * unit;
    c.fill(stroke(chain({quadratic({body.x - s, body.y - s / 4}, {body.x - s / 2, body.y - s * 3 / 4}, body, 6),
                         quadratic(body, {body.x + s / 2, body.y - s * 3 / 4}, {body.x + s, body.y - s / 4}, 6)}),
                  unit + 4),
           colour{70, 84, 104});
}

void draw_far_hills(canvas& c) {
    const colour far{118, 160, 178};
    const colour nearer{92, 140, 150};
    c.fill(polygon(chain(
               {cubic(at(446, horizon + 1), at(470, horizon - 16), at(500, horizon - 20), at(524, horizon - 10), 16),
                cubic(at(524, horizon - 10), at(536, horizon - 6), at(545, horizon - 12), at(552, horizon - 13), 8),
                {at(552, horizon + 1)}})),
           far);
    c.fill(polygon(
               chain({cubic(at(492, horizon + 1), at(506, horizon - 9), at(526, horizon - 9), at(540, horizon - 4), 12),
                      {at(552, horizon - 3), at(552, horizon + 1)}})),
           nearer);
    c.fill(polygon(chain(
               {cubic(at(262, horizon + 1), at(278, horizon - 9), at(300, horizon - 10), at(318, horizon + 1), 12)})),
           far);
}


void draw_sea(canvas& c) {
    c.fill(rectangle(at(0, horizon), at(width, height)), linear(at(0, horizon), sea_far, at(0, height), sea_near));
    // A pale line along the horizon, where the far water takes the sky's light.
    c.fill(rectangle(at(0, horizon), at(width, horizon + 2)), colour{168, 206, 222}, 150);

    // Long low swells, lighter on their backs, fading into the distance.
    scatter swells(5);
    for (int row = 0; row < 16; ++row) {
        const int y = (horizon + 4 + row * row / 2 + row * 3) * unit;
        if (y >= height * unit) break;
        for (int x = swells.between(-200, 0) * unit; x < width * unit;) {
            const int half = swells.between(40, 90 + row * 6) * unit;
            c.fill(ellipse({x + half, y}, half, unit + row * unit / 3), colour{120, 186, 216}, 40);
            x += 2 * half + swells.between(20, 80) * unit;
        }
    }

    // The sun's path on the water: short bright strokes under it, widening and thinning out
    // towards the front.
    scatter glitter(7);
    for (int row = 0; row < 16; ++row) {
        const int y = (horizon + 3 + row * row / 3 + row * 3) * unit;
        if (y >= height * unit) break;
        const int spread = (6 + row * 2) * unit;
        for (int k = 0; k < 2; ++k) {
            const int x = sun.x + glitter.between(-spread, spread);
            const int half = (3 + row / 3 + glitter.between(0, 4)) * unit;
            c.fill(stroke({{x - half, y}, {x + half, y}}, unit + row), colour{255, 248, 220}, 230 - row * 11);
        }
    }

    // Little wave crests, larger and further apart towards the front, some with a white cap.
    scatter waves(31);
    int y = (horizon + 7) * unit;
    for (int row = 0; y < (height + 8) * unit; ++row) {
        const int size = 3 + row * 2;  // in half pixels
        int x = waves.between(-30, 0) * unit;
        while (x < (width + 20) * unit) {
            const int w = (size * 3 / 2 + waves.between(0, size / 2)) * unit;
            const int lift = size * unit / 4 + unit;
            const point from{x, y + waves.between(-size, size) * unit / 3};
            const point to{x + w, from.y};
            const point top{x + w / 2, from.y - lift};
            const std::vector<point> crest = quadratic(from, top, to, 8);
            c.fill(stroke(quadratic({from.x + w / 5, from.y + lift}, {top.x, top.y + lift * 2},
                                    {to.x - w / 5, to.y + lift}, 8),
                          unit + size * 2),
                   colour{12, 62, 112}, 40);
            c.fill(stroke(crest, unit / 2 + size * 2), colour{170, 218, 238}, 110 + row * 4);
            if (row > 2 && waves.between(0, 5) == 0)
                c.fill(stroke({crest[3], crest[5]}, unit + size * 2), colour{244, 252, 255}, 200);
            x += w + waves.between(size * 2, size * 7) * unit;
        }
        y += (4 + row * 2) * unit;
    }
}

}  // namespace

picture paint_background() {
    canvas c(width, height);
    draw_sky(c);
    draw_cloud(c, at(98, 62), unit * 11 / 8);
    draw_cloud(c, at(470, 46), unit);
    draw_cloud(c, at(232, 102), unit * 5 / 8);
    draw_gull(c, at(196, 34), 6);
    draw_gull(c, at(214, 24), 5);
    draw_gull(c, at(388, 80), 4);
    draw_far_hills(c);
    draw_sea(c);
    return c.finish(see_through);
}
