#include "core/drawing/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int largest_fitting_factor(int width, int height, int room_width, int room_height) {
    if (width < 1 || height < 1) return 1;
    return std::max(1, std::min(room_width / width, room_height / height));
}

int desktop_factor(double scale, int width, int height, int work_width, int work_height) {
    // Halves up: 150 % asks for 2, as a Wayland compositor's whole scale does.
    const double asked = std::isfinite(scale) ? std::floor(scale + 0.5) : 1.0;
    const int wanted = asked < 1.0 ? 1 : asked > 64.0 ? 64 : static_cast<int>(asked);
    return std::min(wanted, largest_fitting_factor(width, height, work_width, work_height));
}

int units_holding(int pixels, double scale) {
    if (!std::isfinite(scale) || scale <= 0.0 || pixels < 1) return pixels;
    // Each unit more adds scale pixels: the first side counted is short of them or just holds them.
    for (int units = std::max(1, static_cast<int>(pixels / scale));; ++units) {
        const double device = units * scale;
        const bool half_way = std::abs(device - std::floor(device) - 0.5) < 1e-9;
        if (!half_way && std::floor(device + 0.5 + 1e-9) >= pixels) return units;
    }
}

scaled_view centred_view(int width, int height, int factor, int room_width, int room_height) {
    const auto centred = [](int room, int side) { return std::max(0, (room - side) / 2); };
    return {factor, centred(room_width, width * factor), centred(room_height, height * factor)};
}

rect scaled_rect(const scaled_view& view, const rect& area) {
    return {view.x + area.x * view.factor, view.y + area.y * view.factor, area.width * view.factor,
            area.height * view.factor};
}

namespace {

std::uint32_t in_order(std::uint32_t pixel, pixel_order order) {
    if (order == pixel_order::bgrx) return pixel;
    // 0xAARRGGBB read as bytes B, G, R, A; a canvas wants R, G, B, A with A opaque.
    return 0xFF000000u | (pixel & 0x0000FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

// Each pixel of a row n times over. With n and the order known here, the compiler writes several
// pixels at a time; over a factor only known at run time it writes one by one, at four times the
// cost of a plain copy of the same bytes.
template <int n, pixel_order order>
void widen_row_by(const std::uint32_t* __restrict from, int width, std::uint32_t* __restrict out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = in_order(from[x], order);
        for (int i = 0; i < n; ++i) out[x * n + i] = pixel;
    }
}

template <pixel_order order>
void widen_row(const std::uint32_t* from, int width, int n, std::uint32_t* out) {
    switch (n) {
    case 1: return widen_row_by<1, order>(from, width, out);
    case 2: return widen_row_by<2, order>(from, width, out);
    case 3: return widen_row_by<3, order>(from, width, out);
    case 4: return widen_row_by<4, order>(from, width, out);
    default:
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = in_order(from[x], order);
            for (int i = 0; i < n; ++i) *out++ = pixel;
        }
    }
}

}  // namespace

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
        auto* const row = reinterpret_cast<std::uint32_t*>(first_row + static_cast<std::ptrdiff_t>(y) * n * pitch);
        if (n == 1 && order == pixel_order::bgrx) {
            std::memcpy(row, from, row_bytes);
            continue;
        }
        if (order == pixel_order::rgba)
            widen_row<pixel_order::rgba>(from, area.width, n, row);
        else
            widen_row<pixel_order::bgrx>(from, area.width, n, row);
        // The block's other rows are the same as its first.
        for (int i = 1; i < n; ++i)
            std::memcpy(reinterpret_cast<std::uint8_t*>(row) + static_cast<std::ptrdiff_t>(i) * pitch, row, row_bytes);
    }
}
