#pragma once

// Which keys are down, by PC scan code (set 1, 0 to 127). A backend samples the keyboard into it
// and key_held() in platform.h reads it, both holding facility_lock().

inline constexpr int key_table_size = 128;

// A code with the extended prefix (0xE0 in its high byte, as in 0xE048 for the cursor-block up
// arrow) is stored under its base code. Codes out of range are ignored.
void set_key_down(int scan_code);
void clear_key_table();
// False for a code out of range.
bool key_down(int scan_code);

// Scan codes the facility and its tests name. The scene, which sees platform.h alone, keeps its
// own (scene_constants.h).
namespace scan {
inline constexpr int escape = 1;
inline constexpr int backspace = 14;
inline constexpr int tab = 15;
inline constexpr int enter = 28;
inline constexpr int left_alt = 56;
inline constexpr int f10 = 68;
inline constexpr int up = 72;
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int down = 80;
inline constexpr int extended_prefix = 0xE000;
}  // namespace scan

// The base code of a scan code that may carry the extended prefix; -1 when out of range.
int base_scan_code(int scan_code);
