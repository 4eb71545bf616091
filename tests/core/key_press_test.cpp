// What a key-down means for the key queue and for full screen, the same on every backend: each
// makes its own events into key presses, and its tests check that alone.

#include "core/keys/key_press.h"
#include "core/keys/key_queue.h"
#include "core/keys/key_table.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Leads the two-byte form of a key that has no character. Where char is signed the value is -1, so
// it compares equal to other chars but not to the int 255.
constexpr char no_character = static_cast<char>(255);
// Stands for a missing scan code as well as a missing character, so plain(none) is a press with
// neither.
constexpr int none = -1;

// The cursor block's arrow and the keypad's differ only by the prefix; the table below expects the
// same queued key from both.
constexpr int cursor_up = scan::extended_prefix | scan::up;
constexpr int keypad_enter = scan::extended_prefix | scan::enter;
constexpr int right_alt = scan::extended_prefix | scan::left_alt;
constexpr int key_a = 0x1E, key_c = 0x2E, key_f = 0x21, key_z = 0x2C, key_q = 0x10, key_e = 0x12, digit_1 = 0x02;
constexpr int f4 = 0x3E, delete_key = 0xE053;

// The fields are filled by position: scan code, character, Ctrl, left Alt, meta, repeat.
// Reordering the bools in key_press would still compile and change what the cases mean.
key_press plain(int scan_code, int character = none) { return {scan_code, character}; }
key_press with_ctrl(int scan_code, int character) { return {scan_code, character, true}; }
key_press with_left_alt(int scan_code, int character = none) { return {scan_code, character, false, true}; }

struct press_case {
    const char* name;
    key_press key;
    // One string for each key, as next_key hands it out: a single byte for a character, two for a
    // key without one. An empty list means the press queues nothing.
    std::vector<std::string> queued;
    bool full_screen = false;
    // GoogleTest finds this by argument lookup and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const press_case& c, std::ostream* out) { *out << c.name; }
};

// Ctrl with a letter gives the letter's place in the alphabet, whatever its case: c gives 3, Z
// gives 26. The inner braces in {{no_character, 'H'}} build one string of two bytes, not two keys.
const press_case press_cases[] = {
    {"a_typed_character", plain(key_a, 'a'), {"a"}},
    {"a_character_in_code_page_437", plain(0x1A, 0xE9), {"\x82"}},
    {"a_character_outside_it_queues_nothing", plain(key_e, 0x20AC), {}},
    {"a_character_with_no_scan_code", plain(none, 0x3B1), {"\xe0"}},
    {"the_cursor_arrow_by_its_base_code", plain(cursor_up), {{no_character, 'H'}}},
    {"the_keypad_arrow_alike", plain(scan::up), {{no_character, 'H'}}},
    {"a_key_without_a_character_by_its_scan_code", plain(delete_key), {{no_character, 0x53}}},
    {"escape", plain(scan::escape, 27), {"\x1b"}},
    {"enter", plain(scan::enter, '\r'), {"\r"}},
    {"the_keypad_enter", plain(keypad_enter, '\r'), {"\r"}},
    {"backspace", plain(scan::backspace, '\b'), {"\b"}},
    {"tab", plain(scan::tab, '\t'), {"\t"}},
    {"ctrl_with_a_letter", with_ctrl(key_c, 'c'), {"\x03"}},
    {"ctrl_with_a_capital", with_ctrl(key_z, 'Z'), {"\x1a"}},
    {"ctrl_with_enter", with_ctrl(scan::enter, '\r'), {"\r"}},
    {"ctrl_with_another_key_by_its_scan_code", with_ctrl(digit_1, '1'), {{no_character, digit_1}}},
    {"ctrl_with_a_letter_outside_a_to_z_by_its_scan_code", with_ctrl(key_c, 0x441), {{no_character, key_c}}},
    {"left_alt_alone", with_left_alt(scan::left_alt), {}},
    {"right_alt_alone", plain(right_alt), {}},
    {"f10", plain(scan::f10), {}},
    {"left_alt_with_a_letter", with_left_alt(key_f, 'f'), {}},
    {"left_alt_with_an_arrow", with_left_alt(cursor_up), {}},
    {"left_alt_with_f4", with_left_alt(f4), {}},
    // The right Alt is AltGr on many keyboards: its chords type what they type.
    {"right_alt_with_a_letter", plain(key_q, '@'), {"@"}},
    {"right_alt_with_enter_is_enter", plain(scan::enter, '\r'), {"\r"}},
    {"left_alt_with_enter", with_left_alt(scan::enter, '\r'), {}, true},
    {"left_alt_with_the_keypad_enter", with_left_alt(keypad_enter, '\r'), {}, true},
    {"left_alt_with_enter_and_ctrl", {scan::enter, '\r', true, true}, {}},
    {"left_alt_with_enter_and_meta", {scan::enter, '\r', false, true, true}, {}},
    {"a_repeat_of_left_alt_with_enter", {scan::enter, '\r', false, true, false, true}, {}},
    {"left_alt_with_another_key", with_left_alt(key_f), {}},
    {"nothing_known_of_the_key", plain(none), {}},
};

