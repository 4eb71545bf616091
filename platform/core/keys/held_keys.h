#pragma once

// The keys a backend hears go down and up, by their full scan code: the cursor block's up arrow
// (0xE048) and the keypad's 8 (0x48) share a base code in the key table, and letting go of one
// must leave the other down. The caller holds facility_lock().

// Codes out of range are ignored, as in the key table.
void hold_key(int scan_code);
void let_go_of_key(int scan_code);
void let_go_of_every_key();
// By the full code: the left Alt (0x38) apart from the right one (0xE038).
bool is_held(int scan_code);
// Sets every held key down in the key table, under its base code.
void put_held_keys_into_table();
