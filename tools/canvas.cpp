/*
 * Shapes are built as a bounding box and a closure, paints as a closure from a point to a colour,
 * and a canvas brings the two together. Filling walks the samples near the box, asks the shape
 * about each centre and stores the paint's colour, while a parallel array remembers which samples
 * were ever painted. Order matters: an opaque fill replaces what lies under it, and a translucent
 * one changes only what earlier fills have painted. Finishing reads both arrays without altering
 * them and averages each 4 x 4 block into a pixel.
 */
#include "canvas.h"

#include "fixed_math.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

constexpr int samples_across = 4;                   // in a pixel, each way
constexpr int sample_step = unit / samples_across;  // geometry units from one sample to the next
constexpr int samples_in_pixel = samples_across * samples_across;

// Division in C++ truncates towards zero, so a negative inexact quotient is lowered by one: -7 / 2
// gives -3 and becomes -4.
std::int64_t floor_div(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

// Halves go upwards for either sign: 3 / 2 gives 2 and -3 / 2 gives -1. d must be positive.
std::int64_t round_div(std::int64_t n, std::int64_t d) { return floor_div(2 * n + d, 2 * d); }

// The sign tells on which side of the line a-b the point lies; the size is its distance from that
// line times the length of a-b.
std::int64_t cross(point a, point b, point p) {
    return static_cast<std::int64_t>(b.x - a.x) * (p.y - a.y) - static_cast<std::int64_t>(b.y - a.y) * (p.x - a.x);
}

std::int64_t squared_length(std::int64_t x, std::int64_t y) { return x * x + y * y; }

shape bounded_by(const std::vector<point>& points, int margin) {
    shape s;
    // With no points the box stays inside out, so no sample falls in it and it adds nothing to a
    // union.
    s.left = s.top = INT_MAX;
    s.right = s.bottom = INT_MIN;
    for (const point& p : points) {
        s.left = std::min(s.left, p.x - margin);
        s.top = std::min(s.top, p.y - margin);
        // The extra 1 keeps the outermost point inside, since right and bottom are excluded.
        s.right = std::max(s.right, p.x + margin + 1);
        s.bottom = std::max(s.bottom, p.y + margin + 1);
    }
    return s;
}

// Nothing is masked here, so each channel must already lie in 0..255 or it spills into its
// neighbour.
std::uint32_t pack(colour c) {
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b);
}

colour unpack(std::uint32_t v) {
    return {static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)};
}

}  // namespace

// whole must be above zero, as it is the divisor. Halfway between 0 and 255 comes out as 128 from
// either end.
colour mix(colour a, colour b, int part, int whole) {
    part = std::clamp(part, 0, whole);
    const auto one = [&](int from, int to) {
        return from + static_cast<int>(round_div(std::int64_t{to - from} * part, whole));
    };
    return {one(a.r, b.r), one(a.g, b.g), one(a.b, b.b)};
}

shape polygon(std::vector<point> corners) {
    // The box has to be taken before the corners are moved into the closure.
    shape s = bounded_by(corners, 0);
    s.contains = [corners = std::move(corners)](int x, int y) {
        const point p{x, y};
        int winding = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const point a = corners[i];
            const point b = corners[(i + 1) % corners.size()];
            // Counts the edges to the right of the point, plus one going down and minus one going
            // up. Each edge includes its upper end but not its lower one, so a corner shared by
            // two edges is not counted twice and level edges never count.
            if (a.y <= y) {
                if (b.y > y && cross(a, b, p) > 0) ++winding;
            } else if (b.y <= y && cross(a, b, p) < 0) {
                --winding;
            }
        }
        return winding != 0;
    };
    return s;
}

shape ellipse(point centre, int radius_x, int radius_y) {
    shape s{centre.x - radius_x, centre.y - radius_y, centre.x + radius_x + 1, centre.y + radius_y + 1, {}};
    const std::int64_t rx = radius_x;
    const std::int64_t ry = radius_y;
    s.contains = [=](int x, int y) {
        const std::int64_t dx = (x - centre.x) * ry;
        const std::int64_t dy = (y - centre.y) * rx;
        // The ellipse equation multiplied through by both squared radii, which avoids dividing.
        return dx * dx + dy * dy <= rx * rx * ry * ry;
    };
    return s;
}

shape circle(point centre, int radius) { return ellipse(centre, radius, radius); }

shape rectangle(point top_left, point bottom_right) {
    shape s{top_left.x, top_left.y, bottom_right.x, bottom_right.y, {}};
    s.contains = [l = s.left, t = s.top, r = s.right, b = s.bottom](int x, int y) {
        return x >= l && x < r && y >= t && y < b;
    };
    return s;
}

