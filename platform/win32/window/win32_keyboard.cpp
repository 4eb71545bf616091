#include "win32/window/win32_keyboard.h"

#include "core/text/code_page_437.h"
#include "core/keys/key_queue.h"
#include "core/keys/key_table.h"

#include <array>

namespace {

constexpr LPARAM extended_bit = LPARAM{1} << 24;
constexpr LPARAM repeat_bit = LPARAM{1} << 30;  // the key was down already
constexpr int left_alt = 0x38;                  // the right one is 0xE038

// By full code, prefix included: the cursor-block up arrow and the keypad's 8 share a base code,
// and releasing one must not release the other.
std::array<bool, 512> down{};
bool has_focus = false;

int index_of(int scan_code) { return (scan_code & 0xFF) | ((scan_code & scan::extended_prefix) != 0 ? 0x100 : 0); }

}  // namespace

int scan_code_of(LPARAM lparam) {
    const int code = static_cast<int>((lparam >> 16) & 0xFF);
    return (lparam & extended_bit) != 0 ? scan::extended_prefix | code : code;
}

void key_message(UINT message, LPARAM lparam, bool character_follows) {
    const int code = scan_code_of(lparam);
    switch (message) {
    case WM_KEYDOWN:
        down[index_of(code)] = true;
        if (!character_follows) queue_key_without_character(code);
        break;
    case WM_SYSKEYDOWN: down[index_of(code)] = true; break;
    case WM_KEYUP:
    case WM_SYSKEYUP: down[index_of(code)] = false; break;
    default: break;
    }
}

bool switches_full_screen(UINT message, WPARAM virtual_key, LPARAM lparam) {
    return message == WM_SYSKEYDOWN && virtual_key == VK_RETURN && (lparam & repeat_bit) == 0 &&
           down[index_of(left_alt)];
}

void character_message(WPARAM code_unit) {
    // A character beyond the 16 bits of one unit comes as two surrogates, which code page 437
    // has no byte for either.
    if (const int byte = code_page_437_byte(static_cast<char32_t>(code_unit & 0xFFFF)); byte >= 0)
        queue_character(static_cast<unsigned char>(byte));
}

void focus_message(bool focused) {
    has_focus = focused;
    down.fill(false);
    clear_key_table();
}

void sample_keyboard() {
    clear_key_table();
    if (!has_focus) return;
    for (int i = 0; i < static_cast<int>(down.size()); ++i)
        if (down[i]) set_key_down((i & 0x100) != 0 ? scan::extended_prefix | (i & 0xFF) : i);
}
