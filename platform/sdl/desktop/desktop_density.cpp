#include "sdl/desktop/desktop_density.h"

#include "core/drawing/scaling.h"

#include "sdl/desktop/window_system_info.h"

#include <SDL_syswm.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>

namespace {

// Xft.dpi over 96 as the resources read when the connection was opened give it; 1 when unset.
double x11_scale(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return 1.0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    double scale = 1.0;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr) {
        const double dpi = std::strtod(value.addr, nullptr);
        if (dpi > 0) scale = dpi / 96.0;
    }
    XrmDestroyDatabase(database);
    return scale;
}

}  // namespace

int desktop_factor_for(SDL_Window* window, int width, int height) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    if (!info) return 1;
    SDL_Rect work{0, 0, width, height};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &work) != 0) return 1;
    return desktop_factor(x11_scale(info->info.x11.display), width, height, work.w, work.h);
}
