/*
 * Keeps two records of what is down, the keyboard's held keys and the arrows touched on the page,
 * and merges them into the one key table. A press, release or touch changes its own record, then
 * the table is rebuilt from both, so letting go in one cannot lift a key the other holds. Only
 * key-downs are queued.
 */
#include "web/window/web_keys.h"

#include "core/keys/held_keys.h"
#include "core/keys/key_table.h"

#include <array>
#include <cstddef>

namespace {

std::array<bool, key_table_size> touched{};

void refill_key_table() {
    clear_key_table();
    put_held_keys_into_table();
    for (int code = 0; code < key_table_size; ++code)
        if (touched[static_cast<std::size_t>(code)]) set_key_down(code);
}

bool is_arrow(int base) { return base == scan::up || base == scan::down || base == scan::left || base == scan::right; }

// The keypad's keys, whatever NumLock makes of them: its digits and point, its signs and its Enter.
bool is_keypad_key(int scan_code) {
    constexpr int keypad_multiply = 0x37, keypad_first = 0x47, keypad_last = 0x53, keypad_divide = 0x35;
    // A code of -1 has every bit set and passes this test too, but then equals neither code.
    if ((scan_code & scan::extended_prefix) == scan::extended_prefix)
        return scan_code == (scan::extended_prefix | scan::enter) || scan_code == (scan::extended_prefix | keypad_divide);
    return scan_code == keypad_multiply || (scan_code >= keypad_first && scan_code <= keypad_last);
}

bool is_cursor_arrow(int scan_code) {
    return (scan_code & ~0xFF) == scan::extended_prefix && is_arrow(scan_code & 0xFF);
}

}  // namespace

key_press as_key_press(const page_key& key) {
    // With both Alts held, or neither recorded, key.alt passes unchanged.
    const bool right_alt_alone = is_held(scan::extended_prefix | scan::left_alt) && !is_held(scan::left_alt);
    return {key.scan_code, key.character, key.ctrl, key.alt && !right_alt_alone, key.meta, key.repeat};
}

void press_page_key(const page_key& key) {
    // Held before as_key_press runs, which reads the held keys to tell the Alts apart.
    hold_key(key.scan_code);
    refill_key_table();
    queue_key_press(as_key_press(key));
}

void release_page_key(int scan_code) {
    let_go_of_key(scan_code);
    refill_key_table();
}

void release_every_page_key() {
    let_go_of_every_key();
    // Left set, a touched arrow would return at the next refill.
    touched.fill(false);
    clear_key_table();
}

void hold_touched_arrow(int arrow, bool held_down) {
    if (!is_arrow(arrow)) return;
    touched[static_cast<std::size_t>(arrow)] = held_down;
    refill_key_table();
}

bool page_keeps_key(const page_key& key) {
    // Asked before the modifier test, which would turn away Alt+Enter.
    if (is_full_screen_key(as_key_press(key))) return true;
    if (key.ctrl || key.alt || key.meta) return false;
    return key.scan_code == scan::escape || is_cursor_arrow(key.scan_code) || is_keypad_key(key.scan_code);
}
