#pragma once

// How run_command (platform.h) reads a command and tells of its end, the same on every system. The
// scene's commands are written for the Windows command interpreter, whose "start ADDRESS" opens the
// address in the default handler: every system opens it so, through its own opener, and runs any
// other command to its end. A backend gives the two ways of doing it; the rules are here.

#include <string>
#include <string_view>

struct system_command {
    bool opens_address = false;  // "start ADDRESS"
    std::string text;            // the address, or else the whole command
};

system_command read_command(std::string_view command);

// How an opener or a command ended, as run_command returns it: 0 when it ran (an opener: once it
// runs), its exit status when it ran and failed, 128 plus the signal's number when a signal ended
// it, -1 when it could not be started. why tells of a failure in words.
struct command_end {
    int status = -1;
    std::string why;
};

command_end not_started(std::string why);
command_end exited_with(int code);
command_end ended_by_signal(int signal, std::string_view signal_name);

// The one line that tells why the command failed, for say_to_user (platform.h); "" when it did not.
// An address's opener that ran and failed is named as opener.
std::string failure_line(const system_command& command, const command_end& end, std::string_view opener);
