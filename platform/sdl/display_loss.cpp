// The loss is met on the window's thread, inside whatever call was talking to the display; Xlib's
// handler must not return. Either way the thread says why in one line and ends the process at
// once with _Exit: exit would destroy the statics under the main thread, perhaps in the middle of
// a frame, and an Escape taken at the same moment would put two threads in exit.

#include "display_loss.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <wayland-client-core.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string name_of_program;

[[noreturn]] void end_on_lost_display(const std::string& why) {
    std::fprintf(stderr, "%s: lost the display: %s\n", name_of_program.c_str(), why.c_str());
    std::_Exit(1);
}

int end_on_lost_x_display(Display* display) {
    end_on_lost_display(std::string("the connection to the X server ") + DisplayString(display) +
                        " broke (the server ended, or it cut this program off)");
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

void end_program_when_the_display_is_lost(const std::string& program_name) {
    name_of_program = program_name;
    XSetIOErrorHandler(end_on_lost_x_display);
    let_writes_to_a_closed_connection_fail();
}

void end_program_if_the_compositor_is_gone(wl_display* display) {
    if (display == nullptr) return;
    const int error = wl_display_get_error(display);
    if (error == 0) return;
    end_on_lost_display("the connection to the Wayland compositor " + wayland_display_name() + " broke (" +
                        std::strerror(error) + ": the compositor ended, or it cut this program off)");
}
