/*
 * Builds a PNG file in memory and hands the finished bytes to write_file. The pixels pass through
 * scanlines, then stored_zlib_stream, then put_chunk, each step wrapping the bytes of the one
 * before. Two checksums guard different spans: adler32 covers the raw rows inside the zlib stream,
 * crc32 a chunk's type and data.
 */
#include "png_writer.h"

#include "file_output.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint8_t colour_type_rgba = 6;
constexpr std::size_t largest_stored_block = 65535;

void put_u32_big_endian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The table holds the remainder for each byte value and is built once, on the first call. The
// register starts with all bits set and is inverted at the end, as PNG demands.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t count) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < count; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFF;
}

// Reducing at each step keeps both sums within 16 bits, so they pack into one word: the single
// byte 97 gives a = 98 and b = 98, hence 0x00620062.
std::uint32_t adler32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// A chunk: its length, its type and data, and the CRC of those two.
void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    put_u32_big_endian(out, static_cast<std::uint32_t>(data.size()));
    // The CRC starts at the type, so the length just written must stay outside it.
    const std::size_t typed_from = out.size();
    // Four characters only: the literal's closing null is not part of the type.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32_big_endian(out, crc32(out.data() + typed_from, out.size() - typed_from));
}

// Each row behind its filter byte, 0 for none, and each pixel as red, green, blue, alpha.
std::vector<std::uint8_t> scanlines(const picture& p) {
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(p.height) * (1 + 4 * static_cast<std::size_t>(p.width)));
    for (int y = 0; y < p.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t pixel = p.pixels[static_cast<std::size_t>(y) * p.width + x];
            // Alpha sits in the top byte but goes out last: 0x80112233 becomes 11 22 33 80.
            for (const int shift : {16, 8, 0, 24}) rows.push_back(static_cast<std::uint8_t>(pixel >> shift));
        }
    }
    return rows;
}

// A zlib stream that holds the bytes as they are, in stored blocks.
std::vector<std::uint8_t> stored_zlib_stream(const std::vector<std::uint8_t>& bytes) {
    // Deflate with a 32 KiB window and no preset dictionary; zlib wants the pair a multiple of 31.
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty input still gets its final block.
    do {
        const std::size_t count = std::min(largest_stored_block, bytes.size() - at);
        // 70000 bytes make blocks of 65535 and 4465, and only the second is marked last.
        const bool last = at + count == bytes.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(count));
        out.push_back(static_cast<std::uint8_t>(count >> 8));
        // The length's complement follows it, both low byte first, unlike the big-endian numbers
        // elsewhere in the file.
        out.push_back(static_cast<std::uint8_t>(~count));
        out.push_back(static_cast<std::uint8_t>(~count >> 8));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += count;
    } while (at < bytes.size());
    put_u32_big_endian(out, adler32(bytes));
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const picture& p) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_u32_big_endian(header, static_cast<std::uint32_t>(p.width));
    put_u32_big_endian(header, static_cast<std::uint32_t>(p.height));
    header.insert(header.end(), {8, colour_type_rgba, 0, 0, 0});  // bit depth, colour type, deflate, filters, no interlace
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", stored_zlib_stream(scanlines(p)));
    put_chunk(out, "IEND", {});
    return out;
}

bool write_png(const std::string& file_name, const picture& p) { return write_file(file_name, encode_png(p)); }
