#pragma once

// The page's keys, each by its PC scan code (set 1; 0xE0.. for the extended ones, -1 for a key
// without one), into the key table and the key queue by the facility's key rules. The caller
// holds facility_lock().

#include "core/keys/key_press.h"

// What the page hears of a key-down: the character it types (-1 for none; 27, 13, 8 and 9 for
// Escape, Enter, Backspace and Tab), whether Ctrl, an Alt that is not AltGr, and Meta are held,
// and whether it is an auto-repeat.
struct page_key {
    int scan_code;
    int character = -1;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool repeat = false;
};

// The key-down for the facility's key rules. The browser tells that an Alt is held, not which:
// it is the left one unless the right one's key-down came and the left one's did not.
key_press as_key_press(const page_key& key);

// A key-down, auto-repeats too.
void press_page_key(const page_key& key);
void release_page_key(int scan_code);
// The page lost the focus: no key reads as down, held by a key or by a finger.
void release_every_page_key();

// An arrow held by a finger on the page's controls (scan::up, down, left or right), apart from the
// keyboard's: letting go of the one leaves the other down. It queues nothing; the scene reads
// the arrows from the key table.
void hold_touched_arrow(int arrow, bool held);

// Whether the page keeps a key-down from the browser: only what the scene needs, the arrows and
// the keypad, Escape, and Left Alt+Enter for the page's full screen. Every other key, and any key
// with Ctrl, Alt or Meta, does what the browser does with it too (Tab leaves the page, Alt+Left
// goes back), and still reaches the key queue.
bool page_keeps_key(const page_key& key);
