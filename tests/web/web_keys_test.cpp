// The page's key events, by scan code, into the key table and the key queue: as the desktops put
// them there, with the page's own way of telling a typed character.

#include "core/keys/key_press.h"
#include "core/keys/key_queue.h"
#include "core/keys/key_table.h"
#include "platform.h"
#include "web/window/web_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// First byte of the two queued for a key that gave no character; its base scan code follows.
constexpr char no_character = static_cast<char>(255);
// Stands in a page_key for a missing scan code as well as for a missing character.
constexpr int none = -1;

// Keys of the cursor block carry 0xE0 above their base code: 0xE048 and the keypad's 0x48 are two
// keys of one base code, 0x48.
constexpr int arrow_up = 0xE048;
constexpr int arrow_right = 0xE04D;
constexpr int numpad_8 = 0x48;
constexpr int numpad_enter = 0xE01C;
constexpr int right_alt = 0xE038;
constexpr int key_a = 0x1E, key_f = 0x21, key_q = 0x10;

// The flags of a page_key go by position: Ctrl, Alt, Meta, then repeat. This sets Alt alone.
page_key with_alt(int scan_code, int character = none) { return {scan_code, character, false, true}; }

// The browser says an Alt is held, with each key-down after its own; which Alt, the page tells.
const page_key left_alt_down = with_alt(scan::left_alt);
// Pressed ahead of another key, this tells that the Alt held is the right one; with no such press
// an Alt counts as the left.
const page_key right_alt_down = with_alt(right_alt);

// The keys are pressed in order and none is let go, so an Alt stays held for those after it.
struct queue_case {
    const char* name;
    std::vector<page_key> keys;
    std::vector<std::string> queued;
    friend void PrintTo(const queue_case& c, std::ostream* out) { *out << c.name; }
};

// The right Alt and then F with 'f' queue "f"; with the left Alt pressed as well, the same F
// queues nothing. A keypad 8 with the character '8' queues "8", and without one the two bytes 255
// and 'H', just as the cursor arrow does.
const queue_case queue_cases[] = {
    {"a_typed_character", {{key_a, 'a'}, {0x39, ' '}}, {"a", " "}},
    {"arrows_and_keypad_without_num_lock_under_their_base_codes",
     {{arrow_up}, {0xE050}, {0xE04B}, {arrow_right}, {numpad_8}, {0x4D}},
     {{no_character, 'H'}, {no_character, 'P'}, {no_character, 'K'}, {no_character, 'M'}, {no_character, 'H'},
      {no_character, 'M'}}},
    {"a_keypad_digit_under_num_lock_as_its_character", {{numpad_8, '8'}}, {"8"}},
    {"left_alt_with_a_letter_or_an_arrow_queues_nothing",
     {left_alt_down, with_alt(key_f, 'f'), with_alt(arrow_up)},
     {}},
    {"left_alt_with_enter_queues_nothing", {left_alt_down, with_alt(scan::enter, '\r')}, {}},
    {"right_alt_with_a_letter_queued_as_on_the_desktop", {right_alt_down, with_alt(key_f, 'f')}, {"f"}},
    {"right_alt_with_enter_is_enter", {right_alt_down, with_alt(scan::enter, '\r')}, {"\r"}},
    {"an_alt_held_before_the_page_heard_it_as_the_left_one", {with_alt(key_f, 'f')}, {}},
    {"both_alts_as_the_left_one", {right_alt_down, left_alt_down, with_alt(key_f, 'f')}, {}},
    {"alt_and_f10_alone_queue_nothing", {{scan::left_alt}, {right_alt}, {scan::f10}}, {}},
    {"alt_gr_types", {{key_q, '@'}}, {"@"}},
    {"a_key_with_no_scan_code_and_no_character_queues_nothing", {{none}}, {}},
};

class page_keys : public testing::TestWithParam<queue_case> {
protected:
    // Held keys outlive a test, and a right Alt left down would change what the next case queues.
    // Letting go of the keys leaves the queue as it was, so that is cleared too.
    void SetUp() override {
        release_every_page_key();
        clear_key_queue();
    }
    // Cleans up after the last test as well, for suites with another fixture that may not clear
    // the queue.
    void TearDown() override { SetUp(); }
};

// The presses all come before the first key is taken, so a case must not queue more than the queue
// holds.
TEST_P(page_keys, queue_as_on_the_desktops) {
    for (const page_key& key : GetParam().keys) press_page_key(key);
    std::vector<std::string> queued;
    for (std::string key = next_key(); !key.empty(); key = next_key()) queued.push_back(key);
    EXPECT_EQ(queued, GetParam().queued);
}

