#pragma once

// What SDL tells of the window in its window system's own terms (the X display and window, the
// Wayland display and surface), when the window is on that system.

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

std::optional<SDL_SysWMinfo> window_system_info(SDL_Window* window, SDL_SYSWM_TYPE subsystem);
