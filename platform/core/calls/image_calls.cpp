// The program's calls that make and draw images.

#include "core/drawing/draw.h"
#include "core/frame/frame.h"
#include "core/frame/frame_damage.h"
#include "core/lock/facility_lock.h"
#include "core/pixels/pixel_bytes.h"
#include "platform.h"

#include <climits>
#include <deque>
#include <mutex>
#include <new>
#include <optional>

namespace {

// Buffers live until the process ends, so handles stay valid; a deque never moves its elements.
std::deque<image> images;

constexpr int screen_depth_bits = 32;

}  // namespace

image_handle create_image(int width, int height, std::uint32_t fill, int depth, bool no_fill) {
    if (screen() == nullptr) return nullptr;
    if (depth != 0 && depth != screen_depth_bits) return nullptr;
    if (width < 1 || height < 1 || width > INT_MAX / height) return nullptr;
    // Where there are no exceptions to catch (in a browser), memory not at hand is told beforehand.
    const std::optional<std::size_t> bytes = pixel_bytes(width, height);
    if (!bytes || !memory_at_hand(*bytes)) return nullptr;
    try {
        return &images.emplace_back(width, height, no_fill ? unfilled_pixel : fill);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void draw_image(image_handle target, float x, float y, image_handle source, draw_mode mode) {
    int left = 0;
    int top = 0;
    if (target == nullptr || source == nullptr) return;
    if (!round_position(x, left) || !round_position(y, top)) return;
    const bool colour_keyed = mode == draw_mode::transparent;

    std::lock_guard guard(facility_lock());
    image* const frame = frame_image();
    if (target == frame) {
        draw_onto_screen(*source, left, top, colour_keyed);
        return;
    }
    const rect part = covered_part(*target, left, top, *source);
    if (part.empty()) return;
    before_writing(*target);
    if (source == frame) carry_out_recorded_draws();
    draw_within(*target, *source, left, top, colour_keyed, part);
}
