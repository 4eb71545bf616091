// Asks of the program's window, by its title, what a person would do or see on Windows that a
// window manager cannot tell: the system's own maximise, and where its client area lies.
//   window_probe maximise TITLE   posts WM_SYSCOMMAND SC_MAXIMIZE, as the maximise box does
//   window_probe client TITLE     writes "x y width height" of its client area on the screen
// Ends with 0, or 1 when no such window is found.

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int count, wchar_t** arguments) {
    if (count != 3) return 2;
    HWND window = FindWindowW(nullptr, arguments[2]);
    if (window == nullptr) return 1;
    if (std::wcscmp(arguments[1], L"maximise") == 0)
        return PostMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0) != 0 ? 0 : 1;
    if (std::wcscmp(arguments[1], L"client") == 0) {
        RECT client;
        POINT corner{0, 0};
        if (GetClientRect(window, &client) == 0 || ClientToScreen(window, &corner) == 0) return 1;
        std::printf("%ld %ld %ld %ld\n", corner.x, corner.y, client.right, client.bottom);
        return 0;
    }
    return 2;
}
