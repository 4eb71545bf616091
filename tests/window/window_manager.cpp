#include "window_manager.h"

#include "child_process.h"
#include "deadline.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// i3's own default binds Alt+Enter to a terminal: the user's key here is the Windows key, as
// i3-config-wizard offers it, so that Alt+Enter reaches the program. No bar, which would take a
// strip of the screen, and nothing started.
std::string i3_config(bool tiled) {
    std::string text =
        "# i3 config file (v4)\n"
        "font pango:monospace 8\n"
        "floating_modifier Mod4\n"
        "bindsym Mod4+f fullscreen toggle\n"
        "focus_follows_mouse no\n";
    if (tiled) text += "for_window [class=\"seaside\"] floating disable\n";
    return text;
}

std::vector<std::string> command_of(const manager_start& start, const fs::path& folder) {
    switch (start.manager) {
    case window_manager::openbox: return {"openbox", "--sm-disable"};
    // Xfce's and GNOME's managers talk to their settings over the session's D-Bus.
    case window_manager::xfwm4: return {"dbus-run-session", "xfwm4", "--compositor=off", "--sm-client-disable"};
    case window_manager::metacity: return {"dbus-run-session", "metacity"};
    case window_manager::fluxbox:
        // Its style sets a wallpaper through fbsetbg, which finds no image viewer here and says
        // so in a window of its own, over the program's: the user's overlay of the style sets none.
        fs::create_directories(folder / "home" / ".fluxbox");
        std::ofstream(folder / "home" / ".fluxbox" / "overlay") << "background: none\n";
        return {"fluxbox"};
    case window_manager::icewm: return {"icewm"};
    case window_manager::i3: {
        const fs::path config = folder / "i3.config";
        std::ofstream(config) << i3_config(start.tiled);
        return {"i3", "-c", config.string()};
    }
    // GNOME's and KDE's, as X11 window managers: their Wayland sides are not started.
    case window_manager::mutter: return {"dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"};
    case window_manager::kwin: return {"dbus-run-session", "--", "kwin_x11", "--replace"};
    }
    return {};
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool supporting_window_named(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                       &after, &data);
    if (data != nullptr) XFree(data);
    return count == 1;
}

// A manager marks a window it has taken into its care with WM_STATE.
bool managed(Display* display, Window window) {
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, wm_state, 0, 2, False, AnyPropertyType, &type, &format, &count, &after,
                       &data);
    if (data != nullptr) XFree(data);
    return count > 0;
}

// A small window of ours, mapped until the manager manages it; false at the timeout. A manager
// still starting may drop the request to map it (openbox does, between naming its window and
// loading its theme), so it is asked again now and then until it is taken in.
bool probe_is_managed(Display* display, std::chrono::milliseconds timeout) {
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XStoreName(display, probe, "probe");
    const deadline end(timeout);
    bool seen = false;
    while (!seen && !end.passed()) {
        XMapWindow(display, probe);
        XSync(display, False);
        seen = poll_until([&] { return managed(display, probe); }, 500ms, 10ms);
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return seen;
}

}  // namespace

std::string name_of(window_manager manager) {
    switch (manager) {
    case window_manager::openbox: return "openbox";
    case window_manager::xfwm4: return "xfwm4";
    case window_manager::metacity: return "metacity";
    case window_manager::fluxbox: return "fluxbox";
    case window_manager::icewm: return "icewm";
    case window_manager::i3: return "i3";
    case window_manager::mutter: return "mutter";
    case window_manager::kwin: return "kwin";
    }
    return "?";
}

started_manager start_manager(const manager_start& start, Display* ours, const std::string& display_name,
                              const std::string& folder) {
    const fs::path root = fs::path(folder) / ("manager-" + name_of(start.manager));
    fs::create_directories(root / "home");
    // A runtime folder of its own, as a login gives one: GNOME's and KDE's managers keep sockets
    // there.
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    spawn_request request;
    request.arguments = command_of(start, root);
    request.environment = {{"DISPLAY", display_name},
                           {"HOME", (root / "home").string()},
                           {"XDG_CONFIG_HOME", std::nullopt},
                           {"XDG_RUNTIME_DIR", (root / "runtime").string()},
                           {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                           // No accessibility bus beside the session's, and no settings daemon.
                           {"NO_AT_BRIDGE", "1"},
                           {"GSETTINGS_BACKEND", "memory"}};
    request.output_file = (root / "log").string();
    request.own_group = true;
    const pid_t pid = spawn(request);
    const bool named = poll_until([&] { return supporting_window_named(ours) || wait_for_exit(pid, 0ms); }, 30s, 20ms);
    if (!named || !supporting_window_named(ours) || !probe_is_managed(ours, 30s)) {
        end_process(pid, true);
        throw std::runtime_error(name_of(start.manager) + " did not come to manage windows; it wrote: " +
                                 file_text(root / "log"));
    }
    started_manager started{pid, {}};
    Window root_window = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(ours, DefaultRootWindow(ours), &root_window, &parent, &children, &count) != 0) {
        started.windows.assign(children, children + count);
        XFree(children);
    }
    return started;
}

void wait_until_the_manager_caught_up(Display* ours) {
    if (!probe_is_managed(ours, 20s)) throw std::runtime_error("the window manager manages no new window");
}
