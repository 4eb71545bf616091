#include "sdl/desktop/x11_window_background.h"

#include "sdl/desktop/window_system_info.h"

#include <optional>

void show_black_until_drawn(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    if (!info) return;
    // Every visual SDL picks, true or direct colour of 16 or 24 bits, has black at pixel 0.
    XSetWindowBackground(info->info.x11.display, info->info.x11.window, 0);
}
