/*
 * Turns one key-down into at most one entry of the key queue. Menu keys and keys whose text comes
 * separately drop out first; then a control character is tried, then a printed one, then the bare
 * scan code. The full-screen test reads the same press apart from the queue.
 */
#include "core/keys/key_press.h"

#include "core/keys/key_queue.h"
#include "core/keys/key_table.h"
#include "core/text/code_page_437.h"

namespace {

constexpr int right_alt = scan::extended_prefix | scan::left_alt;

bool is_menu_key(int scan_code) {
    return scan_code == scan::left_alt || scan_code == right_alt || scan_code == scan::f10;
}

bool is_enter(int scan_code) {
    return scan_code == scan::enter || scan_code == (scan::extended_prefix | scan::enter);
}

// The character a key without a printed one still types: its own control character, or Ctrl's
// with a letter; -1 for none.
int control_character(const key_press& key) {
    // Comes before the Ctrl test, so Enter's 13 passes with or without Ctrl.
    if (key.character >= 0 && key.character < ' ') return key.character;
    if (!key.ctrl) return -1;
    // Ctrl with 'c' gives 99 - 97 + 1 = 3, and so does 'C' below.
    if (key.character >= 'a' && key.character <= 'z') return key.character - 'a' + 1;
    if (key.character >= 'A' && key.character <= 'Z') return key.character - 'A' + 1;
    return -1;
}

}  // namespace

bool queues_nothing(const key_press& key) { return key.left_alt || is_menu_key(key.scan_code); }

void queue_key_press(const key_press& key, bool text_follows) {
    if (queues_nothing(key) || text_follows) return;
    // Ctrl with a character that makes no control character, such as '1', falls through to its
    // scan code.
    if (const int control = control_character(key); control >= 0)
        queue_character(static_cast<unsigned char>(control));
    else if (key.character >= 0 && !key.ctrl)
        queue_typed_character(static_cast<char32_t>(key.character));
    else if (key.scan_code >= 0)
        queue_key_without_character(key.scan_code);
}

void queue_typed_character(char32_t character) {
    if (const int byte = code_page_437_byte(character); byte >= 0) queue_character(static_cast<unsigned char>(byte));
}

bool is_full_screen_key(const key_press& key) {
    return is_enter(key.scan_code) && key.left_alt && !key.ctrl && !key.meta;
}

bool switches_full_screen(const key_press& key) { return is_full_screen_key(key) && !key.repeat; }
