/*
 * Speaks to the window manager through Xlib itself, past SDL: by the properties it reads from the
 * window, and by a plain resize request. Each function looks up the display and window afresh and
 * does nothing when the window is not on X11, so no state is kept between calls.
 */
#include "sdl/desktop/x11_window_manager.h"

#include "sdl/desktop/window_system_info.h"

#include <X11/Xutil.h>

#include <optional>

namespace {

// The Motif window manager's hints, as _MOTIF_WM_HINTS holds them: five longs.
constexpr long hints_functions = 1L << 0;
constexpr long hints_decorations = 1L << 1;
constexpr long function_resize = 1L << 1;
constexpr long function_move = 1L << 2;
constexpr long function_minimise = 1L << 3;
constexpr long function_close = 1L << 5;
constexpr long decoration_border = 1L << 1;
constexpr long decoration_title = 1L << 3;
constexpr long decoration_menu = 1L << 4;
constexpr long decoration_minimise = 1L << 5;

}  // namespace

void offer_no_maximise(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    if (!info) return;
    Display* display = info->info.x11.display;
    // The first long says which of the next two count. Functions come to 2+4+8+32 = 46, without
    // the maximise bit, 16.
    const long hints[5] = {hints_functions | hints_decorations,
                           function_resize | function_move | function_minimise | function_close,
                           decoration_border | decoration_title | decoration_menu | decoration_minimise, 0, 0};
    const Atom motif_hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Format 32 means an array of long to Xlib, even where a long has 64 bits.
    XChangeProperty(display, info->info.x11.window, motif_hints, motif_hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

void keep_size_limits(SDL_Window* window, int width, int height) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    if (!info) return;
    Display* display = info->info.x11.display;
    XSizeHints hints{};
    long given = 0;
    // Setting the hints replaces them all, so the present ones are read first and kept.
    XGetWMNormalHints(display, info->info.x11.window, &hints, &given);
    hints.flags |= PMinSize | PMaxSize;
    // Equal least and greatest sizes leave the manager one size to give.
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display, info->info.x11.window, &hints);
    XFlush(display);
}

void ask_for_size_in_place(SDL_Window* window, int width, int height) {
    const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11);
    if (!info) return;
    XResizeWindow(info->info.x11.display, info->info.x11.window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    // Without the flush the request could wait in Xlib's buffer.
    XFlush(info->info.x11.display);
}
