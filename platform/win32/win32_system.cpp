// The system calls of the facility on Windows.

#include "platform.h"
#include "win32_text.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The counter's ticks per second, read on the first call; 0 where there is no such counter.
double counter_frequency() {
    static const double frequency = [] {
        LARGE_INTEGER ticks_per_second;
        return QueryPerformanceFrequency(&ticks_per_second) != 0 ? static_cast<double>(ticks_per_second.QuadPart)
                                                                 : 0.0;
    }();
    return frequency;
}

}  // namespace

double seconds_timer() {
    if (const double frequency = counter_frequency(); frequency > 0) {
        LARGE_INTEGER ticks;
        if (QueryPerformanceCounter(&ticks) != 0) return static_cast<double>(ticks.QuadPart) / frequency;
    }
    return GetTickCount() * 0.001;
}

void sleep_ms(int milliseconds) { Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0); }

namespace {

std::wstring command_interpreter() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ComSpec", path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : L"cmd.exe";
}

// Runs the command line through the command interpreter and waits for it; its status, or -1 with
// the reason. The interpreter gets a console with no window, which its own children share: nothing
// shows over the scene, and the window keeps the keyboard.
int run_without_console(const char* command, std::string& why) {
    const std::wstring interpreter = command_interpreter();
    std::wstring line = L"\"" + interpreter + L"\" /d /c " + wide(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process) == 0) {
        why = narrow(interpreter) + " could not be started: " + system_error_text("CreateProcess");
        return -1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &status) != 0;
    CloseHandle(process.hProcess);
    if (!known) {
        why = system_error_text("GetExitCodeProcess");
        return -1;
    }
    if (status != 0) why = narrow(interpreter) + " returned status " + std::to_string(status);
    return static_cast<int>(status);
}

}  // namespace

// The command interpreter's own "start" opens an address in the default handler and returns. When
// that fails the scene goes on, and standard error says why no page opened.
int run_command(const char* command) {
    std::string why;
    const int status = run_without_console(command, why);
    if (status != 0) std::fprintf(stderr, "%s: no page opened: %s\n", program_name().c_str(), why.c_str());
    return status;
}

void end_program(int status) { std::exit(status); }
