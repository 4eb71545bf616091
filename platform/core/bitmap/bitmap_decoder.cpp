// Windows BMP files into image buffers.
//
// The decoder trusts nothing a header says: every field is checked before the buffer is touched,
// every offset is worked out in 64 bits with overflow checks, and it reads only the part of each
// row that lands in the buffer, so memory and time follow the buffer's size, not the picture's.

#include "core/bitmap/bitmap_decoder.h"

#include "core/bitmap/bitmap_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

#if !defined(_WIN32)
#include <sys/types.h>
#endif

namespace {

constexpr std::uint64_t file_header_size = 14;
constexpr std::uint32_t core_header_size = 12;    // 16-bit width and height, 3-byte colours
constexpr std::uint32_t smallest_info_header = 16;
constexpr std::uint32_t largest_info_header = 124;  // what is read of a larger one
constexpr std::uint32_t header_with_masks = 52;
constexpr std::uint32_t header_with_own_alpha = 108;
constexpr std::uint32_t no_compression = 0;
constexpr std::uint32_t bit_fields = 3;
constexpr std::uint32_t opaque = 0xFF000000;

// ---- Where the bytes come from ----

class memory_bytes {
public:
    memory_bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t size() const { return size_; }
    std::size_t read(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
        if (offset >= size_) return 0;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
        std::memcpy(out, data_ + offset, n);
        return n;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

bool seek_to(std::FILE* file, std::uint64_t offset) {
#if defined(_WIN32)
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// Rows are read in file order, mostly back to back, so it seeks only where it has to.
class file_bytes {
public:
    // The stdio buffer of one block, 4 KiB, would cost a system call for every two or three rows
    // of the background; this one, for every twenty.
    file_bytes(std::FILE* file, std::uint64_t size) : size_(size), file_(file) {
        std::setvbuf(file_, buffer_.get(), _IOFBF, buffer_size);
    }
    ~file_bytes() { std::fclose(file_); }
    file_bytes(const file_bytes&) = delete;
    file_bytes& operator=(const file_bytes&) = delete;

    std::uint64_t size() const { return size_; }
    std::size_t read(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
        if (offset >= size_) return 0;
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
        if (offset > position_ && offset - position_ <= longest_step) {
            // A row's padding, or the part of a row the buffer has no room for: a seek may throw
            // the stream's buffer away and read it again for every row.
            std::array<std::uint8_t, longest_step> skipped;
            position_ += std::fread(skipped.data(), 1, static_cast<std::size_t>(offset - position_), file_);
        }
        if (offset != position_) {
            std::clearerr(file_);
            if (!seek_to(file_, offset)) return 0;
            position_ = offset;
        }
        const std::size_t got = std::fread(out, 1, count, file_);
        position_ = offset + got;
        return got;
    }

private:
    static constexpr std::uint64_t longest_step = 4096;
    static constexpr std::size_t buffer_size = 32 * 1024;
    std::unique_ptr<char[]> buffer_{new char[buffer_size]};  // left unset: stdio fills it
    std::uint64_t size_ = 0;
    std::FILE* file_;
    std::uint64_t position_ = 0;
};

// ---- Reading the headers ----

std::uint32_t u16_at(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t u32_at(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct bitmap_layout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, always positive
    bool top_down = false;
    int bits = 0;
    bool masked = false;  // 16, 24 or 32 bits through channel masks
    std::uint32_t masks[4] = {};
    bool own_alpha = false;
    std::uint64_t pixel_offset = 0;
    std::uint64_t stride = 0;  // bytes from one row to the next
    std::array<std::uint32_t, 256> colours{};
    int colour_count = 0;
};

template <class Bytes>
bitmap_read read_layout(Bytes& bytes, bitmap_layout& layout) {
    std::uint8_t head[file_header_size + largest_info_header + 12] = {};
    const std::size_t got = bytes.read(0, head, sizeof head);
    if (got < 2 || head[0] != 'B' || head[1] != 'M') return bitmap_read::not_a_bitmap;
    if (got < file_header_size + 4) return bitmap_read::bad_header;

    const std::uint32_t info_size = u32_at(head + 14);
    std::uint64_t headers_end = file_header_size + info_size;
    if ((info_size != core_header_size && info_size < smallest_info_header) || headers_end > bytes.size())
        return bitmap_read::bad_header;
    const std::uint8_t* info = head + file_header_size;

    std::uint32_t planes = 0;
    std::uint32_t compression = no_compression;
    std::uint32_t colours_used = 0;
    if (info_size == core_header_size) {
        layout.width = u16_at(info + 4);
        layout.height = u16_at(info + 6);
        planes = u16_at(info + 8);
        layout.bits = static_cast<int>(u16_at(info + 10));
    } else {
        layout.width = static_cast<std::int32_t>(u32_at(info + 4));
        const auto height = static_cast<std::int32_t>(u32_at(info + 8));
        if (height == std::numeric_limits<std::int32_t>::min()) return bitmap_read::bad_header;
        layout.top_down = height < 0;
        layout.height = height < 0 ? -static_cast<std::int64_t>(height) : height;
        planes = u16_at(info + 12);
        layout.bits = static_cast<int>(u16_at(info + 14));
        if (info_size >= 20) compression = u32_at(info + 16);
        if (info_size >= 36) colours_used = u32_at(info + 32);
    }

    const int b = layout.bits;
    if (planes != 1 || layout.width < 1 || layout.height == 0) return bitmap_read::bad_header;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return bitmap_read::bad_header;
    if (compression != no_compression && !(compression == bit_fields && b >= 16)) return bitmap_read::bad_header;

    if (compression == bit_fields) {
        // Small headers keep their three masks just behind them.
        const std::uint8_t* masks = info + 40;
        if (info_size < header_with_masks) {
            if (headers_end + 12 > bytes.size() || headers_end + 12 > sizeof head) return bitmap_read::bad_header;
            masks = head + headers_end;
            headers_end += 12;
        }
        for (int i = 0; i < 3; ++i) layout.masks[i] = u32_at(masks + 4 * i);
        if (b == 32 && info_size >= header_with_own_alpha) layout.masks[3] = u32_at(info + 52);
        layout.masked = true;
    } else if (b == 16) {
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
        layout.masked = true;
    } else if (b == 32 && info_size >= header_with_own_alpha && u32_at(info + 52) != 0) {
        layout.masks[0] = 0x00FF0000;
        layout.masks[1] = 0x0000FF00;
        layout.masks[2] = 0x000000FF;
        layout.masks[3] = u32_at(info + 52);
        layout.masked = true;
    }
    layout.own_alpha = layout.masks[3] != 0;

    layout.pixel_offset = u32_at(head + 10);
    if (layout.pixel_offset < headers_end) return bitmap_read::bad_header;
    layout.stride = (static_cast<std::uint64_t>(layout.width) * b + 31) / 32 * 4;

    if (b <= 8) {
        // The table sits between the headers and the pixels; it may be shorter than the depth allows.
        const std::uint64_t entry_size = info_size == core_header_size ? 3 : 4;
        const std::uint64_t most = 1u << b;
        const std::uint64_t wanted = colours_used == 0 ? most : std::min<std::uint64_t>(colours_used, most);
        const std::uint64_t room = (layout.pixel_offset - headers_end) / entry_size;
        std::uint8_t table[256 * 4];
        const std::size_t table_bytes = bytes.read(headers_end, table, std::min(wanted, room) * entry_size);
        layout.colour_count = static_cast<int>(table_bytes / entry_size);
        for (int i = 0; i < layout.colour_count; ++i) {
            const std::uint8_t* c = table + i * entry_size;
            layout.colours[i] = opaque | c[2] << 16 | c[1] << 8 | c[0];
        }
        std::fill(layout.colours.begin() + layout.colour_count, layout.colours.end(), opaque);
    }
    return bitmap_read::loaded;
}

// ---- Reading the rows ----

// Where a row of the file starts, or false when that lies beyond any file.
bool row_offset(const bitmap_layout& layout, std::int64_t file_row, std::uint64_t& offset) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    const auto row = static_cast<std::uint64_t>(file_row);
    if (row != 0 && layout.stride > most / row) return false;
    const std::uint64_t into = row * layout.stride;
    if (into > most - layout.pixel_offset) return false;
    offset = layout.pixel_offset + into;
    return true;
}

template <class Bytes>
bitmap_read load(Bytes& bytes, image& dest, row_writer write) {
    bitmap_layout layout;
    if (const bitmap_read refused = read_layout(bytes, layout); refused != bitmap_read::loaded) return refused;

    const auto columns = static_cast<std::size_t>(std::min<std::int64_t>(layout.width, dest.width));
    const int rows = static_cast<int>(std::min<std::int64_t>(layout.height, dest.height));
    const std::size_t row_bytes = (columns * static_cast<std::size_t>(layout.bits) + 7) / 8;
    // A row's padding is read along with it, so that rows follow one another in the file without
    // a step between them; a last row without padding still reads in full.
    const std::size_t padding = layout.stride - row_bytes <= 3 ? static_cast<std::size_t>(layout.stride - row_bytes) : 0;
    row_buffer row(columns, row_bytes);
    const channel channels[4] = {channel(layout.masks[0]), channel(layout.masks[1]), channel(layout.masks[2]),
                                 channel(layout.masks[3])};

    // In file order, so that a file that ends early keeps the rows stored before the end. Only a
    // converted row is handed to write: reading the file, however slow, keeps nobody waiting that
    // write may take a lock for.
    const std::int64_t first_file_row = layout.top_down ? 0 : layout.height - rows;
    for (std::int64_t file_row = first_file_row; file_row < first_file_row + rows; ++file_row) {
        std::uint64_t offset = 0;
        if (!row_offset(layout, file_row, offset) || bytes.read(offset, row.read_into(), row_bytes + padding) < row_bytes)
            return bitmap_read::truncated;
        if (layout.bits <= 8)
            row.convert_indexed(layout.bits, layout.colours);
        else if (layout.masked)
            row.convert_masked(layout.bits, channels, layout.own_alpha);
        else
            row.convert_rgb(layout.bits);
        const std::int64_t buffer_row = layout.top_down ? file_row : layout.height - 1 - file_row;
        write(dest, static_cast<int>(buffer_row), row.pixels(), columns);
    }

    // The rows the buffer had no room for must still be in the file; the last row's padding may be
    // missing, as some writers leave it out.
    const std::uint64_t last_row_bytes = (static_cast<std::uint64_t>(layout.width) * layout.bits + 7) / 8;
    std::uint64_t last_row_offset = 0;
    if (!row_offset(layout, layout.height - 1, last_row_offset) || last_row_offset > bytes.size() ||
        last_row_bytes > bytes.size() - last_row_offset)
        return bitmap_read::truncated;
    return bitmap_read::loaded;
}

}  // namespace

void copy_row(image& dest, int row, const std::uint32_t* pixels, std::size_t count) {
    std::memcpy(dest.writable_row(row), pixels, count * sizeof(std::uint32_t));
}

bitmap_read decode_bitmap_stream(std::FILE* file, std::uint64_t size, image& dest, row_writer write) {
    file_bytes bytes(file, size);
    return load(bytes, dest, write);
}

bitmap_read decode_bitmap(const std::uint8_t* data, std::size_t size, image& dest, row_writer write) {
    memory_bytes bytes(data, size);
    return load(bytes, dest, write);
}
