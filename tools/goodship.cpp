// A three-masted ship under full sail, seen from the side and sailing to the right. The light
// comes from the upper right, where the sun stands in the background.

#include "canvas.h"
#include "palette.h"
#include "pictures.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int width = 200;
constexpr int height = 244;
constexpr int waterline = 182;

constexpr colour wood_deep{72, 40, 24};
constexpr colour trim_shade{186, 132, 50};
constexpr colour rope{64, 44, 32};
constexpr colour flag_red{210, 42, 46};

// The line of the waist from stern to bow, shifted down by drop pixels; the planks follow it.
std::vector<point> sheer(int drop) {
    return cubic(at(8, 126 + drop), at(56, 150 + drop), at(132, 150 + drop), at(196, 120 + drop), 24);
}

// The stem's curve from the bow down to the keel.
std::vector<point> stem() { return cubic(at(196, 120), at(194, 152), at(178, 192), at(138, 206), 16); }

// Where a line running left to right crosses the column x, in geometry units.
int height_at(const std::vector<point>& line, int x) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const point a = line[i - 1];
        const point b = line[i];
        if (x <= b.x && b.x > a.x) return a.y + (b.y - a.y) * (std::max(x, a.x) - a.x) / (b.x - a.x);
    }
    return line.back().y;
}

shape hull_outline() {
    const shape body = polygon(
        chain({sheer(0), stem(), {at(44, 206)}, cubic(at(44, 206), at(26, 204), at(16, 186), at(12, 152), 10)}));
    // The raised decks at the stern and the bow stand on the waist.
    const shape stern_deck = polygon({at(6, 100), at(54, 104), at(60, 142), at(12, 148)});
    const shape fore_deck = polygon({at(158, 128), at(190, 114), at(197, 118), at(197, 124), at(158, 146)});
    return body | stern_deck | fore_deck;
}

// The band of the hull between two depths below the sheer.
shape band(const shape& hull, int from, int to) {
    std::vector<point> upper = sheer(from);
    std::vector<point> lower = sheer(to);
    upper.insert(upper.end(), lower.rbegin(), lower.rend());
    return polygon(upper) & hull;
}

