#pragma once

// What the program does when it loses its X display: the server ends, or it cuts the program off
// (xkill, a window manager's force-quit).

#include <string>

// From now on a lost X display ends the program with status 1 and one line on standard error,
// "<program_name>: lost the display: <why>", instead of Xlib's own words. Called on the thread that
// talks to the display.
void end_program_when_the_display_is_lost(const std::string& program_name);
