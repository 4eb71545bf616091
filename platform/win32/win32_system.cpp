// The system calls of the facility on Windows.

#include "platform.h"

#include <windows.h>

#include <cstdlib>

namespace {

// The counter's ticks per second, read on the first call; 0 where there is no such counter.
double counter_frequency() {
    static const double frequency = [] {
        LARGE_INTEGER ticks_per_second;
        return QueryPerformanceFrequency(&ticks_per_second) != 0 ? static_cast<double>(ticks_per_second.QuadPart)
                                                                 : 0.0;
    }();
    return frequency;
}

}  // namespace

double seconds_timer() {
    if (const double frequency = counter_frequency(); frequency > 0) {
        LARGE_INTEGER ticks;
        if (QueryPerformanceCounter(&ticks) != 0) return static_cast<double>(ticks.QuadPart) / frequency;
    }
    return GetTickCount() * 0.001;
}

void sleep_ms(int milliseconds) { Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0); }

// The command interpreter's own "start" opens an address in the default handler and returns.
int run_command(const char* command) { return std::system(command); }

void end_program(int status) { std::exit(status); }
