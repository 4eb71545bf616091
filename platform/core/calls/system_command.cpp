#include "core/calls/system_command.h"

namespace {

constexpr std::string_view start = "start ";

}  // namespace

system_command read_command(std::string_view command) {
    // The prefix must match exactly, in lower case and with its space; "start" alone is an
    // ordinary command.
    if (command.starts_with(start)) return {true, std::string(command.substr(start.size()))};
    return {false, std::string(command)};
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
