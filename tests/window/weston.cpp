#include "weston.h"

#include "child_process.h"
#include "deadline.h"

#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/stat.h>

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

weston::weston(const std::string& folder, Display* x_display, const std::string& x_display_name,
               const weston_output& output, bool with_xwayland)
    : folder_(folder), runtime_dir_(folder + "/runtime"), output_size_(output) {
    fs::create_directories(runtime_dir_);
    fs::permissions(runtime_dir_, fs::perms::owner_all);
    std::ofstream(folder_ + "/weston.ini") << config_text;
    spawn_request request;
    request.arguments = {"weston", "--backend=x11-backend.so", "--socket=" + socket_, "--use-pixman", "--debug",
                         "--width=" + std::to_string(output.width), "--height=" + std::to_string(output.height),
                         "--scale=" + std::to_string(output.scale), "--config=" + folder_ + "/weston.ini"};
    if (with_xwayland) request.arguments.push_back("--xwayland");
    request.environment = {{"DISPLAY", x_display_name}, {"XDG_RUNTIME_DIR", runtime_dir_}, {"WAYLAND_DISPLAY", std::nullopt}};
    request.output_file = folder_ + "/weston.log";
    pid_ = spawn(request);
    const bool ready = poll_until(
        [&] {
            if (wait_for_exit(pid_, 0ms)) return true;
            struct stat socket_file{};
            if (stat((runtime_dir_ + "/" + socket_).c_str(), &socket_file) != 0) return false;
            if (with_xwayland) {
                xwayland_display_ = xwayland_display_in(file_text(folder_ + "/weston.log"));
                if (xwayland_display_.empty()) return false;
            }
            output_ = mapped_top_window(x_display, output.width * output.scale);
            return output_ != 0;
        },
        20s, 20ms);
    if (!ready || output_ == 0) {
        kill();
        throw std::runtime_error("weston did not start: " + file_text(folder_ + "/weston.log"));
    }
    // The X focus on weston's window from the start, as a window manager would keep it on the
    // window it shows: left to follow the pointer, it would go and come back as the pointer is
    // moved out of the window and in again, and weston would take the keyboard from its client.
    XSetInputFocus(x_display, output_, RevertToParent, CurrentTime);
    XSync(x_display, False);
}

weston::~weston() { kill(); }

void weston::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    end_process(pid_, false);
    pid_ = -1;
}

std::vector<shown_view> weston::views() const {
    if (pid_ <= 0) return {};
    const std::string out = folder_ + "/scene-graph.txt";
    fs::remove(out);
    spawn_request request;
    request.arguments = {"weston-debug", "scene-graph"};
    request.environment = {{"XDG_RUNTIME_DIR", runtime_dir_}, {"WAYLAND_DISPLAY", socket_}};
    request.output_file = out;
    const pid_t reader = spawn(request);
    if (!wait_for_exit(reader, 5s)) end_process(reader, false);
    std::vector<shown_view> views = parse_scene_graph(file_text(out));
    for (shown_view& view : views) {
        view.x *= output_size_.scale;
        view.y *= output_size_.scale;
        view.width *= output_size_.scale;
        view.height *= output_size_.scale;
    }
    return views;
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
        if (view.pid == pid && view.role == "xdg_toplevel") return view;
    return std::nullopt;
}
