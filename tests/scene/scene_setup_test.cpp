/*
 * Runs set_up_scene() against the scripted facility and checks the log it leaves, both when the
 * window opens and when it is refused. Each case begins with play(), because the log and the
 * refusal outlast a case.
 */
#include "scene_constants.h"
#include "scene_state.h"
#include "stand_in_facility.h"

#include <gtest/gtest.h>

namespace {

TEST(set_up, opens_the_window_makes_three_buffers_and_loads_each_picture_into_its_own) {
    stand_in::play({});
    // Set to values other than the expected ones, so that the checks at the end cannot pass on
    // what was there before.
    ship_x = ship_y = -1;
    video_pending = false;
    ASSERT_TRUE(set_up_scene());

    const std::vector<stand_in::call>& calls = stand_in::calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].what, "open_screen");
    EXPECT_EQ(calls[0].a, 550);
    EXPECT_EQ(calls[0].b, 316);
    EXPECT_EQ(calls[0].text, "32 0 1 0");  // depth, pages, windowed, refresh rate

    const struct {
        int width;
        int height;
        image_handle* buffer;
        const char* file;
    } pictures[] = {{550, 316, &background, "background.bmp"},
                    {200, 244, &goodship, "goodship.bmp"},
                    {97, 171, &lollipop, "lollipop.bmp"}};
    // Call 0 is the window, so picture i is created by call 1 + i and loaded by call 4 + i.
    for (int i = 0; i < 3; ++i) {
        const stand_in::call& made = calls[1 + i];
        EXPECT_EQ(made.what, "create_image");
        EXPECT_EQ(made.a, pictures[i].width);
        EXPECT_EQ(made.b, pictures[i].height);
        EXPECT_EQ(made.text, "no fill");
        EXPECT_EQ(made.value, 0.0);  // the screen's pixel format
        EXPECT_EQ(made.target, *pictures[i].buffer);

        const stand_in::call& loaded = calls[4 + i];
        EXPECT_EQ(loaded.what, "load_bitmap");
        EXPECT_EQ(loaded.text, pictures[i].file);
        EXPECT_EQ(loaded.target, *pictures[i].buffer);
    }

    EXPECT_EQ(ship_x, 60.0);
    EXPECT_EQ(ship_y, 110.0);
    EXPECT_EQ(lollipop_x, 400.0);
    EXPECT_EQ(lollipop_y, 100.0);
    EXPECT_TRUE(video_pending);
}

TEST(set_up, stops_at_once_when_no_window_opens) {
    stand_in::play({});
    stand_in::refuse_window();
    EXPECT_FALSE(set_up_scene());
    // The refused opening is itself logged; nothing may follow it.
    EXPECT_EQ(stand_in::calls().size(), 1u);
}

}  // namespace
