// Xlib meets the loss inside whatever call of SDL's was talking to the server, on the window
// thread, and calls its I/O error handler there, which must not return. Ours says why in one line
// and ends the program from that thread; the facility's exit handler knows not to wait for it.

#include "x11_display_loss.h"

#include "platform.h"

#include <X11/Xlib.h>
#include <signal.h>

#include <cstdio>

namespace {

std::string name_of_program;

int end_on_lost_display(Display* display) {
    std::fprintf(stderr, "%s: lost the display: the connection to the X server %s broke (the server ended, or it cut "
                 "this program off)\n", name_of_program.c_str(), DisplayString(display));
    end_program(1);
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
    XSetIOErrorHandler(end_on_lost_display);
    let_writes_to_a_closed_connection_fail();
}
