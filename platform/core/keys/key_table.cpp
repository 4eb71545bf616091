/*
 * Keeps one down flag for each base scan code.
 */
#include "core/keys/key_table.h"

#include <array>

namespace {

std::array<bool, key_table_size> keys_down{};

}  // namespace

int base_scan_code(int scan_code) {
    // 0xE048 becomes 0x48, while 0xE0C8 becomes 200 and is then refused.
    if ((scan_code & ~0xFF) == scan::extended_prefix) scan_code &= 0xFF;
    return scan_code >= 0 && scan_code < key_table_size ? scan_code : -1;
}

void set_key_down(int scan_code) {
    const int code = base_scan_code(scan_code);
    if (code >= 0) keys_down[code] = true;
}

void clear_key_table() { keys_down.fill(false); }

// Takes base codes only: 0xE048 reads as up.
bool key_down(int scan_code) { return scan_code >= 0 && scan_code < key_table_size && keys_down[scan_code]; }
