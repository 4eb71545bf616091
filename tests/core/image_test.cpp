/*
 * Checks create_image against an opened frame: when it gives null, what the new pixels hold, and
 * how long a handle stays good. The fixture opens a 32 by 24 frame before each of its tests and
 * closes it afterwards, while the test without a screen does its own opening and closing.
 */
#include "allocation_watch.h"
#include "core/frame/frame.h"
#include "pixel_check.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// open_frame stands in for a window: images are made in the screen's format, so there must be one.
class create_image_with_screen : public testing::Test {
protected:
    void SetUp() override { open_frame(32, 24); }
    void TearDown() override { close_frame(); }
};

TEST(create_image_without_screen, is_null_before_a_screen_is_open_and_after_it_closes) {
    // Closing first makes the test start without a screen, whatever ran before it in the same
    // process.
    close_frame();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(create_image(4, 4, 0, 0, true), nullptr);
    EXPECT_EQ(create_image(4, 4, 0x123456, 32, false), nullptr);

    open_frame(8, 8);
    EXPECT_NE(create_image(4, 4, 0, 0, true), nullptr);
    close_frame();
    EXPECT_EQ(create_image(4, 4, 0, 0, true), nullptr);
}

// Tried under ulimit -v, a size the machine cannot give threw out of create_image and ended the
// program.
TEST_F(create_image_with_screen, is_null_when_its_pixels_cannot_be_had_and_the_next_one_is_made) {
    image_handle refused = nullptr;
    {
        // The limit lasts only for the inner block: the destructor lifts it before the assertions
        // and the second create_image need memory. The image's 1024 by 1024 pixels of four bytes
        // take 4 MiB, well over the limit of 1 << 20.
        struct short_of_memory {
            short_of_memory() { refuse_allocations_above(1 << 20); }
            ~short_of_memory() { refuse_allocations_above(0); }
        } meanwhile;
        refused = create_image(1024, 1024, 0, 0, true);
    }
    EXPECT_EQ(refused, nullptr);
    const image_handle made = create_image(4, 4, 0, 0, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 4);
}

TEST_F(create_image_with_screen, without_a_fill_every_pixel_is_opaque_magenta_whatever_fill_says) {
    for (const int depth : {0, 32}) {
        SCOPED_TRACE(depth);
        // The last argument asks for no fill, so the colour passed here must not show up in any
        // pixel.
        const image_handle made = create_image(5, 3, 0x00123456, depth, true);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->width, 5);
        EXPECT_EQ(made->height, 3);
        EXPECT_TRUE(same_pixels(*made, std::vector<std::uint32_t>(15, 0xFFFF00FF)));
    }
}

TEST_F(create_image_with_screen, with_a_fill_every_pixel_is_the_fill_top_byte_included) {
    // The top bytes 0x00, 0x80 and 0xFF show that it is neither forced to one value nor cleared.
    for (const std::uint32_t fill : {0x00000000u, 0x00123456u, 0xFFFF00FFu, 0x80ABCDEFu}) {
        SCOPED_TRACE(hex(fill));
        const image_handle made = create_image(1, 7, fill, 0, false);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(same_pixels(*made, std::vector<std::uint32_t>(7, fill)));
    }
}

TEST_F(create_image_with_screen, takes_depth_0_or_32_only) {
    for (const int depth : {-32, -1, 1, 8, 15, 16, 24, 31, 33, 64})
        EXPECT_EQ(create_image(2, 2, 0, depth, true), nullptr) << "depth " << depth;
}

TEST_F(create_image_with_screen, refuses_sizes_that_are_empty_negative_or_overflow) {
    // Checking only the product would let some of these through: -4 by -4 gives 16, and 65536 by
    // 65536 is 2 to the 32nd, which wraps to 0 in 32 bits.
    const struct {
        int width;
        int height;
    } sizes[] = {{0, 1},        {1, 0},        {0, 0},       {-1, 5},      {5, -1},        {-4, -4},
                 {INT_MIN, 1},  {1, INT_MIN},  {INT_MIN, -1}, {-1, INT_MIN}, {INT_MAX, 2},  {2, INT_MAX},
                 {65536, 65536}, {INT_MAX, INT_MAX}};
    for (const auto& s : sizes) EXPECT_EQ(create_image(s.width, s.height, 0, 0, true), nullptr) << s.width << " x " << s.height;
}

// The scene keeps its handles for the whole run, while it goes on making images.
TEST_F(create_image_with_screen, earlier_handles_stay_valid_as_more_images_are_made) {
    const image_handle first = create_image(3, 3, 0x00ABCDEF, 0, false);
    ASSERT_NE(first, nullptr);
    std::vector<image_handle> later;
    // Two hundred more images would make a growing array move its elements, so a handle pointing
    // into one would no longer reach the first image.
    for (int i = 0; i < 200; ++i) later.push_back(create_image(2, 2, static_cast<std::uint32_t>(i), 0, false));
    EXPECT_EQ(first->width, 3);
    EXPECT_TRUE(same_pixels(*first, std::vector<std::uint32_t>(9, 0x00ABCDEF)));
    for (const image_handle h : later) EXPECT_NE(h, first);
}

TEST_F(create_image_with_screen, the_screen_is_the_frame_that_was_opened) {
    const image_handle frame = screen();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 32);
    EXPECT_EQ(frame->height, 24);
    // The pixel count must be width times height exactly, with no padding at the row ends.
    EXPECT_EQ(frame->pixels().size(), 32u * 24u);
}

}  // namespace
