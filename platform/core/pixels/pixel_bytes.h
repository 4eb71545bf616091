#pragma once

// The memory of a picture's pixels. Its size is worked out in 64 bits: where size_t has 32, as in a
// browser's WebAssembly, a product of two sides in size_t wraps, and 65536 x 65536 would be 0.

#include <cstddef>
#include <cstdint>
#include <optional>

// The bytes of width x height pixels of 32 bits; none when a side is below 1 or they are more than
// largest, by default the most that one allocation can hold.
std::optional<std::size_t> pixel_bytes(int width, int height, std::uint64_t largest = PTRDIFF_MAX);

// Whether that many bytes can be had now. Asked of malloc, which answers where a build without
// exceptions (the browser's) would end the program on a failed operator new.
bool memory_at_hand(std::size_t bytes);
