#pragma once

// A line the program says, as say_to_user (platform.h) puts it on every system: "NAME: LINE", with
// the program's name as the window's title gives it (window_title.h), from the program's file.

#include <string>
#include <string_view>

std::string program_line(std::string_view program_name, std::string_view line);
