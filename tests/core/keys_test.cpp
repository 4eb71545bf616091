/*
 * Checks how key state and typed keys are kept, and how characters become code page 437 bytes. The
 * keys held are a set apart from the key table: put_held_keys_into_table carries them over, and
 * key_held then answers by base code. The queue is a separate path, which takes characters, bare
 * scan codes and close requests and gives them back through next_key as strings of one or two
 * bytes. Table, held keys and queue are reached through free functions and keep their state
 * between tests, so their fixtures reset them before and after. The code page mapping is tested
 * without a fixture, as a plain function of its argument.
 */
#include "core/keys/held_keys.h"
#include "core/keys/key_queue.h"
#include "core/keys/key_table.h"
#include "core/text/code_page_437.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- The key table ----

class key_table : public testing::Test {
protected:
    void SetUp() override { clear_key_table(); }
    void TearDown() override { clear_key_table(); }
};

TEST_F(key_table, reports_held_what_was_set_down_and_nothing_else) {
    set_key_down(scan::up);
    set_key_down(scan::escape);
    EXPECT_TRUE(key_held(scan::up));
    EXPECT_TRUE(key_held(scan::escape));
    // Sweeps the whole table, so a set that also marks a neighbouring or aliased code is caught.
    for (int code = 0; code < key_table_size; ++code)
        if (code != scan::up && code != scan::escape) {
            EXPECT_FALSE(key_held(code)) << code;
        }

    clear_key_table();
    for (int code = 0; code < key_table_size; ++code) EXPECT_FALSE(key_held(code)) << code;
}

// The two ends of the table, each with its inner neighbour, catch a bound or a bit position that
// is off by one.
TEST_F(key_table, keeps_the_first_and_last_codes_apart) {
    set_key_down(0);
    set_key_down(127);
    EXPECT_TRUE(key_held(0));
    EXPECT_TRUE(key_held(127));
    EXPECT_FALSE(key_held(1));
    EXPECT_FALSE(key_held(126));
}

// The cursor block's arrows arrive with the extended prefix; the scene asks for the base code,
// and the prefixed code itself is outside the table like any other code above 127.
TEST_F(key_table, files_an_extended_code_under_its_base_code) {
    set_key_down(scan::extended_prefix | scan::up);
    EXPECT_TRUE(key_held(scan::up));
    EXPECT_FALSE(key_held(scan::down));
    EXPECT_FALSE(key_held(scan::extended_prefix | scan::up));
}

