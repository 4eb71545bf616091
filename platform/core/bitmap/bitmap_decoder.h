#pragma once

// Windows BMP files into an image's pixels, at its top-left corner, cut to the smaller size of the
// two. A refused file leaves the image untouched; a file whose pixel data ends early keeps the rows
// converted so far.

#include "core/pixels/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum class bitmap_read { loaded, cannot_open, not_a_bitmap, bad_header, truncated };

// Writes count converted pixels into a row of dest. The caller's own, as it may have to take a
// lock and tell whoever shows dest first; copy_row writes them alone.
using row_writer = void (*)(image& dest, int row, const std::uint32_t* pixels, std::size_t count);
void copy_row(image& dest, int row, const std::uint32_t* pixels, std::size_t count);

// Only a regular file is read: a named pipe would block until a writer came, and a directory or a
// device holds no picture.
bitmap_read decode_bitmap_file(const char* file_name, image& dest, row_writer write);
bitmap_read decode_bitmap(const std::uint8_t* bytes, std::size_t size, image& dest, row_writer write);
// What decode_bitmap_file does once its file is open: reads a stream open for reading at its start,
// size bytes long, and closes it. A stream over memory goes through the same reads and seeks as a
// file.
bitmap_read decode_bitmap_stream(std::FILE* file, std::uint64_t size, image& dest, row_writer write);
