// How long a program takes from its start to its first frame on the screen: it is started as a
// child, its window is caught as it is mapped, and the window is read until it shows anything but
// black. Prints the milliseconds to the window and to the first frame, one run per line.
//
//   first_frame RUNS PROGRAM [ARGUMENTS...]     (in the folder the program reads its files from)

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

double milliseconds_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

Window wait_for_mapped_window(Display* display, clock_type::time_point deadline) {
    while (clock_type::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // A window manager's own windows (KWin's outlines and pop-ups) are mapped past it.
            if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 0;
}

bool shows_anything_but_black(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) return false;
    bool lit = false;
    for (int y = 0; y < attributes.height && !lit; y += 7)
        for (int x = 0; x < attributes.width && !lit; x += 7) lit = (XGetPixel(shot, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(shot);
    return lit;
}

// A window may be gone by the time it is read: that read is let fail.
int let_requests_fail(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: no display\n");
        return 1;
    }
    XSetErrorHandler(let_requests_fail);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const int runs = std::atoi(argv[1]);
    for (int run = 0; run < runs; ++run) {
        XSync(display, True);
        const clock_type::time_point start = clock_type::now();
        pid_t child = 0;
        if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
            std::perror("first_frame: posix_spawn");
            return 1;
        }
        const auto deadline = start + std::chrono::seconds(10);
        const Window window = wait_for_mapped_window(display, deadline);
        const double mapped = milliseconds_since(start);
        double shown = -1;
        while (window != 0 && clock_type::now() < deadline) {
            if (shows_anything_but_black(display, window)) {
                shown = milliseconds_since(start);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (shown < 0) {
            std::fprintf(stderr, "first_frame: no frame within 10 s\n");
            return 1;
        }
        std::printf("%.1f %.1f\n", mapped, shown);
    }
    XCloseDisplay(display);
    return 0;
}
