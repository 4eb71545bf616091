// Writes the fuzz targets' seeds: for load_bitmap_fuzz a small file of every kind the loader
// accepts, made by the tests' own fixture builder; for draw_image_fuzz positions on and beyond
// every edge, NaN, infinities and huge values, in both modes and for every source size.
//
// Usage: make_corpus DIRECTORY (it fills DIRECTORY/load_bitmap_fuzz and DIRECTORY/draw_image_fuzz)

#include "bitmap_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const fs::path top = argv[1];
    for (const auto& [target, inputs] : {std::pair{"load_bitmap_fuzz", bitmaps()}, std::pair{"draw_image_fuzz", draws()}}) {
        fs::create_directories(top / target);
        for (const auto& [name, bytes] : inputs)
            if (!write(top / target / name, bytes)) {
                std::fprintf(stderr, "make_corpus: cannot write %s\n", (top / target / name).c_str());
                return 1;
            }
    }
    return 0;
}
