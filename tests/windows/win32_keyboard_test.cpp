// The Win32 window's key messages, turned into the key table and the key queue.

#include "core/keys/key_queue.h"
#include "platform.h"
#include "win32/window/win32_keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Key messages are built by hand, with scan code and flags packed into an LPARAM as Windows packs
// them, and fed straight to the keyboard functions without a window. One table checks the decoding
// of the scan code alone, one the keys held and queued after a sequence of messages, and one how
// often a sequence asks for full screen. The held keys and the queue outlive a single call and a
// single case, so the fixtures for sequences first report a gained focus and empty the queue.
constexpr LPARAM extended = LPARAM{1} << 24;
constexpr LPARAM repeated = LPARAM{1} << 30;  // the key was down already: an auto-repeat
// Windows sets the previous-state bit on a release too, so the helpers for releases combine this
// with repeated.
constexpr LPARAM released = LPARAM{1} << 31;

// The low 16 bits hold a repeat count of 1 and bits 16 to 23 the scan code: key(0x48, extended) is
// 0x01480001. A code above 0xFF would spill into the flag bits.
LPARAM key(int scan_code, LPARAM flags = 0) { return LPARAM{scan_code} << 16 | flags | 1; }

struct scan_case {
    const char* name;
    LPARAM lparam;
    int scan_code;
    friend void PrintTo(const scan_case& c, std::ostream* out) { *out << c.name; }
};

// Bit 24 turns into the prefix 0xE0 in the high byte, so 0x48 becomes 0xE048. The other flags and
// a full repeat count of 0x7FFF must leave the code alone, and 0xF1 must keep its top bit.
const scan_case scan_cases[] = {
    {"keypad_8", key(0x48), 0x48},
    {"cursor_up", key(0x48, extended), 0xE048},
    {"cursor_up_released", key(0x48, extended | repeated | released), 0xE048},
    {"repeat_count_ignored", key(0x4D) | 0x7FFF, 0x4D},
    {"scan_code_above_127", key(0xF1), 0xF1},
};

class scan_code : public testing::TestWithParam<scan_case> {};

TEST_P(scan_code, is_bits_16_to_23_with_the_prefix_for_bit_24) {
    EXPECT_EQ(scan_code_of(GetParam().lparam), GetParam().scan_code);
}

