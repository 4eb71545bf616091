/*
 * Runs the built program, or the command in SEASIDE_COMMAND, in a scratch folder with a recording
 * xdg-open first on its PATH, and answers questions about its window and the processes it leaves.
 * The constructor lays out the folder and starts the program. wait_for_window must come next,
 * since it fills in the window and area that the later calls read. Questions about the window go
 * to the X server, or to the compositor's views when there is a compositor. The opener script and
 * the opener functions meet in opener.log alone: the script appends lines, and the functions read
 * the log afresh at every call.
 */
#include "program_run.h"

#include "deadline.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef SEASIDE_PROGRAM
#error "SEASIDE_PROGRAM must name the built program"
#endif

namespace fs = std::filesystem;

namespace {

// Words are split at blanks with no quoting, so a path in the variable must hold none. The last
// word is the program, and those before it are its launcher. A variable that is set but empty
// counts as unset, while one of blanks alone gives an empty command, which the constructor
// refuses. For example "wine build/ship.exe" becomes "wine" and the absolute path of
// build/ship.exe.
std::vector<std::string> program_command() {
    const char* text = std::getenv("SEASIDE_COMMAND");
    std::istringstream words(text != nullptr && *text != '\0' ? text : SEASIDE_PROGRAM);
    std::vector<std::string> command;
    for (std::string word; words >> word;) command.push_back(word);
    // The program runs in a folder of its own: a relative path to its file must not depend on that.
    if (!command.empty() && command.back().find('/') != std::string::npos)
        command.back() = fs::absolute(command.back()).string();
    return command;
}

// A file that cannot be opened reads as empty text. The opener functions lean on this: before the
// first call there is no opener.log, and that must mean no calls rather than an error. leftovers
// leans on it for processes that end while it looks.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Any kind other than a folder becomes a named pipe. create_directory throws by itself, but mkfifo
// reports failure through its return value and needs the check.
void make_odd_entry(const fs::path& path, odd_entry entry) {
    if (entry == odd_entry::folder) {
        fs::create_directory(path);
    } else if (mkfifo(path.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the named pipe " + path.string());
    }
}

// Single quotes keep the shell from reading blanks or dollar signs in the path. The path itself
// must hold no single quote, which would end the quoting early.
std::string quoted(const fs::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

// Records its arguments, one line per call, each behind a unit separator, and its process group,
// and opens nothing.
std::string opener_script(const fs::path& folder, opener_kind kind) {
    const fs::path log = folder / "opener.log";
    // A call appends its lines in this order: "call" with the arguments, "group" with a number,
    // "files" with the descriptors, and at the end "returned". The readers below go by these first
    // words, so a change here needs the same change there. Octal 037 is the 0x1f at which
    // opener_calls splits: arguments a and b give "call", 0x1f, "a", 0x1f, "b".
    std::string script =
        "#!/bin/sh\n"
        "{ printf call; for argument in \"$@\"; do printf '\\037%s' \"$argument\"; done; echo; } >> " +
        quoted(log) + "\n";
    // The group is the fifth field of stat, after the name in brackets.
    script += "echo group $(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f3) >> " + quoted(log) + "\n";
    // The descriptors it was handed, as ls finds them in itself, less the one ls reads them with.
    script += "{ printf files; ls -l /proc/self/fd | grep -v ' -> /proc/[0-9]*/fd$' |\n"
              "  sed -n 's|.* \\([0-9][0-9]*\\) -> .*|\\1|p' | while read -r fd; do printf ' %s' \"$fd\"; done; echo; } >> " +
              quoted(log) + "\n";
    // Waits for the file that release_opener writes, for at most 1200 rounds of 0.05 s, about 60
    // s. After that the script goes on unreleased, so a test that never releases it does not leave
    // it waiting for ever.
    if (kind == opener_kind::waits_for_release || kind == opener_kind::fails_after_release)
        script += "tries=0\n"
                  "while [ ! -e " + quoted(folder / "release") + " ] && [ $tries -lt 1200 ]; do\n"
                  "  sleep 0.05; tries=$((tries + 1))\n"
                  "done\n";
    // Written before the exit status is chosen, so an opener that fails counts as returned too.
    script += "echo returned >> " + quoted(log) + "\n";
    if (kind == opener_kind::fails || kind == opener_kind::fails_after_release) script += "exit 3\n";
    return script;
}

// The UTF-8 title comes first, and the older WM_NAME serves when that is missing or of another
// type. The length 1024 counts 32-bit units, so up to 4096 bytes are read. Without either title
// the result is empty.
std::string window_name(Display* display, Window window) {
    const Atom utf8_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, utf8_name, 0, 1024, False, utf8_string, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        std::string name(reinterpret_cast<char*>(data), count);
        XFree(data);
        // Checked after the data is copied and freed, so a property of the wrong type leaks
        // nothing on the way to the fallback.
        if (type == utf8_string) return name;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return {};
    std::string text(name);
    XFree(name);
    return text;
}

// Looks for the property's presence, not its value. A window with no properties gives a null list,
// which counts as not found.
bool has_property(Display* display, Window window, Atom property) {
    int count = 0;
    Atom* properties = XListProperties(display, window, &count);
    const bool found = properties != nullptr && std::find(properties, properties + count, property) != properties + count;
    if (properties != nullptr) XFree(properties);
    return found;
}

// A window manager marks the windows it manages with WM_STATE: the client's own window, inside its
// frame. None when there is none within.
Window managed_window_within(Display* display, Window window, Atom wm_state) {
    // The window itself is tried before its children, depth first, so a window that carries the
    // mark is returned without a look inside it. The loop stops at the first find, and the child
    // list is freed after it whichever way it ended.
    if (has_property(display, window, wm_state)) return window;
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = managed_window_within(display, children[i], wm_state);
    if (children != nullptr) XFree(children);
    return found;
}

std::string window_id(Window window) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window));
    return id;
}

