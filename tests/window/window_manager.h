#pragma once

// The X11 window managers people run, each started as its Debian package starts it, in a home of
// its own so that cases side by side share no settings, and awaited until it manages windows.

#include <X11/Xlib.h>

#include <string>
#include <vector>
#include <sys/types.h>

enum class window_manager { openbox, xfwm4, metacity, fluxbox, icewm, i3, mutter, kwin };

std::string name_of(window_manager manager);

struct manager_start {
    window_manager manager = window_manager::openbox;
    // i3 only: tile the program's window, as a user's rule for it may, instead of floating it as
    // i3 floats a window of one size.
    bool tiled = false;
};

// Starts the manager on the display, its output in the folder's log, and returns once it manages
// windows: an EWMH manager names its own window on the root window before it is ready (openbox
// loads its theme only after, which takes seconds while fontconfig's cache is stale), so a window
// of ours must have been taken into the manager's care. The manager's own windows are given to the
// caller, to be told apart from the program's. Throws with the reason and the manager's
// log when it does not start within the time. The process leads a group of its own, which holds
// what the manager started (xfwm4's D-Bus session); end_process(pid, true) ends it all.
struct started_manager {
    pid_t pid;
    std::vector<Window> windows;  // the manager's own, shown on the root window
};
started_manager start_manager(const manager_start& start, Display* ours, const std::string& display_name,
                              const std::string& folder);

// Returns once the manager has handled every request made before the call: it takes a new window
// of ours into its care only after those, handling its clients' requests in order.
void wait_until_the_manager_caught_up(Display* ours);
