// The window over Win32. One thread of ours creates it and runs its messages. It sleeps until a
// message comes or the scene tells of a changed frame; each handler, and the copy of what changed,
// takes the facility's lock for itself alone. The window is the frame at the factor its monitor's
// density asks for; maximised or full screen (Alt+Enter) it shows the frame at the largest whole
// factor that fits, centred in black (win32_frame_view.h).

#include "core/drawing/scaling.h"
#include "core/frame/frame.h"
#include "core/keys/key_queue.h"
#include "core/lock/facility_lock.h"
#include "core/system/system_primitives.h"
#include "core/window_thread/window_thread.h"
#include "win32/system/win32_console.h"
#include "win32/system/win32_text.h"
#include "win32/window/program_resources.h"
#include "win32/window/win32_dpi.h"
#include "win32/window/win32_frame_view.h"
#include "win32/window/win32_keyboard.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace {

// How often a window being moved, or its menu, is kept fresh: the system's loop runs meanwhile.
constexpr UINT modal_refresh_ms = 10;
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr wchar_t class_name[] = L"seaside window";
constexpr UINT_PTR modal_refresh_timer = 1;
constexpr UINT standard_dpi = 96;  // 100 %: factor 1

// Touched by the window's thread alone.
HWND window = nullptr;
int frame_width = 0;
int frame_height = 0;
bool full_screen = false;
bool full_screen_asked_again = false;
WINDOWPLACEMENT placement_before_full_screen{};
// Set from any thread when the frame changed. Made before the first wake can come and never
// closed, so that a thread telling of news at the end of the process never meets a closed handle.
HANDLE frame_news = nullptr;

int width_of(const RECT& r) { return r.right - r.left; }
int height_of(const RECT& r) { return r.bottom - r.top; }

// The monitor's rectangle and its work area; the main screen's where the system tells neither.
MONITORINFO monitor_info(HMONITOR monitor) {
    MONITORINFO info{sizeof info, {}, {}, 0};
    if (GetMonitorInfoW(monitor, &info) == 0)
        info.rcMonitor = info.rcWork = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return info;
}

RECT work_area_of(HMONITOR monitor) { return monitor_info(monitor).rcWork; }

// The window's outer rectangle with the frame at the factor that dpi asks for, as large as the
// work area holds: its top-left corner at `at`, or centred in the work area for none.
RECT window_rect_at_dpi(UINT dpi, const RECT& work, const POINT* at) {
    const SIZE size = window_size_at_dpi(frame_width, frame_height, window_style, dpi, work);
    const int left = at != nullptr ? at->x : std::max(work.left, work.left + (width_of(work) - size.cx) / 2);
    const int top = at != nullptr ? at->y : std::max(work.top, work.top + (height_of(work) - size.cy) / 2);
    return {left, top, left + size.cx, top + size.cy};
}

