// Xlib meets the loss inside whatever call of SDL's was talking to the server, on the window
// thread, and calls its I/O error handler there, which must not return. Ours says why in one line
// and ends the program from that thread; the facility's exit handler knows not to wait for it.

#include "x11_display_loss.h"

#include "platform.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {

std::string name_of_program;

int end_on_lost_display(Display* display) {
    std::fprintf(stderr, "%s: lost the display: the connection to the X server %s broke (the server ended, or it cut "
                 "this program off)\n", name_of_program.c_str(), DisplayString(display));
    end_program(1);
}

}  // namespace

void end_program_when_the_display_is_lost(const std::string& program_name) {
    name_of_program = program_name;
    XSetIOErrorHandler(end_on_lost_display);
}
