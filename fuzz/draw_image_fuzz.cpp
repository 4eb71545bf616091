// draw_image at arbitrary positions, NaN, infinities and huge values included, into a frame of the
// scene's size. The whole frame is checked against a plain model in double precision, so a write
// outside the image's clipped place shows up even where it stays inside the frame's memory;
// AddressSanitizer catches those outside it.
//
// Input: x and y as two floats, a mode byte, a source byte (the three scene sizes or one of its
// own), two 16-bit sizes for the latter, then bytes the source's pixels are made from.

#include "core/pixels/image.h"
#include "platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr int frame_width = 550;
constexpr int frame_height = 316;
// Own sizes reach past the frame on both sides.
constexpr int largest_own_width = 640;
constexpr int largest_own_height = 400;
constexpr std::size_t header_bytes = 14;

struct size {
    int width;
    int height;
};
constexpr size scene_sizes[] = {{550, 316}, {200, 244}, {97, 171}};

float float_at(const std::uint8_t* p) {
    float value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Half away from zero; NaN stays NaN and infinities stay infinite.
double rounded(float value) {
    const double v = value;
    return v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

// Sources are kept by their size and rewritten, as the scene reloads its pictures: an image made
// for each input, and its runs found in fresh memory, would cost more than its draw. A new size
// takes the place of the one kept longest; with one image freed for one made, an input frees about
// what it allocates, and libFuzzer seldom runs it again to tell that from a leak.
image& source_of_size(size s) {
    static std::array<std::optional<image>, 32> kept;
    static std::size_t next = 0;
    for (std::optional<image>& source : kept)
        if (source && source->width == s.width && source->height == s.height) return *source;
    std::optional<image>& replaced = kept[next];
    next = (next + 1) % kept.size();
    return replaced.emplace(s.width, s.height, 0u);
}

// About a quarter magenta, under every top byte, so that both sides of the colour key are met.
// Pixel i is made of byte i of made_of, taken round and round, or of i itself when there are none.
void make_pixels(std::span<std::uint32_t> pixels, const std::uint8_t* made_of, std::size_t made_of_count) {
    const auto pixel = [](std::uint32_t b, std::size_t i) {
        return (b & 3) == 0 ? (b << 24 | transparent_colour) : (b << 24 ^ static_cast<std::uint32_t>(i) * 2654435761u);
    };
    if (made_of_count == 0) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = pixel(static_cast<std::uint32_t>(i), i);
        return;
    }
    for (std::size_t round = 0; round < pixels.size(); round += made_of_count) {
        const std::size_t count = std::min(made_of_count, pixels.size() - round);
        for (std::size_t j = 0; j < count; ++j) pixels[round + j] = pixel(made_of[j], round + j);
    }
}

// The columns and rows of the frame a draw may write.
struct area {
    int first_column = 0;
    int end_column = 0;
    int first_row = 0;
    int end_row = 0;
};

void put_back(image& picture, const image& background, const area& a) {
    if (a.first_column >= a.end_column) return;
    const std::span<std::uint32_t> pixels = picture.writable_pixels();
    for (int r = a.first_row; r < a.end_row; ++r) {
        // memcpy, not memmove: AddressSanitizer's memmove copies byte by byte.
        const std::size_t at = static_cast<std::size_t>(r) * frame_width + a.first_column;
        std::memcpy(pixels.data() + at, background.pixels().data() + at,
                    static_cast<std::size_t>(a.end_column - a.first_column) * sizeof(std::uint32_t));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t count) {
    if (count < header_bytes) return -1;
    const float x = float_at(data);
    const float y = float_at(data + 4);
    const draw_mode mode = (data[8] & 1) != 0 ? draw_mode::transparent : draw_mode::copy;
    size s = scene_sizes[data[9] % 3];
    if ((data[9] & 0x80) != 0)
        s = {1 + (data[10] | data[11] << 8) % largest_own_width, 1 + (data[12] | data[13] << 8) % largest_own_height};
    const std::uint8_t* made_of = data + header_bytes;
    const std::size_t made_of_count = count - header_bytes;

    static const image background = [] {
        std::vector<std::uint32_t> pixels;
        for (int r = 0; r < frame_height; ++r)
            for (int c = 0; c < frame_width; ++c) pixels.push_back(0x5A000000u | (r * 977u + c * 131u));
        return image(frame_width, frame_height, std::move(pixels));
    }();
    // Both hold the background at the start of every input: each input puts back what it drew.
    static image frame = background;
    static image expected = background;

    image& source = source_of_size(s);
    make_pixels(source.writable_pixels(), made_of, made_of_count);

    draw_image(&frame, x, y, &source, mode);

    // The model, in double: every frame pixel whose place less the rounded position falls inside
    // the source. NaN is no place at all; an infinity or a huge value lies beyond every edge.
    const double left = rounded(x);
    const double top = rounded(y);
    const bool somewhere = !std::isnan(left) && !std::isnan(top);
    const double first_column = std::max(0.0, left);
    const double end_column = std::min<double>(frame_width, left + s.width);
    const double first_row = std::max(0.0, top);
    const double end_row = std::min<double>(frame_height, top + s.height);
    const bool drawn = somewhere && first_column < end_column && first_row < end_row;
    const area covered = drawn ? area{static_cast<int>(first_column), static_cast<int>(end_column),
                                      static_cast<int>(first_row), static_cast<int>(end_row)}
                               : area{};
    if (drawn) {
        // Taken once: every taking gives the image a new version, an atomic step too slow for each
        // pixel.
        const std::span<std::uint32_t> model = expected.writable_pixels();
        // Whole numbers within a source's size of the frame, now that it is drawn.
        const int source_left = static_cast<int>(left);
        const int source_top = static_cast<int>(top);
        for (int r = covered.first_row; r < covered.end_row; ++r) {
            std::uint32_t* model_row = model.data() + static_cast<std::size_t>(r) * frame_width;
            const std::uint32_t* source_row = source.row(r - source_top);
            for (int c = covered.first_column; c < covered.end_column; ++c) {
                const std::uint32_t p = source_row[c - source_left];
                if (mode == draw_mode::copy)
                    model_row[c] = p;
                else if (!is_transparent(p))
                    model_row[c] = p & colour_bytes;
            }
        }
    }

    if (frame.pixels() != expected.pixels()) {
        const auto at = std::mismatch(frame.pixels().begin(), frame.pixels().end(), expected.pixels().begin());
        const auto i = at.first - frame.pixels().begin();
        std::fprintf(stderr, "draw_image_fuzz: at (%d, %d) of a %d x %d draw at (%g, %g): %08x, not %08x\n",
                     static_cast<int>(i % frame_width), static_cast<int>(i / frame_width), s.width, s.height,
                     static_cast<double>(x), static_cast<double>(y), *at.first, *at.second);
        std::abort();
    }
    // The two are the same, and differ from the background only inside the covered part.
    put_back(frame, background, covered);
    put_back(expected, background, covered);
    return 0;
}
