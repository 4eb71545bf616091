#pragma once

// The keys down on X11 as the X server's own events tell, each in its turn. SDL 2.26 reads the
// keyboard anew at each KeymapNotify (which follows every pointer crossing, as when a window over
// the program's goes away) and takes what it reads then for the state at that event: keys let go
// since, but whose events SDL has yet to hand on, are up before them. A quick Left Alt+Enter, all
// four events sent before the program reads them, so loses its Alt ahead of its Enter. The
// KeymapNotify itself carries the keys down at its moment, and the key events after it the rest.
// On the window's thread alone; on another driver nothing is followed.

#include <SDL.h>

#include <optional>

// From now on the X server's key events reach SDL's queue too.
void follow_x11_keys(SDL_Window* window);

// Takes a key pressed or let go, or the keys the server says are down; any other event is passed
// over.
void take_x11_key_news(const SDL_Event& event);

// Whether Left Alt is down as of the last event taken; none off X11.
std::optional<bool> left_alt_down_on_x11();

// Calls down(code) with the PC scan code (set 1, 0xE0.. for the extended keys) of each key down
// as of the last event taken, where the server numbers its keys as Linux does (evdev's codes, 8
// up: every X server of this decade). SDL forgets the keys held when the window loses the focus
// and, when it comes back, takes back only the modifiers: an arrow held through a moment without
// the focus (a window manager's blink of it) would stay up for it until pressed again.
void for_each_x11_key_down(void (*down)(int pc_scan_code));
