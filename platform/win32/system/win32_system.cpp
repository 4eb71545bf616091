// What the system gives the facility on Windows: the clock, the pause, the commands and the end of
// the process.

#include "core/system/system_primitives.h"
#include "win32/system/win32_text.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cctype>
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

double system_seconds() {
    if (const double frequency = counter_frequency(); frequency > 0) {
        LARGE_INTEGER ticks;
        if (QueryPerformanceCounter(&ticks) != 0) return static_cast<double>(ticks.QuadPart) / frequency;
    }
    return GetTickCount() * 0.001;
}

void pause_for(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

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

// Runs the interpreter with these arguments and waits for it. The interpreter gets a console with
// no window, which its own children share: nothing shows over the scene, and the window keeps the
// keyboard.
command_end run_interpreter(const std::wstring& arguments) {
    const std::wstring interpreter = command_interpreter();
    std::wstring line = L"\"" + interpreter + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process) == 0)
        return not_started("the command interpreter " + narrow(interpreter) + " could not be started (" +
                           system_error_text("CreateProcess") + ")");
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &status) != 0;
    CloseHandle(process.hProcess);
    if (!known) return not_started("the interpreter's end is not known (" + system_error_text("GetExitCodeProcess") + ")");
    return exited_with(static_cast<int>(status));
}

// A web address never holds a quote, a control character or a '%' that starts no "%XX": written
// as a URL writes them, the first cannot end the address early where the handler's command line
// puts it in quotes, and the last leaves no "%NAME%" for a launcher to put a variable's value for.
std::string written_as_a_url(const std::string& address) {
    constexpr char hex[] = "0123456789ABCDEF";
    const auto starts_an_escape = [&](std::size_t at) {
        return at + 2 < address.size() && std::isxdigit(static_cast<unsigned char>(address[at + 1])) != 0 &&
               std::isxdigit(static_cast<unsigned char>(address[at + 2])) != 0;
    };
    std::string encoded;
    for (std::size_t at = 0; at < address.size(); ++at) {
        const auto byte = static_cast<unsigned char>(address[at]);
        if (byte == '"' || byte < 0x20 || byte == 0x7F || (byte == '%' && !starts_an_escape(at)))
            encoded += {'%', hex[byte >> 4], hex[byte & 0xF]};
        else
            encoded += address[at];
    }
    return encoded;
}

}  // namespace

// The shell hands the address to the default handler as the desktop's opener does on Linux, with no
// interpreter between them to read anything of it, and returns once the handler is started. A
// failure is said in the program's line, never in a box of the shell's.
command_end open_address(const std::string& address) {
    // The shell's handlers may be COM objects; one that is not there is still found by its command.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring file = wide(written_as_a_url(address));
    SHELLEXECUTEINFOW opening{};
    opening.cbSize = sizeof opening;
    opening.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    opening.lpVerb = L"open";
    opening.lpFile = file.c_str();
    opening.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&opening) != 0;
    const std::string why = opened ? "" : system_error_text("ShellExecuteEx");
    if (SUCCEEDED(com)) CoUninitialize();
    return opened ? exited_with(0) : not_started(why);
}

// With /s the interpreter takes away the outer quotes alone, whatever the command begins with: a
// command that starts with a quoted program's name keeps its quotes.
command_end run_in_shell(const std::string& command) { return run_interpreter(L"/d /s /c \"" + wide(command) + L"\""); }

void end_process(int status) { std::exit(status); }
