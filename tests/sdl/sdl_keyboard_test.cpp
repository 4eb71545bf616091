// SDL's key events, in the runs in which the window's thread takes them from SDL's queue, turned
// into the key queue.

#include "core/keys/key_queue.h"
#include "platform.h"
#include "sdl/window/sdl_keyboard.h"
#include "sdl_events.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Zeroed but for its type, it stands among the events that may come between a key-down and its
// text.
SDL_Event keymap_changed() {
    SDL_Event e{};
    e.type = SDL_KEYMAPCHANGED;
    return e;
}

// SDL tells of a typed key twice, as a key-down and then as text, so the cases use this pair
// together or split over two runs.
const SDL_Event key_a = key_down(SDL_SCANCODE_A, SDLK_a);
const SDL_Event text_a = text_input("a");
const SDL_Event key_up_arrow = key_down(SDL_SCANCODE_UP, SDLK_UP);

// A key that gave no character is queued as two bytes, this one first and a scan code after it.
constexpr char no_character = static_cast<char>(255);
// The braces make a string of two characters; in parentheses the first would be taken as a count.
// 'H' is 0x48, the base scan code of the up arrow.
const std::string up_arrow = {no_character, 'H'};

// The runs of one cycle of the window's thread, each at most a batch of SDL's queue.
using runs = std::vector<std::vector<SDL_Event>>;

// Each inner vector of events goes to the queue in a call of its own. The name also becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores.
struct key_case {
    const char* name;
    runs events;
    std::vector<std::string> queued;
    // GoogleTest finds this by the argument's type and shows a failing case by its name, not by
    // its raw bytes.
    friend void PrintTo(const key_case& c, std::ostream* out) { *out << c.name; }
};

// The rows copy key_a, text_a and up_arrow, which are set at run time, so they must stay above
// this table in the file. Ctrl with a letter gives the letter's place in the alphabet: C is the
// third, 0x03, and Z the twenty-sixth, 0x1a. The bytes c3 a9 are U+00E9, which code page 437 holds
// at 0x82. The literal before "b" is split because \xacb would be read as one escape.
const key_case key_cases[] = {
    {"a_typed_key_queued_once_as_its_character", {{key_a, text_a}}, {"a"}},
    {"a_key_down_ending_a_run_and_its_text_in_the_next", {{key_up_arrow, key_a}, {text_a}}, {up_arrow, "a"}},
    {"other_events_between_a_key_down_and_its_text",
     {{key_a, window_event(SDL_WINDOWEVENT_EXPOSED), keymap_changed(), key_up(SDL_SCANCODE_B, SDLK_b), text_a}},
     {"a"}},
    {"every_repeat_queued", {{key_a, text_a, key_a}, {text_a, key_a, text_a}}, {"a", "a", "a"}},
    {"a_key_down_ending_the_last_run_queued_when_the_events_end", {{key_a, text_a, key_up_arrow}}, {"a", up_arrow}},
    {"a_key_down_with_no_text_queued_by_its_scan_code_when_the_next_comes",
     {{key_a, key_up_arrow}},
     {{no_character, 0x1E}, up_arrow}},
    {"arrows_under_their_base_codes",
     {{key_up_arrow, key_down(SDL_SCANCODE_DOWN, SDLK_DOWN), key_down(SDL_SCANCODE_LEFT, SDLK_LEFT),
       key_down(SDL_SCANCODE_RIGHT, SDLK_RIGHT)}},
     {up_arrow, {no_character, 'P'}, {no_character, 'K'}, {no_character, 'M'}}},
    {"keypad_arrows_alike", {{key_down(SDL_SCANCODE_KP_8, SDLK_KP_8), key_down(SDL_SCANCODE_KP_6, SDLK_KP_6)}},
     {up_arrow, {no_character, 'M'}}},
    {"a_keypad_digit_typed_under_num_lock_queued_once", {{key_down(SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NUM)}, {text_input("6")}},
     {"6"}},
    {"keys_that_type_control_characters",
     {{key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), key_down(SDL_SCANCODE_RETURN, SDLK_RETURN),
       key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), key_down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
       key_down(SDL_SCANCODE_TAB, SDLK_TAB)}},
     {"\x1b", "\r", "\r", "\b", "\t"}},
    {"a_key_of_no_symbol_by_its_scan_code",
     {{key_down(SDL_SCANCODE_NONUSBACKSLASH, SDLK_UNKNOWN)}},
     {{no_character, 0x56}}},
    {"ctrl_with_a_letter", {{key_down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), key_down(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL)}},
     {"\x03", "\x1a"}},
    {"left_alt_alone_queues_nothing", {{key_down(SDL_SCANCODE_LALT, SDLK_LALT)}}, {}},
    {"left_alt_with_a_letter_queues_nothing", {{key_down(SDL_SCANCODE_F, SDLK_f, KMOD_LALT)}, {text_input("f")}}, {}},
    {"left_alt_with_an_arrow_queues_nothing", {{key_down(SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT)}}, {}},
    {"f10_queues_nothing", {{key_down(SDL_SCANCODE_F10, SDLK_F10)}}, {}},
    {"right_alt_types_as_alt_gr", {{key_down(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), text_input("@")}}, {"@"}},
    {"left_alt_with_enter_queues_nothing",
     {{key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT)}},
     {}},
    {"right_alt_with_enter_queues_enter", {{key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT)}}, {"\r"}},
    {"text_with_no_key_down_queued", {{text_input("ab")}}, {"a", "b"}},
    {"characters_in_code_page_437", {{text_input("\xc3\xa9"), text_input("\xe2\x96\x92"), text_input("\xce\xb1")}}, {"\x82", "\xb1", "\xe0"}},
    {"characters_outside_it_left_out", {{text_input("\xe2\x82\xac"), text_input("\xf0\x9f\x98\x80"), text_input("a\xe2\x82\xac" "b")}},
     {"a", "b"}},
};

