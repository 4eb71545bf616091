#pragma once

// A window manager's own switch to full screen and back (its key, or `wmctrl -b add,fullscreen`)
// sets the window's _NET_WM_STATE, and SDL 2.26 follows no such change: the window would keep its
// size, or stay at the screen's. The window's thread watches that property and switches as
// Alt+Enter does. On the window's thread alone.

#include <SDL.h>

#include <optional>

// From now on the X server's events reach SDL's queue too; nothing happens on another driver.
void watch_full_screen_requests(SDL_Window* window);

// The state that the event shows the window manager switched the window to; none for any other
// event, and for a property change that leaves the full-screen state as it was.
std::optional<bool> full_screen_request(const SDL_Event& event);
