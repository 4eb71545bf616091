/*
 * Both functions check which window system SDL's data belongs to before handing it out, as it lies
 * in a union.
 */
#include "sdl/desktop/window_system_info.h"

std::optional<SDL_SysWMinfo> window_system_info(SDL_Window* window, SDL_SYSWM_TYPE subsystem) {
    SDL_SysWMinfo info;
    // SDL reads this version before filling the rest, and refuses without it.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != subsystem) return std::nullopt;
    return info;
}

const XEvent* x11_event(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT) return nullptr;
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return nullptr;
    return &message->msg.x11.event;
}
