// The end of the process beside the window thread, whichever thread calls exit and whatever the window
// thread is doing then. Each case runs in a process of its own (a death test) with steps of a window
// that is none, opened by open_screen as a desktop backend opens its window, and must end, with the
// status given to exit rather than in std::terminate.

#include "core/window_thread/window_thread.h"
#include "platform.h"
#include "stand_in_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// The window thread with these steps opens the window, as a desktop backend's open_window does.
void open_with(window_steps steps) {
    static window_steps given;
    given = steps;
    stand_in_system::window = [](int width, int height, std::string& why) {
        return start_window_thread(width, height, given, why);
    };
    open_screen(8, 4, 32, 0, true, 0);
}

enum class exit_from { program_thread, window_thread };

[[noreturn]] void run_the_case(window_does window, exit_from thread) {
    // A case that would hang ends with another status instead, and fails.
    std::thread([] {
        std::this_thread::sleep_for(30s);
        std::_Exit(status + 1);
    }).detach();
    behaviour = window;
    open_with({open_step, serve_step, close_step, nullptr});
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
// so that one runs before the facility's; end_program must stop the thread before exit runs either.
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

[[noreturn]] void end_the_program() {
    open_with({open_step, serve_with_a_library, close_step, nullptr});
    under_way.get_future().wait();
    end_program(status);
}

TEST(stopped_before_exit, the_window_thread_is_done_before_a_library_it_started_frees_its_state) {
    EXPECT_EXIT(end_the_program(), testing::ExitedWithCode(status), "^window closed$");
}

// A window that cannot be shown: the thread is gone again, and says why.
bool refuse_step(int, int, std::string& why) {
    why = "no display";
    return false;
}

std::atomic<bool> closed_after_refusing{false};

TEST(window_not_shown, leaves_no_frame_and_says_why) {
    open_with({refuse_step, serve_step, [] { closed_after_refusing.store(true); }, nullptr});
    EXPECT_EQ(screen_error(), "no display");
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(closed_after_refusing.load());
    stand_in_system::forget();
}

}  // namespace