// Goes by the property that window managers following the EWMH convention set on the root window.
// A manager that does not set it counts as none, and find_window then looks at the root's children
// themselves.
bool window_manager_runs(Display* display) {
    return has_property(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
}

}  // namespace

// The exact opposite of runs_the_windows_build, decided by the file extension alone. An empty
// command counts as running over SDL here and as no Windows build there.
bool program_runs_over_sdl() {
    const std::vector<std::string> command = program_command();
    return command.empty() || fs::path(command.back()).extension() != ".exe";
}

// Everything the program may look for, its files, odd entries and opener, is in place before
// spawn, as it could reach for them as soon as it runs.
program_run::program_run(const program_setup& setup, const std::string& display_name, const std::string& folder,
                         const weston* compositor)
    : folder_(folder), command_(program_command()), compositor_(compositor) {
    if (command_.empty()) throw std::runtime_error("SEASIDE_COMMAND names no program");
    const fs::path root(folder_);
    fs::create_directories(root / "run");
    fs::create_directories(root / "bin");
    for (const auto& [name, bytes] : setup.files)
        write_file(root / "run" / name, std::string(bytes.begin(), bytes.end()));
    for (const auto& [name, entry] : setup.odd_entries) make_odd_entry(root / "run" / name, entry);
    if (setup.opener != opener_kind::missing) {
        const fs::path opener = root / "bin" / "xdg-open";
        write_file(opener, opener_script(root, setup.opener));
        fs::permissions(opener, fs::perms::owner_all);
    }

    // The copy keeps the extension and takes the place of the last word alone, so a launcher
    // before it stays. The name matters later: find_window expects the file's stem as the title,
    // so ship.exe renamed to "boat" runs as program/boat.exe and must show a window titled "boat".
    if (!setup.renamed_to.empty()) {
        const fs::path original(command_.back());
        const fs::path copy = root / "program" / (setup.renamed_to + original.extension().string());
        fs::create_directories(copy.parent_path());
        std::error_code failed;
        fs::copy_file(original, copy, failed);
        if (failed) throw std::runtime_error("cannot copy " + original.string() + ": " + failed.message());
        command_.back() = copy.string();
    }

    spawn_request request;
    request.arguments = command_;
    // With in_program_folder the working folder is the program's own, so the files laid out under
    // run are then not in it.
    request.directory =
        setup.in_program_folder ? fs::path(command_.back()).parent_path().string() : (root / "run").string();
    const char* path = std::getenv("PATH");
    const std::string system_path = path != nullptr ? path : "/usr/bin:/bin";
    // With the opener missing, PATH is the bin folder alone, which is empty then. Were the
    // system's path kept, an xdg-open installed on the machine could be found and would really
    // open the address.
    request.environment = {
        {"PATH", (root / "bin").string() + (setup.opener == opener_kind::missing ? "" : ":" + system_path)},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"DISPLAY", display_name.empty() ? std::nullopt : std::optional<std::string>(display_name)},
    };
    // This replaces the whole list and keeps its first entry, so PATH must stay first above. The
    // entry is copied into the new list before the old one is overwritten.
    if (compositor_ != nullptr)
        request.environment = {
            request.environment.front(),
            {"WAYLAND_DISPLAY", compositor_->socket_name()},
            {"XDG_RUNTIME_DIR", compositor_->runtime_dir()},
            {"DISPLAY", compositor_->xwayland_display().empty() ? std::nullopt
                                                                : std::optional<std::string>(compositor_->xwayland_display())},
        };
    for (const auto& [name, value] : setup.environment) request.environment.emplace_back(name, value);
    request.output_file = (root / "output").string();
    // The program leads a process group whose number is pid_. leftovers and wait_for_leftovers
    // find its children by that number.
    request.own_group = true;
    pid_ = spawn(request);
}

