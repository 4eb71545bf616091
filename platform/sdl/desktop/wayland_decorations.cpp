#include "sdl/desktop/wayland_decorations.h"

#include "sdl/desktop/window_system_info.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

namespace {

struct decorations_redraw {
    SDL_Window* window = nullptr;
    wl_surface* surface = nullptr;
    wl_callback* asked = nullptr;  // for the next frame shown
    int frames_left = 0;
    bool frame_shown = false;
} redraw;

void on_frame_shown(void*, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    redraw.asked = nullptr;
    redraw.frame_shown = true;
}
const wl_callback_listener frame_listener{on_frame_shown};

// SDL has no call that only redraws them; made resizable and back, libdecor draws every part
// afresh for each, at the scale it knows by then, and the window keeps its fixed size.
void draw_decorations_again() {
    SDL_SetWindowResizable(redraw.window, SDL_TRUE);
    SDL_SetWindowResizable(redraw.window, SDL_FALSE);
}

}  // namespace

void watch_decorations(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_WAYLAND);
    if (!info) return;
    redraw = decorations_redraw{window, info->info.wl.surface, nullptr, frames_that_redraw_decorations, false};
}

void decorations_changed() {
    if (redraw.surface != nullptr) redraw.frames_left = frames_that_redraw_decorations;
}

void keep_decorations_whole() {
    if (redraw.surface == nullptr) return;
    if (redraw.frame_shown) {
        redraw.frame_shown = false;
        draw_decorations_again();
        --redraw.frames_left;
    }
    // Asked of the surface's next commit, the program's next frame or the decorations' own.
    if (redraw.frames_left > 0 && redraw.asked == nullptr) {
        redraw.asked = wl_surface_frame(redraw.surface);
        wl_callback_add_listener(redraw.asked, &frame_listener, nullptr);
    }
}

void stop_watching_decorations() {
    if (redraw.asked != nullptr) wl_callback_destroy(redraw.asked);
    redraw = decorations_redraw{};
}
