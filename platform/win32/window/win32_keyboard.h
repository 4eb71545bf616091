#pragma once

// The window's key messages, turned into the facility's key table and key queue. Called on the
// window's thread with facility_lock() held.

#include <windows.h>

// The PC scan code (set 1) a key message carries: bits 16 to 23 of its lParam, with the extended
// prefix when bit 24 is set (0xE048 for the cursor-block up arrow, 0x48 for the keypad's 8).
int scan_code_of(LPARAM lparam);

// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN and WM_SYSKEYUP: the keys held, by their full code, and
// what a key-down queues by the facility's key rules. A key-down whose character follows as
// WM_CHAR or WM_DEADCHAR queues nothing itself. Windows sends a key pressed with an Alt that is
// not AltGr, and F10, as a system key, a key of the window menu: it queues nothing.
void key_message(UINT message, LPARAM lparam, bool character_follows);

// The switch to full screen and back, by the facility's key rules (switches_full_screen). Asked
// before key_message hears of the same message.
bool asks_for_full_screen(UINT message, LPARAM lparam);

// WM_CHAR: one UTF-16 code unit, queued as its byte in code page 437 when it has one.
void character_message(WPARAM code_unit);

// WM_SETFOCUS and WM_KILLFOCUS: every change of focus forgets the keys that are down.
void focus_message(bool focused);

// Fills the key table afresh: the keys that are down, or none while the window lacks the focus.
void sample_keyboard();
