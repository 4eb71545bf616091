#pragma once

// Variables of the environment that SDL and the libraries beneath it read while the window is
// made. glibc's getenv is not safe against a setenv on another thread, and SDL, libdecor and Mesa
// start threads of their own: they are set once, on the main thread, before the window's thread
// starts, and never changed after. The commands the program runs (the video's opener, a browser)
// get the environment without them.

#include <vector>

// Sets each variable the user has not set already.
void set_start_up_environment();

// The environment for a command: the program's own without the variables set above, ended by a
// null. Its strings are the environment's own, valid until the environment next changes.
std::vector<char*> environment_for_commands();
