// A picture by its name, in a browser: the bytes the page fetched from beside it under that name,
// read as a BMP in memory. The page has no files; a picture it could not fetch cannot be opened,
// as a missing file cannot on a desktop.

#include "platform.h"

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

load_result load_bitmap(const char* file_name, image_handle dest) {
    if (dest == nullptr) return load_result::no_image;
    const int size = fetched_picture_size(file_name);
    if (size < 0) return load_result::cannot_open;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    copy_fetched_picture(file_name, bytes.data());
    return load_bitmap_from_memory(bytes.data(), bytes.size(), dest);
}