// With the first argument empty, the tests' names start at the fixture's name, with no prefix.
INSTANTIATE_TEST_SUITE_P(, page_keys, testing::ValuesIn(queue_cases),
                         [](const testing::TestParamInfo<queue_case>& info) { return std::string(info.param.name); });

// A plain test on a fixture with parameters runs once and has none, so GetParam must not be called
// in it.
TEST_F(page_keys, every_repeat_is_queued_and_the_key_stays_held_until_let_go) {
    // Presses with no release between them are how a held key repeats.
    for (int i = 0; i < 3; ++i) press_page_key({arrow_right});
    EXPECT_TRUE(key_held(scan::right));
    EXPECT_EQ(next_key(), std::string({no_character, 'M'}));
    EXPECT_EQ(next_key(), std::string({no_character, 'M'}));
    EXPECT_EQ(next_key(), std::string({no_character, 'M'}));
    // One release ends the hold after three presses: the table keeps whether a key is down, not
    // how often it was pressed.
    release_page_key(arrow_right);
    EXPECT_FALSE(key_held(scan::right));
}

// The cursor block's arrow and the keypad's digit share a base code but are two keys: letting go of
// one leaves the other down.
TEST_F(page_keys, the_arrow_and_the_keypad_key_of_one_code_are_let_go_apart) {
    press_page_key({arrow_up});
    press_page_key({numpad_8});
    release_page_key(arrow_up);
    EXPECT_TRUE(key_held(scan::up));
    // Down again beside the keypad's key, so that the two can be let go in the other order.
    press_page_key({arrow_up});
    release_page_key(numpad_8);
    EXPECT_TRUE(key_held(scan::up));
    release_page_key(arrow_up);
    EXPECT_FALSE(key_held(scan::up));
}

TEST_F(page_keys, a_lost_focus_lets_go_of_every_key_and_leaves_the_queue) {
    press_page_key({arrow_right});
    press_page_key({arrow_up});
    press_page_key({key_a, 'a'});
    // Stands for the lost focus, after which the releases of these keys may never reach the page.
    release_every_page_key();
    for (int code = 0; code < key_table_size; ++code) EXPECT_FALSE(key_held(code)) << code;
    // The queue was left alone, so the oldest key, the right arrow, is still the first out.
    EXPECT_EQ(next_key(), std::string({no_character, 'M'}));
    // A key still down in the browser's eyes, let go after the focus came back, lets go of nothing else.
    press_page_key({arrow_up});
    release_page_key(arrow_right);
    EXPECT_TRUE(key_held(scan::up));
}

// 0x1E048 has 0xE048 in its low sixteen bits: were the code cut to those, the up arrow would be
// held.
TEST_F(page_keys, codes_out_of_range_are_not_held) {
    press_page_key({0x80});
    press_page_key({0xE080});
    press_page_key({0x1E048});
    for (int code = 0; code < key_table_size; ++code) EXPECT_FALSE(key_held(code)) << code;
}

// The keys the page keeps from the browser, and those it leaves to it as well.
struct browser_key_case {
    const char* name;
    page_key key;
    bool kept;
    // Whether the key switches to full screen; false by default, so that rows name it only where
    // it matters.
    bool full_screen = false;
    // Whether the right Alt is pressed before the question is asked, since the key itself says
    // only that some Alt is held.
    bool right_alt_held = false;
    friend void PrintTo(const browser_key_case& c, std::ostream* out) { *out << c.name; }
};

constexpr int cursor_left = 0xE04B;
constexpr int home = 0xE047;
constexpr int numpad_divide = 0xE035;
constexpr int key_d = 0x20;

