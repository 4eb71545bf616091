// A round swirled candy on a stick, tied with a ribbon. The sun stands to its upper left.

#include "canvas.h"
#include "fixed_math.h"
#include "palette.h"
#include "pictures.h"

namespace {

constexpr int width = 97;
constexpr int height = 171;
constexpr point centre = at(48, 47);
constexpr int radius = 46 * unit + unit / 2;


// Six bands winding out from the middle; each turns a little more the further out it is.
colour swirl_at(point p) {
    constexpr int band_count = static_cast<int>(std::size(swirl_bands));
    const std::int64_t dx = p.x - centre.x;
    const std::int64_t dy = p.y - centre.y;
    const auto r = static_cast<int>(square_root(static_cast<std::uint64_t>(dx * dx + dy * dy)));
    const int twist = r * full_turn * 3 / (radius * 2);  // one and a half turns from middle to rim
    const int turned = (direction(dx, dy) + twist) & (full_turn - 1);
    return swirl_bands[turned * band_count / full_turn];
}

// Light from the upper left: full there, falling towards the lower right rim.
colour candy_at(point p) {
    const colour c = swirl_at(p);
    const std::int64_t dx = p.x - (centre.x - radius / 2);
    const std::int64_t dy = p.y - (centre.y - radius / 2);
    const auto d = static_cast<int>(square_root(static_cast<std::uint64_t>(dx * dx + dy * dy)));
    const int shade = d * d / (radius * 2);  // grows with the square: flat in the light, rounding off at the edge
    return mix(c, colour{70, 22, 50}, shade, radius * 5);
}

void draw_stick(canvas& c) {
    const int left = 43 * unit;
    const int right = 54 * unit;
    const int end = 166 * unit;
    const shape stick =
        rectangle({left, 80 * unit}, {right, end}) | circle({(left + right) / 2, end}, (right - left) / 2);
    c.fill(stick, linear({left, 0}, colour{255, 253, 246}, {right, 0}, colour{196, 186, 168}));
    c.fill(stick & rectangle({left, 0}, {left + 2 * unit, height * unit}), colour{255, 255, 255}, 180);
    // The candy's shadow on the stick.
    c.fill(stick & ellipse({centre.x + unit * 4, centre.y + radius}, radius * 2 / 3, 12 * unit), colour{120, 100, 80},
           90);
}

void draw_ribbon(canvas& c) {
    const point knot = at(48, 103);
    const int u = unit * 5 / 4;  // the ribbon's own scale
    const colour ribbon_light{112, 196, 244};
    const colour ribbon_dark{34, 110, 186};
    const paint ribbon =
        linear({knot.x - 20 * u, knot.y - 8 * u}, ribbon_light, {knot.x + 20 * u, knot.y + 10 * u}, ribbon_dark);
    // Two tails hanging down, then the loops, then the knot over them.
    c.fill(polygon({{knot.x - 2 * u, knot.y},
                    {knot.x - 12 * u, knot.y + 20 * u},
                    {knot.x - 7 * u, knot.y + 18 * u},
                    {knot.x - 5 * u, knot.y + 22 * u},
                    {knot.x + 2 * u, knot.y + 2 * u}}),
           ribbon);
    c.fill(polygon({{knot.x + 2 * u, knot.y},
                    {knot.x + 13 * u, knot.y + 19 * u},
                    {knot.x + 8 * u, knot.y + 18 * u},
                    {knot.x + 6 * u, knot.y + 22 * u},
                    {knot.x - 2 * u, knot.y + 2 * u}}),
           ribbon);
    const shape loops =
        polygon(chain({cubic(knot, {knot.x - 16 * u, knot.y - 16 * u}, {knot.x - 26 * u, knot.y + 2 * u},
                             {knot.x - 2 * u, knot.y + 3 * u}, 16)})) |
        polygon(chain({cubic(knot, {knot.x + 16 * u, knot.y - 16 * u}, {knot.x + 26 * u, knot.y + 2 * u},
                             {knot.x + 2 * u, knot.y + 3 * u}, 16)}));
    c.fill(loops, ribbon);
    // The inside of each loop, in shade.
    c.fill(loops & (ellipse({knot.x - 10 * u, knot.y - 2 * u}, 4 * u, 3 * u) |
                    ellipse({knot.x + 10 * u, knot.y - 2 * u}, 4 * u, 3 * u)),
           ribbon_dark, 160);
    c.fill(ellipse(knot, 4 * u, 4 * u),
           linear({knot.x - 4 * u, knot.y - 4 * u}, ribbon_light, {knot.x + 4 * u, knot.y + 4 * u}, ribbon_dark));
}

void draw_candy(canvas& c) {
    const shape candy = circle(centre, radius);
    c.fill(candy, candy_at);
    // A darker rim where the candy turns away, and a bright gloss where it faces the sun.
    c.fill(candy - circle({centre.x - unit, centre.y - unit}, radius - 2 * unit), colour{120, 30, 50}, 90);
    const shape gloss = circle({centre.x - 8 * unit, centre.y - 8 * unit}, radius - 8 * unit) -
                        circle({centre.x - 4 * unit, centre.y - 4 * unit}, radius - 10 * unit);
    c.fill(gloss & rectangle({0, 0}, {centre.x + 4 * unit, centre.y + 4 * unit}), colour{255, 255, 255}, 150);
    c.fill(ellipse({centre.x - 22 * unit, centre.y - 24 * unit}, 5 * unit, 4 * unit), colour{255, 255, 255}, 200);
}

}  // namespace

picture paint_lollipop() {
    canvas c(width, height);
    draw_stick(c);
    draw_candy(c);
    draw_ribbon(c);
    return c.finish(see_through);
}