program_run::~program_run() {
    // Nothing to do once wait_for_leftovers has reaped everything. The system may by then have
    // given the same numbers to other processes, which must not be signalled.
    if (pid_ <= 0 || group_reaped_) return;
    end_process(pid_, true);
    // And the openers it left behind, each in a group of its own: ours to reap once the program is
    // gone.
    for (const pid_t group : opener_groups()) {
        // A negative number signals the whole group, so processes the opener started in it end
        // too.
        kill(-group, SIGKILL);
        reap_group(group, 3s);
    }
}

std::string program_run::file_name() const { return fs::path(command_.back()).filename().string(); }

bool runs_the_windows_build() {
    const std::vector<std::string> command = program_command();
    return !command.empty() && fs::path(command.back()).extension() == ".exe";
}

bool program_run::display_lost_beneath_it() const { return runs_the_windows_build(); }

// The shown window of the program's title among the root's children, or 0. Without a window
// manager another client's window may show first (Wine's own among them), and under one the
// manager's too (icewm its task bar, fluxbox a message of its wallpaper's): the program's is the one
// of its title, inside the manager's frame where there is one.
Window program_run::find_window(Display* display) const {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    const bool managed = window_manager_runs(display);
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        // Windows the caller named as its own are passed over, whatever their title.
        if (std::find(ours_.begin(), ours_.end(), children[i]) != ours_.end()) continue;
        // IsViewable asks that the window and all its ancestors are mapped; a window that exists
        // but is not yet mapped is left for a later try.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        // Under a manager the root's child is usually a frame, so the client inside it is taken.
        // The client is what is returned, so that titles, hints and messages concern the program's
        // window and not the frame.
        const Window client = managed ? managed_window_within(display, children[i], wm_state) : children[i];
        if (client != 0 && window_name(display, client) == fs::path(file_name()).stem().string()) found = client;
    }
    if (children != nullptr) XFree(children);
    return found;
}

void program_run::wait_for_window(Display* display, const std::vector<Window>& ours) {
    // Stored before the first look, because find_window reads it.
    ours_ = ours;
    // An ended program stops the wait too, so its failure is told at once and not after 20 s.
    // Under a compositor, window_ becomes the compositor's output window, taken once the program's
    // view has given a width above 0.
    const auto find = [&] {
        if (compositor_ != nullptr) {
            follow_view();
            if (area_width_ > 0) window_ = compositor_->output_window();
        } else {
            window_ = find_window(display);
        }
        return window_ != 0 || !running();
    };
    // The result is not used, since the wait also succeeds when the program ends. Whether window_
    // was set decides below.
    poll_until(find, 20s, 20ms);
    if (window_ != 0) {
        keep_the_cursor_off_the_window(display);
        return;
    }
    // running() stores the status when it finds the program ended, which makes reading status_
    // valid in this branch.
    if (!running())
        throw std::runtime_error("the program ended with " + describe_wait_status(*status_) +
                                 " before showing a window; it wrote: " + output());
    throw std::runtime_error("the program showed no window titled " + fs::path(file_name()).stem().string() +
                             " within 20 s (" + shown_windows(display) + "); it wrote: " + output());
}

