#include "core/calls/system_command.h"

#include <utility>

namespace {

constexpr std::string_view start = "start ";

}  // namespace

system_command read_command(std::string_view command) {
    if (command.starts_with(start)) return {true, std::string(command.substr(start.size()))};
    return {false, std::string(command)};
}

command_end not_started(std::string why) { return {-1, std::move(why)}; }

command_end exited_with(int code) { return {code, code == 0 ? "" : "exit status " + std::to_string(code)}; }

command_end ended_by_signal(int signal, std::string_view signal_name) {
    return {128 + signal, "ended by signal " + std::to_string(signal) + " (" + std::string(signal_name) + ")"};
}

// The scene goes on without its page; the address is given so that the user can open it by hand.
std::string failure_line(const system_command& command, const command_end& end, std::string_view opener) {
    if (end.status == 0) return "";
    const bool ran = end.status != -1;
    if (command.opens_address)
        return "no page opened for " + command.text + ": " +
               (ran ? std::string(opener) + " failed (" + end.why + ")" : end.why);
    if (ran) return "command failed (" + end.why + "): " + command.text;
    return "command not run: " + end.why + ": " + command.text;
}
