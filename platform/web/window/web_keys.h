#pragma once

// The page's keys, each by its PC scan code (set 1; 0xE0.. for the extended ones, -1 for a key
// without one), into the key table and the key queue as the desktops put them there. The caller
// holds facility_lock().

// A key-down, auto-repeats too, with the character it types (-1 for none) and whether Ctrl and
// Alt, but not AltGr, are held.
void press_page_key(int scan_code, int character, bool ctrl, bool alt);
void release_page_key(int scan_code);
// The page lost the focus: no key reads as down.
void release_every_page_key();
