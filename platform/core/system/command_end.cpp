/*
 * Builds the results a command can end with, pairing each status with its words.
 */
#include "core/system/command_end.h"

#include <utility>

command_end not_started(std::string why) { return {-1, std::move(why)}; }

command_end exited_with(int code) { return {code, code == 0 ? "" : "exit status " + std::to_string(code)}; }

command_end ended_by_signal(int signal, std::string_view signal_name) {
    // Signal 9 gives status 137.
    return {128 + signal, "ended by signal " + std::to_string(signal) + " (" + std::string(signal_name) + ")"};
}
