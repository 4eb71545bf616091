#pragma once

// Where the program's messages go. It is a windowed program, which the system starts with no
// console: started from a shell, it writes into the shell's console; with its output sent to a
// file or a pipe, there.

// True when its standard error reaches someone: a console, a file or a pipe. Otherwise the reason
// the program ends goes to a message box too.
bool someone_reads_standard_error();
