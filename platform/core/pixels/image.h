#pragma once

#include "core/pixels/colour_key.h"
#include "core/pixels/opaque_runs.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// A picture in memory: 32-bit pixels 0xAARRGGBB, rows top to bottom with no padding.
// In memory a pixel reads blue, green, red, then a top byte the window never shows.
//
// Every way of writing the pixels gives the image a new version, which is how a frame that shows
// the same pictures is told from one that does not. A writable pointer is good for the writes made
// before the image's version is next read: writing through it later goes unseen.
class image {
public:
    image() : version_(fresh_version()) {}
    image(int width, int height, std::uint32_t fill)
        : image(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, fill)) {}
    image(int width, int height, std::vector<std::uint32_t> pixels)
        : width(width), height(height), pixels_(std::move(pixels)), version_(fresh_version()) {
        make_room_for_runs();
    }
    // A copy is a new image with the same pixels.
    image(const image& other) : image(other.width, other.height, other.pixels_) {}
    image& operator=(const image& other);

    int width = 0;  // both fixed when the image is made
    int height = 0;

    const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    std::uint32_t* writable_row(int y) { return writable_pixels().data() + static_cast<std::size_t>(y) * width; }
    std::span<std::uint32_t> writable_pixels() {
        version_ = fresh_version();
        return pixels_;
    }

    // Changes with every write; no two versions of any two images are the same.
    std::uint64_t version() const { return version_; }

    // The runs of this version's pixels, found now if they are not known yet.
    const opaque_runs& runs();

private:
    static std::uint64_t fresh_version() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1) + 1;
    }
    // Where each row's runs start, so that finding them allocates nothing more than the runs.
    void make_room_for_runs() { runs_.row_starts.reserve(static_cast<std::size_t>(height) + 1); }

    std::vector<std::uint32_t> pixels_;
    std::uint64_t version_ = 0;
    opaque_runs runs_;
};

// What a new image buffer holds: magenta with the top byte set.
inline constexpr std::uint32_t unfilled_pixel = 0xFFFF00FF;
