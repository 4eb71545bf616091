#include "sdl/desktop/wayland_decorations.h"

#include "sdl/desktop/window_system_info.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

namespace {

struct watch {
    SDL_Window* window = nullptr;
    wl_surface* surface = nullptr;
    wl_callback* asked = nullptr;  // for the next frame shown
    int frames_left = 0;
    bool frame_shown = false;
} watched;

void on_frame_shown(void*, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    watched.asked = nullptr;
    watched.frame_shown = true;
}
const wl_callback_listener frame_listener{on_frame_shown};

// SDL has no call that only redraws them; made resizable and back, libdecor draws every part
// afresh for each, at the scale it knows by then, and the window keeps its fixed size.
void draw_decorations_again() {
    SDL_SetWindowResizable(watched.window, SDL_TRUE);
    SDL_SetWindowResizable(watched.window, SDL_FALSE);
}

}  // namespace

void watch_decorations(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_WAYLAND);
    if (!info) return;
    watched = watch{window, info->info.wl.surface, nullptr, frames_that_redraw_decorations, false};
}

void decorations_changed() {
    if (watched.surface != nullptr) watched.frames_left = frames_that_redraw_decorations;
}

void keep_decorations_whole() {
    if (watched.surface == nullptr) return;
    if (watched.frame_shown) {
        watched.frame_shown = false;
        draw_decorations_again();
        --watched.frames_left;
    }
    // Asked of the surface's next commit, the program's next frame or the decorations' own.
    if (watched.frames_left > 0 && watched.asked == nullptr) {
        watched.asked = wl_surface_frame(watched.surface);
        wl_callback_add_listener(watched.asked, &frame_listener, nullptr);
    }
}

void stop_watching_decorations() {
    if (watched.asked != nullptr) wl_callback_destroy(watched.asked);
    watched = watch{};
}
