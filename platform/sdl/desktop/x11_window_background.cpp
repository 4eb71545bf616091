#include "sdl/desktop/x11_window_background.h"

#include <SDL_syswm.h>

void show_black_until_drawn(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    // Every visual SDL picks, true or direct colour of 16 or 24 bits, has black at pixel 0.
    XSetWindowBackground(info.info.x11.display, info.info.x11.window, 0);
}
