// Asked only once SDL has failed to open a window, so that it costs a working start nothing.

#include "sdl/desktop/display_probe.h"

#include "sdl/system/environment_value.h"

#include <X11/Xlib.h>
#include <wayland-client-core.h>

#include <cstdarg>

namespace {

bool x_server_answers() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

bool wayland_compositor_answers() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return false;
    wl_display_disconnect(display);
    return true;
}

std::string no_wayland_compositor_at(const char* name) {
    std::string why = std::string("no Wayland compositor answers at ") + name;
    // A name without a leading slash is looked up under XDG_RUNTIME_DIR, so the unset variable
    // explains the failure only then; an absolute path does without it.
    if (name[0] != '/' && environment_value("XDG_RUNTIME_DIR") == nullptr) why += " (XDG_RUNTIME_DIR is not set)";
    return why;
}

// libwayland calls its handler for each line it logs, so silence takes a function that does
// nothing.
void say_nothing(const char*, va_list) {}

}  // namespace

void keep_libwayland_quiet() { wl_log_set_handler_client(say_nothing); }

std::string reason_naming_the_display(const std::string& otherwise) {
    const char* x_display = environment_value("DISPLAY");
    const char* wayland_display = environment_value("WAYLAND_DISPLAY");
    std::string why;
    if (x_display != nullptr) {
        // A display that answers shows the failure lies elsewhere, so the caller's reason stands;
        // below, that also drops what was noted about the X server.
        if (x_server_answers()) return otherwise;
        why = std::string("no X server answers at ") + x_display;
    }
    if (wayland_display != nullptr) {
        if (wayland_compositor_answers()) return otherwise;
        // With :99 and wayland-0 both dead: "no X server answers at :99, and no Wayland compositor
        // answers at wayland-0".
        why += (why.empty() ? "" : ", and ") + no_wayland_compositor_at(wayland_display);
    }
    return why.empty() ? otherwise : why;
}
