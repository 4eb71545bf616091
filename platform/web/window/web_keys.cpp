#include "web_keys.h"

#include "code_page_437.h"
#include "key_queue.h"
#include "key_table.h"

#include <array>

namespace {

// The keys held, by scan code, the extended ones apart from their base codes: the keypad's 8 let
// go leaves the cursor block's up arrow down.
constexpr int extended_offset = key_table_size;
std::array<bool, 2 * key_table_size> held{};

int held_index(int scan_code) {
    const int base = base_scan_code(scan_code);
    if (base < 0) return -1;
    return (scan_code & scan::extended_prefix) == scan::extended_prefix ? base + extended_offset : base;
}

void refill_key_table() {
    clear_key_table();
    for (int i = 0; i < static_cast<int>(held.size()); ++i)
        if (held[static_cast<std::size_t>(i)]) set_key_down(i < extended_offset ? i : i - extended_offset);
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
    clear_key_table();
}
