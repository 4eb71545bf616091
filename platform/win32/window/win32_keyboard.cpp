#include "win32/window/win32_keyboard.h"

#include "core/keys/held_keys.h"
#include "core/keys/key_press.h"
#include "core/keys/key_table.h"

namespace {

constexpr LPARAM extended_bit = LPARAM{1} << 24;
constexpr LPARAM repeat_bit = LPARAM{1} << 30;  // the key was down already

constexpr int left_ctrl = 0x1D;
constexpr int left_windows = 0xE05B;
constexpr int right_windows = 0xE05C;

bool has_focus = false;

// The modifiers by the keys held, which the window heard go down since it has had the focus.
key_press key_press_of(LPARAM lparam) {
    return {scan_code_of(lparam),
            -1,
            is_held(left_ctrl) || is_held(scan::extended_prefix | left_ctrl),
            is_held(scan::left_alt),
            is_held(left_windows) || is_held(right_windows),
            (lparam & repeat_bit) != 0};
}

}  // namespace

int scan_code_of(LPARAM lparam) {
    const int code = static_cast<int>((lparam >> 16) & 0xFF);
    return (lparam & extended_bit) != 0 ? scan::extended_prefix | code : code;
}

void key_message(UINT message, LPARAM lparam, bool character_follows) {
    const int code = scan_code_of(lparam);
    switch (message) {
    case WM_KEYDOWN:
        hold_key(code);
        queue_key_press(key_press_of(lparam), character_follows);
        break;
    case WM_SYSKEYDOWN: hold_key(code); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: let_go_of_key(code); break;
    default: break;
    }
}

bool asks_for_full_screen(UINT message, LPARAM lparam) {
    return (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && switches_full_screen(key_press_of(lparam));
}

void character_message(WPARAM code_unit) {
    // A character beyond the 16 bits of one unit comes as two surrogates, which code page 437
    // has no byte for either.
    queue_typed_character(static_cast<char32_t>(code_unit & 0xFFFF));
}

void focus_message(bool focused) {
    has_focus = focused;
    let_go_of_every_key();
    clear_key_table();
}

void sample_keyboard() {
    clear_key_table();
    if (has_focus) put_held_keys_into_table();
}
