#pragma once

// How an opener or a command ended, as run_command (platform.h) returns it: 0 when it ran (an
// opener: once it runs), its exit status when it ran and failed, 128 plus the signal's number when
// a signal ended it, -1 when it could not be started. why tells of a failure in words.

#include <string>
#include <string_view>

struct command_end {
    int status = -1;
    std::string why;
};

command_end not_started(std::string why);
command_end exited_with(int code);
command_end ended_by_signal(int signal, std::string_view signal_name);
