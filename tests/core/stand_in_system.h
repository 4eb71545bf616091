#pragma once

// A backend's system for the core's cases: it does nothing of its own, records what it was asked
// and answers as the case says.

#include "core/system/command_end.h"

#include <string>
#include <vector>

namespace stand_in_system {

constexpr char name[] = "the-program";

// "open_address ADDRESS" and "run_in_shell COMMAND", as asked.
extern std::vector<std::string> asked;
// What the system answers to either.
extern command_end answer;
extern std::vector<std::string> lines_written;
extern std::vector<int> pauses;
// The window: shown unless the case gives another way.
extern bool (*window)(int width, int height, std::string& why);

void forget();

}  // namespace stand_in_system
