#pragma once

// A small raster for drawing pictures out of filled shapes.
//
// Geometry is in eighths of a pixel and every test is done in integers. Each pixel holds 4 x 4
// samples, each either painted or not, so edges between painted parts come out smooth when the
// samples are averaged. A pixel painted in fewer than half of its samples stays empty, and one
// painted in more takes the mean of only its painted samples: an outline never fades into what
// lies around the picture, which is what lets the keyed-out colour be cut away cleanly.

#include "bmp_writer.h"

#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int unit = 8;  // geometry units in a pixel

struct point {
    int x = 0;
    int y = 0;
};

// A point given in whole pixels.
constexpr point at(int x, int y) { return {x * unit, y * unit}; }

struct colour {
    int r = 0;
    int g = 0;
    int b = 0;
};

// a + (b - a) * part / whole, rounded to nearest; part outside 0..whole is clamped.
colour mix(colour a, colour b, int part, int whole);

// A region of the plane: a bounding box in geometry units (right and bottom excluded) and a test.
struct shape {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::function<bool(int x, int y)> contains;
};

shape polygon(std::vector<point> corners);  // non-zero winding, so it may cross itself
shape ellipse(point centre, int radius_x, int radius_y);
shape circle(point centre, int radius);
shape rectangle(point top_left, point bottom_right);
// A band of the given width along the polyline, with round ends and joins.
shape stroke(std::vector<point> line, int width);
shape operator|(shape a, shape b);  // either
shape operator&(shape a, shape b);  // both
shape operator-(shape a, shape b);  // the first without the second

// Curves, as polylines with a fixed number of pieces.
std::vector<point> quadratic(point from, point control, point to, int pieces);
std::vector<point> cubic(point from, point control1, point control2, point to, int pieces);
// Joins polylines, dropping a point that repeats the previous one.
std::vector<point> chain(std::initializer_list<std::vector<point>> parts);

// The colour of each sample, from the sample's centre in geometry units.
using paint = std::function<colour(point)>;

paint solid(colour c);
// From c0 at from to c1 at to, constant across the line between them.
paint linear(point from, colour c0, point to, colour c1);
// From c0 at the centre to c1 at the given radius and beyond.
paint radial(point centre, int radius, colour c0, colour c1);

inline constexpr int opaque = 256;

class canvas {
public:
    canvas(int width, int height);  // in pixels, every sample empty

    // Paints the samples in the shape; below opaque it tints painted samples by that many 256ths
    // and leaves empty ones empty, so that shading never spreads out of what it shades.
    void fill(const shape& s, const paint& p, int opacity = opaque);
    void fill(const shape& s, colour c, int opacity = opaque) { fill(s, solid(c), opacity); }

    // Averages the samples into pixels; empty pixels become key.
    picture finish(std::uint32_t key) const;
    // Averages the samples into pixels 0xAARRGGBB: the mean colour of the painted samples, and as
    // much alpha as the share of samples painted, so that edges blend into whatever lies behind.
    picture finish_translucent() const;

private:
    struct coverage {
        int painted = 0;  // samples of the pixel
        colour mean;      // of those painted
    };
    coverage pixel(int x, int y) const;
    picture blank_picture() const;

    int columns_;  // samples
    int rows_;
    std::vector<std::uint32_t> samples_;  // 0x00RRGGBB
    std::vector<std::uint8_t> painted_;
};
