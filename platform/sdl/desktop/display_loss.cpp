// The loss is met on the window's thread, inside whatever call was talking to the display; Xlib's
// handlers must not return. Either way the thread says why in one line and ends the process at
// once with _Exit: exit would destroy the statics under the main thread, perhaps in the middle of
// a frame, and an Escape taken at the same moment would put two threads in exit.

#include "sdl/desktop/display_loss.h"

#include "platform.h"
#include "sdl/desktop/window_system_info.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <wayland-client-core.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

[[noreturn]] void end_with(const std::string& line) {
    say_to_user(line);
    std::_Exit(1);
}

int end_on_lost_x_display(Display* display) {
    end_with(std::string("lost the display: the connection to the X server ") + DisplayString(display) +
             " broke (the server ended, or it cut this program off)");
}

Window program_window = 0;  // none until the window is made: any window's loss counts then

// Xlib's own handler prints the failed request over five lines and ends the program. SDL puts
// handlers of its own in place around the requests it expects to fail, and hands the rest on to
// this one. A window of another program's may be gone by the time a request on it arrives (a
// window manager's frame, destroyed as the window leaves full screen; a program that asked for
// the clipboard and ended): that costs the program nothing, and the request is let fail.
int end_on_x_error(Display* display, XErrorEvent* error) {
    const bool window_gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (window_gone && program_window != 0 && error->resourceid != program_window) return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    if (window_gone) end_with(std::string("lost the window: another program destroyed it (X error ") + text + ")");
    end_with(std::string("lost the display: the X server ") + DisplayString(display) + " refused a request (" +
             text + ")");
}

// The name libwayland connected to: WAYLAND_DISPLAY, else its default.
std::string wayland_display_name() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && *name != '\0' ? name : "wayland-0";
}

// A write to a connection that the server has closed raises SIGPIPE, which would end the program
// silently before Xlib sees the loss. Blocked on this thread, it leaves the write failing instead.
void let_writes_to_a_closed_connection_fail() {
    sigset_t broken_pipe;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);
}

}  // namespace

void end_program_when_the_display_is_lost() {
    XSetIOErrorHandler(end_on_lost_x_display);
    XSetErrorHandler(end_on_x_error);
    let_writes_to_a_closed_connection_fail();
}

void end_program_when_its_window_is_lost(SDL_Window* window) {
    if (const std::optional<SDL_SysWMinfo> info = window_system_info(window, SDL_SYSWM_X11))
        program_window = info->info.x11.window;
}

void end_program_if_the_compositor_is_gone(wl_display* display) {
    if (display == nullptr) return;
    const int error = wl_display_get_error(display);
    if (error == 0) return;
    end_with("lost the display: the connection to the Wayland compositor " + wayland_display_name() + " broke (" +
             std::strerror(error) + ": the compositor ended, or it cut this program off)");
}