void move_window_to(const RECT& outer) {
    SetWindowPos(window, nullptr, outer.left, outer.top, width_of(outer), height_of(outer),
                 SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

// The view follows the client area: the largest whole factor that fits it, centred.
bool fit_view_to_client(std::string& why) {
    RECT client;
    GetClientRect(window, &client);
    bool fitted = false;
    {
        std::lock_guard guard(facility_lock());
        fitted = fit_view(*frame_image(), client.right, client.bottom, why);
    }
    InvalidateRect(window, nullptr, FALSE);
    return fitted;
}

void paint(HWND hwnd) {
    PAINTSTRUCT paint_info;
    HDC dc = BeginPaint(hwnd, &paint_info);
    RECT client;
    GetClientRect(hwnd, &client);
    paint_view(dc, client);
    EndPaint(hwnd, &paint_info);
}

void sample_and_copy() {
    region changed;
    {
        std::lock_guard guard(facility_lock());
        sample_keyboard();
        if (!take_changed_region(changed)) return;
        copy_into_view(*frame_image(), changed);
    }
    HDC dc = GetDC(window);
    show_view(dc, changed);
    ReleaseDC(window, dc);
}

// The system draws the border and title bar of a changed style only once told of it.
void apply_window_style() {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

RECT monitor_of_window() { return monitor_info(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)).rcMonitor; }

void cover(const RECT& whole) {
    SetWindowPos(window, HWND_TOP, whole.left, whole.top, width_of(whole), height_of(whole),
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

// Full screen is the window without its frame over the whole of its monitor; back from it, the
// window goes where it was, maximised if it was, at the factor of the monitor it is then on.
void enter_full_screen() {
    placement_before_full_screen.length = sizeof placement_before_full_screen;
    if (GetWindowPlacement(window, &placement_before_full_screen) == 0) return;
    full_screen = true;
    full_screen_asked_again = false;
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) & ~LONG_PTR{window_style});
    cover(monitor_of_window());
}

// A window manager under Wine may hold the window to the fixed size it had, when it hears of the
// full screen before Wine tells it that the window may now take any size: asked once more, it does.
void keep_covering_the_monitor() {
    if (!full_screen || full_screen_asked_again || IsIconic(window)) return;
    const RECT whole = monitor_of_window();
    RECT outer;
    GetWindowRect(window, &outer);
    if (EqualRect(&outer, &whole) != 0) return;
    full_screen_asked_again = true;
    cover(whole);
}

void leave_full_screen() {
    full_screen = false;
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | LONG_PTR{window_style});
    SetWindowPlacement(window, &placement_before_full_screen);
    apply_window_style();
    if (IsZoomed(window) || IsIconic(window)) return;
    RECT outer;
    GetWindowRect(window, &outer);
    const POINT at{outer.left, outer.top};
    move_window_to(
        window_rect_at_dpi(window_dpi(window), work_area_of(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)), &at));
}

void switch_full_screen() {
    if (full_screen)
        leave_full_screen();
    else
        enter_full_screen();
}

// Moved onto a monitor of another density, the window takes that monitor's factor where the
// system suggests it goes. Full screen it stays over its monitor, and maximised the system's
// rectangle is the one.
void dpi_changed(UINT dpi, const RECT& suggested) {
    if (full_screen) return;
    if (IsZoomed(window)) {
        move_window_to(suggested);
        return;
    }
    const POINT at{suggested.left, suggested.top};
    move_window_to(window_rect_at_dpi(dpi, work_area_of(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST)), &at));
}

// Before a move onto a monitor of another density, the system asks what size the window will take
// there, to plan where it goes: the size at that density's factor, on the monitor that most of the
// window is on now, the one it is moving to. Left to itself, it plans for a window that scales
// linearly, and the window lands far from where the pointer took it. Full screen or maximised the
// system's own rectangle is the one.
bool tell_size_at_dpi(UINT dpi, SIZE& size) {
    if (full_screen || IsZoomed(window)) return false;
    size = window_size_at_dpi(frame_width, frame_height, window_style, dpi,
                              work_area_of(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)));
    return true;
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
        bool switches = false;
        {
            std::lock_guard guard(facility_lock());
            switches = asks_for_full_screen(message, lparam);
            key_message(message, lparam, typed);
        }
        if (switches) switch_full_screen();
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
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED && window != nullptr) {
            std::string why;
            fit_view_to_client(why);  // the view it had stays when none of the new size can be made
            keep_covering_the_monitor();
        }
        break;
    case WM_GETDPISCALEDSIZE: return tell_size_at_dpi(static_cast<UINT>(wparam), *reinterpret_cast<SIZE*>(lparam));
    case WM_DPICHANGED: dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam)); return 0;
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

    // Made at factor 1 in the middle of the main monitor's work area, then given the factor of the
    // monitor it is on, whose density only the window can tell.
    frame_width = width;
    frame_height = height;
    const RECT outer =
        window_rect_at_dpi(standard_dpi, work_area_of(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY)), nullptr);
    const std::wstring title = wide(program_name());
    window = CreateWindowExW(0, class_name, title.c_str(), window_style, outer.left, outer.top, width_of(outer),
                             height_of(outer), nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        why = system_error_text("CreateWindowEx");
        return false;
    }
    move_window_to(window_rect_at_dpi(window_dpi(window),
                                      work_area_of(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)), nullptr));
    if (!fit_view_to_client(why)) return false;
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
    drop_view();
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

bool open_window(int width, int height, std::string& why) {
    if (!start_window_thread(width, height, {make_window, run_until_stopped, close_window, tell_of_news}, why)) {
        tell_user(why);
        return false;
    }
    return true;
}
