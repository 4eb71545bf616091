// The window over Win32. One thread of ours creates it and runs its messages. It sleeps until a
// message comes or the scene tells of a changed frame; each handler, and the copy of what changed,
// takes the facility's lock for itself alone.

#include "facility_lock.h"
#include "frame.h"
#include "key_queue.h"
#include "platform.h"
#include "program_resources.h"
#include "win32_console.h"
#include "win32_keyboard.h"
#include "win32_text.h"
#include "window_thread.h"

#include <windows.h>

#include <mutex>
#include <string>

namespace {

// How often a window being moved, or its menu, is kept fresh: the system's loop runs meanwhile.
constexpr UINT modal_refresh_ms = 10;
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr wchar_t class_name[] = L"seaside window";
constexpr UINT_PTR modal_refresh_timer = 1;

// Touched by the window's thread alone.
HWND window = nullptr;
// Set from any thread when the frame changed. Made before the first wake can come and never
// closed, so that a thread telling of news at the end of the process never meets a closed handle.
HANDLE frame_news = nullptr;

BITMAPINFO frame_format(int width, int lines) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -lines;  // rows top to bottom, as the frame holds them
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return format;
}

// Copies a rectangle of the frame to the window; the caller holds the facility lock. The bitmap
// handed over is the rectangle's rows alone, so that no row outside them is read.
void copy_rect(HDC dc, const rect& r) {
    const image& frame = *frame_image();
    const BITMAPINFO format = frame_format(frame.width, r.height);
    SetDIBitsToDevice(dc, r.x, r.y, static_cast<DWORD>(r.width), static_cast<DWORD>(r.height), r.x, 0, 0,
                      static_cast<UINT>(r.height), frame.row(r.y), &format, DIB_RGB_COLORS);
}

void paint(HWND hwnd) {
    std::lock_guard guard(facility_lock());
    PAINTSTRUCT paint_info;
    HDC dc = BeginPaint(hwnd, &paint_info);
    const image& frame = *frame_image();
    copy_rect(dc, {0, 0, frame.width, frame.height});
    // Maximised, the window is larger than the frame: the rest stays black.
    ExcludeClipRect(dc, 0, 0, frame.width, frame.height);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &paint_info);
}

void sample_and_copy() {
    std::lock_guard guard(facility_lock());
    sample_keyboard();
    region changed;
    if (!take_changed_region(changed)) return;
    HDC dc = GetDC(window);
    for (const rect& r : changed.rects()) copy_rect(dc, r);
    ReleaseDC(window, dc);
}

// Moving the window or tracking its menu runs a message loop of the system's inside ours, for as
// long as the user holds it: a timer keeps the window fresh meanwhile.
void modal_loop_entered(HWND hwnd) { SetTimer(hwnd, modal_refresh_timer, modal_refresh_ms, nullptr); }

void modal_loop_left(HWND hwnd) { KillTimer(hwnd, modal_refresh_timer); }

bool character_follows(HWND hwnd) {
    MSG next;
    return PeekMessageW(&next, hwnd, WM_CHAR, WM_DEADCHAR, PM_NOREMOVE | PM_NOYIELD) != 0;
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        // The key's character, if it has one, has been posted by TranslateMessage already.
        const bool typed = message == WM_KEYDOWN && character_follows(hwnd);
        std::lock_guard guard(facility_lock());
        key_message(message, lparam, typed);
        // The system keys go no further: Alt and F10 open no menu, Alt+F4 closes nothing.
        return 0;
    }
    case WM_CHAR: {
        std::lock_guard guard(facility_lock());
        character_message(wparam);
        return 0;
    }
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR: return 0;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        std::lock_guard guard(facility_lock());
        focus_message(message == WM_SETFOCUS);
        return 0;
    }
    case WM_CLOSE: {
        // The close button asks; only the program decides, through its key queue.
        std::lock_guard guard(facility_lock());
        queue_close_request();
        return 0;
    }
    case WM_ERASEBKGND: return 1;  // painting covers the whole client area
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP: modal_loop_entered(hwnd); break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP: modal_loop_left(hwnd); break;
    case WM_TIMER:
        if (wparam == modal_refresh_timer) {
            sample_and_copy();
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The .exe's own icon at the size the system wants; the system's default where there is none.
HICON program_icon(HINSTANCE instance, int width_metric, int height_metric) {
    const HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(program_icon_id), IMAGE_ICON,
                                   GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), LR_DEFAULTCOLOR);
    if (icon != nullptr) return static_cast<HICON>(icon);
    return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

bool make_window(int width, int height, std::string& why) {
    frame_news = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (frame_news == nullptr) {
        why = system_error_text("CreateEvent");
        return false;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hIcon = program_icon(instance, SM_CXICON, SM_CYICON);
    window_class.hIconSm = program_icon(instance, SM_CXSMICON, SM_CYSMICON);
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    window_class.lpszClassName = class_name;
    if (RegisterClassExW(&window_class) == 0) {
        why = system_error_text("RegisterClassEx");
        return false;
    }

    RECT frame_rect{0, 0, width, height};
    AdjustWindowRect(&frame_rect, window_style, FALSE);
    const int outer_width = frame_rect.right - frame_rect.left;
    const int outer_height = frame_rect.bottom - frame_rect.top;
    RECT work_area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);
    const int x = work_area.left + (work_area.right - work_area.left - outer_width) / 2;
    const int y = work_area.top + (work_area.bottom - work_area.top - outer_height) / 2;

    const std::wstring title = wide(program_name());
    window = CreateWindowExW(0, class_name, title.c_str(), window_style, x < work_area.left ? work_area.left : x,
                             y < work_area.top ? work_area.top : y, outer_width, outer_height, nullptr, nullptr,
                             instance, nullptr);
    if (window == nullptr) {
        why = system_error_text("CreateWindowEx");
        return false;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    BringWindowToTop(window);
    {
        std::lock_guard guard(facility_lock());
        focus_message(GetFocus() == window);
    }
    UpdateWindow(window);
    return true;
}

void close_window() {
    if (window != nullptr) {
        DestroyWindow(window);
        window = nullptr;
    }
    UnregisterClassW(class_name, GetModuleHandleW(nullptr));
}

void handle_waiting_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Messages already looked at but left in the queue wake the wait too.
void wait_for_news() {
    MsgWaitForMultipleObjectsEx(1, &frame_news, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void run_until_stopped() {
    while (!window_thread_stopping()) {
        handle_waiting_messages();
        sample_and_copy();
        wait_for_news();
    }
}

void tell_of_news() { SetEvent(frame_news); }

void tell_user(const std::string& why) {
    if (someone_reads_standard_error()) return;
    const std::wstring text = wide("The window could not be opened: " + why);
    MessageBoxW(nullptr, text.c_str(), wide(program_name()).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

bool open_screen(int width, int height, int bits_per_pixel, int /*pages*/, bool /*windowed*/, int /*refresh_rate*/) {
    if (!start_window_thread(width, height, bits_per_pixel,
                             {make_window, run_until_stopped, close_window, tell_of_news})) {
        tell_user(screen_error());
        return false;
    }
    return true;
}
