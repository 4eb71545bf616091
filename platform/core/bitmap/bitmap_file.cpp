// A Windows BMP file by its name: the file opened, then read as a stream (bitmap_decoder.cpp). A
// page has no files: in a browser the backend decodes a picture of that name from what the page
// fetched instead (web/system/web_pictures.cpp).

#include "core/bitmap/bitmap_decoder.h"

#include <cstdio>

#include <sys/stat.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A named pipe would block the open, or the first read.
std::FILE* open_regular_file(const char* name, std::uint64_t& size) {
#if defined(_WIN32)
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return nullptr;
    struct _stat64 status {};
    if (_fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG) {
        size = static_cast<std::uint64_t>(status.st_size);
        return file;
    }
    std::fclose(file);
    return nullptr;
#else
    const int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        if (std::FILE* file = fdopen(descriptor, "rb")) {
            size = static_cast<std::uint64_t>(status.st_size);
            return file;
        }
    }
    close(descriptor);
    return nullptr;
#endif
}

}  // namespace

bitmap_read decode_bitmap_file(const char* file_name, image& dest, row_writer write) {
    std::uint64_t size = 0;
    std::FILE* file = open_regular_file(file_name, size);
    if (file == nullptr) return bitmap_read::cannot_open;
    return decode_bitmap_stream(file, size, dest, write);
}
