#include "sdl/desktop/x11_keys_down.h"

#include "sdl/desktop/window_system_info.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <bitset>
#include <cstddef>

namespace {

struct keys_down {
    Display* display = nullptr;
    std::bitset<256> down;  // by X key code
} keys;

bool is_left_alt(unsigned int code) { return XkbKeycodeToKeysym(keys.display, code, 0, 0) == XK_Alt_L; }

}  // namespace

void follow_x11_keys(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    keys = keys_down{};
    if (!info) return;
    keys.display = info->info.x11.display;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void take_x11_key_news(const SDL_Event& event) {
    const XEvent* x_event = keys.display == nullptr ? nullptr : x11_event(event);
    if (x_event == nullptr) return;
    if (x_event->type == KeyPress || x_event->type == KeyRelease) {
        keys.down.set(x_event->xkey.keycode % keys.down.size(), x_event->type == KeyPress);
    } else if (x_event->type == KeymapNotify) {
        // Bit n of the vector is key code n.
        for (std::size_t code = 0; code < keys.down.size(); ++code)
            keys.down.set(code, (x_event->xkeymap.key_vector[code / 8] >> (code % 8)) & 1);
    }
}

std::optional<bool> left_alt_down_on_x11() {
    if (keys.display == nullptr) return std::nullopt;
    for (std::size_t code = 0; code < keys.down.size(); ++code)
        if (keys.down.test(code) && is_left_alt(static_cast<unsigned int>(code))) return true;
    return false;
}
