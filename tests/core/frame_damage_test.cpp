// What a frame marks changed, against the last one, and that the screen then holds what drawing
// every frame whole would have left.

#include "bitmap_fixture.h"
#include "core/frame/frame.h"
#include "core/lock/facility_lock.h"
#include "pixel_check.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const rect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

constexpr int frame_width = 20;
constexpr int frame_height = 12;

struct placed {
    image_handle picture;
    float x;
    float y;
    draw_mode mode;
};
using frame = std::vector<placed>;

class frame_damage : public testing::Test {
protected:
    void SetUp() override {
        open_frame(frame_width, frame_height);
        backdrop = create_image(frame_width, frame_height, 0, 0, false);
        sprite = create_image(4, 3, 0, 0, true);
        // A colour frame round a magenta middle, its left column wholly magenta: only columns 1
        // to 3 are ever written by a colour-keyed draw of it.
        const std::vector<std::uint32_t> backdrop_pixels = numbered_pixels(frame_width * frame_height, 0x10000);
        std::copy(backdrop_pixels.begin(), backdrop_pixels.end(), backdrop->writable_pixels().begin());
        const std::uint32_t m = unfilled_pixel;
        const std::vector<std::uint32_t> sprite_pixels = {m, 0xA1, 0xA2, 0xA3,  //
                                                          m, 0xA4, m, 0xA5,     //
                                                          m, 0xA6, 0xA7, 0xA8};
        std::copy(sprite_pixels.begin(), sprite_pixels.end(), sprite->writable_pixels().begin());
        reference = image(frame_width, frame_height, 0);
        // Whatever the frame held before the first comparable frame is shown as it is.
        play({{backdrop, 0, 0, draw_mode::copy}});
        taken();
    }
    void TearDown() override { close_frame(); }

    static std::vector<std::uint32_t> numbered_pixels(int count, std::uint32_t base) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) pixels[static_cast<std::size_t>(i)] = base + static_cast<std::uint32_t>(i);
        return pixels;
    }

    // The draws onto the screen, and the same at once onto the reference.
    void draw(const frame& draws) {
        for (const placed& d : draws) {
            draw_image(screen(), d.x, d.y, d.picture, d.mode);
            draw_image(&reference, d.x, d.y, d.picture, d.mode);
        }
    }

    // Draws the frame between a lock and an unlock of the lines given, every line by default.
    void play(const frame& draws, int first_line = -1, int last_line = -1) {
        lock_screen();
        draw(draws);
        unlock_screen(first_line, last_line);
    }

    // The rectangles marked changed since the last call, top-left first.
    static std::vector<rect> taken() {
        std::lock_guard guard(facility_lock());
        region changed;
        if (!take_changed_region(changed)) return {};
        std::vector<rect> rects(changed.rects().begin(), changed.rects().end());
        std::sort(rects.begin(), rects.end(), [](const rect& a, const rect& b) {
            return std::pair(a.y, a.x) < std::pair(b.y, b.x);
        });
        return rects;
    }

    testing::AssertionResult screen_as_drawn_whole() const { return same_pixels(*screen(), reference.pixels()); }

    frame scene_at(float x, float y) const {
        return {{backdrop, 0, 0, draw_mode::copy}, {sprite, x, y, draw_mode::transparent}};
    }

    image_handle backdrop = nullptr;
    image_handle sprite = nullptr;
    image reference;
};

const rect whole_screen = lines(frame_width, 0, frame_height - 1);

TEST_F(frame_damage, a_frame_like_the_last_marks_nothing) {
    play(scene_at(5, 4));
    taken();
    play(scene_at(5.4f, 3.6f));  // the same places once rounded
    EXPECT_EQ(taken(), std::vector<rect>{});
    EXPECT_TRUE(screen_as_drawn_whole());
}

TEST_F(frame_damage, a_picture_moved_by_one_pixel_marks_where_it_was_and_where_it_is) {
    play(scene_at(5, 4));
    taken();
    play(scene_at(6, 4));
    // Columns 1 to 3 of the sprite hold colour: from 6 to 8 before, 7 to 9 now.
    EXPECT_EQ(taken(), (std::vector<rect>{{6, 4, 4, 3}}));
    EXPECT_TRUE(screen_as_drawn_whole());
}

TEST_F(frame_damage, pictures_moved_apart_mark_a_rectangle_each) {
    const frame two_sprites_at_the_edges = {{backdrop, 0, 0, draw_mode::copy},
                                            {sprite, 0, 0, draw_mode::transparent},
                                            {sprite, 16, 9, draw_mode::copy}};
    play(two_sprites_at_the_edges);
    taken();
    play({{backdrop, 0, 0, draw_mode::copy},
          {sprite, 0, 1, draw_mode::transparent},
          {sprite, 17, 9, draw_mode::copy}});  // cut at the right edge and the bottom
    EXPECT_EQ(taken(), (std::vector<rect>{{1, 0, 3, 4}, {16, 9, 4, 3}}));
    EXPECT_TRUE(screen_as_drawn_whole());
}

// A picture changed between two frames, each way the facility's calls or a test change one, is
// drawn again where its old version wrote and where its new one does.
struct change_case {
    const char* name;
    void (*change)(image_handle picture);
    friend void PrintTo(const change_case& c, std::ostream* out) { *out << c.name; }
};

