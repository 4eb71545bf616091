#include "win32/system/win32_console.h"

#include "core/system/system_primitives.h"
#include "win32/system/win32_text.h"

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

// Standard error as the program was started with it, read before anything attaches to a console.
bool standard_error_goes_somewhere() {
    static const bool goes_somewhere = [] {
        const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
    }();
    return goes_somewhere;
}

// One line at a time: a console attached or let go is the whole process's.
std::mutex& console_turn() {
    static std::mutex turn;
    return turn;
}

// Runs use on the screen of the console of the process that started this one, attached for that
// time alone: a console kept would hand this windowed program the Ctrl+C typed at the shell's
// prompt, and its end when that terminal closes. Attaching gives the process the console's
// standard handles; the ones it had come back, so that none is left naming a console let go. False
// when there is no such console or use fails.
template <typename Use>
bool on_the_parents_console(Use use) {
    const HANDLE started_with[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                                   GetStdHandle(STD_ERROR_HANDLE)};
    if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return false;
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    const bool done = screen != INVALID_HANDLE_VALUE && use(screen);
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
    FreeConsole();
    SetStdHandle(STD_INPUT_HANDLE, started_with[0]);
    SetStdHandle(STD_OUTPUT_HANDLE, started_with[1]);
    SetStdHandle(STD_ERROR_HANDLE, started_with[2]);
    return done;
}

}  // namespace

bool someone_reads_standard_error() {
    if (standard_error_goes_somewhere()) return true;
    std::lock_guard turn(console_turn());
    return on_the_parents_console([](HANDLE) { return true; });
}

void write_user_line(const std::string& line) {
    std::lock_guard turn(console_turn());
    if (standard_error_goes_somewhere()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return;
    }
    const std::wstring text = wide(line + "\r\n");
    on_the_parents_console([&](HANDLE screen) {
        DWORD written = 0;
        return WriteConsoleW(screen, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    });
}
