// The program's calls that load a bitmap into an image: each row is written under the lock, and the
// frame is told first, as a draw of the image onto the screen may still wait for the unlock.

#include "core/bitmap/bitmap_decoder.h"
#include "core/frame/frame_damage.h"
#include "core/lock/facility_lock.h"
#include "platform.h"

#include <mutex>

namespace {

void write_row_for_the_frame(image& dest, int row, const std::uint32_t* pixels, std::size_t count) {
    std::lock_guard guard(facility_lock());
    before_writing(dest);
    copy_row(dest, row, pixels, count);
}

load_result as_load_result(bitmap_read read) {
    switch (read) {
    case bitmap_read::loaded: return load_result::loaded;
    case bitmap_read::cannot_open: return load_result::cannot_open;
    case bitmap_read::not_a_bitmap: return load_result::not_a_bitmap;
    case bitmap_read::bad_header: return load_result::bad_header;
    case bitmap_read::truncated: return load_result::truncated;
    }
    return load_result::bad_header;
}

}  // namespace

load_result load_bitmap(const char* file_name, image_handle dest) {
    if (dest == nullptr) return load_result::no_image;
    return as_load_result(decode_bitmap_file(file_name, *dest, write_row_for_the_frame));
}

load_result load_bitmap_from_memory(const std::uint8_t* bytes, std::size_t size, image_handle dest) {
    if (dest == nullptr) return load_result::no_image;
    return as_load_result(decode_bitmap(bytes, size, *dest, write_row_for_the_frame));
}