// Must be called with a compositor present: the pointer is used unchecked, and callers test it
// first.
std::optional<shown_view> program_run::view() const { return toplevel_of(compositor_->views(), pid_); }

// Weston places a window at random within an output 210 columns wider than this one, so at least
// 40 columns from one side: the cursor's picture fits in a strip there.
void program_run::keep_the_cursor_off_the_window(Display* display) {
    // KWin's cursor is the X server's own, never in its output.
    if (compositor_ == nullptr || compositor_->output().kind == compositor_kind::kwin) return;
    // The window may have moved or grown since the last look, and the choices below depend on its
    // place.
    follow_view();
    const weston_output output = compositor_->output();
    const bool fills_the_output = area_width_ >= output.pixels_wide() && area_height_ >= output.pixels_high();
    // mutter draws its cursor into its output and tells nobody where: it is kept in the output's
    // top-left corner, away from a window it centres, and over a full-screen window on the black
    // there, left out of the checks.
    if (output.kind == compositor_kind::mutter) {
        compositor_->move_pointer_to(display, 0, 0);
        constexpr int cursor_side = 32;
        cursor_over_window_.reset();
        // The side of 32 is scaled from the output's width to its pixels, multiplying first so
        // that fractions survive: 1500 pixels over a width of 1000 give 32 * 1500 / 1000 = 48.
        // Height uses the same ratio as width.
        if (fills_the_output)
            cursor_over_window_ = shown_view{0, "wl_pointer-cursor", "", "", 0, 0, cursor_side * output.pixels_wide() / output.width,
                                             cursor_side * output.pixels_wide() / output.width};
        return;
    }
    // The left strip is used when it has 40 columns or more, otherwise the one on the right. A
    // window at 100 puts the pointer at 4; one at 30 and 640 wide puts it at 30 + 640 + 4 = 674. A
    // window filling the output leaves no strip, so the pointer goes to the corner.
    const int x = fills_the_output ? 0 : area_x_ >= 40 ? 4 : area_x_ + area_width_ + 4;
    const int y = fills_the_output ? 0 : 4;
    std::optional<shown_view> cursor;
    // Each try moves the pointer again and reads the views afresh, as the cursor's view may follow
    // the move late. With no cursor view there is nothing to keep off a smaller window, but over a
    // full one the wait goes on until the cursor shows.
    const auto placed = [&] {
        compositor_->move_pointer_to(display, x, y);
        cursor.reset();
        for (const shown_view& v : compositor_->views())
            if (v.role == "wl_pointer-cursor") cursor = v;
        // Over a window that fills the output, it is the window's cursor, set once the pointer enters.
        if (!cursor) return !fills_the_output;
        // Beside means the two rectangles share no pixel; touching edges pass. A cursor at 4 and
        // 24 wide ends at 28, clear of a window that starts at 40.
        const bool beside = cursor->x + cursor->width <= area_x_ || cursor->x >= area_x_ + area_width_ ||
                            cursor->y + cursor->height <= area_y_ || cursor->y >= area_y_ + area_height_;
        return beside || (fills_the_output && cursor->x <= 0 && cursor->y <= 0);
    };
    if (!poll_until(placed, 5s, 20ms)) throw std::runtime_error("weston's cursor stays over the window");
    cursor_over_window_.reset();
    if (fills_the_output && cursor) {
        // From the output's coordinates to the window's own, which is how cursor_over_window_ is
        // kept.
        cursor->x -= area_x_;
        cursor->y -= area_y_;
        cursor_over_window_ = cursor;
    }
}

// With no view the last known area stays, so a window that has gone keeps its old numbers here.
// Ask shown() whether it is still there.
void program_run::follow_view() {
    if (const std::optional<shown_view> shown_view = view()) {
        area_x_ = shown_view->x;
        area_y_ = shown_view->y;
        area_width_ = shown_view->width;
        area_height_ = shown_view->height;
    }
}