// Kept and switching are asked apart: a repeat of left Alt with Enter is kept from the browser yet
// switches nothing. The same Alt and Enter with the right Alt held is neither. Home of the cursor
// block, 0xE047, is left to the browser, while 0x47, the keypad's 7, is kept.
const browser_key_case browser_key_cases[] = {
    {"cursor_arrows", {arrow_up}, true},
    {"keypad_digit_or_arrow", {numpad_8}, true},
    {"keypad_signs_and_enter", {numpad_divide}, true},
    {"keypad_enter", {numpad_enter, '\r'}, true},
    {"escape", {scan::escape, 27}, true},
    {"left_alt_enter_for_full_screen", with_alt(scan::enter, '\r'), true, true},
    {"left_alt_keypad_enter_for_full_screen", with_alt(numpad_enter, '\r'), true, true},
    {"a_repeat_of_left_alt_enter_kept_and_switching_nothing", {scan::enter, '\r', false, true, false, true}, true},
    {"right_alt_enter_is_the_browsers_enter", with_alt(scan::enter, '\r'), false, false, true},
    {"ctrl_alt_enter_is_the_browsers", {scan::enter, '\r', true, true}, false},
    {"meta_alt_enter_is_the_browsers", {scan::enter, '\r', false, true, true}, false},
    {"plain_enter_is_the_browsers", {scan::enter, '\r'}, false},
    {"tab_leaves_the_page", {scan::tab, '\t'}, false},
    {"alt_left_goes_back", with_alt(cursor_left), false},
    {"right_alt_left_goes_back", with_alt(cursor_left), false, false, true},
    {"alt_d_to_the_address_bar", with_alt(key_d, 'd'), false},
    {"ctrl_arrow", {arrow_right, none, true}, false},
    {"meta_arrow", {arrow_right, none, false, false, true}, false},
    {"ctrl_keypad_sign_zooms", {0x4E, '+', true}, false},
    {"a_letter", {key_a, 'a'}, false},
    {"home_of_the_cursor_block", {home}, false},
    {"the_base_code_of_home_is_the_keypads_7", {0x47}, true},
    {"f5_reloads", {0x3F}, false},
    {"a_key_without_a_scan_code", {none}, false},
};

class browser_keys : public testing::TestWithParam<browser_key_case> {
protected:
    // A right Alt held over from one case would turn the left Alt of the next into a right one.
    // The queue is not cleared, as these cases never look at it.
    void SetUp() override { release_every_page_key(); }
    void TearDown() override { release_every_page_key(); }
};

TEST_P(browser_keys, kept_only_when_the_scene_needs_them) {
    const browser_key_case& c = GetParam();
    // Must come before both questions, whose answers depend on which Alt is down. The case's own
    // key is never pressed, only asked about.
    if (c.right_alt_held) press_page_key(right_alt_down);
    EXPECT_EQ(page_keeps_key(c.key), c.kept);
    EXPECT_EQ(switches_full_screen(as_key_press(c.key)), c.full_screen);
}

INSTANTIATE_TEST_SUITE_P(, browser_keys, testing::ValuesIn(browser_key_cases),
                         [](const testing::TestParamInfo<browser_key_case>& info) { return std::string(info.param.name); });

// A key left to the browser still reaches the scene's queue, as every key does.
TEST_F(page_keys, keys_left_to_the_browser_are_still_queued) {
    press_page_key({scan::tab, '\t'});
    // D with Ctrl is queued as 0x04, d being the fourth letter, and not as the character given.
    press_page_key({0x20, 'd', true});
    EXPECT_EQ(next_key(), "\t");
    EXPECT_EQ(next_key(), "\x04");
}

// A finger on an arrow of the page's controls holds it as the key does, the two apart.
TEST_F(page_keys, a_touched_arrow_is_held_apart_from_its_key) {
    hold_touched_arrow(scan::right, true);
    hold_touched_arrow(scan::up, true);
    EXPECT_TRUE(key_held(scan::right));
    EXPECT_TRUE(key_held(scan::up));
    // A touch only holds the arrow in the key table; it queues no key.
    EXPECT_EQ(next_key(), "");
    // The key goes down and up while the finger stays, and the arrow must still be held by the
    // finger.
    press_page_key({arrow_right});
    release_page_key(arrow_right);
    EXPECT_TRUE(key_held(scan::right));
    hold_touched_arrow(scan::right, false);
    EXPECT_FALSE(key_held(scan::right));
    EXPECT_TRUE(key_held(scan::up));
    // The other way round: the finger leaves and the key keeps the arrow held.
    press_page_key({arrow_up});
    hold_touched_arrow(scan::up, false);
    EXPECT_TRUE(key_held(scan::up));
    hold_touched_arrow(scan::down, true);
    // Ends both kinds of hold at once: up is held by its key here, and down by a finger.
    release_every_page_key();
    EXPECT_FALSE(key_held(scan::up));
    EXPECT_FALSE(key_held(scan::down));
}

// A touched arrow is named by its base code, so even 0xE048, the page's code for the up arrow, is
// refused. The values -1 and key_table_size lie just outside the two ends of the table.
TEST_F(page_keys, only_arrows_can_be_touched) {
    hold_touched_arrow(scan::escape, true);
    hold_touched_arrow(0xE048, true);
    hold_touched_arrow(-1, true);
    hold_touched_arrow(key_table_size, true);
    for (int code = 0; code < key_table_size; ++code) EXPECT_FALSE(key_held(code)) << code;
}

}  // namespace
