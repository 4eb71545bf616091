#pragma once

// What the layers around the system calls of platform.h hand them: the step end_program takes
// before the process ends, and the later end of an address's opener.

#include "core/system/command_end.h"

#include <string>
#include <string_view>

// end_program calls stop before the process ends. The window's thread, a layer above, hands its own
// stop here when it starts: exit runs the handlers of libraries that the window thread's calls
// started (font shaping under Wayland's decorations registers one) before the facility's own, and
// those free what the window thread may still be using.
void stop_before_the_end(void (*stop)());

// An address's opener that ran on after open_address returned, as the one named opener does, tells
// of its end here, on any thread: a failure is said as run_command says one.
void opener_ended(std::string_view opener, const std::string& address, const command_end& end);