void reload_with_one_pixel_of_colour(image_handle picture) {
    bitmap_fixture::description d;
    d.width = 4;
    d.height = 3;
    d.values.assign(12, 0x00FF00FF);
    d.values[5] = 0x123456;  // at (1, 1)
    const std::vector<std::uint8_t> file = bitmap_fixture::build(d);
    ASSERT_EQ(load_bitmap_from_memory(file.data(), file.size(), picture), load_result::loaded);
}

void write_one_pixel(image_handle picture) { picture->writable_row(1)[2] = 0xB0; }

const change_case changes[] = {
    {"reloaded", reload_with_one_pixel_of_colour},
    {"written", write_one_pixel},
};

class picture_changed_between_frames : public frame_damage, public testing::WithParamInterface<change_case> {};

TEST_P(picture_changed_between_frames, marks_where_it_is_drawn) {
    play(scene_at(5, 4));
    taken();
    GetParam().change(sprite);
    play(scene_at(5, 4));
    EXPECT_EQ(taken(), (std::vector<rect>{{6, 4, 3, 3}}));
    EXPECT_TRUE(screen_as_drawn_whole());
}

INSTANTIATE_TEST_SUITE_P(changes, picture_changed_between_frames, testing::ValuesIn(changes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(frame_damage, a_frame_of_another_length_marks_every_line_it_names) {
    play(scene_at(5, 4));
    taken();
    frame longer = scene_at(5, 4);
    longer.push_back({sprite, 10, 2, draw_mode::copy});
    play(longer);
    EXPECT_EQ(taken(), std::vector<rect>{whole_screen});
    EXPECT_TRUE(screen_as_drawn_whole());
    play(scene_at(5, 4), 2, 7);
    EXPECT_EQ(taken(), std::vector<rect>{lines(frame_width, 2, 7)});
}

// The program writes into the screen's pixels by loading a picture into it: here one pixel.
void load_one_pixel_into(image_handle dest) {
    bitmap_fixture::description d;
    d.width = 1;
    d.height = 1;
    d.values.assign(1, 0x000077);
    const std::vector<std::uint8_t> file = bitmap_fixture::build(d);
    ASSERT_EQ(load_bitmap_from_memory(file.data(), file.size(), dest), load_result::loaded);
}

TEST_F(frame_damage, a_write_into_the_screen_marks_every_line_the_unlock_names) {
    play(scene_at(5, 4));
    taken();
    // Between frames: the next one, though drawn like the last, is drawn and marked whole.
    load_one_pixel_into(screen());
    play(scene_at(5, 4));
    EXPECT_EQ(taken(), std::vector<rect>{whole_screen});
    EXPECT_TRUE(screen_as_drawn_whole());

    lock_screen();
    draw(scene_at(5, 4));
    load_one_pixel_into(screen());
    load_one_pixel_into(&reference);
    unlock_screen(-1, -1);
    EXPECT_EQ(taken(), std::vector<rect>{whole_screen});
    EXPECT_TRUE(screen_as_drawn_whole());
}

// Inside these two frames only the screen is drawn, so that its draws wait for the unlock until
// something reads the screen or writes a picture it was drawn from.
TEST_F(frame_damage, what_reads_the_screen_inside_a_frame_sees_the_draws_made_before) {
    play(scene_at(5, 4));
    taken();
    for (const placed& d : scene_at(6, 4)) draw_image(&reference, d.x, d.y, d.picture, d.mode);
    image read_back(frame_width, frame_height, 0);
    lock_screen();
    for (const placed& d : scene_at(6, 4)) draw_image(screen(), d.x, d.y, d.picture, d.mode);
    draw_image(&read_back, 0, 0, screen(), draw_mode::copy);
    EXPECT_EQ(read_back.row(4)[9], 0xA3u);
    EXPECT_TRUE(same_pixels(read_back, reference.pixels()));
    unlock_screen(-1, -1);
    EXPECT_EQ(taken(), (std::vector<rect>{{6, 4, 4, 3}}));
    EXPECT_TRUE(screen_as_drawn_whole());
}

TEST_F(frame_damage, a_picture_loaded_after_its_draw_inside_a_frame_shows_as_it_was_drawn) {
    play(scene_at(5, 4));
    taken();
    for (const placed& d : scene_at(6, 4)) draw_image(&reference, d.x, d.y, d.picture, d.mode);
    lock_screen();
    for (const placed& d : scene_at(6, 4)) draw_image(screen(), d.x, d.y, d.picture, d.mode);
    load_one_pixel_into(sprite);
    unlock_screen(-1, -1);
    EXPECT_EQ(taken(), (std::vector<rect>{{6, 4, 4, 3}}));
    EXPECT_TRUE(screen_as_drawn_whole());
}

TEST_F(frame_damage, a_change_outside_the_lines_named_stays_unmarked_until_an_unlock_names_it) {
    play(scene_at(5, 4));
    taken();
    play(scene_at(5, 8), 0, 5);
    EXPECT_EQ(taken(), (std::vector<rect>{{6, 4, 3, 2}}));
    EXPECT_TRUE(screen_as_drawn_whole());
    play(scene_at(5, 8));  // the same frame again, now with every line named
    EXPECT_EQ(taken(), std::vector<rect>{whole_screen});
}

}  // namespace