void draw_hull(canvas& c) {
    // The rudder first, so that only its trailing edge shows behind the stern.
    const shape rudder = polygon({at(12, 156), at(20, 156), at(30, 206), at(17, 210)});
    c.fill(rudder, linear(at(10, 0), wood_deep, at(30, 0), wood_dark));

    const shape hull = hull_outline();
    c.fill(hull, linear(at(0, 104), wood_light, at(0, 206), wood_dark));
    // The light side, towards the bow.
    c.fill(hull, linear(at(60, 0), wood_dark, at(196, 0), colour{214, 150, 88}), 60);

    // Planks, then the wales and the gun deck's dark band.
    for (int d = 10; d < 80; d += 7) c.fill(stroke(sheer(d), 6) & hull, wood_deep, 90);
    c.fill(band(hull, -3, 3), trim);
    c.fill(band(hull, 3, 5), trim_shade);
    c.fill(band(hull, 13, 25), colour{58, 38, 30});
    c.fill(band(hull, 25, 28), trim);

    // Gun ports along the dark band, each shut by a red lid with a gold rim.
    for (int i = 0; i < 6; ++i) {
        const int x = 46 + i * 23;
        const int y = height_at(sheer(15), at(x, 0).x);
        const point top_left{at(x, 0).x - 5 * unit, y};
        c.fill(rectangle(top_left, {top_left.x + 10 * unit, y + 8 * unit}), trim_shade);
        c.fill(rectangle({top_left.x + unit, y + unit}, {top_left.x + 9 * unit, y + 7 * unit}), colour{150, 36, 34});
        c.fill(rectangle({top_left.x + unit, y + unit}, {top_left.x + 9 * unit, y + 3 * unit}), colour{186, 58, 48});
    }

    // Below the waterline the hull is seen through the sea, so it takes the sea's colour.
    const shape below = (hull | rudder) & rectangle(at(0, waterline), at(width, height));
    c.fill(below, linear(at(0, waterline), colour{62, 96, 118}, at(0, 206), colour{30, 76, 122}));
    for (int row = 0; row < 3; ++row) {
        const int y = waterline + 8 + row * 9;
        for (int x = 14 + row * 11; x < 190; x += 26) {
            const int w = 10 + row * 2;
            c.fill(stroke(quadratic(at(x, y), at(x + w / 2, y - 3), at(x + w, y), 8), unit + 2 * (3 + row)) & below,
                   colour{170, 218, 238}, 130);
        }
    }
    // Foam where the hull meets the water, heaped up at the bow.
    std::vector<point> foam_edge;
    for (int x = 8, k = 0; x < 196; ++k) {
        const int w = 9 + k * 5 % 7;  // uneven ripples, so that it reads as water, not as trim
        const std::vector<point> ripple =
            quadratic(at(x, waterline + 1), at(x + w / 2, waterline + 3 + k % 3), at(x + w, waterline + 1), 6);
        foam_edge.insert(foam_edge.end(), ripple.begin(), ripple.end());
        x += w;
    }
    c.fill(stroke(foam_edge, 2 * unit + 4) & (hull | rudder), colour{236, 248, 252});
    // The bow wave, thrown up and forward where the stem cuts the water.
    const shape splash = circle(at(186, waterline - 2), 5 * unit) | circle(at(193, waterline - 4), 4 * unit) |
                         circle(at(178, waterline + 1), 4 * unit) | circle(at(195, waterline + 1), 3 * unit) |
                         circle(at(170, waterline + 3), 3 * unit) | circle(at(197, waterline - 9), 2 * unit);
    c.fill(splash, linear(at(0, waterline - 8), colour{255, 255, 255}, at(0, waterline + 6), colour{196, 226, 240}));
    c.fill(splash & circle(at(182, waterline + 6), 7 * unit), colour{140, 190, 216}, 120);

    // The stern deck's side: a gold cap, a dark band and the great cabin's lit windows.
    c.fill(polygon({at(5, 98), at(55, 102), at(55, 106), at(6, 102)}), trim);
    c.fill(polygon({at(7, 108), at(56, 112), at(58, 126), at(9, 124)}), colour{58, 38, 30});
    for (int i = 0; i < 3; ++i) {
        const int x = 14 + i * 14;
        const int y = 111 + i / 2;
        c.fill(rectangle(at(x, y), at(x + 9, y + 11)), trim_shade);
        c.fill(rectangle(at(x + 1, y + 1), at(x + 8, y + 10)),
               linear(at(0, y), colour{255, 232, 150}, at(0, y + 10), colour{236, 170, 62}));
        c.fill(rectangle(at(x + 1, y + 5), at(x + 8, y + 6)), trim_shade);
    }
    // A lantern at the stern.
    c.fill(stroke({at(7, 98), at(7, 92)}, unit + 4), rope);
    c.fill(polygon({at(4, 84), at(10, 84), at(11, 92), at(3, 92)}),
           linear(at(4, 0), colour{255, 236, 150}, at(11, 0), colour{232, 160, 50}));
    c.fill(polygon({at(3, 82), at(11, 82), at(9, 85), at(5, 85)}), wood_deep);

    // The fore deck's rail and the bowsprit reaching out over the water.
    c.fill(polygon({at(158, 126), at(189, 112), at(191, 116), at(158, 130)}), trim);
    c.fill(stroke({at(186, 120), at(199, 108)}, 3 * unit), wood_dark);
    c.fill(stroke({at(186, 120), at(199, 108)}, unit), wood_light);

    // Rails along the waist: posts under a gold cap.
    const std::vector<point> cap = sheer(-8);
    for (int x = 64; x < 156; x += 8) {
        const int top = height_at(cap, at(x, 0).x);
        c.fill(stroke({{at(x, 0).x, top}, {at(x, 0).x, top + 9 * unit}}, unit + 4), wood_dark);
    }
    c.fill(stroke(cap, 2 * unit) & rectangle(at(56, 0), at(160, height)), trim);
}

// A square sail hung from a yard, bellied by the wind.
struct sail {
    int left;
    int right;
    int top;
    int bottom;
};

