// Writes the fuzz targets' seeds: for load_bitmap_fuzz a small file of every kind the loader
// accepts, made by the tests' own fixture builder; for draw_image_fuzz positions on and beyond
// every edge, NaN, infinities and huge values, in both modes and for every source size; for
// frame_sequence_fuzz runs of frames like the scene's, sprites moving over a background, which
// random bytes seldom make.
//
// Usage: make_corpus DIRECTORY (it fills a directory of each target's name in DIRECTORY)

#include "bitmap_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bitmap_fixture::description;

bool write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Three by two, so that rows need padding; values cycle through the ones the depth can hold.
description picture(std::uint16_t bits, std::uint32_t info_size = 40) {
    description d;
    d.width = 3;
    d.height = 2;
    d.bits = bits;
    d.info_size = info_size;
    if (bits <= 8) {
        const std::uint32_t colours = 1u << bits;
        for (std::uint32_t i = 0; i < colours && i < 4; ++i) d.colours.push_back(0xFF00FF ^ (i * 0x3F1F0F));
    }
    const std::uint32_t most = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    for (std::uint32_t i = 0; i < 6; ++i) d.values.push_back(bits <= 8 ? i % d.colours.size() : (0x9E3779B9u * (i + 1)) & most);
    return d;
}

description with_masks(description d, std::uint32_t compression, std::vector<std::uint32_t> masks) {
    d.compression = compression;
    d.masks = std::move(masks);
    return d;
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> bitmaps() {
    using bitmap_fixture::bit_fields;
    const std::vector<std::uint32_t> masks_565 = {0xF800, 0x07E0, 0x001F};
    const std::vector<std::uint32_t> masks_888 = {0xFF0000, 0x00FF00, 0x0000FF};
    const std::vector<std::uint32_t> masks_8888 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

    description top_down = picture(24);
    top_down.height = -2;
    description short_table = picture(8);
    short_table.colours_used = 2;
    short_table.colours.resize(2);

    const std::vector<std::pair<std::string, description>> kinds = {
        {"core_1", picture(1, 12)},
        {"core_4", picture(4, 12)},
        {"core_8", picture(8, 12)},
        {"core_24", picture(24, 12)},
        {"short_16_byte_header_24", picture(24, 16)},
        {"info_1", picture(1)},
        {"info_4", picture(4)},
        {"info_8", picture(8)},
        {"info_8_short_table", short_table},
        {"info_16_555", picture(16)},
        {"info_16_565_masks_after_header", with_masks(picture(16), bit_fields, masks_565)},
        {"info_24", picture(24)},
        {"info_24_top_down", top_down},
        {"info_32", picture(32)},
        {"info_32_masks_after_header", with_masks(picture(32), bit_fields, masks_888)},
        {"v2_52_masks_in_header", with_masks(picture(32, 52), bit_fields, masks_888)},
        {"v3_56_alpha_ignored", with_masks(picture(32, 56), bit_fields, masks_8888)},
        {"v4_108_own_alpha", with_masks(picture(32, 108), bit_fields, masks_8888)},
        {"v4_108_alpha_without_bit_fields", with_masks(picture(32, 108), bitmap_fixture::no_compression, masks_8888)},
        {"v5_124_565", with_masks(picture(16, 124), bit_fields, masks_565)},
    };
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const auto& [name, d] : kinds) files.emplace_back(name + ".bmp", bitmap_fixture::build(d));

    // One of the scene's own size, so that whole rows and the last one's padding are met too.
    description ship = picture(24);
    ship.width = 97;
    ship.height = 171;
    ship.values.resize(97 * 171, 0xFF00FF);
    files.emplace_back("lollipop_size_24.bmp", bitmap_fixture::build(ship));
    return files;
}

// The draw target's input: x, y, mode, source, an own width and height, then pixel bytes.
std::vector<std::uint8_t> draw_input(float x, float y, bool transparent, std::uint8_t source) {
    std::vector<std::uint8_t> bytes(14 + 8);
    std::memcpy(bytes.data(), &x, 4);
    std::memcpy(bytes.data() + 4, &y, 4);
    bytes[8] = transparent ? 1 : 0;
    bytes[9] = source;
    bytes[10] = 41;   // own sizes: 42 x 600
    bytes[12] = 0x57; bytes[13] = 0x02;
    for (std::size_t i = 14; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37);
    return bytes;
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> draws() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float huge = std::numeric_limits<float>::max();
    const std::vector<std::pair<float, float>> places = {
        {0, 0},         {60.4f, 110.5f},   {-0.5f, 0.49999997f}, {-199.5f, -243.5f}, {549.5f, 315.5f},
        {-550, -316},   {550, 316},        {1.0e9f, 0},          {-1.0e9f, 0},       {0, 2147483648.0f},
        {0, -2147483648.0f}, {nan, 0},    {0, nan},             {inf, 0},           {0, -inf},
        {huge, -huge},  {-huge, 5},        {1.0e-45f, -1.0e-45f},
    };
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs;
    int n = 0;
    for (const auto& [x, y] : places)
        for (const std::uint8_t source : {0, 1, 2, 0x80})
            for (const bool transparent : {false, true})
                inputs.emplace_back("place_" + std::to_string(n++), draw_input(x, y, transparent, source));
    return inputs;
}

