// A picture by its name, in a browser: the bytes the page fetched from beside it under that name,
// decoded from memory. The page has no files; a picture it could not fetch cannot be opened, as a
// missing file cannot on a desktop (core/bitmap/bitmap_file.cpp, whose place this takes).

#include "core/bitmap/bitmap_decoder.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace {

// -1 where the page holds no picture of that name.
EM_JS(int, fetched_picture_size, (const char* name), {
    var picture = Module.pictures[UTF8ToString(name)];
    return picture ? picture.length : -1;
});

EM_JS(void, copy_fetched_picture, (const char* name, std::uint8_t* into), {
    HEAPU8.set(Module.pictures[UTF8ToString(name)], into);
});

}  // namespace

bitmap_read decode_bitmap_file(const char* file_name, image& dest, row_writer write) {
    const int size = fetched_picture_size(file_name);
    if (size < 0) return bitmap_read::cannot_open;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    copy_fetched_picture(file_name, bytes.data());
    return decode_bitmap(bytes.data(), bytes.size(), dest, write);
}
