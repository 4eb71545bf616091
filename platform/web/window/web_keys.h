#pragma once

// The page's keys, each by its PC scan code (set 1; 0xE0.. for the extended ones, -1 for a key
// without one), into the key table and the key queue as the desktops put them there. The caller
// holds facility_lock().

// A key-down, auto-repeats too, with the character it types (-1 for none) and whether Ctrl and
// Alt, but not AltGr, are held.
void press_page_key(int scan_code, int character, bool ctrl, bool alt);
void release_page_key(int scan_code);
// The page lost the focus: no key reads as down, held by a key or by a finger.
void release_every_page_key();

// An arrow held by a finger on the page's controls (scan::up, down, left or right), apart from the
// keyboard's: letting go of the one leaves the other down. It queues nothing; the scene reads
// the arrows from the key table.
void hold_touched_arrow(int arrow, bool held);

// Whether the page keeps a key-down from the browser: only what the scene needs, the arrows and
// the keypad, Escape, and Alt+Enter for the page's full screen. Every other key, and any key with
// Ctrl, Alt or Meta, does what the browser does with it too (Tab leaves the page, Alt+Left goes
// back), and still reaches the key queue.
bool page_keeps_key(int scan_code, bool ctrl, bool alt, bool meta);
// Alt+Enter, by either Enter, Alt alone held: the page's full screen on or off.
bool toggles_full_screen(int scan_code, bool ctrl, bool alt, bool meta);