// Lit like a curved sheet: brightest a little right of the middle, where it faces the sun.
paint sail_light(const sail& s) {
    const int left = s.left * unit;
    const int across = (s.right - s.left) * unit;
    const int top = s.top * unit;
    const int down = (s.bottom - s.top) * unit;
    return [=](point p) {
        const int t = (p.x - left) * 256 / across - 160;
        const int light = 256 - t * t / 110;
        const colour lit = mix(cloth_shade, cloth_light, light, 256);
        return mix(lit, cloth_shade, (p.y - top) * 96 / down, 256);
    };
}

void draw_square_sail(canvas& c, const sail& s) {
    const int spread = 5;  // the foot is wider than the head
    const int belly = 4;
    const int sag = 6;
    const int mid = (s.left + s.right) / 2;
    const std::vector<point> foot =
        quadratic(at(s.right + spread, s.bottom), at(mid, s.bottom + sag * 2), at(s.left - spread, s.bottom), 12);
    const shape cloth = polygon(chain({
        {at(s.left, s.top), at(s.right, s.top)},
        cubic(at(s.right, s.top), at(s.right + belly, s.top + (s.bottom - s.top) / 3),
              at(s.right + spread + belly, s.bottom - 8), at(s.right + spread, s.bottom), 10),
        foot,
        cubic(at(s.left - spread, s.bottom), at(s.left - spread - belly, s.bottom - 8),
              at(s.left - belly, s.top + (s.bottom - s.top) / 3), at(s.left, s.top), 10),
    }));
    c.fill(cloth, sail_light(s));
    // The shadow of the yard, and the seams between the cloths, curving with the belly.
    c.fill(cloth & rectangle(at(s.left - 20, s.top), at(s.right + 20, s.top + 3)), colour{170, 150, 120}, 90);
    const int cloths = 4;
    for (int i = 1; i < cloths; ++i) {
        const int x = s.left + (s.right - s.left) * i / cloths;
        const int foot_x = s.left - spread + (s.right - s.left + 2 * spread) * i / cloths;
        c.fill(stroke(quadratic(at(x, s.top), at((x + foot_x) / 2 + 3, (s.top + s.bottom) / 2),
                                at(foot_x, s.bottom + sag), 8),
                      5) &
                   cloth,
               colour{160, 140, 110}, 100);
    }
    c.fill(stroke(foot, 6) & cloth, colour{180, 160, 128}, 140);
    // The yard itself.
    c.fill(stroke({at(s.left - 3, s.top), at(s.right + 3, s.top)}, 3 * unit),
           linear(at(0, s.top - 1), wood_light, at(0, s.top + 2), wood_deep));
}

void draw_mast(canvas& c, int x, int top, int thickness) {
    const int half = thickness * unit / 2;
    c.fill(rectangle({x * unit - half, top * unit}, {x * unit + half, 150 * unit}),
           linear({x * unit - half, 0}, wood_dark, {x * unit + half, 0}, wood_light));
    c.fill(circle(at(x, top), half + unit / 2), trim);  // the truck capping the mast
}

// A flag flying to the right, downwind, in two waves.
void draw_flag(canvas& c, point pole, int length, int depth) {
    const int x = pole.x;
    const int y = pole.y;
    const int l = length * unit;
    const int d = depth * unit;
    const auto edge = [&](int dy, bool backwards) {
        std::vector<point> e = cubic({x, y + dy}, {x + l / 3, y + dy - d / 3}, {x + l * 2 / 3, y + dy + d / 3},
                                     {x + l, y + dy + d / 8}, 16);
        if (backwards) return std::vector<point>(e.rbegin(), e.rend());
        return e;
    };
    const shape cloth = polygon(chain({edge(0, false), edge(d, true)}));
    c.fill(cloth, linear({x, y}, flag_red, {x + l, y + d}, colour{150, 26, 34}));
    const shape stripe = polygon(chain({edge(d * 3 / 8, false), edge(d * 5 / 8, true)}));
    c.fill(stripe & cloth, colour{255, 236, 160});
    // Light on the crests of the waves, shade in the troughs.
    c.fill(cloth & ellipse({x + l / 6, y}, l / 6, d * 2), colour{255, 255, 255}, 50);
    c.fill(cloth & ellipse({x + l / 2, y + d}, l / 6, d * 2), colour{60, 0, 10}, 60);
}

