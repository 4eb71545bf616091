#pragma once

#include "platform.h"

#include <cstdint>
#include <cstdio>

// What load_bitmap does once its file is open: reads a BMP from a stream open for reading at its
// start, size bytes long, into dest, and closes the stream. A stream over memory goes through the
// same reads and seeks as a file.
load_result load_bitmap_from_stream(std::FILE* file, std::uint64_t size, image& dest);
