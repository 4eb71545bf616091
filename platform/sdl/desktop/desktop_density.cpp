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
        // Text that strtod cannot read gives 0 and leaves the scale at 1; 144 gives 1.5.
        if (dpi > 0) scale = dpi / 96.0;
    }
    // value.addr points into the database, so the number has to be read before this.
    XrmDestroyDatabase(database);
    return scale;
}

// SDL counts a Wayland output's desktop mode in the compositor's units and lists the output's own
// mode, in its device pixels, first, the largest: their ratio is the scale SDL sizes the window's
// buffer by (1.5 for 1536 device pixels across 1024 units, where the output tells a scale of 2).
double wayland_scale(int display) {
    SDL_DisplayMode own{}, desktop{};
    if (SDL_GetDisplayMode(display, 0, &own) != 0 || SDL_GetDesktopDisplayMode(display, &desktop) != 0 ||
        desktop.w <= 0)
        return 1.0;
    return static_cast<double>(own.w) / desktop.w;
}

}  // namespace

SDL_Point desktop_size_for(SDL_Window* window, int width, int height) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect work{0, 0, width, height};
    if (SDL_GetDisplayUsableBounds(display, &work) != 0) return {width, height};
    if (const std::optional<SDL_SysWMinfo> x11 = window_system_info(window, SDL_SYSWM_X11)) {
        const int factor = desktop_factor(x11_scale(x11->info.x11.display), width, height, work.w, work.h);
        return {width * factor, height * factor};
    }
    if (!window_system_info(window, SDL_SYSWM_WAYLAND)) return {width, height};
    const double scale = wayland_scale(display);
    const int factor = desktop_factor(scale, width, height, static_cast<int>(work.w * scale),
                                      static_cast<int>(work.h * scale));
    return {units_holding(width * factor, scale), units_holding(height * factor, scale)};
}
