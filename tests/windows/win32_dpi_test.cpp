// The window's size at a monitor's density, as the window answers the system before a move onto a
// monitor of another density, and takes once there: the frame at that density's whole factor, as
// far as the work area holds it, in a frame and title bar drawn at that density.

#include "win32/window/win32_dpi.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int frame_width = 400;
constexpr int frame_height = 300;

TEST(window_size_at_dpi, is_the_frame_at_the_densitys_factor_that_the_work_area_holds) {
    const RECT large_work{0, 0, 3840, 2160};
    const RECT small_work{1920, 0, 1920 + 700, 500};
    const struct {
        UINT dpi;
        RECT work;
        int factor;
    } cases[] = {
        {96, large_work, 1},  {120, large_work, 1}, {144, large_work, 2},
        {192, large_work, 2}, {288, large_work, 3}, {288, small_work, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const RECT decoration = outer_rect({0, 0, 0, 0}, window_style, c.dpi);
        const SIZE size = window_size_at_dpi(frame_width, frame_height, window_style, c.dpi, c.work);
        EXPECT_EQ(size.cx - (decoration.right - decoration.left), frame_width * c.factor);
        EXPECT_EQ(size.cy - (decoration.bottom - decoration.top), frame_height * c.factor);
    }
}

}  // namespace
