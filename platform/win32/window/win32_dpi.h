#pragma once

// The density of the display a window is on, and the window's size at it. The functions that tell
// it per monitor came with Windows 8.1 and 10, after the oldest system the program runs on: each is
// looked up when first wanted, with the older way where it is missing.

#include <windows.h>

// Dots per inch, 96 at 100 %: the window's monitor's on Windows 10 and 8.1, the system's before.
UINT window_dpi(HWND window);

// The window's outer rectangle, frame and title bar drawn at dpi, around this client area.
RECT outer_rect(const RECT& client, DWORD style, UINT dpi);

// The outer size of a window showing a frame of frame_width x frame_height at the factor that dpi
// asks for and the work area holds, its frame and title bar drawn at dpi.
SIZE window_size_at_dpi(int frame_width, int frame_height, DWORD style, UINT dpi, const RECT& work);
