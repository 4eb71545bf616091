#include "weston.h"

#include "child_process.h"
#include "deadline.h"
#include "screen_grab.h"

#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The picture kept still and exact, and no client of weston's own beside the one under test.
constexpr const char* config_text =
    "[core]\nidle-time=0\n"
    "[shell]\npanel-position=none\nlocking=false\nanimation=none\nclose-animation=none\n"
    "startup-animation=none\nfocus-animation=none\n"
    "[input-method]\npath=/bin/true\n";

std::string file_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Window mapped_top_window(Display* display, int width) {
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            attributes.width == width)
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The X display XWayland serves, as weston's log names it once it listens there; "" until then.
std::string xwayland_display_in(const std::string& log) {
    static const std::regex listening(R"(xserver listening on display (:\d+))");
    std::smatch match;
    return std::regex_search(log, match, listening) ? match[1].str() : std::string();
}

// Reads "View 0 (role xdg_toplevel, PID 42, surface ID 22, top-level window 'seaside' of seaside, 0x..):"
// (an X window through XWayland has a title and no app id) and the "position: (x, y) -> (x2, y2)"
// line below it.
std::vector<shown_view> parse_scene_graph(const std::string& text) {
    static const std::regex view_line(R"(View \d+ \(role ([^,]*), PID (\d+), .*?(?:top-level window '(.*)'(?: of (.*))?, )?0x[0-9a-f]+\):)");
    static const std::regex position_line(R"(position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
    std::vector<shown_view> views;
    std::istringstream lines(text);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, match, view_line)) {
            shown_view view;
            view.role = match[1];
            view.pid = static_cast<pid_t>(std::stol(match[2]));
            view.title = match[3];
            view.app_id = match[4];
            views.push_back(view);
        } else if (!views.empty() && std::regex_search(line, match, position_line)) {
            shown_view& view = views.back();
            view.x = std::stoi(match[1]);
            view.y = std::stoi(match[2]);
            view.width = std::stoi(match[3]) - view.x;
            view.height = std::stoi(match[4]) - view.y;
        }
    }
    return views;
}

}  // namespace

std::string found_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

weston::weston(const std::string& folder, Display* x_display, const std::string& x_display_name,
               const weston_output& output, bool with_xwayland)
    : folder_(folder), runtime_dir_(folder + "/runtime"), output_size_(output) {
    fs::create_directories(runtime_dir_);
    fs::permissions(runtime_dir_, fs::perms::owner_all);
    x_display_ = x_display;
    switch (output.kind) {
    case compositor_kind::kwin: start_kwin(x_display, x_display_name); break;
    case compositor_kind::mutter: start_mutter(x_display, x_display_name); break;
    case compositor_kind::weston: start_weston(x_display, x_display_name, with_xwayland); break;
    }
    // The X focus on the output's window from the start, as a window manager would keep it on the
    // window it shows: left to follow the pointer, it would go and come back as the pointer is
    // moved out of the window and in again, and the compositor would take the keyboard from its
    // client.
    XSetInputFocus(x_display, output_, RevertToParent, CurrentTime);
    XSync(x_display, False);
}

void weston::start_weston(Display* x_display, const std::string& x_display_name, bool with_xwayland) {
    std::ofstream(folder_ + "/weston.ini") << config_text;
    const weston_output& output = output_size_;
    spawn_request request;
    request.arguments = {"weston", "--backend=x11-backend.so", "--socket=" + socket_, "--use-pixman", "--debug",
                         "--width=" + std::to_string(output.width), "--height=" + std::to_string(output.height),
                         "--scale=" + std::to_string(output.pixels_wide() / output.width),
                         "--config=" + folder_ + "/weston.ini"};
    if (with_xwayland) request.arguments.push_back("--xwayland");
    request.environment = {{"DISPLAY", x_display_name}, {"XDG_RUNTIME_DIR", runtime_dir_}, {"WAYLAND_DISPLAY", std::nullopt}};
    request.output_file = folder_ + "/weston.log";
    pid_ = spawn(request);
    await_socket_and_output(x_display, "weston.log", [&] {
        if (!with_xwayland) return true;
        xwayland_display_ = xwayland_display_in(file_text(folder_ + "/weston.log"));
        return !xwayland_display_.empty();
    });
}

