/*
 * Stands in for a backend at link time by defining the system functions the core calls. Requests
 * are appended to lists and answered from variables in stand_in_system, which a case sets before
 * the call and reads after it. The lists grow until forget() clears them, so a case calls that
 * first.
 */
#include "stand_in_system.h"

#include "core/system/system_primitives.h"

#include <cstdlib>

namespace stand_in_system {

std::vector<std::string> asked;
command_end answer;
std::vector<std::string> lines_written;
std::vector<int> pauses;

namespace {

bool shown(int, int, std::string&) { return true; }

}  // namespace

bool (*window)(int width, int height, std::string& why) = shown;

void forget() {
    asked.clear();
    answer = exited_with(0);
    lines_written.clear();
    pauses.clear();
    window = shown;
}

}  // namespace stand_in_system

bool open_window(int width, int height, std::string& why) { return stand_in_system::window(width, height, why); }

double system_seconds() { return 0; }

void pause_for(int milliseconds) { stand_in_system::pauses.push_back(milliseconds); }

command_end open_address(const std::string& address) {
    stand_in_system::asked.push_back("open_address " + address);
    return stand_in_system::answer;
}

command_end run_in_shell(const std::string& command) {
    stand_in_system::asked.push_back("run_in_shell " + command);
    return stand_in_system::answer;
}

const std::string& program_name() {
    static const std::string name = stand_in_system::name;
    return name;
}

void write_user_line(const std::string& line) { stand_in_system::lines_written.push_back(line); }

// Really ends the process, running exit handlers on the way, so a case that gets here must be a
// death test.
void end_process(int status) { std::exit(status); }
