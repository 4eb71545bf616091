#pragma once

#include "opaque_runs.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// A picture in memory: 32-bit pixels 0xAARRGGBB, rows top to bottom with no padding.
// In memory a pixel reads blue, green, red, then a top byte the window never shows.
//
// Every way of writing the pixels gives the image a new version, which is how the screen tells a
// frame that shows the same pictures from one that does not. A writable pointer is good for the
// writes made before the image is next drawn; writing through it later goes unseen. Reading the
// screen's pixels first carries out the draws onto it that wait for the screen's unlock.
class image {
public:
    image() : version_(fresh_version()) {}
    image(int width, int height, std::uint32_t fill)
        : image(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, fill)) {}
    image(int width, int height, std::vector<std::uint32_t> pixels)
        : width(width), height(height), pixels_(std::move(pixels)), version_(fresh_version()) {
        make_room_for_runs();
    }
    // A copy is a new image with the same pixels, never the screen.
    image(const image& other) : image(other.width, other.height, other.pixels()) {}
    image& operator=(const image& other);

    int width = 0;  // both fixed when the image is made
    int height = 0;

    const std::uint32_t* row(int y) const { return pixels().data() + static_cast<std::size_t>(y) * width; }
    const std::vector<std::uint32_t>& pixels() const {
        if (is_screen_) carry_out_waiting_draws();
        return pixels_;
    }
    std::uint32_t* writable_row(int y) { return writable_pixels().data() + static_cast<std::size_t>(y) * width; }
    std::span<std::uint32_t> writable_pixels();

    // Changes with every write; no two versions of any two images are the same.
    std::uint64_t version() const { return version_; }

private:
    friend struct facility_pixels;

    static void carry_out_waiting_draws();
    static std::uint64_t fresh_version() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1) + 1;
    }
    // Where each row's runs start, so that finding them allocates nothing more than the runs.
    void make_room_for_runs() { runs_.row_starts.reserve(static_cast<std::size_t>(height) + 1); }

    std::vector<std::uint32_t> pixels_;
    std::uint64_t version_ = 0;
    bool is_screen_ = false;
    opaque_runs runs_;
};

using image_handle = image*;

// The facility's own drawing, which keeps the versions and the screen's record of its draws itself.
struct facility_pixels {
    static std::uint32_t* row(image& of, int y) { return of.pixels_.data() + static_cast<std::size_t>(y) * of.width; }
    static const std::uint32_t* row(const image& of, int y) {
        return of.pixels_.data() + static_cast<std::size_t>(y) * of.width;
    }
    static void new_version(image& of) { of.version_ = image::fresh_version(); }
    static void make_screen(image& of) { of.is_screen_ = true; }
    static opaque_runs& runs(image& of) { return of.runs_; }
};

// The three colour bytes of magenta: pixels of this colour are left out by transparent drawing.
inline constexpr std::uint32_t transparent_colour = 0x00FF00FF;
inline constexpr std::uint32_t colour_bytes = 0x00FFFFFF;
// What a new image buffer holds: magenta with the top byte set.
inline constexpr std::uint32_t unfilled_pixel = 0xFFFF00FF;

inline bool is_transparent(std::uint32_t pixel) { return (pixel & colour_bytes) == transparent_colour; }