void program_run::set_area(int x, int y, int width, int height) {
    area_x_ = x;
    area_y_ = y;
    area_width_ = width;
    area_height_ = height;
}

window_size program_run::area_size(Display* display) const {
    // An area given through set_area wins over the X server's answer as soon as its width is above
    // 0. Under a compositor the last followed area is returned, 0 by 0 before a view was seen. The
    // server's size below leaves out the window's border.
    if (compositor_ != nullptr || area_width_ > 0) return {area_width_, area_height_};
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, window_, &root, &x, &y, &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Not shown also covers a window that is mapped inside a hidden frame, as IsViewable takes the
// ancestors into account.
bool program_run::shown(Display* display) const {
    if (compositor_ != nullptr) return view().has_value();
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window_, &attributes) != 0 && attributes.map_state == IsViewable;
}

// For failure messages: it lists the root's shown children as they are, frames and the caller's
// own windows included, with no search for clients inside.
std::string program_run::shown_windows(Display* display) const {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::string shown;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            shown += std::string(shown.empty() ? "shown: " : ", ") + window_id(children[i]) + " \"" +
                     window_name(display, children[i]) + "\"";
        }
        if (children != nullptr) XFree(children);
    }
    return shown.empty() ? "nothing shown" : shown;
}

std::string program_run::why_not_shown(Display* display) const {
    if (compositor_ != nullptr) return "the compositor shows no window of the program";
    XWindowAttributes attributes{};
    const bool gone = XGetWindowAttributes(display, window_, &attributes) == 0;
    return std::string(gone ? "the window is gone" : "the window is not shown") + " (" + window_id(window_) + "; " +
           shown_windows(display) + ")";
}

std::string program_run::title(Display* display) const {
    if (compositor_ != nullptr) {
        const std::optional<shown_view> shown_view = view();
        return shown_view ? shown_view->title : std::string();
    }
    return window_name(display, window_);
}

std::string program_run::app_id() const {
    if (compositor_ == nullptr) return {};
    const std::optional<shown_view> shown_view = view();
    return shown_view ? shown_view->app_id : std::string();
}

// A size counts as fixed when both limits are given and equal. Limits of 640 by 480 for both give
// that size; a largest width of 1280 instead gives none.
std::optional<window_size> program_run::fixed_size(Display* display) const {
    if (compositor_ != nullptr) return std::nullopt;  // weston keeps a window's size limits to itself
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window_, &hints, &supplied) == 0) return std::nullopt;
    if ((hints.flags & PMinSize) == 0 || (hints.flags & PMaxSize) == 0) return std::nullopt;
    if (hints.min_width != hints.max_width || hints.min_height != hints.max_height) return std::nullopt;
    return window_size{hints.min_width, hints.min_height};
}

