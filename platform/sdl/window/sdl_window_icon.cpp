#include "sdl/window/sdl_window_icon.h"

#include "window_icon_pixels.h"

void show_program_icon(SDL_Window* window) {
    if (window == nullptr) return;
    // SDL reads the pixels and keeps none of them: the surface only lends them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(window_icon_pixels.data()), window_icon_size, window_icon_size, 32,
        window_icon_size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
