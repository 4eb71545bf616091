#include "web/window/web_keys.h"

#include "core/text/code_page_437.h"
#include "core/keys/key_queue.h"
#include "core/keys/key_table.h"

#include <array>

namespace {

// The keys held, by scan code, the extended ones apart from their base codes: the keypad's 8 let
// go leaves the cursor block's up arrow down.
constexpr int extended_offset = key_table_size;
std::array<bool, 2 * key_table_size> held{};
std::array<bool, key_table_size> touched{};

int held_index(int scan_code) {
    const int base = base_scan_code(scan_code);
    if (base < 0) return -1;
    return (scan_code & scan::extended_prefix) == scan::extended_prefix ? base + extended_offset : base;
}

void refill_key_table() {
    clear_key_table();
    for (int i = 0; i < static_cast<int>(held.size()); ++i)
        if (held[static_cast<std::size_t>(i)]) set_key_down(i < extended_offset ? i : i - extended_offset);
    for (int code = 0; code < key_table_size; ++code)
        if (touched[static_cast<std::size_t>(code)]) set_key_down(code);
}

bool is_arrow(int base) { return base == scan::up || base == scan::down || base == scan::left || base == scan::right; }

bool is_enter(int scan_code) { return base_scan_code(scan_code) == scan::enter; }

// The keypad's keys, whatever NumLock makes of them: its digits and point, its signs and its Enter.
bool is_keypad_key(int scan_code) {
    constexpr int keypad_multiply = 0x37, keypad_first = 0x47, keypad_last = 0x53, keypad_divide = 0x35;
    if ((scan_code & scan::extended_prefix) == scan::extended_prefix)
        return scan_code == (scan::extended_prefix | scan::enter) || scan_code == (scan::extended_prefix | keypad_divide);
    return scan_code == keypad_multiply || (scan_code >= keypad_first && scan_code <= keypad_last);
}

bool is_cursor_arrow(int scan_code) {
    return (scan_code & ~0xFF) == scan::extended_prefix && is_arrow(scan_code & 0xFF);
}

// The control characters that keys without a printed character still type.
int control_character(int scan_code, int character, bool ctrl) {
    switch (scan_code) {
    case scan::escape: return 27;
    case scan::enter:
    case scan::extended_prefix | scan::enter: return 13;
    case scan::backspace: return 8;
    case scan::tab: return 9;
    default: break;
    }
    if (ctrl && character >= 'a' && character <= 'z') return character - 'a' + 1;
    if (ctrl && character >= 'A' && character <= 'Z') return character - 'A' + 1;
    return -1;
}

// Alt and F10 belong to a window menu, which the scene's window does not open: they queue nothing.
bool is_menu_key(int scan_code) {
    return scan_code == scan::left_alt || scan_code == (scan::extended_prefix | scan::left_alt) ||
           scan_code == scan::f10;
}

// What a key-down means for the key queue, as on the desktops: the character it types, or its scan
// code; Ctrl with a letter types a control character, and the left Alt's keys queue nothing.
void queue_key_down(int scan_code, int character, bool ctrl, bool alt) {
    if (alt || is_menu_key(scan_code)) return;
    if (const int control = control_character(scan_code, character, ctrl); control >= 0)
        queue_character(static_cast<unsigned char>(control));
    else if (character >= 0 && !ctrl) {
        if (const int byte = code_page_437_byte(static_cast<char32_t>(character)); byte >= 0)
            queue_character(static_cast<unsigned char>(byte));
    } else if (scan_code >= 0)
        queue_key_without_character(scan_code);
}

}  // namespace

void press_page_key(int scan_code, int character, bool ctrl, bool alt) {
    if (const int index = held_index(scan_code); index >= 0) {
        held[static_cast<std::size_t>(index)] = true;
        refill_key_table();
    }
    queue_key_down(scan_code, character, ctrl, alt);
}

void release_page_key(int scan_code) {
    if (const int index = held_index(scan_code); index >= 0) {
        held[static_cast<std::size_t>(index)] = false;
        refill_key_table();
    }
}

void release_every_page_key() {
    held.fill(false);
    touched.fill(false);
    clear_key_table();
}

void hold_touched_arrow(int arrow, bool held_down) {
    if (!is_arrow(arrow)) return;
    touched[static_cast<std::size_t>(arrow)] = held_down;
    refill_key_table();
}

bool toggles_full_screen(int scan_code, bool ctrl, bool alt, bool meta) {
    return alt && !ctrl && !meta && is_enter(scan_code);
}

bool page_keeps_key(int scan_code, bool ctrl, bool alt, bool meta) {
    if (toggles_full_screen(scan_code, ctrl, alt, meta)) return true;
    if (ctrl || alt || meta) return false;
    return scan_code == scan::escape || is_cursor_arrow(scan_code) || is_keypad_key(scan_code);
}