shape stroke(std::vector<point> line, int width) {
    shape s = bounded_by(line, width / 2 + 1);
    const std::int64_t w2 = std::int64_t{width} * width;
    s.contains = [line = std::move(line), w2](int x, int y) {
        const point p{x, y};
        for (std::size_t i = 0; i < line.size(); ++i) {
            const point a = line[i];
            // The last point is paired with itself, so a line of a single point still draws a
            // round dot.
            const point b = line[i + 1 < line.size() ? i + 1 : i];
            // How far p lies along the segment, scaled by its length: 0 or less is before a,
            // length2 or more is past b, and there the distance to that end decides.
            const std::int64_t along = std::int64_t{b.x - a.x} * (x - a.x) + std::int64_t{b.y - a.y} * (y - a.y);
            const std::int64_t length2 = squared_length(b.x - a.x, b.y - a.y);
            // Compared as 4 d^2 <= width^2, so that the test stays in integers.
            if (along <= 0 || length2 == 0) {
                if (4 * squared_length(x - a.x, y - a.y) <= w2) return true;
            } else if (along >= length2) {
                if (4 * squared_length(x - b.x, y - b.y) <= w2) return true;
            } else {
                const std::int64_t c = cross(a, b, p);
                // The cross product is distance times length, hence length2 on the right. For a
                // segment from (0, 0) to (10, 0) of width 4, the point (5, 2) gives 1600 <= 1600
                // and is in; (5, 3) gives 3600 and is out.
                if (4 * c * c <= w2 * length2) return true;
            }
        }
        return false;
    };
    return s;
}

shape operator|(shape a, shape b) {
    shape s{
        std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom), {}};
    s.contains = [a = std::move(a), b = std::move(b)](int x, int y) {
        // The joint box is wider than either part's, and contains may be relied on only within its
        // own shape's box, so each box is tested again here.
        const auto in = [x, y](const shape& t) {
            return x >= t.left && x < t.right && y >= t.top && y < t.bottom && t.contains(x, y);
        };
        return in(a) || in(b);
    };
    return s;
}

shape operator&(shape a, shape b) {
    shape s{
        std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom), {}};
    // No box tests are needed: this box is the overlap of both, and whoever calls contains has
    // checked it first. Shapes that do not meet get an empty box.
    s.contains = [a = std::move(a), b = std::move(b)](int x, int y) { return a.contains(x, y) && b.contains(x, y); };
    return s;
}

shape operator-(shape a, shape b) {
    shape s{a.left, a.top, a.right, a.bottom, {}};
    s.contains = [a = std::move(a), b = std::move(b)](int x, int y) {
        // The result keeps a's box, which may reach beyond b's, so only b's needs testing.
        const bool in_b = x >= b.left && x < b.right && y >= b.top && y < b.bottom && b.contains(x, y);
        return !in_b && a.contains(x, y);
    };
    return s;
}

std::vector<point> quadratic(point from, point control, point to, int pieces) {
    std::vector<point> out;
    const std::int64_t n = pieces;
    for (std::int64_t i = 0; i <= n; ++i) {
        const std::int64_t u = n - i;
        const auto at = [&](int p0, int p1, int p2) {
            // The Bezier weights for t = i / n, multiplied by n squared to stay whole. The ends
            // come out exactly, so curves sharing an end point join without a gap. From 0 by 10 to
            // 0 in 2 pieces, the middle is 20 / 4 = 5. pieces must be at least 1.
            return static_cast<int>(round_div(u * u * p0 + 2 * i * u * p1 + i * i * p2, n * n));
        };
        out.push_back({at(from.x, control.x, to.x), at(from.y, control.y, to.y)});
    }
    return out;
}

std::vector<point> cubic(point from, point control1, point control2, point to, int pieces) {
    std::vector<point> out;
    const std::int64_t n = pieces;
    for (std::int64_t i = 0; i <= n; ++i) {
        const std::int64_t u = n - i;
        const auto at = [&](int p0, int p1, int p2, int p3) {
            return static_cast<int>(
                round_div(u * u * u * p0 + 3 * u * u * i * p1 + 3 * u * i * i * p2 + i * i * i * p3, n * n * n));
        };
        out.push_back({at(from.x, control1.x, control2.x, to.x), at(from.y, control1.y, control2.y, to.y)});
    }
    return out;
}

std::vector<point> chain(std::initializer_list<std::vector<point>> parts) {
    std::vector<point> out;
    for (const std::vector<point>& part : parts)
        for (const point& p : part)
            if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
    return out;
}

