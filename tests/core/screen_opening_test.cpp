// What open_screen makes of its arguments and of a window that cannot be shown, the same on every
// system: the backend's window stands in.

#include "core/frame/frame.h"
#include "platform.h"
#include "stand_in_system.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

class screen_opening : public testing::Test {
protected:
    void SetUp() override { stand_in_system::forget(); }
    void TearDown() override {
        close_frame();
        stand_in_system::forget();
    }
};

struct refused_case {
    const char* name;
    int width;
    int height;
    int bits_per_pixel;
    const char* reason;
    friend void PrintTo(const refused_case& c, std::ostream* out) { *out << c.name; }
};

class refused_window : public screen_opening, public testing::WithParamInterface<refused_case> {};

// At namespace scope because stand_in_system::window is a plain function pointer, and a lambda
// that captured a local flag would not convert to one.
bool window_asked = false;

TEST_P(refused_window, opens_nothing_and_says_why) {
    const refused_case& c = GetParam();
    window_asked = false;
    // The assignment is also the return value, so this window would be shown if asked for. A false
    // from open_screen can then come only from its own check of the arguments.
    stand_in_system::window = [](int, int, std::string&) { return window_asked = true; };
    EXPECT_FALSE(open_screen(c.width, c.height, c.bits_per_pixel, 0, true, 0));
    EXPECT_EQ(screen_error(), c.reason);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_FALSE(window_asked) << "the backend was asked for a window";
}

// Each row breaks one rule at its edge: 16385 is one past the limit while the other side is a
// valid 1, and the 24-bit row has a valid 8 x 4 size, so only the depth can be the reason.
const refused_case refused[] = {
    {"no_width", 0, 4, 32, "a window of 0 x 4 cannot be opened: each side must be 1 to 16384 pixels"},
    {"negative_height", 8, -1, 32, "a window of 8 x -1 cannot be opened: each side must be 1 to 16384 pixels"},
    {"wider_than_any_display", 16385, 1, 32, "a window of 16385 x 1 cannot be opened: each side must be 1 to 16384 pixels"},
    {"taller_than_any_display", 1, 16385, 32, "a window of 1 x 16385 cannot be opened: each side must be 1 to 16384 pixels"},
    {"largest_ints", INT_MAX, INT_MAX, 32,
     "a window of 2147483647 x 2147483647 cannot be opened: each side must be 1 to 16384 pixels"},
    {"not_32_bits", 8, 4, 24, "only a 32-bit window can be opened"},
};
INSTANTIATE_TEST_SUITE_P(sizes, refused_window, testing::ValuesIn(refused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(screen_opening, a_window_not_shown_leaves_no_frame_and_says_why_and_the_next_call_tries_again) {
    stand_in_system::window = [](int, int, std::string& why) {
        why = "no display to show it on";
        return false;
    };
    EXPECT_FALSE(open_screen(8, 4, 32, 0, true, 0));
    EXPECT_EQ(screen_error(), "no display to show it on");
    EXPECT_EQ(screen(), nullptr);
    stand_in_system::forget();
    // The width differs from the refused 8, so a frame left over from the failed call would show
    // up here, as a failure or as the wrong width.
    EXPECT_TRUE(open_screen(16, 4, 32, 0, true, 0));
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->width, 16);
}

// A second open at the size of the window open is that window; at another size it names it.
TEST_F(screen_opening, a_second_time_at_the_same_size_is_the_window_already_open) {
    ASSERT_TRUE(open_screen(8, 4, 32, 0, true, 0));
    const image_handle frame = screen();
    // From here the backend refuses every window, so the second open succeeds only if it does not
    // depend on asking again. The equal handle shows that the frame was not replaced either.
    stand_in_system::window = [](int, int, std::string&) { return false; };
    EXPECT_TRUE(open_screen(8, 4, 32, 0, true, 0));
    EXPECT_EQ(screen(), frame);
}

TEST_F(screen_opening, a_second_time_at_another_size_fails_saying_which_window_is_open) {
    ASSERT_TRUE(open_screen(8, 4, 32, 0, true, 0));
    EXPECT_FALSE(open_screen(16, 4, 32, 0, true, 0));
    EXPECT_EQ(screen_error(), "a window of 8 x 4 is open already");
    // A failed open must leave the first window usable, at its own width of 8.
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->width, 8);
}

}  // namespace
