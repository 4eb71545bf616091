// The end of the process beside the window thread, whichever thread calls exit and whatever the window
// thread is doing then. Each case runs in a process of its own (a death test) with steps of a window
// that is none, and must end, with the status given to exit rather than in std::terminate.

#include "platform.h"
#include "window_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    case window_does::hangs: hang();
    default: break;
    }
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
    std::this_thread::sleep_for(50ms);  // the window thread serves, or hangs, by now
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

}  // namespace
