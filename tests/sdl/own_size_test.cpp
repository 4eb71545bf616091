// The size a window manager gives the window back after full screen or a maximise, and when the
// window asks for its own again.

#include "sdl/desktop/own_size.h"

#include <gtest/gtest.h>

namespace {

constexpr pixel_size screen{1920, 1080};
constexpr pixel_size own{550, 316};

struct size_case {
    const char* name;
    bool awaiting;
    bool full_screen;
    pixel_size given;
    own_size_step expected;
};

const size_case cases[] = {
    {"own_size_given_back", true, false, own, {false, false}},
    {"a_few_rows_short_asked_back_once", true, false, {550, 313}, {false, true}},
    {"a_maximised_size_asked_back", true, false, {1920, 1041}, {false, true}},
    // The screen's size may still come after the switch back: the size given back is yet to come.
    {"the_screen_s_size_still_awaited", true, false, screen, {true, false}},
    {"in_full_screen_nothing_asked", true, true, {550, 313}, {true, false}},
    {"nothing_awaited_nothing_asked", false, false, {550, 313}, {false, false}},
    {"nothing_awaited_in_full_screen", false, true, screen, {false, false}},
};

class own_size : public testing::TestWithParam<size_case> {};

TEST_P(own_size, is_asked_back_once_on_the_first_size_given_out_of_full_screen) {
    const size_case& c = GetParam();
    const own_size_step step = on_size_given(c.awaiting, c.full_screen, c.given, screen, own);
    EXPECT_EQ(step.still_awaiting, c.expected.still_awaiting);
    EXPECT_EQ(step.ask_for_own_size, c.expected.ask_for_own_size);
}

INSTANTIATE_TEST_SUITE_P(sizes, own_size, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
