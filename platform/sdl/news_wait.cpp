#include "news_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace {

Display* display = nullptr;  // touched by the window's thread alone
std::array<int, 2> news_pipe{-1, -1};
std::atomic<int> news_write_end{-1};

void take_what_the_pipe_holds() {
    std::array<char, 64> told;
    while (read(news_pipe[0], told.data(), told.size()) > 0) {
    }
}

}  // namespace

void start_waiting(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        display = info.info.x11.display;
    // Made once and kept to the end of the process: another thread may tell of news at any time,
    // its exit included, and must never write to a descriptor that was closed and given out again.
    if (news_pipe[0] < 0 && pipe2(news_pipe.data(), O_NONBLOCK | O_CLOEXEC) == 0) news_write_end.store(news_pipe[1]);
}

void stop_waiting() { display = nullptr; }

void wait_for_news(int longest_ms) {
    // Nothing to watch: the caller's pause between cycles makes it polling.
    if (display == nullptr || news_pipe[0] < 0) return;
    // Events that Xlib has read already, while the frame was sent, would not wake the poll.
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    std::array<pollfd, 2> watched{{{ConnectionNumber(display), POLLIN, 0}, {news_pipe[0], POLLIN, 0}}};
    while (poll(watched.data(), watched.size(), longest_ms) < 0 && errno == EINTR) {
    }
    take_what_the_pipe_holds();
}

void tell_of_news() {
    const int end = news_write_end.load();
    if (end < 0) return;
    const char news = 0;
    // A full pipe has news in it already.
    if (write(end, &news, 1) < 0) return;
}
