#include "sdl/desktop/x11_full_screen.h"

#include "sdl/desktop/window_system_info.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <deque>

namespace {

struct window_state_watch {
    Display* display = nullptr;
    Window window = 0;
    Atom state_atom = 0;        // _NET_WM_STATE
    Atom full_screen_atom = 0;  // _NET_WM_STATE_FULLSCREEN
    bool full = false;          // as the property said last
    void (*follow)(bool full) = nullptr;
    // For each change of the property SDL read, the oldest first: the state the manager switched
    // the window to, none where the change left it as it was.
    std::deque<std::optional<bool>> switched_at_each_change;
} window_state;

bool property_says_full_screen(Display* display) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool full = false;
    if (XGetWindowProperty(display, window_state.window, window_state.state_atom, 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !full; ++i) full = atoms[i] == window_state.full_screen_atom;
        XFree(data);
    }
    return full;
}

// The X server's event that SDL hands on, once the window is watched.
const XEvent* watched_x_event(const SDL_Event& event) {
    return window_state.window == 0 ? nullptr : x11_event(event);
}

bool is_a_change_of_state(const XEvent* x_event) {
    return x_event != nullptr && x_event->type == PropertyNotify && x_event->xproperty.window == window_state.window &&
           x_event->xproperty.atom == window_state.state_atom;
}

// Called by SDL as it reads each event, before it handles the event itself. Only the window's
// thread reads the X server's events; SDL calls this for events pushed on other threads too, which
// are passed over.
int follow_the_state_as_it_changes(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT || !is_a_change_of_state(watched_x_event(*event))) return 1;
    const bool full = property_says_full_screen(window_state.display);
    std::optional<bool> switched;
    if (full != window_state.full) switched = full;
    window_state.full = full;
    window_state.switched_at_each_change.push_back(switched);
    if (switched) window_state.follow(full);
    return 1;
}

}  // namespace

void watch_full_screen_requests(SDL_Window* window, void (*follow)(bool full)) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    if (!info) return;
    Display* display = info->info.x11.display;
    window_state.display = display;
    window_state.window = info->info.x11.window;
    window_state.state_atom = XInternAtom(display, "_NET_WM_STATE", False);
    window_state.full_screen_atom = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    window_state.full = false;
    window_state.follow = follow;
    window_state.switched_at_each_change.clear();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(follow_the_state_as_it_changes, nullptr);
}

void stop_watching_full_screen_requests() {
    if (window_state.window == 0) return;
    SDL_DelEventWatch(follow_the_state_as_it_changes, nullptr);
    window_state = window_state_watch{};
}

bool full_screen_can_be_had() {
    if (window_state.display == nullptr) return true;
    // An EWMH window manager names a window of its own on the root window.
    const Atom check = XInternAtom(window_state.display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(window_state.display, DefaultRootWindow(window_state.display), check, 0, 1, False, XA_WINDOW,
                       &type, &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    return count == 1;
}

std::optional<bool> full_screen_request(const SDL_Event& event) {
    if (!is_a_change_of_state(watched_x_event(event)) || window_state.switched_at_each_change.empty())
        return std::nullopt;
    const std::optional<bool> switched = window_state.switched_at_each_change.front();
    window_state.switched_at_each_change.pop_front();
    return switched;
}

std::optional<pixel_size> size_given(const SDL_Event& event) {
    const XEvent* x_event = watched_x_event(event);
    if (x_event == nullptr || x_event->type != ConfigureNotify || x_event->xconfigure.window != window_state.window)
        return std::nullopt;
    return pixel_size{x_event->xconfigure.width, x_event->xconfigure.height};
}