// A long thin pennant at a masthead.
void draw_pennant(canvas& c, point pole, int length) {
    const int x = pole.x;
    const int y = pole.y;
    const int l = length * unit;
    c.fill(polygon(chain(
               {cubic({x, y}, {x + l / 3, y - 2 * unit}, {x + l * 2 / 3, y + 3 * unit}, {x + l, y + 2 * unit}, 12),
                cubic({x + l, y + 2 * unit}, {x + l * 2 / 3, y + 5 * unit}, {x + l / 3, y + 2 * unit},
                      {x, y + 5 * unit}, 12)})),
           linear({x, y}, trim, {x + l, y}, colour{226, 140, 40}));
}

void draw_rope(canvas& c, std::vector<point> line) { c.fill(stroke(std::move(line), 10), rope); }

}  // namespace

picture paint_goodship() {
    canvas c(width, height);

    const int mizzen = 44;
    const int main = 100;
    const int fore = 148;
    draw_mast(c, mizzen, 38, 4);
    draw_mast(c, main, 4, 5);
    draw_mast(c, fore, 26, 4);

    // Stays from the mastheads, behind the sails.
    draw_rope(c, {at(main, 8), at(fore, 28)});
    draw_rope(c, {at(mizzen, 42), at(main, 30)});

    // The mizzen carries a fore-and-aft sail between a gaff and a boom, reaching past the stern.
    const shape spanker = polygon(chain({{at(mizzen, 46)},
                                         quadratic(at(mizzen, 46), at(28, 50), at(14, 58), 8),
                                         quadratic(at(14, 58), at(4, 80), at(2, 94), 8),
                                         {at(mizzen, 96)}}));
    c.fill(spanker, linear(at(mizzen, 50), cloth_light, at(4, 94), cloth_shade));
    for (int k = 1; k < 3; ++k) {
        c.fill(stroke({at(mizzen - k * 13, 46 + k * 3), at(mizzen - k * 14, 96)}, 5) & spanker, colour{160, 140, 110},
               100);
    }
    c.fill(stroke({at(mizzen, 46), at(12, 58)}, 2 * unit + 4), wood_dark);
    c.fill(stroke({at(mizzen, 96), at(0, 95)}, 2 * unit + 4), wood_dark);

    draw_square_sail(c, {78, 122, 14, 50});
    draw_square_sail(c, {68, 132, 62, 116});
    // The main mast's lookout, between its two sails.
    c.fill(polygon({at(main - 8, 52), at(main + 8, 52), at(main + 6, 59), at(main - 6, 59)}),
           linear(at(0, 52), wood_light, at(0, 59), wood_dark));
    c.fill(rectangle(at(main - 8, 52), at(main + 8, 54)), trim);
    draw_square_sail(c, {132, 166, 32, 62});
    draw_square_sail(c, {126, 170, 70, 114});
    // The jib, from the foremast's head down to the bowsprit, in front of the fore sails.
    const std::vector<point> luff = quadratic(at(152, 30), at(184, 64), at(198, 108), 12);
    const std::vector<point> leech = quadratic(at(178, 116), at(176, 76), at(152, 30), 12);
    const shape jib = polygon(chain({luff, {at(178, 116)}, leech}));
    c.fill(jib, linear(at(190, 50), cloth_light, at(170, 110), cloth_shade));
    c.fill(stroke(leech, 6) & jib, colour{180, 160, 128}, 140);
    c.fill(stroke(quadratic(at(186, 112), at(178, 74), at(156, 38), 10), 5) & jib, colour{160, 140, 110}, 100);

    draw_hull(c);

    // Shrouds from each mast down to the ship's side, over the hull.
    for (const int m : {mizzen, main, fore}) {
        const int from = m == main ? 59 : (m == fore ? 66 : 44);
        const int deck = m == mizzen ? 102 : 132;
        for (int k = -1; k <= 1; ++k) draw_rope(c, {at(m, from), at(m + k * 7, deck)});
    }

    draw_flag(c, at(main + 2, 5), 34, 14);
    draw_pennant(c, at(fore + 2, 26), 22);
    draw_pennant(c, at(mizzen + 2, 38), 18);
    return c.finish(see_through);
}
