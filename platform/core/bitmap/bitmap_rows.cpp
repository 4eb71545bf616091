#include "core/bitmap/bitmap_rows.h"

#include "core/pixels/colour_key.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Pixel i of a part of a row is read from in + (first + i) pixels on, and written to out[i].

namespace {

constexpr std::uint32_t opaque = 0xFF000000;

void convert_indexed_part(int bits, const std::array<std::uint32_t, 256>& colours, const std::uint8_t* in,
                          std::size_t first, std::size_t count, std::uint32_t* out) {
    const auto b = static_cast<std::size_t>(bits);
    const unsigned index_mask = (1u << b) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = (first + i) * b;
        const unsigned index = in[bit / 8] >> (8 - b - bit % 8) & index_mask;
        out[i] = colours[index];  // an index past a short table reads as black
    }
}

// A pixel of step bytes, so that what depends on the depth is settled once, not for every pixel.
template <std::size_t step>
void convert_masked_part(const channel (&channels)[4], std::uint32_t fixed_alpha, const std::uint8_t* in,
                         std::size_t first, std::size_t count, std::uint32_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = in + (first + i) * step;
        std::uint32_t value = p[0] | p[1] << 8;
        if constexpr (step >= 3) value |= p[2] << 16;
        if constexpr (step == 4) value |= static_cast<std::uint32_t>(p[3]) << 24;
        const std::uint32_t alpha = channels[3](value) | fixed_alpha;
        out[i] = alpha << 24 | channels[0](value) << 16 | channels[1](value) << 8 | channels[2](value);
    }
}

// The rows of the scene's pictures: one 32-bit load per pixel, with the bytes already where the
// buffer wants them, runs several times faster than putting a pixel together byte by byte. The
// row has slack behind it for the last 24-bit pixel's fourth byte.
void convert_rgb_part(int bits, const std::uint8_t* in, std::size_t first, std::size_t count, std::uint32_t* out) {
    const auto step = static_cast<std::size_t>(bits / 8);
    if constexpr (std::endian::native == std::endian::little) {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t value;
            std::memcpy(&value, in + (first + i) * step, sizeof value);
            out[i] = opaque | (value & colour_bytes);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = in + (first + i) * step;
        out[i] = opaque | p[2] << 16 | p[1] << 8 | p[0];
    }
}

}  // namespace

channel::channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    const int lowest = std::countr_zero(mask);
    const int bits = std::bit_width(mask >> lowest);
    shift = lowest + std::max(bits - 8, 0);
    if (bits >= 8) {
        for (std::uint32_t value = 0; value < 256; ++value) widened[value] = static_cast<std::uint8_t>(value);
        return;
    }
    for (std::uint32_t value = 0; value < (1u << bits); ++value) {
        std::uint32_t repeated = 0;
        int filled = 0;
        for (; filled < 8; filled += bits) repeated = repeated << bits | value;
        widened[value] = static_cast<std::uint8_t>(repeated >> (filled - 8));
    }
}

template <class Convert>
void row_buffer::convert(Convert convert_part) {
    std::array<std::uint32_t, 64> part;
    for (std::size_t first = 0; first < columns_; first += part.size()) {
        const std::size_t count = std::min(part.size(), columns_ - first);
        convert_part(read_into(), first, count, part.data());
        std::memcpy(words_.data() + first, part.data(), count * sizeof(std::uint32_t));
    }
}

void row_buffer::convert_indexed(int bits, const std::array<std::uint32_t, 256>& colours) {
    convert([&](const std::uint8_t* in, std::size_t first, std::size_t count, std::uint32_t* out) {
        convert_indexed_part(bits, colours, in, first, count, out);
    });
}

void row_buffer::convert_masked(int bits, const channel (&channels)[4], bool own_alpha) {
    // Without its own alpha the picture is opaque; its alpha channel has no mask and reads 0.
    const std::uint32_t fixed_alpha = own_alpha ? 0 : 0xFF;
    convert([&](const std::uint8_t* in, std::size_t first, std::size_t count, std::uint32_t* out) {
        if (bits == 16)
            convert_masked_part<2>(channels, fixed_alpha, in, first, count, out);
        else if (bits == 24)
            convert_masked_part<3>(channels, fixed_alpha, in, first, count, out);
        else
            convert_masked_part<4>(channels, fixed_alpha, in, first, count, out);
    });
}

void row_buffer::convert_rgb(int bits) {
    convert([&](const std::uint8_t* in, std::size_t first, std::size_t count, std::uint32_t* out) {
        convert_rgb_part(bits, in, first, count, out);
    });
}