// Out-of-range codes must neither land on an in-range key (by wrapping or masking) nor read as held.
TEST_F(key_table, ignores_codes_outside_0_to_127) {
    // Several of these would turn into a real key if only low bits were looked at: 0x148 and
    // 0x1E048 both end in 0x48, the up arrow's base code. 0xE080 carries the prefix but its low
    // byte is past 127, and 0xE100 | 72 has a prefix that is off by one bit.
    const int outside[] = {-1, -128, 128, 200, 255, 256, 0x148, 0xE080, 0xE0FF, 0xE100 | 72, 0x1E048, 0xE000 - 1,
                           static_cast<int>(0x8000'0000u)};
    for (const int code : outside) set_key_down(code);
    for (int code = 0; code < key_table_size; ++code) EXPECT_FALSE(key_held(code)) << code;

    // With the whole table down, a lookup that wraps or masks its argument would find a held key,
    // which an empty table could not show.
    for (int code = 0; code < key_table_size; ++code) set_key_down(code);
    for (const int code : outside) EXPECT_FALSE(key_held(code)) << code;
}

// ---- The keys held ----

class held_keys : public testing::Test {
protected:
    // Both stores are reset, because in_table fills the key table from the keys held and leaves it
    // filled.
    void SetUp() override {
        let_go_of_every_key();
        clear_key_table();
    }
    void TearDown() override { SetUp(); }

    // Rebuilds the table from the keys held at this moment. Clearing first keeps a key put there
    // by an earlier call from answering for one since let go. The code asked for must be a base
    // code, as the table knows no others.
    static bool in_table(int scan_code) {
        clear_key_table();
        put_held_keys_into_table();
        return key_held(scan_code);
    }
};

// The cursor block's arrow and the keypad's digit share a base code but are two keys: letting go of
// one leaves the other down.
TEST_F(held_keys, the_two_keys_of_one_base_code_are_let_go_apart) {
    hold_key(scan::extended_prefix | scan::up);
    hold_key(scan::up);
    let_go_of_key(scan::extended_prefix | scan::up);
    EXPECT_TRUE(in_table(scan::up));
    EXPECT_TRUE(is_held(scan::up));
    EXPECT_FALSE(is_held(scan::extended_prefix | scan::up));
    // The same again with the roles swapped, so that neither key is favoured; the arrow leaves the
    // table only when both are up.
    hold_key(scan::extended_prefix | scan::up);
    let_go_of_key(scan::up);
    EXPECT_TRUE(in_table(scan::up));
    let_go_of_key(scan::extended_prefix | scan::up);
    EXPECT_FALSE(in_table(scan::up));
}

TEST_F(held_keys, are_all_let_go_at_once) {
    // One key with the prefix and one without, so that both kinds must be forgotten.
    hold_key(scan::left_alt);
    hold_key(scan::extended_prefix | scan::right);
    let_go_of_every_key();
    for (int code = 0; code < key_table_size; ++code) EXPECT_FALSE(in_table(code)) << code;
    EXPECT_FALSE(is_held(scan::left_alt));
}

TEST_F(held_keys, ignore_codes_out_of_range) {
    // 0x80 and 0xE080 are the first codes past the range without and with the prefix; 0xE100 |
    // scan::up has a valid low byte under a wrong prefix.
    for (const int code : {-1, 0x80, 0xE080, 0x1E048, 0xE100 | scan::up}) {
        hold_key(code);
        EXPECT_FALSE(is_held(code)) << code;
    }
    for (int code = 0; code < key_table_size; ++code) EXPECT_FALSE(in_table(code)) << code;
}

// ---- The key queue ----

class key_queue : public testing::Test {
protected:
    void SetUp() override { clear_key_queue(); }
    void TearDown() override { clear_key_queue(); }

    // Takes keys until next_key returns the empty string, so the queue is empty afterwards.
    static std::vector<std::string> drain() {
        std::vector<std::string> out;
        for (std::string key = next_key(); !key.empty(); key = next_key()) out.push_back(key);
        return out;
    }
};

// Consecutive characters: letters('a', 3) is "abc".
std::string letters(char from, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(from + i);
    return out;
}

// Splits a string into one-character keys, the shape drain returns.
std::vector<std::string> one_each(const std::string& characters) {
    std::vector<std::string> out;
    for (const char c : characters) out.emplace_back(1, c);
    return out;
}

TEST_F(key_queue, is_empty_until_a_key_comes_and_after_it_is_taken) {
    EXPECT_EQ(next_key(), "");
    queue_character('a');
    EXPECT_EQ(next_key(), "a");
    EXPECT_EQ(next_key(), "");
    EXPECT_EQ(next_key(), "");
}

TEST_F(key_queue, hands_keys_out_oldest_first) {
    queue_character('x');
    // Characters, bare keys and the close request share one queue, so their order among each other
    // is kept too.
    queue_key_without_character(scan::up);
    queue_character(27);
    queue_close_request();
    queue_character('y');
    EXPECT_EQ(drain(), (std::vector<std::string>{"x", "\xFF" "H", "\x1B", "\xFF" "k", "y"}));
}

TEST_F(key_queue, holds_15_and_drops_the_oldest_for_each_key_past_them) {
    // The letters a to o fill the 15 places; p then pushes out a, leaving b to p.
    for (const char c : letters('a', 15)) queue_character(static_cast<unsigned char>(c));
    queue_character('p');
    EXPECT_EQ(drain(), one_each(letters('b', 15)));

    // Of a to t, the first five are dropped one by one, leaving f to t.
    for (const char c : letters('a', 20)) queue_character(static_cast<unsigned char>(c));
    EXPECT_EQ(drain(), one_each(letters('f', 15)));
}

TEST_F(key_queue, an_escape_behind_waiting_keys_comes_out_after_them) {
    queue_character('q');
    queue_character('w');
    queue_character(27);
    EXPECT_EQ(drain(), (std::vector<std::string>{"q", "w", "\x1B"}));
}

TEST_F(key_queue, an_escape_oldest_of_15_is_dropped_by_one_more_key) {
    // Escape and a to n make 15, so z pushes Escape out: it has no protection from being dropped.
    queue_character(27);
    for (const char c : letters('a', 14)) queue_character(static_cast<unsigned char>(c));
    queue_character('z');
    const std::vector<std::string> keys = drain();
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys.front(), "a");
    EXPECT_EQ(keys.back(), "z");
}

// Taking keys out part of the way moves the oldest one round the ring.
TEST_F(key_queue, keeps_order_while_keys_come_and_go) {
    // Seven of ten are taken, leaving hij; twelve more make exactly 15, so nothing is dropped.
    for (const char c : letters('a', 10)) queue_character(static_cast<unsigned char>(c));
    for (int i = 0; i < 7; ++i) next_key();
    for (const char c : letters('A', 12)) queue_character(static_cast<unsigned char>(c));
    EXPECT_EQ(drain(), one_each("hij" + letters('A', 12)));

    // Nine less one leaves b to i. Eight more would make 16, so b is dropped and 15 remain.
    for (const char c : letters('a', 9)) queue_character(static_cast<unsigned char>(c));
    next_key();
    for (const char c : letters('A', 8)) queue_character(static_cast<unsigned char>(c));
    EXPECT_EQ(drain(), one_each("cdefghi" + letters('A', 8)));
}

TEST_F(key_queue, gives_a_key_without_a_character_as_255_and_its_base_scan_code) {
    // The strings with an explicit length need it where the second byte is zero, which would
    // otherwise end the literal. "\xFF" "D" is written in two parts because a hex escape takes in
    // every hex digit after it.
    const struct {
        int scan_code;
        std::string key;
    } cases[] = {
        {scan::up, "\xFF" "H"},
        {scan::extended_prefix | scan::up, "\xFF" "H"},
        {scan::down, "\xFF" "P"},
        {scan::extended_prefix | scan::left, "\xFF" "K"},
        {68, "\xFF" "D"},  // F10
        {scan::escape, std::string("\xFF\x01", 2)},
        {0, std::string("\xFF\0", 2)},
        {127, std::string("\xFF\x7F", 2)},
    };
    for (const auto& c : cases) {
        queue_key_without_character(c.scan_code);
        EXPECT_EQ(next_key(), c.key) << c.scan_code;
    }
}

TEST_F(key_queue, gives_the_close_button_as_255_k) {
    queue_close_request();
    EXPECT_EQ(next_key(), "\xFF" "k");
}

TEST_F(key_queue, passes_every_character_byte_through_as_one_character) {
    // Zero must give a one-byte string, not the empty one that means no key, and 255 alone stays
    // one byte, so length tells it from the start of a two-byte key.
    for (const int byte : {0, 1, 27, 0x41, 0x7F, 0x80, 0x82, 0xB0, 0xFE, 0xFF}) {
        queue_character(static_cast<unsigned char>(byte));
        EXPECT_EQ(next_key(), std::string(1, static_cast<char>(byte))) << byte;
    }
}

// ---- Code page 437 ----

TEST(code_page_437, maps_ascii_to_itself) {
    for (char32_t c = 0; c < 0x80; ++c) EXPECT_EQ(code_page_437_byte(c), static_cast<int>(c));
}

// The upper half's characters, each at its byte, and characters the code page has none for
// (-1): C1 controls, Latin-1 letters it lacks, the euro, the neighbours of its blocks, and code
// points past Unicode's end.
TEST(code_page_437, maps_the_characters_of_its_upper_half_to_their_byte_and_no_other) {
    // A code point between 0x80 and 0xFF is not its own byte: 0xE9 maps to 0x82, and 0xFE has no
    // byte although 0xFE is one that U+25A0 maps to. The largest values must give -1 rather than
    // wrap into the table.
    const struct {
        char32_t character;
        int byte;
    } cases[] = {
        {U'\u00C7', 0x80}, {U'\u00E9', 0x82}, {U'\u00C5', 0x8F}, {U'\u00C9', 0x90}, {U'\u20A7', 0x9E},
        {U'\u0192', 0x9F}, {U'\u00E1', 0xA0}, {U'\u00BB', 0xAF}, {U'\u2591', 0xB0}, {U'\u2510', 0xBF},
        {U'\u2514', 0xC0}, {U'\u2567', 0xCF}, {U'\u2568', 0xD0}, {U'\u2580', 0xDF}, {U'\u03B1', 0xE0},
        {U'\u00DF', 0xE1}, {U'\u2229', 0xEF}, {U'\u2261', 0xF0}, {U'\u00B0', 0xF8}, {U'\u25A0', 0xFE},
        {U'\u00A0', 0xFF},
        {0x80, -1}, {0x9F, -1}, {0xA4, -1}, {0xFE, -1}, {0x20AC, -1}, {0x2590 - 1, -1}, {0xFFFD, -1},
        {0x1F600, -1}, {0x10FFFF, -1}, {0x110000, -1}, {0xFFFFFFFF, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_page_437_byte(c.character), c.byte) << std::hex << static_cast<unsigned>(c.character);
}

}  // namespace
