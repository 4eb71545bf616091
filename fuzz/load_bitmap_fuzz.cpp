// Arbitrary bytes as a bitmap file, loaded into buffers of the three sizes the scene uses.
//
// Beyond what the sanitizers catch, it stops on a buffer whose size changed, a refused file that
// touched its buffer, and a file read through a stream that loads differently from the same bytes
// in memory. Run with -malloc_limit_mb=1: no load may allocate anything near a buffer's size.

#include "core/bitmap/bitmap_decoder.h"
#include "core/pixels/image.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

struct size {
    int width;
    int height;
};
constexpr std::array<size, 3> scene_sizes = {{{550, 316}, {200, 244}, {97, 171}}};

image blank(size s) { return image(s.width, s.height, unfilled_pixel); }

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "load_bitmap_fuzz: %s\n", why);
    std::abort();
}

// The same bytes through the file reader, which seeks and reads in pieces of its own, over a stream
// in memory: a file on disk would cost more than the loads themselves.
bitmap_read load_through_stream(const std::uint8_t* data, std::size_t size, image& dest) {
    std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (stream == nullptr) fail("no stream over the input");
    return decode_bitmap_stream(stream, size, dest, copy_row);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<image, 3> fresh = {blank(scene_sizes[0]), blank(scene_sizes[1]), blank(scene_sizes[2])};
    static std::array<image, 3> buffers = fresh;
    static image from_stream = fresh[0];

    std::array<bitmap_read, 3> results{};
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        image& buffer = buffers[i];
        std::ranges::fill(buffer.writable_pixels(), unfilled_pixel);
        results[i] = decode_bitmap(data, size, buffer, copy_row);

        if (buffer.width != scene_sizes[i].width || buffer.height != scene_sizes[i].height ||
            buffer.pixels().size() != static_cast<std::size_t>(buffer.width) * buffer.height)
            fail("the buffer's size changed");
        const bool refused = results[i] == bitmap_read::not_a_bitmap || results[i] == bitmap_read::bad_header;
        if (refused && buffer.pixels() != fresh[i].pixels()) fail("a refused file changed the buffer");
    }

    std::ranges::fill(from_stream.writable_pixels(), unfilled_pixel);
    if (load_through_stream(data, size, from_stream) != results[0]) fail("stream and memory results differ");
    if (from_stream.pixels() != buffers[0].pixels()) fail("stream and memory pixels differ");
    return 0;
}