class key_events : public testing::TestWithParam<key_case> {
protected:
    // The order matters: finishing may queue a key-down still waiting for its text from an earlier
    // test, and clearing then removes it. The other way round, that key would turn up in the next
    // case.
    void SetUp() override {
        finish_key_events();
        clear_key_queue();
    }
};

// Empties the queue, oldest key first. An empty string from next_key means nothing is left, which
// is what ends the loop.
std::vector<std::string> taken_keys() {
    std::vector<std::string> keys;
    for (std::string key = next_key(); !key.empty(); key = next_key()) keys.push_back(key);
    return keys;
}

// A key-down that ends one run waits for its text in the next, so the events are finished once,
// after the last run. Finished after each run, the A of {key_up_arrow, key_a}, {text_a} would be
// settled before its text came.
void hand_over(const runs& events) {
    for (const std::vector<SDL_Event>& run : events) queue_key_events(run.data(), static_cast<int>(run.size()));
    finish_key_events();
}

// The whole list is compared, so a key queued twice or out of order fails as a missing one does.
TEST_P(key_events, fill_the_key_queue) {
    hand_over(GetParam().events);
    EXPECT_EQ(taken_keys(), GetParam().queued);
}

INSTANTIATE_TEST_SUITE_P(runs, key_events, testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes end at the first zero, where text_input stops copying. The overlong NUL passes through
// whole, as c0 and 80 are both nonzero.
struct refused_text {
    const char* name;
    const char* bytes;
    friend void PrintTo(const refused_text& c, std::ostream* out) { *out << c.name; }
};

class malformed_utf8 : public testing::TestWithParam<refused_text> {
protected:
    // Clearing is enough here, as hand_over finishes its events and so leaves no key-down waiting.
    void SetUp() override { clear_key_queue(); }
};

// Each would be some character were it decoded without the rules, the overlong NUL and the
// overlong e acute among them.
TEST_P(malformed_utf8, is_refused_whole) {
    // One run of one event: the outer braces are the runs, the inner ones the run.
    hand_over({{text_input(GetParam().bytes)}});
    // One bad sequence costs the whole text: "ab" before c0 80 queues nothing, whereas a
    // well-formed character that code page 437 lacks is left out alone.
    EXPECT_EQ(taken_keys(), std::vector<std::string>{});
}

// Decoded by their payload bits alone, e0 83 a9 would give 0x03 * 64 + 0x29 = 0xE9, the e acute,
// and f0 80 81 81 would give 0x41, an A. The bytes f4 90 80 80 come to 0x110000, one past the last
// code point. The last literal is split because \xc3a would be read as one escape.
const refused_text malformed[] = {
    {"overlong_nul", "\xc0\x80"},
    {"overlong_two_bytes", "\xc1\xbf"},
    {"overlong_three_bytes", "\xe0\x83\xa9"},
    {"overlong_four_bytes", "\xf0\x80\x81\x81"},
    {"high_surrogate", "\xed\xa0\x80"},
    {"low_surrogate", "\xed\xbf\xbf"},
    {"past_u_10ffff", "\xf4\x90\x80\x80"},
    {"lead_f5", "\xf5\x80\x80\x80"},
    {"short_e0_form", "\xe0\xa0"},
    {"short_f0_form", "\xf0\x90\x80"},
    {"lone_continuation_byte", "\x80"},
    {"good_characters_before_a_bad_one", "ab\xc0\x80"},
    {"a_sequence_cut_by_the_next_character", "\xc3" "a"},
};
INSTANTIATE_TEST_SUITE_P(texts, malformed_utf8, testing::ValuesIn(malformed),
                         [](const auto& info) { return std::string(info.param.name); });

// The queue's fifteen places overwrite the oldest, however the keys come.
TEST(key_events_in_full_runs, a_batch_of_64_ending_in_a_key_down_with_its_text_next_queues_each_key_once) {
    clear_key_queue();
    // The places not written below stay exposures, which queue nothing.
    std::vector<SDL_Event> first(64, window_event(SDL_WINDOWEVENT_EXPOSED));
    // Thirty typed a's fill places 0 to 59, twice what the queue holds.
    for (std::size_t i = 0; i < 60; i += 2) {
        first[i] = key_a;
        first[i + 1] = text_a;
    }
    // The last place of the batch, so that the text of this key can only come in the next run.
    first[63] = key_down(SDL_SCANCODE_B, SDLK_b);
    hand_over({first, {text_input("b")}});
    // Of the 31 keys typed the queue keeps the newest: one b, and a's in the other places. A b
    // queued twice would push out one more a and show here.
    std::vector<std::string> expected(key_queue_capacity - 1, "a");
    expected.push_back("b");
    EXPECT_EQ(taken_keys(), expected);
}

struct switch_case {
    const char* name;
    SDL_Event event;
    bool switches;
    friend void PrintTo(const switch_case& c, std::ostream* out) { *out << c.name; }
};

// Takes the event by value, so the one passed in is unchanged. SDL marks with a nonzero repeat the
// key-downs that a held key goes on sending.
SDL_Event repeated(SDL_Event e) {
    e.key.repeat = 1;
    return e;
}

// Num Lock does not spoil the switch and a right Alt held beside the left one does not either, but
// Ctrl or the super key does. A held key switches once, since its repeats are refused.
const switch_case switch_cases[] = {
    {"left_alt_enter", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), true},
    {"left_alt_keypad_enter", key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT), true},
    {"both_alts_enter", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT | KMOD_RALT), true},
    {"left_alt_enter_with_num_lock", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT | KMOD_NUM), true},
    {"left_alt_enter_with_ctrl", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT | KMOD_LCTRL), false},
    {"left_alt_enter_with_super", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT | KMOD_LGUI), false},
    {"a_repeat_of_a_held_left_alt_enter", repeated(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)), false},
    {"right_alt_enter", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT), false},
    {"enter_alone", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN), false},
    {"left_alt_another_key", key_down(SDL_SCANCODE_F, SDLK_f, KMOD_LALT), false},
    {"left_alt_enter_let_go", key_up(SDL_SCANCODE_RETURN, SDLK_RETURN), false},
};

// Nothing to set up: each case asks about one event and never touches the queue.
class full_screen_switch : public testing::TestWithParam<switch_case> {};

TEST_P(full_screen_switch, is_left_alt_with_enter_alone) {
    EXPECT_EQ(asks_for_full_screen(GetParam().event), GetParam().switches);
}

INSTANTIATE_TEST_SUITE_P(keys, full_screen_switch, testing::ValuesIn(switch_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