void program_run::take_focus(Display* display) const {
    // The window must be viewable, or the server answers with an error. The sync makes sure the
    // server has handled the change before the caller sends keys. Under a compositor this focuses
    // its output window.
    XSetInputFocus(display, window_, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

bool program_run::ask_to_close(Display* display) const {
    // Weston's output window takes the request for the compositor itself.
    if (compositor_ != nullptr) return false;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* offered = nullptr;
    int count = 0;
    // A window that does not offer WM_DELETE_WINDOW is not asked, and false says so. True means
    // the request was sent, not that the program has closed.
    bool takes_part = false;
    if (XGetWMProtocols(display, window_, &offered, &count) != 0) {
        takes_part = std::find(offered, offered + count, delete_window) != offered + count;
        XFree(offered);
    }
    if (!takes_part) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = protocols;
    // Format 32 makes the server read the data as longs. With no event mask the message goes to
    // the client that created the window.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window_, False, NoEventMask, &event);
    XSync(display, False);
    return true;
}

// Empty when the link cannot be read, as when the process has ended. With a launcher in the
// command, pid_ is the process started from its first word.
std::string program_run::running_file() const {
    std::error_code failed;
    return fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", failed).string();
}

// The status is kept because an ended child can be reaped just once; asking the system again would
// not give it back. The leading :: picks the free function over the member of the same name.
bool program_run::running() {
    if (!status_) status_ = ::wait_for_exit(pid_, 0ms);
    return !status_;
}

std::optional<int> program_run::wait_for_exit(std::chrono::milliseconds timeout) {
    if (!status_) status_ = ::wait_for_exit(pid_, timeout);
    return status_;
}

bool program_run::wait_for_leftovers(std::chrono::milliseconds timeout) {
    // One deadline serves all groups: of 3000 ms, if the program's group takes 1000, the openers
    // share the remaining 2000.
    const auto until = std::chrono::steady_clock::now() + timeout;
    bool reaped = reap_group(pid_, timeout);
    // reap_group stands before the &&, so every opener's group is still tried after an earlier one
    // has failed.
    for (const pid_t group : opener_groups())
        reaped = reap_group(group, std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())) && reaped;
    group_reaped_ = reaped;
    return group_reaped_;
}

std::string program_run::output() const { return file_text(fs::path(folder_) / "output"); }

std::vector<std::vector<std::string>> program_run::opener_calls() const {
    std::vector<std::vector<std::string>> calls;
    std::istringstream lines(file_text(fs::path(folder_) / "opener.log"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("call")) continue;
        std::vector<std::string> arguments;
        // The four letters of "call" are dropped. A call without arguments still adds an empty
        // list, so the size of the result counts calls.
        std::istringstream fields(line.substr(4));
        std::string argument;
        std::getline(fields, argument, '\x1f');  // nothing before the first separator
        while (std::getline(fields, argument, '\x1f')) arguments.push_back(argument);
        calls.push_back(arguments);
    }
    return calls;
}

std::vector<std::string> program_run::opener_descriptors() const {
    std::vector<std::string> found;
    std::istringstream lines(file_text(fs::path(folder_) / "opener.log"));
    // "files 0 1 2" gives "0 1 2". A line of the bare word has 5 characters, where a cut at 6
    // would throw, so it is cut at 5 and gives an empty text.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("files")) found.push_back(line.substr(line.size() > 5 ? 6 : 5));
    return found;
}

// The opener is started apart from the program's terminal, in a session and so a group of its own.
std::vector<pid_t> program_run::opener_groups() const {
    std::vector<pid_t> groups;
    std::istringstream lines(file_text(fs::path(folder_) / "opener.log"));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("group ")) {
            const pid_t group = std::atoi(line.c_str() + 6);
            // Text without a number reads as 0, and signalling group 0 would hit the test's own
            // group. The program's group is left out because it is ended and reaped separately.
            if (group > 0 && group != pid_) groups.push_back(group);
        }
    return groups;
}

std::vector<program_run::leftover> program_run::leftovers() const {
    const std::vector<pid_t> openers = opener_groups();
    std::vector<leftover> left;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Processes are the entries of /proc named by digits alone.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // The group is the fifth field of stat, after the name in brackets, which may hold blanks.
        const std::string stat = file_text(entry.path() / "stat");
        // The last bracket is sought because the name may hold brackets itself. From "42 (a) b) S
        // 1 42" the fields after it are state S, parent 1 and group 42. A process that has just
        // gone gives empty text and is skipped.
        const std::size_t name_end = stat.rfind(')');
        if (name_end == std::string::npos) continue;
        std::istringstream fields(stat.substr(name_end + 1));
        std::string state;
        pid_t parent = 0, group = 0;
        // State Z is a process that has ended and waits to be reaped, so it is not counted as
        // still running.
        if (!(fields >> state >> parent >> group) || state == "Z") continue;
        if (group != pid_ && std::find(openers.begin(), openers.end(), group) == openers.end()) continue;
        std::error_code gone;
        leftover l{fs::read_symlink(entry.path() / "exe", gone).string(), file_text(entry.path() / "cmdline")};
        // The system separates the arguments with null bytes; blanks make them readable in a
        // message.
        std::replace(l.command_line.begin(), l.command_line.end(), '\0', ' ');
        left.push_back(l);
    }
    return left;
}

// True as soon as one call has returned, even if a later one is still waiting.
bool program_run::opener_returned() const {
    return file_text(fs::path(folder_) / "opener.log").find("returned") != std::string::npos;
}

// The script tests for the file's existence alone, so it can be empty. It is not removed here, so
// later calls do not wait either.
void program_run::release_opener() const { write_file(fs::path(folder_) / "release", ""); }
