#pragma once

// The window's key messages, turned into the facility's key table and key queue. Called on the
// window's thread with facility_lock() held.

#include <windows.h>

// The PC scan code (set 1) a key message carries: bits 16 to 23 of its lParam, with the extended
// prefix when bit 24 is set (0xE048 for the cursor-block up arrow, 0x48 for the keypad's 8).
int scan_code_of(LPARAM lparam);

// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN and WM_SYSKEYUP. A key-down whose character follows as
// WM_CHAR or WM_DEADCHAR queues nothing itself; the others queue their scan code, unless they
// are system keys (Alt, Alt with another key, F10), which queue nothing.
void key_message(UINT message, LPARAM lparam, bool character_follows);

// True for the first press of Enter while the left Alt is down: the key that switches the window
// to full screen and back. The right Alt is AltGr on many keyboards, and an auto-repeat switches
// nothing. Asked before key_message hears of the same message.
bool switches_full_screen(UINT message, WPARAM virtual_key, LPARAM lparam);

// WM_CHAR: one UTF-16 code unit, queued as its byte in code page 437 when it has one.
void character_message(WPARAM code_unit);

// WM_SETFOCUS and WM_KILLFOCUS: every change of focus forgets the keys that are down.
void focus_message(bool focused);

// Puts the keys that are down into the key table, or none while the window lacks the focus.
void sample_keyboard();
