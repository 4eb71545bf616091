#pragma once

// What each backend gives of its system, and all it gives: the calls of platform.h are carried
// out once, in core/calls/, over these. Each backend defines every one of them; the build links the
// one chosen for the target.

#include "core/system/command_end.h"

#include <string>

// Shows the window over the frame that open_screen has just opened at width x height, and keeps it
// fresh until the process ends. False, saying why, when no window can be shown; the frame is then
// dropped again.
bool open_window(int width, int height, std::string& why);

// Seconds of the system's clock: monotonic and of high resolution, its origin the clock's own.
double system_seconds();
// Pauses the program's thread, milliseconds being 0 or more.
void pause_for(int milliseconds);

// Opens the address in the system's default handler and returns once the opener runs, without
// waiting for it to end: so the result is 0, or -1 with why it did not start. An opener that can
// still fail tells of it through opener_ended (core/calls/system_calls.h).
command_end open_address(const std::string& address);
// Runs the command through the system's command interpreter, to its end.
command_end run_in_shell(const std::string& command);

// The program's name, as the window's title gives it: the executable's file name without its
// directory and extension. It lasts until the process is gone, so that a thread may still say a
// line while the process ends.
const std::string& program_name();
// Writes the line, whole, where the one who started the program reads, even when two threads
// write at once.
void write_user_line(const std::string& line);

// Ends the process with the status.
[[noreturn]] void end_process(int status);
