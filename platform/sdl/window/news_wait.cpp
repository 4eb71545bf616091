#include "sdl/window/news_wait.h"

#include "sdl/desktop/window_system_info.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace {

// Touched by the window's thread alone; at most one of the two is set.
Display* x_display = nullptr;
wl_display* wayland_display = nullptr;
std::array<int, 2> news_pipe{-1, -1};
std::atomic<int> news_write_end{-1};

// True when the pipe held news.
bool take_what_the_pipe_holds() {
    std::array<char, 64> told;
    bool held = false;
    while (read(news_pipe[0], told.data(), told.size()) > 0) held = true;
    return held;
}

bool wait_on(int display_fd, int longest_ms) {
    std::array<pollfd, 2> watched{{{display_fd, POLLIN, 0}, {news_pipe[0], POLLIN, 0}}};
    while (poll(watched.data(), watched.size(), longest_ms) < 0 && errno == EINTR) {
    }
    return take_what_the_pipe_holds();
}

bool wait_on_x(int longest_ms) {
    // Events that Xlib has read already, while the frame was sent, would not wake the poll.
    XFlush(x_display);
    if (XEventsQueued(x_display, QueuedAlready) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return take_what_the_pipe_holds();
    return wait_on(ConnectionNumber(x_display), longest_ms);
}

bool wait_on_wayland(int longest_ms) {
    // Events that libwayland has read already, while the frame was sent, would not wake the poll;
    // with them queued it refuses to prepare a read.
    if (wl_display_prepare_read(wayland_display) != 0) return take_what_the_pipe_holds();
    // A broken connection is news: the next pump turns it into the quit event that tells of it.
    if (wl_display_flush(wayland_display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(wayland_display);
        return take_what_the_pipe_holds();
    }
    const bool frame_news = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)
                                ? take_what_the_pipe_holds()
                                : wait_on(wl_display_get_fd(wayland_display), longest_ms);
    // SDL reads what came, in its next pump, as it always does.
    wl_display_cancel_read(wayland_display);
    return frame_news;
}

}  // namespace

void start_waiting(SDL_Window* window) {
    if (const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11))
        x_display = info->info.x11.display;
    if (const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_WAYLAND))
        wayland_display = info->info.wl.display;
    // Made once and kept to the end of the process: another thread may tell of news at any time,
    // its exit included, and must never write to a descriptor that was closed and given out again.
    if (news_pipe[0] < 0 && pipe2(news_pipe.data(), O_NONBLOCK | O_CLOEXEC) == 0) news_write_end.store(news_pipe[1]);
}

void stop_waiting() {
    x_display = nullptr;
    wayland_display = nullptr;
}

bool wait_for_news(int longest_ms) {
    if (news_pipe[0] >= 0 && x_display != nullptr) return wait_on_x(longest_ms);
    if (news_pipe[0] >= 0 && wayland_display != nullptr) return wait_on_wayland(longest_ms);
    // Nothing to watch: the caller's pause between cycles makes it polling.
    return true;
}

void tell_of_news() {
    const int end = news_write_end.load();
    if (end < 0) return;
    const char news = 0;
    // A full pipe has news in it already.
    if (write(end, &news, 1) < 0) return;
}

wl_display* wayland_connection() { return wayland_display; }
