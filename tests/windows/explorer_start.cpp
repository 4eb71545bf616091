// Starts a program as Explorer starts a double-clicked one: from a windowed process with no
// console, through the shell's "open" verb, in the program's own folder. It waits for the program
// and ends with its status.
//   explorer_start PROGRAM

#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 2) return 2;
    wchar_t full_path[MAX_PATH];
    wchar_t* file_part = nullptr;
    if (GetFullPathNameW(arguments[1], MAX_PATH, full_path, &file_part) == 0 || file_part == nullptr) return 2;
    const std::wstring folder(full_path, static_cast<std::size_t>(file_part - full_path));

    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOCLOSEPROCESS;
    start.lpVerb = L"open";
    start.lpFile = full_path;
    start.lpDirectory = folder.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&start) == 0 || start.hProcess == nullptr) return 3;
    WaitForSingleObject(start.hProcess, INFINITE);
    DWORD status = 4;
    GetExitCodeProcess(start.hProcess, &status);
    CloseHandle(start.hProcess);
    return static_cast<int>(status);
}
