/*
 * Shows a frame enlarged by a whole factor. A factor is chosen to fit the room, centred_view()
 * places the picture, and copy_scaled() writes each pixel as a block of factor x factor.
 * scaled_rect() maps frame coordinates to target coordinates for the copy.
 */
#include "scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int largest_fitting_factor(int width, int height, int room_width, int room_height) {
    if (width < 1 || height < 1) return 1;
    // 640 x 480 in a room of 1920 x 1080 gives min(3, 2) = 2. A picture larger than the room
    // divides to 0 and still gets 1.
    return std::max(1, std::min(room_width / width, room_height / height));
}

int desktop_factor(double scale, int width, int height, int work_width, int work_height) {
    // Halves up: 150 % asks for 2, as a Wayland compositor's whole scale does.
    const double asked = std::isfinite(scale) ? std::floor(scale + 0.5) : 1.0;
    // The limits are applied while the value is still a double, so the conversion to int stays in
    // range.
    const int wanted = asked < 1.0 ? 1 : asked > 64.0 ? 64 : static_cast<int>(asked);
    return std::min(wanted, largest_fitting_factor(width, height, work_width, work_height));
}

scaled_view centred_view(int width, int height, int factor, int room_width, int room_height) {
    // A side of 1280 in a room of 1920 starts at 320. One larger than its room starts at 0, so its
    // top-left corner stays in view.
    const auto centred = [](int room, int side) { return std::max(0, (room - side) / 2); };
    return {factor, centred(room_width, width * factor), centred(room_height, height * factor)};
}

rect scaled_rect(const scaled_view& view, const rect& area) {
    return {view.x + area.x * view.factor, view.y + area.y * view.factor, area.width * view.factor,
            area.height * view.factor};
}

namespace {

// For the other order, red and blue change places and the top byte becomes opaque: 0x00112233
// turns into 0xFF332211.
std::uint32_t in_order(std::uint32_t pixel, pixel_order order) {
    if (order == pixel_order::bgrx) return pixel;
    // 0xAARRGGBB read as bytes B, G, R, A; a canvas wants R, G, B, A with A opaque.
    return 0xFF000000u | (pixel & 0x0000FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

}  // namespace

// Nothing is clipped here: area must lie within the frame, and its scaled rectangle within the
// target. The pitch is in bytes, and what lies between the end of a row and the next is left
// alone.
void copy_scaled(const image& frame, const rect& area, const scaled_view& view, void* target, std::ptrdiff_t pitch,
                 pixel_order order) {
    if (area.empty()) return;
    const rect to = scaled_rect(view, area);
    const int n = view.factor;
    auto* const first_row = static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(to.y) * pitch +
                            static_cast<std::ptrdiff_t>(to.x) * 4;
    const std::size_t row_bytes = static_cast<std::size_t>(to.width) * 4;
    for (int y = 0; y < area.height; ++y) {
        const std::uint32_t* from = frame.row(area.y + y) + area.x;
        // Each frame row starts n target rows below the one before.
        auto* const row = reinterpret_cast<std::uint32_t*>(first_row + static_cast<std::ptrdiff_t>(y) * n * pitch);
        // At factor 1 in the frame's own order the bytes are the same, so the row is copied whole.
        if (n == 1 && order == pixel_order::bgrx) {
            std::memcpy(row, from, row_bytes);
            continue;
        }
        std::uint32_t* out = row;
        for (int x = 0; x < area.width; ++x) {
            const std::uint32_t pixel = in_order(from[x], order);
            for (int i = 0; i < n; ++i) *out++ = pixel;
        }
        // The block's other rows are the same as its first.
        for (int i = 1; i < n; ++i)
            std::memcpy(reinterpret_cast<std::uint8_t*>(row) + static_cast<std::ptrdiff_t>(i) * pitch, row, row_bytes);
    }
}