// The queue outlives a test, so it is emptied on both sides of each one. The TEST_F tests on this
// fixture have no parameter and must not call GetParam.
class key_presses : public testing::TestWithParam<press_case> {
protected:
    void SetUp() override { clear_key_queue(); }
    void TearDown() override { clear_key_queue(); }
};

// Empties the queue as it reads, so a second call returns nothing new. The empty string ends the
// loop; a queued zero byte is a string of length one and does not.
std::vector<std::string> taken_keys() {
    std::vector<std::string> keys;
    for (std::string key = next_key(); !key.empty(); key = next_key()) keys.push_back(key);
    return keys;
}

TEST_P(key_presses, queue_and_switch_by_one_rule) {
    queue_key_press(GetParam().key);
    EXPECT_EQ(taken_keys(), GetParam().queued);
    EXPECT_EQ(switches_full_screen(GetParam().key), GetParam().full_screen);
}

// GoogleTest needs these names unique and made of letters, digits and underscores, so a new case
// must be named that way.
INSTANTIATE_TEST_SUITE_P(, key_presses, testing::ValuesIn(press_cases),
                         [](const testing::TestParamInfo<press_case>& info) { return std::string(info.param.name); });

// A held Left Alt+Enter is still the full-screen key, which queues nothing; only its first press
// switches.
TEST_F(key_presses, a_repeat_of_the_full_screen_key_is_that_key_and_switches_nothing) {
    const key_press repeat{scan::enter, '\r', false, true, false, true};
    EXPECT_TRUE(is_full_screen_key(repeat));
    EXPECT_FALSE(switches_full_screen(repeat));
}

// A backend that hands a key's character over by itself queues it once: not with its key-down.
TEST_F(key_presses, a_key_whose_text_follows_waits_for_it) {
    // The second argument says the text comes separately, and it holds back even the arrow, which
    // has no text to follow.
    queue_key_press(plain(scan::escape, 27), true);
    queue_key_press(plain(cursor_up), true);
    EXPECT_EQ(taken_keys(), std::vector<std::string>{});
    // Three characters go in and two keys come out: 0x2592 becomes byte 0xB1, while 0x20AC has no
    // byte in code page 437.
    queue_typed_character(27);
    queue_typed_character(0x2592);
    queue_typed_character(0x20AC);
    EXPECT_EQ(taken_keys(), (std::vector<std::string>{"\x1b", "\xb1"}));
}

TEST_F(key_presses, the_menu_keys_and_left_alt_queue_nothing_and_no_other_key_does) {
    for (const int code : {scan::left_alt, right_alt, scan::f10}) EXPECT_TRUE(queues_nothing(plain(code))) << code;
    EXPECT_TRUE(queues_nothing(with_left_alt(key_a, 'a')));
    // F10 with the extended prefix counts as another key, so the prefix must not be stripped
    // before the comparison.
    for (const int code : {scan::escape, scan::enter, key_a, f4, cursor_up, scan::extended_prefix | scan::f10})
        EXPECT_FALSE(queues_nothing(plain(code))) << code;
}

}  // namespace
