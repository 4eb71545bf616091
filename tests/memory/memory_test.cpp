// What the facility allocates, counted by a replaced global operator new: nothing for a whole
// frame, and for a bitmap load no more than the buffer's own size calls for, whatever the header
// claims.

#include "bitmap_fixture.h"
#include "core/frame/frame.h"
#include "core/keys/key_queue.h"
#include "core/lock/facility_lock.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

namespace {

// These are constant-initialized, so operator new can use them even for allocations made before
// main, and atomic because any thread may allocate.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> bytes_in_use{0};
std::atomic<long> peak_bytes{0};

// Each block carries its size in front, so that delete can count it off.
constexpr std::size_t header = alignof(std::max_align_t);

void* allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + header));
    if (block == nullptr) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    if (counting.load()) {
        allocations.fetch_add(1);
        const long now = bytes_in_use.fetch_add(static_cast<long>(size)) + static_cast<long>(size);
        // Raises the peak without a lock. A failed exchange reloads peak, so the loop ends once
        // this value is stored or another thread has stored one at least as high. With 100 bytes
        // in use and a peak of 120, a request for 50 makes the peak 150.
        long peak = peak_bytes.load();
        while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
        }
    } else {
        *reinterpret_cast<std::size_t*>(block) |= ~(~std::size_t{0} >> 1);  // not counted: not counted off
    }
    // The header is a full maximum alignment long, more than the size alone may need, so that the
    // pointer handed out stays as well aligned as malloc's.
    return block + header;
}

void release(void* p) {
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - header;
    const std::size_t recorded = *reinterpret_cast<std::size_t*>(block);
    // The mask is the top bit alone, set on blocks made while nothing was counted. Without it,
    // freeing an old block of 1000 bytes during a count would hide 1000 bytes of new use.
    if ((recorded & ~(~std::size_t{0} >> 1)) == 0) bytes_in_use.fetch_sub(static_cast<long>(recorded));
    std::free(block);
}

// Counts what is allocated while it lives.
struct allocation_count {
    // The counters are shared and start again from zero here, so only one count may live at a
    // time. Counting is switched on last, after the reset.
    allocation_count() {
        allocations = 0;
        bytes_in_use = 0;
        peak_bytes = 0;
        counting = true;
    }
    ~allocation_count() { counting = false; }
    long made() const { return allocations.load(); }
    long peak() const { return peak_bytes.load(); }
};

}  // namespace

// These replace the operators for the whole test program, GoogleTest included. They belong
// together: a block from allocate must come back through release, since free needs the address in
// front of the header.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

namespace bf = bitmap_fixture;

struct scene_images {
    image_handle background;
    image_handle ship;
    image_handle lollipop;
};

scene_images make_scene() {
    // A frame that is already open is reused, so tests can call this in any order. They call it
    // before they start counting, which keeps the images' own memory out of the result.
    if (screen() == nullptr) open_frame(550, 316);
    return {create_image(550, 316, 0, 0, true), create_image(200, 244, 0, 0, true), create_image(97, 171, 0, 0, true)};
}

TEST(allocations, a_whole_frame_and_the_key_calls_of_a_pass_allocate_nothing) {
    const scene_images scene = make_scene();
    ASSERT_NE(scene.lollipop, nullptr);
    {
        // The keys are queued before the count begins, so only reading them is measured.
        std::lock_guard guard(facility_lock());
        queue_key_without_character(72);
        queue_character(27);
    }

    const allocation_count count;
    for (int pass = 0; pass < 3; ++pass) {
        lock_screen();
        draw_image(screen(), 0.0f, 0.0f, scene.background, draw_mode::copy);
        // The ship starts 95.5 lines above the frame, so drawing it cut off at the top is measured
        // too, at a slightly different place in each pass.
        draw_image(screen(), 61.4f - pass, -95.5f, scene.ship, draw_mode::transparent);
        draw_image(screen(), 400.0f, 104.9f, scene.lollipop, draw_mode::transparent);
        unlock_screen(-1, -1);
        EXPECT_FALSE(key_held(72 + pass));
        EXPECT_LE(next_key().size(), 2u);  // two keys, then none: all short enough to need no heap
    }
    EXPECT_EQ(count.made(), 0);
}

// The claimed size is set into a file that holds one small row.
std::vector<std::uint8_t> claiming(std::uint16_t bits, std::int32_t width, std::int32_t height) {
    bf::description d;
    d.bits = bits;
    if (bits <= 8) d.colours = {0xFF00FF, 0x102030};
    std::vector<std::uint8_t> file = bf::build(d);
    // The cast keeps the bits of a negative height, which marks rows stored top down: -2000000 is
    // written as 4292967296.
    bf::patch_u32(file, bf::width_field, static_cast<std::uint32_t>(width));
    bf::patch_u32(file, bf::height_field, static_cast<std::uint32_t>(height));
    return file;
}

// Unlike the claimed sizes, this one is true: the file holds all 600 x 400 pixels, more than the
// 550 x 316 background in both directions.
std::vector<std::uint8_t> larger_than_the_buffer() {
    bf::description d;
    d.width = 600;
    d.height = 400;
    d.values.assign(600 * 400, 0x336699);
    return bf::build(d);
}

struct claim_case {
    const char* name;
    std::vector<std::uint8_t> file;
};

void PrintTo(const claim_case& c, std::ostream* out) { *out << c.name; }

class load_memory : public testing::TestWithParam<claim_case> {};

// One row of the buffer, and a few bytes, is all the loader needs; reading a file adds the stdio
// buffer, 32 KiB.
TEST_P(load_memory, stays_within_one_buffer_row_whatever_the_header_claims) {
    const scene_images scene = make_scene();
    // 2216 bytes. A row as wide as the header claims would take 9000000 bytes at 24 bits, so a
    // loader that sized its memory by the header would go far past this.
    const long one_row = 550 * 4 + 16;
    const std::vector<std::uint8_t>& file = GetParam().file;
    {
        const allocation_count count;
        load_bitmap_from_memory(file.data(), file.size(), scene.background);
        EXPECT_LE(count.peak(), one_row);
    }

    // The random number keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("memory_test_" + std::string(GetParam().name) + std::to_string(std::random_device{}()));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded, and the stream's buffer is freed before counting starts.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    {
        const allocation_count count;
        load_bitmap(path.string().c_str(), scene.background);
        // The allowance is twice the stdio buffer, which leaves room for small extras such as the
        // path string made inside the count.
        EXPECT_LE(count.peak(), one_row + 64 * 1024);
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(claims, load_memory,
                         testing::Values(claim_case{"rgb24_3000000_by_2000000_bottom_up", claiming(24, 3000000, 2000000)},
                                         claim_case{"rgb24_3000000_by_2000000_top_down", claiming(24, 3000000, -2000000)},
                                         claim_case{"rgb32_3000000_by_2000000_top_down", claiming(32, 3000000, -2000000)},
                                         claim_case{"indexed1_3000000_by_2000000_top_down", claiming(1, 3000000, -2000000)},
                                         claim_case{"rgb24_600_by_400_whole", larger_than_the_buffer()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
