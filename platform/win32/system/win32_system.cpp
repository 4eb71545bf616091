// The system calls of the facility on Windows.

#include "platform.h"
#include "win32_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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

// A variable of the program's environment; empty when it is unset or empty.
std::wstring environment_variable(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);
    }
}

// The interpreter ComSpec names; without it the system's own cmd.exe, named by its whole path: a
// search for "cmd.exe" would look in the program's own folder first, and run whatever lies there.
// Empty, and so never started, when neither can be known.
std::wstring command_interpreter() {
    if (std::wstring named = environment_variable(L"ComSpec"); !named.empty()) return named;
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\cmd.exe";
}

// How the interpreter ended, as run_command's result (platform.h), and in words when it failed.
struct ending {
    int result = -1;
    std::string why;
};

// Runs the interpreter with these arguments and waits for it. The interpreter gets a console with
// no window, which its own children share: nothing shows over the scene, and the window keeps the
// keyboard.
ending run_interpreter(const std::wstring& arguments) {
    const std::wstring interpreter = command_interpreter();
    std::wstring line = L"\"" + interpreter + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process) == 0)
        return {-1, "the command interpreter " + narrow(interpreter) + " could not be started (" +
                        system_error_text("CreateProcess") + ")"};
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &status) != 0;
    CloseHandle(process.hProcess);
    if (!known) return {-1, "the interpreter's end is not known (" + system_error_text("GetExitCodeProcess") + ")"};
    return {static_cast<int>(status), status == 0 ? "" : "exit status " + std::to_string(status)};
}

// A web address never holds a quote or a control character: written as a URL writes them, they
// cannot end the quoted address early for the interpreter's "start".
std::string with_quotes_encoded(const std::string& address) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte < 0x20 || byte == 0x7F)
            encoded += {'%', hex[byte >> 4], hex[byte & 0xF]};
        else
            encoded += c;
    }
    return encoded;
}

// Whether the interpreter has a variable of this name: one of the program's environment, which it
// inherits, or one it makes up itself.
bool interpreter_knows(const std::string& name) {
    constexpr const char* made_up[] = {"CD",         "DATE",          "TIME",       "RANDOM",
                                       "ERRORLEVEL", "CMDEXTVERSION", "CMDCMDLINE", "HIGHESTNUMANODENUMBER",
                                       "__CD__",     "__APPDIR__"};
    for (const char* own : made_up)
        if (_stricmp(own, name.c_str()) == 0) return true;
    return GetEnvironmentVariableW(wide(name).c_str(), nullptr, 0) != 0;
}

// The first "%NAME%" in the text that the interpreter would replace, quoted or not: NAME, before
// any ":" edit, is a variable it knows. Empty when there is none. It reads as the interpreter does:
// a "%" that opens no known name is left as it is, and the next "%" may open one.
std::string variable_read_in(const std::string& text) {
    std::size_t open = text.find('%');
    while (open != std::string::npos) {
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos) break;
        const std::string name = text.substr(open + 1, std::min(text.find(':', open + 1), close) - open - 1);
        if (!name.empty() && interpreter_knows(name)) return text.substr(open, close - open + 1);
        open = close;
    }
    return {};
}

// The interpreter's own "start" opens the address in the default handler and returns; it takes its
// first quoted argument as a window's title, so an empty one goes before the address. In quotes,
// and with the late "!" expansion off (/v:off), nothing in the address is acted on but a quote,
// written as a URL writes it, and a "%NAME%" of a known variable, which the launcher after the
// interpreter may replace as well: that address is refused.
int open_in_default_handler(const std::string& address) {
    const std::string quotable = with_quotes_encoded(address);
    if (const std::string variable = variable_read_in(quotable); !variable.empty()) {
        say_to_user("no page opened for " + address + ": the command interpreter would put a variable's value for " +
                    variable);
        return -1;
    }
    const ending end = run_interpreter(L"/d /v:off /c start \"\" \"" + wide(quotable) + L"\"");
    if (end.result == -1) {
        say_to_user("no page opened for " + address + ": " + end.why);
    } else if (end.result != 0) {
        say_to_user("no page opened for " + address + ": " + narrow(command_interpreter()) + " failed (" + end.why +
                    ")");
    }
    return end.result;
}

int run_in_interpreter(const char* command) {
    const ending end = run_interpreter(L"/d /c " + wide(command));
    if (end.result == -1) {
        say_to_user("command not run: " + end.why + ": " + command);
    } else if (end.result != 0) {
        say_to_user("command failed (" + end.why + "): " + command);
    }
    return end.result;
}

}  // namespace

int run_command(const char* command) {
    constexpr std::string_view start = "start ";
    const std::string_view text(command);
    if (text.starts_with(start)) return open_in_default_handler(std::string(text.substr(start.size())));
    return run_in_interpreter(command);
}

void end_program(int status) { std::exit(status); }
