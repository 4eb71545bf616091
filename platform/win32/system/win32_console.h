#pragma once

// Where the program's messages go. It is a windowed program, which the system starts with no
// console: with its output sent to a file or a pipe, or handed a console, they go there; started
// from a shell, each line is written into the shell's console, attached only while it is written.

// True when a line said now reaches someone: a console, a file or a pipe. Otherwise the reason the
// program ends goes to a message box too.
bool someone_reads_standard_error();