// Until the compositor listens on its socket, is ready as it says, and shows its output's window;
// it is killed, and its log thrown, when it does not start.
void weston::await_socket_and_output(Display* x_display, const std::string& log, const std::function<bool()>& ready) {
    const bool started = poll_until(
        [&] {
            if (wait_for_exit(pid_, 0ms)) return true;
            struct stat socket_file{};
            if (stat((runtime_dir_ + "/" + socket_).c_str(), &socket_file) != 0 || !ready()) return false;
            output_ = mapped_top_window(x_display, output_size_.pixels_wide());
            return output_ != 0;
        },
        30s, 20ms);
    if (!started || output_ == 0) {
        kill();
        throw std::runtime_error(log + ": the compositor did not start: " + file_text(folder_ + "/" + log));
    }
}

// Debian's kwin_wayland carries a file capability (to raise its limits), which a process of root's
// in a container may not take, and it then does not start: a plain copy of it carries none. It
// runs in a session bus of its own, whose address it leaves beside its pid for the scripts that
// tell where it shows each window; a fresh home keeps the user's settings out. Without --xwayland
// it starts no X server of its own.
void weston::start_kwin(Display* x_display, const std::string& x_display_name) {
    const weston_output& output = output_size_;
    const std::string kwin = folder_ + "/kwin_wayland";
    fs::copy_file(found_on_path("kwin_wayland"), kwin);
    fs::create_directories(folder_ + "/home");
    std::ostringstream scale;
    scale << output.scale;
    spawn_request request;
    request.arguments = {"dbus-run-session", "--", "sh", "-c",
                         "echo \"$DBUS_SESSION_BUS_ADDRESS\" > \"$0.bus\"; echo $$ > \"$0.pid\"; exec \"$0\" \"$@\"",
                         kwin, "--x11-display", x_display_name, "--socket", socket_,
                         "--width", std::to_string(output.width), "--height", std::to_string(output.height),
                         "--scale", scale.str()};
    request.environment = {{"DISPLAY", x_display_name},
                           {"XDG_RUNTIME_DIR", runtime_dir_},
                           {"HOME", folder_ + "/home"},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                           // Its scripts' words go to its log.
                           {"QT_LOGGING_RULES", "kwin_scripting.debug=true"}};
    request.output_file = folder_ + "/kwin.log";
    request.own_group = true;
    pid_ = spawn(request);
    await_socket_and_output(x_display, "kwin.log", [&] {
        bus_address_ = file_text(kwin + ".bus");
        const std::string pid_text = file_text(kwin + ".pid");
        if (bus_address_.empty() || pid_text.empty()) return false;
        while (!bus_address_.empty() && bus_address_.back() == '\n') bus_address_.pop_back();
        kwin_pid_ = static_cast<pid_t>(std::stol(pid_text));
        return true;
    });
}

// mutter's nested output is a dummy monitor of the mode and scale its variables give, in a session
// bus of its own, with no XWayland, which would take a display number of its own choosing.
void weston::start_mutter(Display* x_display, const std::string& x_display_name) {
    const weston_output& output = output_size_;
    fs::create_directories(folder_ + "/home");
    spawn_request request;
    request.arguments = {"dbus-run-session", "--", "mutter", "--nested", "--wayland", "--no-x11",
                         "--wayland-display", socket_};
    request.environment = {{"DISPLAY", x_display_name},
                           {"XDG_RUNTIME_DIR", runtime_dir_},
                           {"HOME", folder_ + "/home"},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                           {"MUTTER_DEBUG_DUMMY_MODE_SPECS",
                            std::to_string(output.pixels_wide()) + "x" + std::to_string(output.pixels_high())},
                           {"MUTTER_DEBUG_DUMMY_MONITOR_SCALES", std::to_string(output.pixels_wide() / output.width)}};
    request.output_file = folder_ + "/mutter.log";
    request.own_group = true;
    pid_ = spawn(request);
    await_socket_and_output(x_display, "mutter.log", [] { return true; });
}

