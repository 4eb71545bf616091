/*
 * Checks a picture's size before its pixels are allocated, by arithmetic and by a trial
 * allocation.
 */
#include "core/pixels/pixel_bytes.h"

#include <cstdlib>

std::optional<std::size_t> pixel_bytes(int width, int height, std::uint64_t largest) {
    if (width < 1 || height < 1) return std::nullopt;
    // Both sides below 2^31: the product of the three stays below 2^64.
    const std::uint64_t bytes = std::uint64_t{static_cast<unsigned>(width)} * static_cast<unsigned>(height) * 4;
    // 65536 x 65536 pixels make 2^34 bytes, which a 32-bit size_t cannot hold.
    if (bytes > largest || bytes > SIZE_MAX) return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

bool memory_at_hand(std::size_t bytes) {
    // Given back at once, so the answer reserves nothing.
    void* const memory = std::malloc(bytes);
    std::free(memory);
    return memory != nullptr;
}
