#include "platform.h"

#include <climits>
#include <deque>

namespace {

// Buffers live until the process ends, so handles stay valid; a deque never moves its elements.
std::deque<image> images;

constexpr int screen_depth_bits = 32;

}  // namespace

image_handle create_image(int width, int height, std::uint32_t fill, int depth, bool no_fill) {
    if (screen() == nullptr) return nullptr;
    if (depth != 0 && depth != screen_depth_bits) return nullptr;
    if (width < 1 || height < 1 || width > INT_MAX / height) return nullptr;
    image& made = images.emplace_back();
    made.width = width;
    made.height = height;
    made.pixels.assign(static_cast<std::size_t>(width) * height, no_fill ? unfilled_pixel : fill);
    return &made;
}
