#pragma once

// A BMP's rows into the buffer's 32-bit pixels, one row at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One colour component under a mask, widened to 8 bits by repeating its top bits. Its top 8 bits,
// or all of them when it has fewer, index a table of what they widen to: a pixel takes no branch.
struct channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::array<std::uint8_t, 256> widened{};

    explicit channel(std::uint32_t m = 0);
    std::uint32_t operator()(std::uint32_t pixel) const { return widened[(pixel & mask) >> shift]; }
};

// One row's memory is all a load needs: the row is read into the end of a buffer of one converted
// row (and slack), and converted to its start. A pixel never takes fewer bytes converted than
// read, so the pixels written never reach the bytes of those still to be read. Each part goes
// through a small buffer that nothing else points into, which lets the compiler use vector code.
class row_buffer {
public:
    row_buffer(std::size_t columns, std::size_t row_bytes)
        : columns_(columns), words_(columns + slack_words), read_at_(columns * sizeof(std::uint32_t) - row_bytes) {}

    // Where the row as read goes: its bytes, its padding up to 3 bytes and convert_rgb's slack fit.
    std::uint8_t* read_into() { return reinterpret_cast<std::uint8_t*>(words_.data()) + read_at_; }

    // 1, 4 or 8 bits a pixel, indices into colours.
    void convert_indexed(int bits, const std::array<std::uint32_t, 256>& colours);
    // 16, 24 or 32 bits a pixel, through red, green, blue and alpha masks; opaque without own_alpha.
    void convert_masked(int bits, const channel (&channels)[4], bool own_alpha);
    // 24 or 32 bits a pixel, blue, green and red bytes.
    void convert_rgb(int bits);

    const std::uint32_t* pixels() const { return words_.data(); }

private:
    template <class Convert>
    void convert(Convert convert_part);

    static constexpr std::size_t slack_words = 2;
    std::size_t columns_;
    std::vector<std::uint32_t> words_;
    std::size_t read_at_;
};
