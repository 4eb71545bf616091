#pragma once

// A Wayland compositor of a case's own, nested in the case's Xvfb: weston through its X11 backend
// (its headless backend crashes SDL 2.26 at start-up), drawing with pixman, with no panel and no
// animations; KDE's KWin, whose scale may be fractional, as KDE Plasma's desktop runs it; or
// GNOME's mutter, at a whole scale, where its output's pixels are the device's. Its
// output is an X window at the Xvfb's top-left corner, pixel for pixel what it composes, so that
// the suite reads the program's window there and presses its keys through XTEST on the Xvfb,
// which the compositor hands to the focused window. As a Wayland desktop does, weston may serve X
// clients too, through XWayland, which it starts as the first one connects.

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct shown_view {
    pid_t pid = 0;
    std::string role;    // "xdg_toplevel", "wl_pointer-cursor"...
    std::string title;   // a top-level window's
    std::string app_id;  // a top-level window's
    // In the output window's pixels, whose top-left corner is the output's: the compositor's own
    // units times the output's scale.
    int x = 0, y = 0, width = 0, height = 0;
};

enum class compositor_kind { weston, kwin, mutter };

// The output as the compositor's clients meet it: its size in the compositor's units, and its
// scale, the device pixels per unit along each side (whole on weston).
struct weston_output {
    int width = 760;
    int height = 560;
    double scale = 1;
    compositor_kind kind = compositor_kind::weston;
    int pixels_wide() const { return static_cast<int>(width * scale + 0.5); }
    int pixels_high() const { return static_cast<int>(height * scale + 0.5); }
};

class weston {
public:
    // Starts it on the X display and waits until it takes clients (X clients too, given
    // with_xwayland) and its output is shown; throws with the reason (and its log) on failure. The
    // X display must hold the output's window, of its size times its scale.
    weston(const std::string& folder, Display* x_display, const std::string& x_display_name,
           const weston_output& output = {}, bool with_xwayland = false);
    ~weston();
    weston(const weston&) = delete;
    weston& operator=(const weston&) = delete;

    const std::string& socket_name() const { return socket_; }  // a client's WAYLAND_DISPLAY
    const std::string& runtime_dir() const { return runtime_dir_; }  // and its XDG_RUNTIME_DIR
    const std::string& xwayland_display() const { return xwayland_display_; }  // ":N", or "" without
    Window output_window() const { return output_; }
    const weston_output& output() const { return output_size_; }

    // What it shows now, from its scene graph.
    std::vector<shown_view> views() const;
    // Moves the pointer, and the cursor that weston draws into its output, to this point of it.
    void move_pointer_to(Display* display, int x, int y) const;

    // Kills it under its clients.
    void kill();

private:
    void start_weston(Display* x_display, const std::string& x_display_name, bool with_xwayland);
    void start_kwin(Display* x_display, const std::string& x_display_name);
    void start_mutter(Display* x_display, const std::string& x_display_name);
    void await_socket_and_output(Display* x_display, const std::string& log, const std::function<bool()>& ready);
    std::vector<shown_view> kwin_views() const;
    std::vector<shown_view> mutter_views() const;

    std::string folder_;
    std::string runtime_dir_;
    std::string socket_ = "seaside-case";
    std::string xwayland_display_;
    weston_output output_size_;
    pid_t pid_ = -1;
    pid_t kwin_pid_ = -1;  // KWin's own, under the session bus it is given
    std::string bus_address_;  // KWin's session bus, where it takes scripts
    mutable int scripts_run_ = 0;
    Display* x_display_ = nullptr;
    Window output_ = 0;
};

// The program's path on PATH, or "" where it is not installed.
std::string found_on_path(const std::string& name);

// The view of the process's top-level window, if shown: on mutter, which tells no process, the
// one top-level window shown.
std::optional<shown_view> toplevel_of(const std::vector<shown_view>& views, pid_t pid);