weston::~weston() { kill(); }

void weston::kill() {
    if (pid_ <= 0) return;
    if (kwin_pid_ > 0) ::kill(kwin_pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    end_process(pid_, output_size_.kind != compositor_kind::weston);
    pid_ = kwin_pid_ = -1;
}

std::vector<shown_view> weston::views() const {
    if (pid_ <= 0) return {};
    if (output_size_.kind == compositor_kind::kwin) return kwin_views();
    if (output_size_.kind == compositor_kind::mutter) return mutter_views();
    const std::string out = folder_ + "/scene-graph.txt";
    fs::remove(out);
    spawn_request request;
    request.arguments = {"weston-debug", "scene-graph"};
    request.environment = {{"XDG_RUNTIME_DIR", runtime_dir_}, {"WAYLAND_DISPLAY", socket_}};
    request.output_file = out;
    const pid_t reader = spawn(request);
    if (!wait_for_exit(reader, 5s)) end_process(reader, false);
    std::vector<shown_view> views = parse_scene_graph(file_text(out));
    const int scale = output_size_.pixels_wide() / output_size_.width;
    for (shown_view& view : views) {
        view.x *= scale;
        view.y *= scale;
        view.width *= scale;
        view.height *= scale;
    }
    return views;
}

namespace {

// Waits for a command, a few seconds at most; its status, or none.
std::optional<int> run_briefly(const spawn_request& request) {
    const pid_t pid = spawn(request);
    const std::optional<int> status = wait_for_exit(pid, 5s);
    end_process(pid, false);
    return status;
}

// "js: NAME PID X Y WIDTH HEIGHT APP_ID TITLE", in KWin's units.
std::vector<shown_view> parse_kwin_windows(const std::string& log, const std::string& name, double scale) {
    const std::regex line("js: " + name + R"( (\d+) (-?[\d.]+) (-?[\d.]+) ([\d.]+) ([\d.]+) (\S*) (.*))");
    const auto pixels = [&](const std::string& units) { return static_cast<int>(std::lround(std::stod(units) * scale)); };
    std::vector<shown_view> views;
    std::istringstream lines(log);
    std::smatch match;
    for (std::string text; std::getline(lines, text);)
        if (std::regex_search(text, match, line))
            views.push_back({static_cast<pid_t>(std::stol(match[1])), "xdg_toplevel", match[7], match[6],
                             pixels(match[2]), pixels(match[3]), pixels(match[4]), pixels(match[5])});
    return views;
}

}  // namespace

// KWin tells where it shows each window to a script of its own, loaded and run through its session
// bus, which prints each one's place into its log.
std::vector<shown_view> weston::kwin_views() const {
    const std::string name = "seaside_views_" + std::to_string(++scripts_run_);
    const std::string script = folder_ + "/" + name + ".js";
    std::ofstream(script) << "for (const c of workspace.clientList()) { const g = c.bufferGeometry; print('" << name
                          << " ' + c.pid + ' ' + g.x + ' ' + g.y + ' ' + g.width + ' ' + g.height + ' ' + "
                             "c.resourceClass + ' ' + c.caption); }\nprint('"
                          << name << " end');\n";
    const auto ask = [&](std::vector<std::string> call) {
        spawn_request request;
        request.arguments = {"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting"};
        request.arguments.insert(request.arguments.end(), call.begin(), call.end());
        request.environment = {{"DBUS_SESSION_BUS_ADDRESS", bus_address_}};
        return run_briefly(request) == 0;
    };
    std::string log;
    if (ask({"org.kde.kwin.Scripting.loadScript", "string:" + script, "string:" + name}) &&
        ask({"org.kde.kwin.Scripting.start"}))
        poll_until(
            [&] {
                log = file_text(folder_ + "/kwin.log");
                return log.find("js: " + name + " end") != std::string::npos;
            },
            5s, 10ms);
    ask({"org.kde.kwin.Scripting.unloadScript", "string:" + name});
    return parse_kwin_windows(log, name, output_size_.scale);
}

void weston::move_pointer_to(Display* display, int x, int y) const {
    // Weston takes an absolute position only as the pointer enters its window: out first, then in.
    const int screen = DefaultScreen(display);
    XTestFakeMotionEvent(display, screen, DisplayWidth(display, screen) - 1, DisplayHeight(display, screen) - 1, 0);
    XSync(display, False);
    XTestFakeMotionEvent(display, screen, x, y, 0);
    XSync(display, False);
}

std::optional<shown_view> toplevel_of(const std::vector<shown_view>& views, pid_t pid) {
    for (const shown_view& view : views)
        if ((view.pid == pid || view.pid == 0) && view.role == "xdg_toplevel") return view;
    return std::nullopt;
}

namespace {

// The suite's background says in each pixel where it lies: red and green its column and row, blue
// their high bits, below 8. Black reads as its top-left pixel.
std::optional<point> background_position(std::uint32_t pixel) {
    const std::uint32_t high = pixel & 0xFF;
    if (high >= 8) return std::nullopt;
    return point{static_cast<int>((pixel >> 16 & 0xFF) | (high & 3) << 8),
                 static_cast<int>((pixel >> 8 & 0xFF) | (high >> 2 & 1) << 8)};
}

// The background's top rows, above where the ship and the lollipop bob, read at these points.
bool background_at(const picture& output, point origin, int factor) {
    constexpr point checked[] = {{0, 0}, {549, 0}, {0, 60}, {549, 60}, {275, 30}, {101, 7}, {448, 53}};
    for (const point& p : checked) {
        const int x = origin.x + p.x * factor, y = origin.y + p.y * factor;
        if (x >= output.width || y >= output.height) return false;
        const std::optional<point> seen = background_position(output.at(x, y));
        if (!seen || !(*seen == p)) return false;
    }
    return true;
}

bool black(const picture& output, int x, int y) {
    return x >= 0 && y >= 0 && x < output.width && y < output.height && output.at(x, y) == 0;
}

}  // namespace

// mutter tells no one where it shows a window: the suite's background tells it, where any of its
// pixels shows, at whatever factor. A window with black on both sides of its scene is full screen.
std::vector<shown_view> weston::mutter_views() const {
    const std::optional<picture> output =
        grab(x_display_, output_, 0, 0, output_size_.pixels_wide(), output_size_.pixels_high());
    if (!output) return {};
    for (int y = 0; y < output->height; y += 3)
        for (int x = 0; x < output->width; x += 3) {
            const std::uint32_t pixel = output->at(x, y);
            const std::optional<point> at = background_position(pixel);
            // Away from the first row and column, whose pixels are the black's.
            if (!at || at->x == 0 || at->y == 0) continue;
            // The top-left corner of the block the pixel lies in.
            int left = x, top = y;
            while (left > 0 && output->at(left - 1, y) == pixel) --left;
            while (top > 0 && output->at(x, top - 1) == pixel) --top;
            for (int factor = 1; factor <= 4; ++factor) {
                const point origin{left - at->x * factor, top - at->y * factor};
                if (origin.x < 0 || origin.y < 0 || !background_at(*output, origin, factor)) continue;
                shown_view view{0, "xdg_toplevel", "", "", origin.x, origin.y, 550 * factor, 316 * factor};
                const int middle = origin.y + 158 * factor;
                if (black(*output, origin.x - 1, middle) && black(*output, origin.x + view.width, middle))
                    view = {0, "xdg_toplevel", "", "", 0, 0, output->width, output->height};
                return {view};
            }
        }
    return {};
}
