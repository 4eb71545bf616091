#pragma once

// The program's name (program_name, system_primitives.h) where /proc does not tell the
// executable's path: the name the program was started by, without its directory.

#include <string>

std::string name_as_started();
