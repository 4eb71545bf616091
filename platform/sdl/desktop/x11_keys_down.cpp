/*
 * Keeps a table of the keys that the X server's events show as down, and answers questions from
 * it. follow_x11_keys comes first: it empties the table and finds the display, without which
 * nothing is recorded and no key is reported. take_x11_key_news then writes each key event into
 * the table, and the two queries read it as the last event left it.
 */
#include "sdl/desktop/x11_keys_down.h"

#include "sdl/desktop/window_system_info.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <bitset>
#include <cstddef>
#include <iterator>

namespace {

struct keys_down {
    Display* display = nullptr;
    bool numbered_as_linux = false;  // X key code = evdev code + 8
    std::bitset<256> down;  // by X key code
} keys;

// Linux numbers the keys of the main block and the keypad as their set 1 scan codes; the extended
// keys have codes of their own.
constexpr int first_extended = 96;
// Indexed by evdev code less 96, with 0 for a code that is passed over: evdev 103 (Up) is entry 7,
// 0xE048.
constexpr int extended_scan_codes[] = {
    0xE01C, 0xE01D, 0xE035, 0xE037, 0xE038, 0, 0xE047, 0xE048, 0xE049, 0xE04B, 0xE04D, 0xE04F,
    0xE050, 0xE051, 0xE052, 0xE053, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE05B, 0xE05C, 0xE05D,
};

int pc_scan_code_of(int evdev) {
    if ((evdev >= 1 && evdev <= 83) || (evdev >= 86 && evdev <= 88)) return evdev;
    const int extended = evdev - first_extended;
    if (extended >= 0 && extended < static_cast<int>(std::size(extended_scan_codes)))
        return extended_scan_codes[extended];
    return 0;
}

// Group 0, level 0 is the key's symbol with no modifier, so a held Shift does not hide the Alt.
bool is_left_alt(unsigned int code) { return XkbKeycodeToKeysym(keys.display, code, 0, 0) == XK_Alt_L; }

}  // namespace

void follow_x11_keys(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    keys = keys_down{};
    if (!info) return;
    keys.display = info->info.x11.display;
    // Two keys tell the numbering: evdev has Escape at 1 and Up at 103, so 9 and 111 with the 8
    // added.
    keys.numbered_as_linux = XKeysymToKeycode(keys.display, XK_Escape) == 9 && XKeysymToKeycode(keys.display, XK_Up) == 111;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void take_x11_key_news(const SDL_Event& event) {
    const XEvent* x_event = keys.display == nullptr ? nullptr : x11_event(event);
    if (x_event == nullptr) return;
    if (x_event->type == KeyPress || x_event->type == KeyRelease) {
        // The remainder keeps the index below 256, as bitset::set throws beyond its size.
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

void for_each_x11_key_down(void (*down)(int pc_scan_code)) {
    if (keys.display == nullptr || !keys.numbered_as_linux) return;
    constexpr int evdev_offset = 8;
    // Starting at 8 keeps the evdev code from going negative.
    for (std::size_t code = evdev_offset; code < keys.down.size(); ++code)
        if (keys.down.test(code))
            if (const int pc = pc_scan_code_of(static_cast<int>(code) - evdev_offset); pc != 0) down(pc);
}
