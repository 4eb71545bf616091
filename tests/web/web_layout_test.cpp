// Where the page puts the scene, its touch controls and its line: at the sizes of phones and
// desktops, and, over a sweep of rooms, nothing over the scene where the page has room for it.

#include "web/window/web_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr int frame_width = 550, frame_height = 316;
// A phone's buttons: 56 CSS pixels, 8 apart, at three device pixels to one.
constexpr controls_and_line phone_controls{168, 24, 0};

rect scene_rect(const page_layout& layout) {
    return {layout.scene.x, layout.scene.y, frame_width * layout.scene.factor, frame_height * layout.scene.factor};
}

bool inside(const rect& inner, const rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

struct layout_case {
    const char* name;
    int room_width, room_height;
    controls_and_line extras;
    controls_place controls;
    int factor;
    friend void PrintTo(const layout_case& c, std::ostream* out) { *out << c.name; }
};

const layout_case layout_cases[] = {
    {"a_phone_upright_below", 1170, 2532, phone_controls, controls_place::below, 2},
    {"a_phone_on_its_side_beside", 2532, 1170, phone_controls, controls_place::beside, 3},
    {"a_desktop_without_touch", 1400, 900, {}, controls_place::none, 2},
    {"a_wide_tablet_below_where_that_gives_the_larger_factor", 1600, 1000, {112, 16, 0}, controls_place::below, 2},
    {"a_square_room_taller_than_wide_prefers_below", 1300, 1310, {112, 16, 0}, controls_place::below, 2},
    {"no_room_beside_nor_below_over_the_corners", 600, 340, {112, 16, 0}, controls_place::over, 1},
    {"a_room_smaller_than_the_scene_over_it_cut", 500, 280, {64, 8, 0}, controls_place::over, 1},
};

class page_layouts : public testing::TestWithParam<layout_case> {};

TEST_P(page_layouts, place_the_controls_and_fit_the_scene) {
    const layout_case& c = GetParam();
    const page_layout layout = lay_out_page(frame_width, frame_height, c.room_width, c.room_height, c.extras);
    EXPECT_EQ(layout.controls, c.controls);
    EXPECT_EQ(layout.scene.factor, c.factor);
    const rect room{0, 0, c.room_width, c.room_height};
    for (const rect& button : layout.buttons) {
        if (c.controls == controls_place::none) {
            EXPECT_TRUE(button.empty());
            continue;
        }
        EXPECT_EQ(button.width, c.extras.button);
        EXPECT_TRUE(inside(button, room)) << button.x << ", " << button.y;
        if (c.controls == controls_place::over) {
            EXPECT_TRUE(inside(button, intersection(scene_rect(layout), room))) << button.x << ", " << button.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, page_layouts, testing::ValuesIn(layout_cases),
                         [](const testing::TestParamInfo<layout_case>& info) { return std::string(info.param.name); });

TEST(page_layout, left_and_right_at_the_left_up_and_down_at_the_right) {
    const page_layout layout = lay_out_page(frame_width, frame_height, 1170, 2532, phone_controls);
    const auto& b = layout.buttons;
    EXPECT_LT(b[left_button].right(), b[right_button].x + 1);
    EXPECT_EQ(b[left_button].y, b[right_button].y);
    EXPECT_EQ(b[up_button].x, b[down_button].x);
    EXPECT_LT(b[up_button].bottom(), b[down_button].y + 1);
    EXPECT_LT(b[right_button].right(), b[up_button].x);
    // At the room's foot, where thumbs rest, a gap above its edge; the scene centred in the room
    // above them.
    EXPECT_EQ(b[down_button].bottom(), 2532 - 24);
    const rect scene = scene_rect(layout);
    EXPECT_EQ(scene.x, (1170 - scene.width) / 2);
    EXPECT_NEAR(scene.y, b[up_button].y - 24 - scene.bottom(), 1);
}

// Below the scene the line goes just above the controls, which stay where they are as it comes and
// goes; the scene rises above it where it would cover it, and is drawn a factor smaller where the
// room above does not hold it.
TEST(page_layout, below_the_scene_the_line_lies_above_the_controls_which_stay) {
    const page_layout without = lay_out_page(frame_width, frame_height, 1170, 2532, phone_controls);
    EXPECT_EQ(without.line_lift, 2532 - without.buttons[up_button].y + 24);
    for (const int line_height : {174, 900, 1500}) {
        const page_layout with = lay_out_page(frame_width, frame_height, 1170, 2532, {168, 24, line_height});
        EXPECT_EQ(with.controls, controls_place::below);
        EXPECT_EQ(with.buttons, without.buttons) << line_height;
        EXPECT_EQ(with.line_lift, without.line_lift) << line_height;
        EXPECT_LE(scene_rect(with).bottom(), 2532 - with.line_lift - line_height) << line_height;
        EXPECT_GE(with.scene.y, 0) << line_height;
        EXPECT_EQ(with.scene.factor, line_height < 1500 ? 2 : 1) << line_height;
    }
    EXPECT_EQ(lay_out_page(frame_width, frame_height, 1170, 2532, {168, 24, 174}).scene, without.scene);
}

// Elsewhere it lies across the room's foot.
TEST(page_layout, beside_the_scene_the_line_lies_at_the_foot) {
    EXPECT_EQ(lay_out_page(frame_width, frame_height, 2532, 1170, {168, 24, 105}).line_lift, 0);
    EXPECT_EQ(lay_out_page(frame_width, frame_height, 1400, 900, {0, 0, 40}).line_lift, 0);
}

TEST(page_layout, without_controls_the_scene_is_centred) {
    const page_layout layout = lay_out_page(frame_width, frame_height, 1400, 900, {});
    EXPECT_EQ(layout.scene, centred_view(frame_width, frame_height, 2, 1400, 900));
}

// A line too tall for the margin below the scene: the scene rises where the margin above makes up
// for it, and is drawn a factor smaller where it does not.
TEST(page_layout, the_line_moves_the_scene_up_or_makes_it_smaller) {
    const page_layout raised = lay_out_page(frame_width, frame_height, 1400, 700, {0, 0, 40});
    EXPECT_EQ(raised.scene.factor, 2);
    EXPECT_EQ(raised.scene.y + 632, 660);
    const page_layout smaller = lay_out_page(frame_width, frame_height, 1400, 657, {0, 0, 35});
    EXPECT_EQ(smaller.scene.factor, 1);
    EXPECT_LE(smaller.scene.y + 316, 657 - 35);
    const page_layout room_enough = lay_out_page(frame_width, frame_height, 800, 457, {0, 0, 35});
    EXPECT_EQ(room_enough.scene, centred_view(frame_width, frame_height, 1, 800, 457));
}

// Over rooms from smaller than the scene to four times it, with and without controls and a line:
// no button covers another, the scene, or the line, unless the layout says they go over the scene.
TEST(page_layout, nothing_covers_the_scene_where_there_is_room) {
    for (const controls_and_line extras : {controls_and_line{}, controls_and_line{0, 0, 40},
                                           controls_and_line{112, 16, 0}, controls_and_line{168, 24, 60},
                                           controls_and_line{64, 8, 30}}) {
        for (int width = 300; width <= 2600; width += 37) {
            for (int height = 200; height <= 2600; height += 41) {
                const page_layout layout = lay_out_page(frame_width, frame_height, width, height, extras);
                const std::string where = std::to_string(width) + " x " + std::to_string(height) + ", buttons of " +
                                          std::to_string(extras.button) + ", a line of " +
                                          std::to_string(extras.line_height);
                const rect scene = scene_rect(layout);
                const rect line{0, height - layout.line_lift - extras.line_height, width, extras.line_height};
                const bool scene_fits = scene.width <= width && scene.height + extras.line_height <= height;
                if (scene_fits) {
                    ASSERT_TRUE(inside(scene, {0, 0, width, height})) << where;
                    ASSERT_FALSE(overlap(scene, line)) << where;
                }
                if (layout.controls == controls_place::none) continue;
                for (int i = 0; i < 4; ++i) {
                    const rect& button = layout.buttons[static_cast<std::size_t>(i)];
                    for (int j = i + 1; j < 4; ++j)
                        ASSERT_FALSE(overlap(button, layout.buttons[static_cast<std::size_t>(j)])) << where;
                    if (layout.controls != controls_place::over) {
                        ASSERT_FALSE(overlap(button, scene)) << where;
                        ASSERT_TRUE(inside(button, {0, 0, width, height})) << where;
                        ASSERT_FALSE(overlap(button, line)) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
