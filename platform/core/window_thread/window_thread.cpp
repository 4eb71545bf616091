#include "core/window_thread/window_thread.h"

#include "core/calls/system_calls.h"
#include "core/frame/frame.h"
#include "core/lock/facility_lock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

namespace {

// How long the end of the process waits for the window thread to close its window, and for the
// facility's lock: a thread stuck in a call to a display that no longer answers must not hold the
// process up for ever.
constexpr auto answer_time = std::chrono::seconds(1);

std::atomic<bool> stopping{false};
std::atomic<bool> stopped{false};
std::atomic<void (*)()> wake_step{nullptr};
// Ready once the window thread has closed its window. The thread itself is detached from the start:
// there is no thread object whose destruction at exit could end the process in std::terminate,
// whichever thread calls exit.
std::future<void> window_closed;
thread_local bool on_window_thread = false;

bool window_thread_answers() { return window_closed.wait_for(answer_time) == std::future_status::ready; }

// Takes the facility's lock for the rest of the process, so that the thread left running keeps off
// the frame, the key table and the key queue while the process's statics are destroyed under it.
void keep_the_lock_to_the_end() {
    const auto give_up = std::chrono::steady_clock::now() + answer_time;
    while (!facility_lock().try_lock()) {
        if (std::chrono::steady_clock::now() >= give_up) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void stop_window_thread_before_the_end() {
    static bool registered = false;
    if (!registered) registered = std::atexit(stop_window_thread) == 0;
    stop_before_the_end(stop_window_thread);
}

}  // namespace

// Also the process's exit handler. Called on the window thread itself (from inside one of its steps;
// a lost display ends the process there with _Exit instead, which runs no handler) it cannot wait
// for that thread, nor close the window under the step that is using it.
void stop_window_thread() {
    if (stopped.exchange(true)) return;
    stopping.store(true);
    wake_window_thread();
    if (!window_closed.valid()) return;
    if (!on_window_thread && window_thread_answers()) {
        close_frame();
        return;
    }
    keep_the_lock_to_the_end();
}

bool start_window_thread(int width, int height, window_steps steps, std::string& why) {
    // Before the thread starts: it may meet an exit while its window is still opening.
    stop_window_thread_before_the_end();

    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    std::promise<void> closed;
    window_closed = closed.get_future();
    stopping.store(false);
    stopped.store(false);
    // why is written before the answer is given, and read only after it.
    std::thread([opened = std::move(opened), closed = std::move(closed), width, height, steps, &why]() mutable {
        on_window_thread = true;
        const bool made = steps.open(width, height, why);
        opened.set_value(made);
        if (made) steps.run_until_stopped();
        steps.close();
        closed.set_value();
    }).detach();
    if (!result.get()) {
        window_thread_answers();
        window_closed = {};
        return false;
    }
    wake_step.store(steps.wake);
    listen_for_frame_news(wake_window_thread);
    return true;
}

bool window_thread_stopping() { return stopping.load(); }

void wake_window_thread() {
    if (void (*wake)() = wake_step.load()) wake();
}
