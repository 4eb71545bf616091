/*
 * Runs a window on its own thread through the steps the caller hands in. The starter waits on a
 * future until the open step succeeds or fails; the thread then serves until the stop flag is set
 * and closes the window itself.
 */
#include "window_thread.h"

#include "platform.h"
#include "screen.h"

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

std::string error_text;
std::thread window_thread;
std::atomic<bool> stopping{false};
std::atomic<void (*)()> wake_step{nullptr};

void stop_window_thread() {
    // Set before the wake: a thread woken first could find the flag still clear and sleep again.
    stopping.store(true);
    wake_window_thread();
    if (window_thread.joinable()) window_thread.join();
    close_frame();
}

}  // namespace

bool start_window_thread(int width, int height, int bits_per_pixel, window_steps steps) {
    if (screen() != nullptr) return true;
    if (bits_per_pixel != 32 || width < 1 || height < 1) {
        error_text = "only a 32-bit window can be opened";
        return false;
    }
    open_frame(width, height);

    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    stopping.store(false);
    window_thread = std::thread([opened = std::move(opened), width, height, steps]() mutable {
        std::string why;
        const bool made = steps.open(width, height, why);
        if (!made) {
            // Written before the promise is fulfilled, so the starter finds it complete once
            // result.get() returns.
            error_text = why;
            steps.close();
        }
        opened.set_value(made);
        if (!made) return;
        steps.serve();
        steps.close();
    });
    if (!result.get()) {
        window_thread.join();
        close_frame();
        return false;
    }
    wake_step.store(steps.wake);
    std::atexit(stop_window_thread);
    return true;
}

void wake_window_thread() {
    if (void (*wake)() = wake_step.load()) wake();
}

bool window_thread_stopping() { return stopping.load(); }

const std::string& screen_error() { return error_text; }
