#pragma once

// How run_command (platform.h) reads a command and tells of its end, the same on every system. The
// scene's commands are written for the Windows command interpreter, whose "start ADDRESS" opens the
// address in the default handler: every system opens it so, through its own opener, and runs any
// other command to its end.

#include "core/system/command_end.h"

#include <string>
#include <string_view>

struct system_command {
    bool opens_address = false;  // "start ADDRESS"
    std::string text;            // the address, or else the whole command
};

system_command read_command(std::string_view command);

// The one line that tells why the command failed, for say_to_user (platform.h); "" when it did not.
// An address's opener that ran and failed is named as opener.
std::string failure_line(const system_command& command, const command_end& end, std::string_view opener);
