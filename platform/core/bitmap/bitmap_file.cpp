// A Windows BMP file by its name: the file opened, then read as a stream (bitmap_loader.cpp). A
// page has no files, and its backend loads a picture by name from what the page fetched instead.

#include "core/bitmap/bitmap_stream.h"
#include "platform.h"

#include <cstdio>

#include <sys/stat.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Only a regular file is read: a named pipe would block the open, or the first read, until a
// writer came, and a directory or a device holds no picture.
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

load_result load_bitmap(const char* file_name, image_handle dest) {
    if (dest == nullptr) return load_result::no_image;
    std::uint64_t size = 0;
    std::FILE* file = open_regular_file(file_name, size);
    if (file == nullptr) return load_result::cannot_open;
    return load_bitmap_from_stream(file, size, *dest);
}
