#pragma once

// The real program, started the way a person starts it: in a folder of its own that holds the
// pictures a case gives it (or in the program's own folder), with a stand-in opener first on PATH that records every address it is
// handed and opens nothing. Everything that depends on how the program is run (natively or under
// Wine) lives here, so that the cases only speak of what a person sees and does.
//
// The command line is SEASIDE_COMMAND when set (words split at blanks, the program's file last,
// e.g. "wine /somewhere/seaside.exe"), else the native build.

#include "child_process.h"
#include "weston.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class opener_kind {
    returns_at_once,
    waits_for_release,  // keeps running, as a slow browser start does, until release_opener()
    fails_after_release,  // waits so, then fails as below
    fails,              // records the call and ends with status 3, as xdg-open does when a tool is missing
    missing,            // none anywhere on PATH, which holds only an empty folder of the case's own
};

// What may stand under a picture's name instead of a file.
enum class odd_entry { named_pipe, folder };

struct program_setup {
    std::map<std::string, std::vector<std::uint8_t>> files;  // put into the program's folder
    std::map<std::string, odd_entry> odd_entries;             // put there too
    opener_kind opener = opener_kind::returns_at_once;
    std::string renamed_to;  // run a copy of the program's file under this name (its extension added)
    // Run in the folder of the program's file, as Explorer starts a program, instead of a folder
    // of the case's own holding the files.
    bool in_program_folder = false;
    // Variables set for the program beside those that name its display.
    std::map<std::string, std::string> environment;
};

// The command runs the Windows build (under Wine), which opens pages and meets the display through
// Wine's own means.
bool runs_the_windows_build();

struct window_size {
    int width = 0;
    int height = 0;
};

// False for a Windows build run under Wine, which reads none of SDL's variables.
bool program_runs_over_sdl();

class program_run {
public:
    // Starts the program on the display, or with no display at all when display_name is empty;
    // throws with the reason when it cannot be started. Given a compositor (nested in that
    // display), the program gets its Wayland display, and XWayland's X display where it serves
    // one, as on a Wayland desktop, else none; its window is read from the compositor's output
    // window.
    program_run(const program_setup& setup, const std::string& display_name, const std::string& folder,
                const weston* compositor = nullptr);
    ~program_run();  // ends whatever of it still runs; the folder is the caller's to remove
    program_run(const program_run&) = delete;
    program_run& operator=(const program_run&) = delete;

    // The program's file name as a person would see it, for the title: the command's last word.
    std::string file_name() const;
    // A Windows build runs here under Wine, which keeps the connections to the X server to itself:
    // a lost display ends the program there, in Wine's words, before the program hears of it.
    bool display_lost_beneath_it() const;

    // Waits for the program's window to be shown; throws, with what the program wrote, when it
    // ends or the time is up first. The window is the one of the program's title, with a window
    // manager or without; under one it is the program's own, inside the manager's frame.
    void wait_for_window(Display* display, const std::vector<Window>& ours);
    Window window() const { return window_; }
    // The window's drawable area within its X window, and its size.
    int area_x() const { return area_x_; }
    int area_y() const { return area_y_; }
    window_size area_size(Display* display) const;  // on Wayland: as last found, see follow_view
    // On Wayland: finds where the compositor shows the window now, which a full screen changes.
    void follow_view();
    // On X, where the window's X window holds its frame too, as Wine's does when it draws the frame
    // itself: the drawable area within it, which is read from then on.
    void set_area(int x, int y, int width, int height);
    // Weston draws its cursor into its output, over whatever lies beneath: it is kept beside the
    // window, or, for a window that fills the output, in the output's top-left corner, over the
    // black around a full-screen scene. Nothing on X, where a grab shows no cursor.
    void keep_the_cursor_off_the_window(Display* display);
    // Where weston draws its cursor over the window (in the window's pixels), if it does.
    const std::optional<shown_view>& cursor_over_the_window() const { return cursor_over_window_; }
    bool shown(Display* display) const;
    // Why the window is not shown, for a failure's words: whether it is gone or only unmapped, and
    // which windows the screen shows instead, with their titles.
    std::string why_not_shown(Display* display) const;
    std::string shown_windows(Display* display) const;
    std::string title(Display* display) const;
    // The Wayland app id by which a desktop finds its menu entry and icon; "" on X.
    std::string app_id() const;
    bool on_wayland() const { return compositor_ != nullptr; }
    // The size a window manager must keep it at: its minimum and maximum, when both are the same.
    std::optional<window_size> fixed_size(Display* display) const;

    // There is no window manager: the keyboard's focus is set by hand, as one would.
    void take_focus(Display* display) const;
    // What a window manager sends when the close button is pressed; false when the window does not
    // take part in that exchange.
    bool ask_to_close(Display* display) const;

    pid_t pid() const { return pid_; }
    bool running();
    // The file the started process runs now: the program's, once a launcher has handed over to it.
    std::string running_file() const;
    // The wait status once the program has ended, or none at the timeout.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
    // After the end: waits for what it left behind (openers still running) to end too.
    bool wait_for_leftovers(std::chrono::milliseconds timeout);
    // After the end, before wait_for_leftovers: what each process it left behind runs, its file
    // and its command line (arguments joined by blanks).
    struct leftover {
        std::string file;
        std::string command_line;
    };
    std::vector<leftover> leftovers() const;

    std::string output() const;  // its standard output and standard error
    // One entry per time the opener was started: the arguments it was handed.
    std::vector<std::vector<std::string>> opener_calls() const;
    // One entry per call: the descriptors the opener found open as it started, as "0 1 2".
    std::vector<std::string> opener_descriptors() const;
    bool opener_returned() const;
    void release_opener() const;

private:
    std::string folder_;
    std::vector<std::string> command_;
    // The compositor's view of the window; none when gone.
    std::optional<shown_view> view() const;
    Window find_window(Display* display) const;
    std::vector<Window> ours_;  // the suite's own windows, never the program's
    // The process groups the openers it started ran in, other than its own.
    std::vector<pid_t> opener_groups() const;

    pid_t pid_ = -1;
    std::optional<int> status_;
    // Once the program and all it left behind are reaped, its group's id may be another's.
    bool group_reaped_ = false;
    Window window_ = 0;
    const weston* compositor_ = nullptr;
    int area_x_ = 0;
    int area_y_ = 0;
    int area_width_ = 0;  // as the compositor showed the window first
    int area_height_ = 0;
    std::optional<shown_view> cursor_over_window_;
};
