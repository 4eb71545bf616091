// The end of the process beside the window thread, whichever thread calls exit and whatever the window
// thread is doing then. Each case runs in a process of its own (a death test) with steps of a window
// that is none, and must end, with the status given to exit rather than in std::terminate.

#include "core/pixels/image.h"
#include "platform.h"
#include "core/window_thread/window_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int status = 5;  // not 3, which is abort's on Windows

// What the case's window thread does: serve until told to stop, call exit, or hang.
enum class window_does { serves, exits_while_serving, exits_holding_the_lock, exits_while_opening, hangs,
                         hangs_holding_the_lock };
window_does behaviour = window_does::serves;
// Kept by the window thread once it serves, or holds the lock it hangs with.
std::promise<void> under_way;

[[noreturn]] void hang() {
    for (;;) std::this_thread::sleep_for(1h);
}

bool open_step(int, int, std::string&) {
    if (behaviour == window_does::exits_while_opening) std::exit(status);
    return true;
}

void serve_step() {
    switch (behaviour) {
    case window_does::exits_holding_the_lock: lock_screen(); [[fallthrough]];
    case window_does::exits_while_serving: std::exit(status);
    case window_does::hangs_holding_the_lock: lock_screen(); [[fallthrough]];
    case window_does::hangs: under_way.set_value(); hang();
    default: break;
    }
    under_way.set_value();
    while (!window_thread_stopping()) std::this_thread::sleep_for(1ms);
}

void close_step() { std::fputs("window closed", stderr); }

// The program's thread draws frames as the scene does, until the window thread ends the process.
[[noreturn]] void draw_frames() {
    for (;;) {
        lock_screen();
        unlock_screen(-1, -1);
        std::this_thread::sleep_for(1ms);
    }
}

enum class exit_from { program_thread, window_thread };

[[noreturn]] void run_the_case(window_does window, exit_from thread) {
    // A case that would hang ends with another status instead, and fails.
    std::thread([] {
        std::this_thread::sleep_for(30s);
        std::_Exit(status + 1);
    }).detach();
    behaviour = window;
    start_window_thread(8, 4, 32, {open_step, serve_step, close_step, nullptr});
    if (thread == exit_from::window_thread) draw_frames();
    under_way.get_future().wait();
    std::exit(status);
}

struct ending_case {
    const char* name;
    window_does window;
    exit_from thread;
    const char* written;  // on standard error: whether the window was closed
    friend void PrintTo(const ending_case& c, std::ostream* out) { *out << c.name; }
};

class exit_called : public testing::TestWithParam<ending_case> {};

TEST_P(exit_called, ends_the_process_with_its_status) {
    const ending_case& c = GetParam();
    EXPECT_EXIT(run_the_case(c.window, c.thread), testing::ExitedWithCode(status), c.written);
}

// The window is closed only by a window thread that answers; one that called exit itself, or hangs,
// is left as it is to the end of the process.
const ending_case endings[] = {
    {"on_the_program_thread", window_does::serves, exit_from::program_thread, "^window closed$"},
    {"on_the_window_thread", window_does::exits_while_serving, exit_from::window_thread, "^$"},
    {"on_the_window_thread_holding_the_lock", window_does::exits_holding_the_lock, exit_from::window_thread, "^$"},
    {"on_the_window_thread_while_it_opens", window_does::exits_while_opening, exit_from::window_thread, "^$"},
    {"on_the_program_thread_while_the_window_thread_hangs", window_does::hangs, exit_from::program_thread, "^$"},
    {"on_the_program_thread_while_the_window_thread_hangs_holding_the_lock", window_does::hangs_holding_the_lock,
     exit_from::program_thread, "^$"},
};
INSTANTIATE_TEST_SUITE_P(whichever_thread, exit_called, testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

// A library that the window thread's calls start registers an exit handler that frees what those
// calls use, as font shaping under Wayland's decorations does. Handlers run last registered first,
// so that one runs before the facility's; the thread must be stopped before exit runs either.
std::atomic<bool> library_state_freed{false};

void free_library_state() {
    library_state_freed.store(true);
    std::this_thread::sleep_for(100ms);  // time for a window thread still serving to come upon it
}

void serve_with_a_library() {
    static const bool registered = std::atexit(free_library_state) == 0;
    if (!registered) std::_Exit(status + 1);
    under_way.set_value();
    while (!window_thread_stopping()) {
        if (library_state_freed.load()) std::_Exit(status + 2);
        std::this_thread::sleep_for(1ms);
    }
}

[[noreturn]] void stop_then_exit() {
    start_window_thread(8, 4, 32, {open_step, serve_with_a_library, close_step, nullptr});
    under_way.get_future().wait();
    stop_window_thread();
    std::exit(status);
}

TEST(stopped_before_exit, the_window_thread_is_done_before_a_library_it_started_frees_its_state) {
    EXPECT_EXIT(stop_then_exit(), testing::ExitedWithCode(status), "^window closed$");
}

// Opens with steps that serve until the end of the process.
bool open_at(int width, int height, int bits_per_pixel = 32) {
    behaviour = window_does::serves;
    return start_window_thread(width, height, bits_per_pixel, {open_step, serve_step, close_step, nullptr});
}

struct refused_case {
    const char* name;
    int width;
    int height;
    int bits_per_pixel;
    const char* reason;
    friend void PrintTo(const refused_case& c, std::ostream* out) { *out << c.name; }
};

class refused_window : public testing::TestWithParam<refused_case> {};

TEST_P(refused_window, opens_nothing_and_says_why) {
    const refused_case& c = GetParam();
    EXPECT_FALSE(open_at(c.width, c.height, c.bits_per_pixel));
    EXPECT_EQ(screen_error(), c.reason);
    EXPECT_EQ(screen(), nullptr);
}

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

// A second open names the window it would be, in a process of its own as the window thread stays.
[[noreturn]] void open_twice(int width, int height) {
    if (!open_at(8, 4)) std::_Exit(status + 1);
    const bool again = open_at(width, height);
    std::fputs(screen_error().c_str(), stderr);
    const image_handle frame = screen();
    std::exit(again && frame->width == 8 && frame->height == 4 ? status : status + 2);
}

TEST(second_open, at_the_same_size_is_the_window_already_open) {
    EXPECT_EXIT(open_twice(8, 4), testing::ExitedWithCode(status), "^window closed$");
}

TEST(second_open, at_another_size_fails_saying_which_window_is_open) {
    EXPECT_EXIT(open_twice(16, 4), testing::ExitedWithCode(status + 2), "^a window of 8 x 4 is open already");
}

}  // namespace
