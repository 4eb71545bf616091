#pragma once

// What SDL tells of the window in its window system's own terms (the X display and window, the
// Wayland display and surface), when the window is on that system.

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

std::optional<SDL_SysWMinfo> window_system_info(SDL_Window* window, SDL_SYSWM_TYPE subsystem);

// The X server's event that SDL hands on as a window system's event (once SDL_SYSWMEVENT is
// enabled); none for any other event.
const XEvent* x11_event(const SDL_Event& event);
