#include "sdl/desktop/x11_full_screen.h"

#include "sdl/desktop/window_system_info.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace {

struct watch {
    Display* display = nullptr;
    Window window = 0;
    Atom state = 0;
    Atom full_screen = 0;
    bool full = false;  // as the property said last
} watched;

bool property_says_full_screen(Display* display) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool full = false;
    if (XGetWindowProperty(display, watched.window, watched.state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !full; ++i) full = atoms[i] == watched.full_screen;
        XFree(data);
    }
    return full;
}

}  // namespace

void watch_full_screen_requests(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    if (!info) return;
    Display* display = info->info.x11.display;
    watched.display = display;
    watched.window = info->info.x11.window;
    watched.state = XInternAtom(display, "_NET_WM_STATE", False);
    watched.full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    watched.full = false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool full_screen_can_be_had() {
    if (watched.display == nullptr) return true;
    // An EWMH window manager names a window of its own on the root window.
    const Atom check = XInternAtom(watched.display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(watched.display, DefaultRootWindow(watched.display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    return count == 1;
}

std::optional<bool> full_screen_request(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || watched.window == 0) return std::nullopt;
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x_event = message->msg.x11.event;
    if (x_event.type != PropertyNotify || x_event.xproperty.window != watched.window ||
        x_event.xproperty.atom != watched.state)
        return std::nullopt;
    const bool full = property_says_full_screen(x_event.xproperty.display);
    if (full == watched.full) return std::nullopt;
    watched.full = full;
    return full;
}