INSTANTIATE_TEST_SUITE_P(lparams, scan_code, testing::ValuesIn(scan_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct message {
    UINT type;
    WPARAM wparam;
    LPARAM lparam;
    // Tells key_message that the key's character comes in a message of its own, so that the key
    // press itself queues nothing.
    bool character_follows = false;
};

message down(int scan_code, LPARAM flags = 0, bool character_follows = false) {
    return {WM_KEYDOWN, 0, key(scan_code, flags), character_follows};
}
message up(int scan_code, LPARAM flags = 0) { return {WM_KEYUP, 0, key(scan_code, flags | repeated | released)}; }
// Bit 29 is the context code, which Windows sets while Alt is down.
message system_down(int scan_code, LPARAM flags = 0) {
    return {WM_SYSKEYDOWN, 0, key(scan_code, flags) | LPARAM{1} << 29};
}
// The code unit is UTF-16, so a character beyond the first 65536 comes as two messages, such as
// 0xD83D and 0xDE00, and each half must be dropped.
message character(WPARAM code_unit) { return {WM_CHAR, code_unit, key(0)}; }
message focus(bool gained) { return {static_cast<UINT>(gained ? WM_SETFOCUS : WM_KILLFOCUS), 0, 0}; }

// First of the two chars queued for a key without a character; the second is its base scan code as
// a char. The up arrow's 0x48 is 72, which is 'H'.
constexpr char no_character = static_cast<char>(255);

struct key_case {
    const char* name;
    std::vector<message> messages;
    // Base codes still down after the last message, without the 0xE0 prefix: the extended 0x48
    // counts as 72.
    std::set<int> held;
    std::vector<std::string> queued;
    friend void PrintTo(const key_case& c, std::ostream* out) { *out << c.name; }
};

const key_case key_cases[] = {
    {"cursor_arrows_under_their_base_codes",
     {down(0x48, extended), down(0x50, extended), down(0x4B, extended), down(0x4D, extended)},
     {72, 80, 75, 77},
     {{no_character, 'H'}, {no_character, 'P'}, {no_character, 'K'}, {no_character, 'M'}}},
    {"keypad_arrows_alike", {down(0x48), down(0x4D)}, {72, 77}, {{no_character, 'H'}, {no_character, 'M'}}},
    {"released", {down(0x48, extended), up(0x48, extended)}, {}, {{no_character, 'H'}}},
    // The keypad's 8 and the cursor block's up share code 72: it stays down while either is.
    {"one_of_two_sharing_a_code_released",
     {down(0x48, extended), down(0x48), up(0x48)},
     {72},
     {{no_character, 'H'}, {no_character, 'H'}}},
    {"every_repeat_queued",
     {down(0x4D, extended), down(0x4D, extended | repeated), down(0x4D, extended | repeated)},
     {77},
     {{no_character, 'M'}, {no_character, 'M'}, {no_character, 'M'}}},
    {"a_typed_key_queued_once_as_its_character", {down(0x1E, 0, true), character('a')}, {0x1E}, {"a"}},
    {"escape_as_character_27", {down(0x01, 0, true), character(27)}, {1}, {"\x1b"}},
    {"a_character_in_code_page_437", {character(0x00E9), character(0x2592)}, {}, {"\x82", "\xB1"}},
    {"a_character_outside_it_dropped", {character(0x20AC), character(0xD83D), character(0xDE00)}, {}, {}},
    {"alt_alone_queues_nothing", {system_down(0x38)}, {0x38}, {}},
    {"alt_f4_queues_nothing", {system_down(0x38), system_down(0x3E)}, {0x38, 0x3E}, {}},
    {"f10_queues_nothing", {system_down(0x44)}, {0x44}, {}},
    {"a_lost_focus_forgets_the_keys", {down(0x48, extended), focus(false)}, {}, {{no_character, 'H'}}},
    {"keys_down_before_the_focus_came_back_forgotten",
     {down(0x48, extended), focus(false), focus(true)},
     {},
     {{no_character, 'H'}}},
    {"keys_pressed_after_it_came_back", {focus(false), focus(true), down(0x50, extended)}, {80}, {{no_character, 'P'}}},
};

class key_messages : public testing::TestWithParam<key_case> {
protected:
    // Some cases end with keys still down: alt_f4_queues_nothing leaves 0x38 and 0x3E, yet the
    // case after it expects 0x44 alone.
    void SetUp() override {
        focus_message(true);
        clear_key_queue();
    }
};

TEST_P(key_messages, fill_the_key_table_and_the_queue) {
    for (const message& m : GetParam().messages) {
        if (m.type == WM_CHAR)
            character_message(m.wparam);
        else if (m.type == WM_SETFOCUS || m.type == WM_KILLFOCUS)
            focus_message(m.type == WM_SETFOCUS);
        else
            key_message(m.type, m.lparam, m.character_follows);
    }
    // Sampled once, after the last message, so the table is compared with the state the whole
    // sequence leaves: a key pressed and released again must not show.
    sample_keyboard();

    std::set<int> held;
    // Asks about all 128 codes, not just the expected ones, so a key wrongly left down is noticed.
    for (int code = 0; code < 128; ++code)
        if (key_held(code)) held.insert(code);
    EXPECT_EQ(held, GetParam().held);

    std::vector<std::string> queued;
    // An empty string means that the queue is empty; until then each call takes out the oldest
    // key, so the order is checked too.
    for (std::string k = next_key(); !k.empty(); k = next_key()) queued.push_back(k);
    EXPECT_EQ(queued, GetParam().queued);
}

INSTANTIATE_TEST_SUITE_P(messages, key_messages, testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr int enter_code = 0x1C;
// The right Alt has the same code and differs only in the extended bit, which is how the cases
// tell the two apart. The keypad's Enter differs from the main one in the same way.
constexpr int left_alt = 0x38;
constexpr LPARAM alt_context = LPARAM{1} << 29;

// Enter pressed as a system key (an Alt is down) or as a plain one.
message system_enter(LPARAM flags = 0) { return {WM_SYSKEYDOWN, VK_RETURN, key(enter_code, flags) | alt_context}; }
message system_enter_up() { return {WM_SYSKEYUP, VK_RETURN, key(enter_code, repeated | released) | alt_context}; }
// The virtual key in wparam only completes the message: the test passes on the type and lparam, so
// Enter and Alt must be recognised by scan code.
message plain_enter() { return {WM_KEYDOWN, VK_RETURN, key(enter_code), true}; }
message alt_up(LPARAM flags = 0) { return {WM_KEYUP, VK_MENU, key(left_alt, flags | repeated | released)}; }

struct switch_case {
    const char* name;
    std::vector<message> messages;
    int switches;
    friend void PrintTo(const switch_case& c, std::ostream* out) { *out << c.name; }
};

// system_enter carries the Alt bit in every case, yet with the right Alt, or with a left Alt
// pressed before the focus was lost, the expected count is 0. The bit alone therefore cannot
// decide; the keys seen earlier must. A repeat does not ask again, while a second press after a
// release does, which gives 2.
const switch_case switch_cases[] = {
    {"left_alt_enter", {system_down(left_alt), system_enter()}, 1},
    {"left_alt_keypad_enter", {system_down(left_alt), system_enter(extended)}, 1},
    {"held_enter_switches_once", {system_down(left_alt), system_enter(), system_enter(repeated)}, 1},
    {"pressed_twice_switches_back", {system_down(left_alt), system_enter(), system_enter_up(), system_enter()}, 2},
    {"right_alt_enter", {system_down(left_alt, extended), system_enter()}, 0},
    {"enter_after_alt_let_go", {system_down(left_alt), alt_up(), plain_enter()}, 0},
    {"enter_alone", {plain_enter()}, 0},
    // AltGr is the right Alt with a Ctrl the system adds: Enter then comes as a plain key.
    {"altgr_enter", {down(0x1D), down(left_alt, extended), plain_enter()}, 0},
    // With a Ctrl down, the left Alt's keys come as plain keys.
    {"ctrl_left_alt_enter", {down(0x1D), down(left_alt), plain_enter()}, 0},
    {"left_alt_enter_with_the_windows_key", {down(0x5B, extended), system_down(left_alt), system_enter()}, 0},
    {"alt_down_before_the_focus_came_back",
     {system_down(left_alt), focus(false), focus(true), system_enter()},
     0},
};

class full_screen_key : public testing::TestWithParam<switch_case> {
protected:
    // The left Alt is still down at the end of several cases and would otherwise count for the
    // next, such as enter_alone.
    void SetUp() override {
        focus_message(true);
        clear_key_queue();
    }
};

TEST_P(full_screen_key, is_the_left_alt_with_enter_and_queues_nothing) {
    int switches = 0;
    for (const message& m : GetParam().messages) {
        if (m.type == WM_SETFOCUS || m.type == WM_KILLFOCUS) {
            focus_message(m.type == WM_SETFOCUS);
            continue;
        }
        // Asked before key_message takes the same message, so the answer rests on the keys that
        // earlier messages left down: in left_alt_enter, Alt is already recorded when Enter comes.
        if (asks_for_full_screen(m.type, m.lparam)) ++switches;
        key_message(m.type, m.lparam, m.character_follows);
    }
    EXPECT_EQ(switches, GetParam().switches);
    // Checked only where a switch happened: neither the Alt nor the Enter of the combination may
    // reach the program as a key. What a plain Enter queues is not this test's concern.
    if (GetParam().switches > 0) {
        EXPECT_EQ(next_key(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(messages, full_screen_key, testing::ValuesIn(switch_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
