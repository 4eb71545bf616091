#include "win32/window/win32_dpi.h"

#include "core/drawing/scaling.h"

namespace {

constexpr UINT standard_dpi = 96;

// A function of a system library, or null where this Windows has none. The library stays loaded,
// as user32 and shcore do for the whole process anyway.
template <typename Function>
Function system_function(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (module == nullptr) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) return nullptr;
    // Through a plain pointer: GCC would take the cast from FARPROC's type for a mistake.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using dpi_for_window_function = UINT(WINAPI*)(HWND);
using dpi_for_monitor_function = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using adjust_for_dpi_function = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
constexpr int effective_dpi = 0;  // MDT_EFFECTIVE_DPI: the density the user chose for the monitor

// Windows 8.1's per-monitor density; 0 where there is none.
UINT monitor_dpi(HWND window) {
    static const auto dpi_for_monitor = system_function<dpi_for_monitor_function>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0;
    UINT y = 0;
    if (dpi_for_monitor == nullptr ||
        FAILED(dpi_for_monitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), effective_dpi, &x, &y)))
        return 0;
    return y;
}

// Windows 7's one density for every monitor.
UINT system_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : standard_dpi;
}

}  // namespace

UINT window_dpi(HWND window) {
    static const auto dpi_for_window = system_function<dpi_for_window_function>(L"user32.dll", "GetDpiForWindow");
    if (dpi_for_window != nullptr)
        if (const UINT dpi = dpi_for_window(window); dpi != 0) return dpi;
    if (const UINT dpi = monitor_dpi(window); dpi != 0) return dpi;
    return system_dpi();
}

RECT outer_rect(const RECT& client, DWORD style, UINT dpi) {
    static const auto adjust_for_dpi =
        system_function<adjust_for_dpi_function>(L"user32.dll", "AdjustWindowRectExForDpi");
    RECT outer = client;
    if (adjust_for_dpi == nullptr || adjust_for_dpi(&outer, style, FALSE, 0, dpi) == 0) {
        outer = client;
        AdjustWindowRectEx(&outer, style, FALSE, 0);
    }
    return outer;
}

SIZE window_size_at_dpi(int frame_width, int frame_height, DWORD style, UINT dpi, const RECT& work) {
    const RECT decoration = outer_rect({0, 0, 0, 0}, style, dpi);
    const LONG decoration_width = decoration.right - decoration.left;
    const LONG decoration_height = decoration.bottom - decoration.top;
    const int factor = desktop_factor(dpi / double{standard_dpi}, frame_width, frame_height,
                                      work.right - work.left - decoration_width, work.bottom - work.top - decoration_height);
    return {frame_width * factor + decoration_width, frame_height * factor + decoration_height};
}
