// The program's calls on the system, over what its backend gives (system_primitives.h).

#include "core/calls/system_calls.h"

#include "core/calls/program_line.h"
#include "core/calls/system_command.h"
#include "core/system/system_primitives.h"
#include "platform.h"

#include <atomic>

namespace {

std::atomic<void (*)()> stop_step{nullptr};

// Says why the command failed, if it did, and gives its status.
int reported_status(const system_command& command, const command_end& end, std::string_view opener) {
    if (const std::string line = failure_line(command, end, opener); !line.empty()) say_to_user(line);
    return end.status;
}

}  // namespace

double seconds_timer() { return system_seconds(); }

void sleep_ms(int milliseconds) { pause_for(milliseconds > 0 ? milliseconds : 0); }

// An opener ends only after open_address has returned: its failure comes through opener_ended.
int run_command(const char* command) {
    const system_command asked = read_command(command);
    return reported_status(asked, asked.opens_address ? open_address(asked.text) : run_in_shell(asked.text), "");
}

void opener_ended(std::string_view opener, const std::string& address, const command_end& end) {
    reported_status({true, address}, end, opener);
}

void stop_before_the_end(void (*stop)()) { stop_step.store(stop); }

void end_program(int status) {
    if (void (*stop)() = stop_step.load()) stop();
    end_process(status);
}

void say_to_user(const std::string& line) { write_user_line(program_line(program_name(), line)); }
