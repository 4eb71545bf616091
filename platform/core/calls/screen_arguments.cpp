/*
 * Judges a request for a frame before its memory is taken: an open frame settles it by size alone;
 * otherwise depth, sides and memory are tested in turn, and the first failure words the reason.
 */
#include "core/calls/screen_arguments.h"

#include "core/pixels/pixel_bytes.h"

#include <optional>

namespace {

// Past this no display shows the whole window, and its frame alone would take a gigabyte.
constexpr int largest_side = 16384;

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

screen_answer answer_to_open_screen(const image* open, int width, int height, int bits_per_pixel, std::string& why) {
    // The depth is not looked at here: 800 x 600 at 16 bits over an open 800 x 600 still gives
    // open_already, and why keeps its old text.
    if (open != nullptr) {
        if (open->width == width && open->height == height) return screen_answer::open_already;
        why = "a window of " + size_text(open->width, open->height) + " is open already";
        return screen_answer::refused;
    }
    if (bits_per_pixel != 32) {
        why = "only a 32-bit window can be opened";
        return screen_answer::refused;
    }
    if (width < 1 || height < 1 || width > largest_side || height > largest_side) {
        why = "a window of " + size_text(width, height) + " cannot be opened: each side must be 1 to " +
              std::to_string(largest_side) + " pixels";
        return screen_answer::refused;
    }
    // Comes after the check of the sides, so at most 16384 * 16384 pixels are asked for; bytes is
    // tested before it is dereferenced.
    if (const std::optional<std::size_t> bytes = pixel_bytes(width, height); !bytes || !memory_at_hand(*bytes)) {
        why = no_memory_for_frame(width, height);
        return screen_answer::refused;
    }
    return screen_answer::open_it;
}

std::string no_memory_for_frame(int width, int height) {
    return "not enough memory for a frame of " + size_text(width, height);
}
