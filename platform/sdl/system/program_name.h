#pragma once

// The program's name, as the window's title gives it: the executable's file name without its
// directory and extension, whatever the file was renamed to. say_to_user (platform.h) puts it
// before every line the program says.

#include <string>

// Found once; it lasts until the process is gone, so that a thread may still say a line while the
// process ends.
const std::string& program_name();

// The name the program was started by, without its directory: where /proc does not tell the
// executable's path, the name is taken from this.
std::string name_as_started();
