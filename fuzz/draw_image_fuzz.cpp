// draw_image at arbitrary positions, NaN, infinities and huge values included, into a frame of the
// scene's size. The whole frame is checked against a plain model in double precision, so a write
// outside the image's clipped place shows up even where it stays inside the frame's memory;
// AddressSanitizer catches those outside it.
//
// Input: x and y as two floats, a mode byte, a source byte (the three scene sizes or one of its
// own), two 16-bit sizes for the latter, then bytes the source's pixels are made from.

#include "image.h"
#include "platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t count) {
    if (count < header_bytes) return -1;
    const float x = float_at(data);
    const float y = float_at(data + 4);
    const draw_mode mode = (data[8] & 1) != 0 ? draw_mode::transparent : draw_mode::copy;
    size s = scene_sizes[data[9] % 3];
    const bool own = (data[9] & 0x80) != 0;
    if (own)
        s = {1 + (data[10] | data[11] << 8) % largest_own_width, 1 + (data[12] | data[13] << 8) % largest_own_height};
    const std::uint8_t* made_of = data + header_bytes;
    const std::size_t made_of_count = count - header_bytes;

    static const image background = [] {
        std::vector<std::uint32_t> pixels;
        for (int r = 0; r < frame_height; ++r)
            for (int c = 0; c < frame_width; ++c) pixels.push_back(0x5A000000u | (r * 977u + c * 131u));
        return image(frame_width, frame_height, std::move(pixels));
    }();
    static image frame;
    static image expected;
    frame = background;
    expected = background;

    // Sources of the scene's sizes are made once and rewritten, as the scene reloads its pictures;
    // one of its own size lasts for the input, so that each input frees what it allocates and
    // libFuzzer never runs one again to look for a leak.
    static std::array<image, 3> scene_sources = {image(scene_sizes[0].width, scene_sizes[0].height, 0u),
                                                 image(scene_sizes[1].width, scene_sizes[1].height, 0u),
                                                 image(scene_sizes[2].width, scene_sizes[2].height, 0u)};
    std::optional<image> own_source;
    if (own) own_source.emplace(s.width, s.height, 0u);
    image& source = own ? *own_source : scene_sources[data[9] % 3];

    // About a quarter magenta, under every top byte, so that both sides of the colour key are met.
    const std::span<std::uint32_t> source_pixels = source.writable_pixels();
    for (std::size_t i = 0, byte = 0; i < source_pixels.size(); ++i) {
        std::uint32_t b = static_cast<std::uint32_t>(i);
        if (made_of_count != 0) {
            b = made_of[byte];
            byte = byte + 1 == made_of_count ? 0 : byte + 1;
        }
        source_pixels[i] = (b & 3) == 0 ? (b << 24 | transparent_colour)
                                        : (b << 24 ^ static_cast<std::uint32_t>(i) * 2654435761u);
    }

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
    if (somewhere && first_column < end_column && first_row < end_row) {
        // Taken once: each taking of writable pixels gives the image a new version.
        const std::span<std::uint32_t> model = expected.writable_pixels();
        for (int r = static_cast<int>(first_row); r < static_cast<int>(end_row); ++r) {
            std::uint32_t* model_row = model.data() + static_cast<std::size_t>(r) * frame_width;
            for (int c = static_cast<int>(first_column); c < static_cast<int>(end_column); ++c) {
                const std::uint32_t p = source.row(static_cast<int>(r - top))[static_cast<int>(c - left)];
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
    return 0;
}
