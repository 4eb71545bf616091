/*
 * Remembers which keys are down, one flag per scan code, with extended codes in the array's second
 * half so that two keys sharing a base code stay apart. A code without a base is ignored when set
 * and reads as not held.
 */
#include "core/keys/held_keys.h"

#include "core/keys/key_table.h"

#include <array>
#include <cstddef>

namespace {

// The base codes, then the extended ones.
constexpr int extended_offset = key_table_size;
std::array<bool, 2 * key_table_size> held{};

int held_index(int scan_code) {
    const int base = base_scan_code(scan_code);
    if (base < 0) return -1;
    return (scan_code & scan::extended_prefix) == scan::extended_prefix ? base + extended_offset : base;
}

void set_held(int scan_code, bool down) {
    if (const int index = held_index(scan_code); index >= 0) held[static_cast<std::size_t>(index)] = down;
}

}  // namespace

void hold_key(int scan_code) { set_held(scan_code, true); }

void let_go_of_key(int scan_code) { set_held(scan_code, false); }

void let_go_of_every_key() { held.fill(false); }

bool is_held(int scan_code) {
    const int index = held_index(scan_code);
    return index >= 0 && held[static_cast<std::size_t>(index)];
}

// Only sets keys down and clears none. Either key of a pair is enough to set their shared base
// code.
void put_held_keys_into_table() {
    for (int i = 0; i < static_cast<int>(held.size()); ++i)
        if (held[static_cast<std::size_t>(i)]) set_key_down(i < extended_offset ? i : i - extended_offset);
}
