#pragma once

// Every wait in the suite is bounded: it polls for what it wants and gives up at a deadline.

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

class deadline {
public:
    explicit deadline(std::chrono::milliseconds from_now) : end_(clock::now() + from_now) {}
    bool passed() const { return clock::now() >= end_; }

private:
    using clock = std::chrono::steady_clock;
    clock::time_point end_;
};

// Tries done() until it holds or the time is up, with a short pause between tries; true when done.
template <class Done>
bool poll_until(Done done, std::chrono::milliseconds timeout, std::chrono::milliseconds pause = 10ms) {
    const deadline end(timeout);
    for (;;) {
        if (done()) return true;
        if (end.passed()) return false;
        std::this_thread::sleep_for(pause);
    }
}
