/*
 * Builds the text in a string of its own, so neither view need outlive the call.
 */
#include "core/calls/program_line.h"

std::string program_line(std::string_view program_name, std::string_view line) {
    std::string text(program_name);
    return text.append(": ").append(line);
}