// The frame target's input: each operation's byte, then its arguments. Images are 0 to 4 (0 is
// 6 x 4, 1 is 13 x 9, 2 is the screen's 40 x 30), 5 is the screen; positions are whole, within
// -60..59, and lines within -5..34.
class frame_sequence {
public:
    frame_sequence& lock() { return put({0}); }
    frame_sequence& unlock(int first, int last) { return put({2, line(first), line(last)}); }
    frame_sequence& draw(int source, bool transparent, int x, int y) {
        return put({4, byte(source), byte(transparent ? 1 : 0), byte(x + 60), 0, byte(y + 60), 0});
    }
    frame_sequence& write_row(int picture, int y, int x, std::uint8_t colour) {
        return put({8, byte(picture), byte(y), byte(x), 0, colour});
    }
    frame_sequence& read_screen() { return put({10}); }
    frame_sequence& take() { return put({11}); }

    std::vector<std::uint8_t> bytes;

private:
    static std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value); }
    static std::uint8_t line(int value) { return byte(value + 5); }
    frame_sequence& put(std::initializer_list<std::uint8_t> more) {
        bytes.insert(bytes.end(), more);
        return *this;
    }
};

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> frame_sequences() {
    frame_sequence shown_every_frame;
    for (int t = 0; t < 8; ++t)
        shown_every_frame.lock()
            .draw(2, false, 0, 0)
            .draw(0, true, 3 * t, 4)
            .draw(1, true, 25 - 3 * t, 10 + t)
            .unlock(0, -1)
            .take();

    // Eight sprites in two rows of four. After a first frame shown whole, the rows take turns to
    // move a column, each frame naming the lines of the row that moved, and the frames are taken
    // only at the end.
    frame_sequence rows_taking_turns;
    int moved[2] = {0, 0};
    for (int t = 0; t < 7; ++t) {
        const int row = t % 2;
        if (t > 0) ++moved[row];
        rows_taking_turns.lock();
        for (int i = 0; i < 8; ++i) rows_taking_turns.draw(0, false, i % 4 * 10 + moved[i / 4], i / 4 * 5);
        if (t == 0)
            rows_taking_turns.unlock(0, -1).take();
        else
            rows_taking_turns.unlock(row * 5, row * 5 + 3);
    }
    rows_taking_turns.take();

    frame_sequence nested_with_writes;
    nested_with_writes.lock()
        .draw(2, false, 0, 0)
        .lock()
        .draw(0, true, 5, 6)
        .read_screen()
        .write_row(0, 1, 2, 0x90)
        .draw(0, true, 5, 12)
        .unlock(2, 5)
        .write_row(5, 20, 3, 0x91)
        .unlock(10, 12)
        .write_row(5, 25, 3, 0x92)
        .take()
        .lock()
        .unlock(-1, -1)
        .take();

    // The same two sprites frame after frame, the screen written between frames and inside one,
    // the unlocks naming the sprites' lines or every line.
    frame_sequence still_frames_around_writes;
    const auto still_frame = [&](int last_line) {
        still_frames_around_writes.lock().draw(0, true, 5, 3).draw(1, false, 20, 1).unlock(0, last_line);
    };
    still_frame(9);
    still_frames_around_writes.take().write_row(5, 20, 3, 0x93);
    still_frame(9);
    still_frame(-1);
    still_frames_around_writes.take().lock().write_row(5, 22, 3, 0x94);
    still_frame(9);
    still_frames_around_writes.unlock(0, 9);
    still_frame(9);
    still_frame(-1);
    still_frames_around_writes.take();

    return {{"shown_every_frame", shown_every_frame.bytes},
            {"still_frames_around_writes", still_frames_around_writes.bytes},
            {"rows_taking_turns", rows_taking_turns.bytes},
            {"nested_with_writes", nested_with_writes.bytes}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const fs::path top = argv[1];
    for (const auto& [target, inputs] : {std::pair{"load_bitmap_fuzz", bitmaps()}, std::pair{"draw_image_fuzz", draws()},
                                         std::pair{"frame_sequence_fuzz", frame_sequences()}}) {
        fs::create_directories(top / target);
        for (const auto& [name, bytes] : inputs)
            if (!write(top / target / name, bytes)) {
                std::fprintf(stderr, "make_corpus: cannot write %s\n", (top / target / name).c_str());
                return 1;
            }
    }
    return 0;
}
