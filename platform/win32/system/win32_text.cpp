/*
 * Converts text between UTF-8 and UTF-16, and builds on that the program's path, its name and the
 * wording of a failed system call. What the system hands over arrives as UTF-16 and passes through
 * narrow before it is returned. The name is worked out from the path at the first request and
 * kept.
 */
#include "win32/system/win32_text.h"

#include "core/system/system_primitives.h"
#include "core/text/window_title.h"

#include <windows.h>

std::wstring wide(const std::string& text) {
    // The first call only measures. With the size given, no terminator is counted, and empty text
    // gives length 0 and an empty result.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

std::string narrow(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

std::string executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path cut short returns the whole buffer size, so only a smaller length is complete;
        // otherwise 260 units become 520, and so on.
        if (length < path.size()) {
            path.resize(length);
            return narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

// Its file's name without ".exe", found once.
const std::string& program_name() {
    // Never deleted, so the reference holds even while static objects are destroyed at exit.
    static const std::string* const name = new std::string(window_title_for(executable_path()));
    return *name;
}

// Wine with no display to reach sets no error code for CreateWindowEx: the reason then says so,
// and Wine's own diagnostics tell the rest.
std::string system_error_text(const char* what) {
    // Read before anything else, since later system calls may overwrite it.
    const DWORD code = GetLastError();
    std::string text = std::string(what) + " failed";
    if (code == 0) return text + ", and the system gave no error code";
    text += " (error " + std::to_string(code) + ")";
    wchar_t* message = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (message != nullptr) {
        std::string reason = narrow(message);
        LocalFree(message);
        // System messages end in a line break: "Access is denied.\r\n" loses its last two
        // characters.
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
            reason.pop_back();
        if (!reason.empty()) text += ": " + reason;
    }
    return text;
}