paint solid(colour c) {
    return [c](point) { return c; };
}

paint linear(point from, colour c0, point to, colour c1) {
    const std::int64_t dx = to.x - from.x;
    const std::int64_t dy = to.y - from.y;
    // At least 1, so that equal end points give c0 everywhere instead of a division by zero.
    const std::int64_t whole = std::max<std::int64_t>(1, squared_length(dx, dy));
    return [=](point p) {
        const std::int64_t along = dx * (p.x - from.x) + dy * (p.y - from.y);
        const std::int64_t clamped = std::clamp<std::int64_t>(along, 0, whole);
        // Scaled down to a fraction of 4096 so that it fits mix()'s int.
        return mix(c0, c1, static_cast<int>(clamped * 4096 / whole), 4096);
    };
}

paint radial(point centre, int radius, colour c0, colour c1) {
    return [=](point p) {
        const auto d = square_root(static_cast<std::uint64_t>(squared_length(p.x - centre.x, p.y - centre.y)));
        // The distance is limited to the radius before it is narrowed to int. The radius must be
        // above zero, since mix() divides by it.
        return mix(c0, c1, static_cast<int>(std::min<std::uint64_t>(d, static_cast<std::uint64_t>(radius))), radius);
    };
}

canvas::canvas(int width, int height)
    : columns_(width * samples_across),
      rows_(height * samples_across),
      samples_(static_cast<std::size_t>(columns_) * rows_),
      painted_(samples_.size()) {}

void canvas::fill(const shape& s, const paint& p, int opacity) {
    // Sample (i, j) has its centre at (i * step + step / 2, j * step + step / 2).
    const int first_column = std::max(0, s.left / sample_step - 1);
    const int last_column = std::min(columns_ - 1, s.right / sample_step + 1);
    const int first_row = std::max(0, s.top / sample_step - 1);
    const int last_row = std::min(rows_ - 1, s.bottom / sample_step + 1);
    for (int j = first_row; j <= last_row; ++j) {
        const int y = j * sample_step + sample_step / 2;
        if (y < s.top || y >= s.bottom) continue;
        for (int i = first_column; i <= last_column; ++i) {
            const int x = i * sample_step + sample_step / 2;
            // The box comes first, because contains may answer wrongly outside it.
            if (x < s.left || x >= s.right || !s.contains(x, y)) continue;
            const std::size_t k = static_cast<std::size_t>(j) * columns_ + i;
            if (opacity >= opaque) {
                samples_[k] = pack(p({x, y}));
                painted_[k] = 1;
            } else if (painted_[k]) {
                // The tinted colour is stored back, so overlapping translucent fills build up.
                samples_[k] = pack(mix(unpack(samples_[k]), p({x, y}), opacity, opaque));
            }
        }
    }
}

canvas::coverage canvas::pixel(int x, int y) const {
    coverage c;
    int r = 0;
    int g = 0;
    int b = 0;
    for (int j = 0; j < samples_across; ++j) {
        for (int i = 0; i < samples_across; ++i) {
            const std::size_t k = static_cast<std::size_t>(y * samples_across + j) * columns_ + x * samples_across + i;
            // Empty samples are left out of the sums, so their zero colour cannot darken an edge.
            if (!painted_[k]) continue;
            const colour sample = unpack(samples_[k]);
            ++c.painted;
            r += sample.r;
            g += sample.g;
            b += sample.b;
        }
    }
    if (c.painted > 0) {
        // Adding half the count rounds to nearest: a sum of 200 over 3 samples gives 67.
        const auto mean = [n = c.painted](int sum) { return (sum + n / 2) / n; };
        c.mean = {mean(r), mean(g), mean(b)};
    }
    return c;
}

picture canvas::blank_picture() const {
    picture out;
    out.width = columns_ / samples_across;
    out.height = rows_ / samples_across;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    return out;
}

picture canvas::finish(std::uint32_t key) const {
    picture out = blank_picture();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const coverage c = pixel(x, y);
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                2 * c.painted < samples_in_pixel ? key : pack(c.mean);
        }
    }
    return out;
}

picture canvas::finish_translucent() const {
    picture out = blank_picture();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const coverage c = pixel(x, y);
            // Rounded to nearest: 16 samples give 255, 8 give 128 and none gives 0. The colour is
            // not multiplied by the alpha.
            const auto alpha = static_cast<std::uint32_t>((c.painted * 255 + samples_in_pixel / 2) / samples_in_pixel);
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = alpha << 24 | (c.painted > 0 ? pack(c.mean) : 0);
        }
    }
    return out;
}
