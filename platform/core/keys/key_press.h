#pragma once

// What a key pressed means for the key queue and for full screen, on every backend alike. A
// backend makes its native key-down into a key_press and leaves the rest to these rules; it and
// they hold facility_lock().

// One key-down, auto-repeats too, as the backend heard it.
struct key_press {
    // The PC scan code (set 1) of the key's place, with the extended prefix (0xE048 for the cursor
    // block's up arrow); -1 for a key without one.
    int scan_code = -1;
    // The character the key types, when the backend knows it with the key: 27 for Escape, 13 for
    // either Enter, 8 for Backspace, 9 for Tab; the letter of the key for Ctrl's chords. -1 for
    // none, or for a character the backend hands over by itself (queue_typed_character).
    int character = -1;
    bool ctrl = false;
    // The left Alt only: the right one is AltGr on many keyboards, which types characters.
    bool left_alt = false;
    bool meta = false;
    bool repeat = false;
};

// Alt and F10 belong to a window menu, which the scene's window does not open: pressed alone or,
// for the left Alt, with another key, they queue nothing, nor does the character such a key types.
bool queues_nothing(const key_press& key);

// Queues the key: its control character (Ctrl with a letter types one), else the character it
// types in code page 437 (none when that has no byte for it), else, for a key that types none, its
// scan code. A key whose character the backend hands over by itself queues nothing here when
// text_follows, so that it is queued once.
void queue_key_press(const key_press& key, bool text_follows = false);

// A character typed, queued as its byte in code page 437 when it has one.
void queue_typed_character(char32_t character);

// Left Alt with either Enter, and neither Ctrl nor Meta: the switch to full screen and back, which
// queues nothing. Right Alt+Enter is Enter.
bool is_full_screen_key(const key_press& key);
// Only its first press switches, not a held key's repeats.
bool switches_full_screen(const key_press& key);
