#include "win32_console.h"

#include <windows.h>

#include <cstdio>

namespace {

bool usable(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Output already sent somewhere (a file, a pipe, a console handed over) stays there. Otherwise the
// console of the shell the program was started from, if there is one, takes it: the streams are
// opened on it afresh, as the C runtime found none at the start.
bool reach_a_reader() {
    if (usable(STD_ERROR_HANDLE)) return true;
    if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return false;
    if (!usable(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    return true;
}

// Before main, so that every message of the program finds its way.
const bool error_output_read = reach_a_reader();

}  // namespace

bool someone_reads_standard_error() { return error_output_read; }
