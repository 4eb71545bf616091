#pragma once

// Full screen on X11, where the window manager makes a window full screen. Its own switch (its
// key, or `wmctrl -b add,fullscreen`) sets the window's _NET_WM_STATE, and SDL 2.26 follows no
// such change: the window would keep its size, or stay at the screen's. Worse, SDL answers a
// manager's end of full screen by asking for full screen again at once (it takes the window for
// one shown anew), and the manager grants that. So the window's thread watches that property as
// SDL reads each change of it, before SDL handles it, and switches as Alt+Enter does then. On the
// window's thread alone; on another driver nothing is watched.

#include "sdl/desktop/own_size.h"

#include <SDL.h>

#include <optional>

// From now on the X server's events reach SDL's queue too, and follow(full) is called for each
// switch of the manager's as SDL reads it; nothing happens on another driver.
void watch_full_screen_requests(SDL_Window* window, void (*follow)(bool full));
void stop_watching_full_screen_requests();

// Whether the window can be switched to full screen now. On X11 only a window manager can: with
// none, SDL would take the window for as large as the screen while it keeps its size, and show
// only a corner of the frame. True on another driver.
bool full_screen_can_be_had();

// The state that the event shows the window manager switched the window to, which follow() was
// given as SDL read it; none for any other event, and for a property change that leaves the
// full-screen state as it was.
std::optional<bool> full_screen_request(const SDL_Event& event);

// The size the event shows the X server gave the window, as the window manager asked for it; none
// for any other event. SDL's own idea of the size may run ahead of it: SDL takes a size it asked
// for as had.
std::optional<pixel_size> size_given(const SDL_Event& event);
