/*
 * Makes images, which it owns from then on, and handles writes to their pixels. Assignment and
 * writable_pixels() both call before_writing() ahead of the change. Reading the screen's pixels
 * leads to carry_out_waiting_draws() here.
 */
#include "frame_damage.h"
#include "platform.h"

#include <climits>
#include <deque>

namespace {

// Buffers live until the process ends, so handles stay valid; a deque never moves its elements.
std::deque<image> images;

constexpr int screen_depth_bits = 32;

}  // namespace

image& image::operator=(const image& other) {
    if (this == &other) return *this;
    before_writing(*this);
    width = other.width;
    height = other.height;
    pixels_ = other.pixels();
    version_ = fresh_version();
    // The old runs describe the old pixels. Their version 0 matches no image, as fresh versions
    // start at 1.
    runs_ = opaque_runs{};
    make_room_for_runs();
    return *this;
}

std::span<std::uint32_t> image::writable_pixels() {
    before_writing(*this);
    return pixels_;
}

void image::carry_out_waiting_draws() { carry_out_recorded_draws(); }

image_handle create_image(int width, int height, std::uint32_t fill, int depth, bool no_fill) {
    if (screen() == nullptr) return nullptr;
    if (depth != 0 && depth != screen_depth_bits) return nullptr;
    // Dividing keeps width * height within int without computing it: 65536 x 32768 is refused,
    // since INT_MAX / 32768 is 65535.
    if (width < 1 || height < 1 || width > INT_MAX / height) return nullptr;
    return &images.emplace_back(width, height, no_fill ? unfilled_pixel : fill);
}
