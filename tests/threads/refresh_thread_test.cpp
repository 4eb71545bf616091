// The real facility and its refresh thread, in an X server of its own (scripts/with-own-x-server.sh).
// The program's side here draws, reads keys and takes queued keys while the refresh thread handles
// events, samples the keyboard and copies the frame: under ThreadSanitizer these tests show the
// frame, the key table and the key queue race-free.
//
// The SDL calls the refresh thread makes are wrapped at link time (--wrap) to count its cycles and
// what it copies.

#include "platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int> cycles{0};
std::atomic<int> copies{0};
std::atomic<int> last_copy_first_line{-1};
std::atomic<int> last_copy_lines{0};

}  // namespace

extern "C" {
void __real_SDL_PumpEvents();
int __real_SDL_ConvertPixels(int, int, Uint32, const void*, int, Uint32, void*, int);

// Called once at the start of every cycle.
void __wrap_SDL_PumpEvents() {
    __real_SDL_PumpEvents();
    cycles.fetch_add(1);
}

int __wrap_SDL_ConvertPixels(int width, int height, Uint32 from_format, const void* from, int from_pitch,
                             Uint32 to_format, void* to, int to_pitch) {
    const image_handle frame = screen();
    const auto offset = static_cast<const std::uint32_t*>(from) - frame->pixels.data();
    last_copy_first_line.store(static_cast<int>(offset / frame->width));
    last_copy_lines.store(height);
    copies.fetch_add(1);
    return __real_SDL_ConvertPixels(width, height, from_format, from, from_pitch, to_format, to, to_pitch);
}
}

namespace {

// Until a whole cycle has run that began after this call; false if none did within 10 s.
bool one_full_cycle() {
    const int target = cycles.load() + 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (cycles.load() < target) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool full_cycles(int count) {
    for (int i = 0; i < count; ++i)
        if (!one_full_cycle()) return false;
    return true;
}

image_handle background = nullptr;
image_handle ship = nullptr;
image_handle lollipop = nullptr;

class facility : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(open_screen(550, 316, 32, 0, true, 0)) << screen_error();
        background = create_image(550, 316, 0, 0, true);
        ship = create_image(200, 244, 0, 0, true);
        lollipop = create_image(97, 171, 0, 0, true);
        // Some pixels of the ship in colour, so that the colour key takes both ways.
        for (int y = 0; y < 244; y += 2) std::fill_n(ship->row(y), 100, 0xFF123456u);
        // Whatever the window's first events ask for is done before a test looks.
        ASSERT_TRUE(full_cycles(5));
    }

    void SetUp() override {
        ASSERT_NE(screen(), nullptr);
        ASSERT_TRUE(one_full_cycle());
        while (!next_key().empty()) {
        }
    }
};

void draw_frame(int frame) {
    lock_screen();
    draw_image(screen(), 0, 0, background, draw_mode::copy);
    draw_image(screen(), 60.0f + frame % 7, 110.0f - frame % 11, ship, draw_mode::transparent);
    draw_image(screen(), 400.0f, 100.0f + frame % 5, lollipop, draw_mode::transparent);
    unlock_screen(-1, -1);
}

TEST_F(facility, the_refresh_thread_copies_nothing_while_no_line_changed_and_then_only_the_changed_lines) {
    const int before = copies.load();
    ASSERT_TRUE(full_cycles(5));
    EXPECT_EQ(copies.load(), before);

    lock_screen();
    unlock_screen(10, 20);
    ASSERT_TRUE(one_full_cycle());
    EXPECT_EQ(copies.load(), before + 1);
    EXPECT_EQ(last_copy_first_line.load(), 10);
    EXPECT_EQ(last_copy_lines.load(), 11);

    ASSERT_TRUE(full_cycles(5));
    EXPECT_EQ(copies.load(), before + 1);

    // Two unlocks between cycles: one copy of the lines from the first changed to the last.
    lock_screen();
    unlock_screen(200, 210);
    lock_screen();
    unlock_screen(30, 40);
    ASSERT_TRUE(one_full_cycle());
    EXPECT_EQ(copies.load(), before + 2);
    EXPECT_EQ(last_copy_first_line.load(), 30);
    EXPECT_EQ(last_copy_lines.load(), 181);

    lock_screen();
    unlock_screen(-1, -1);
    ASSERT_TRUE(one_full_cycle());
    EXPECT_EQ(last_copy_first_line.load(), 0);
    EXPECT_EQ(last_copy_lines.load(), 316);
}

TEST_F(facility, a_held_lock_keeps_the_refresh_thread_waiting_and_an_inner_unlock_does_not_free_it) {
    lock_screen();
    lock_screen();
    unlock_screen(-1, -1);
    const int at_lock = cycles.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // At most the cycle that had pumped its events before the lock was taken.
    EXPECT_LE(cycles.load(), at_lock + 1);
    const int copies_while_locked = copies.load();
    unlock_screen(-1, -1);
    ASSERT_TRUE(one_full_cycle());
    EXPECT_GT(copies.load(), copies_while_locked);
}

struct pushed_event {
    const char* name;
    SDL_Event event;
    std::string queued;
};

SDL_Event key_down(SDL_Scancode code, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, typed, sizeof e.text.text - 1);
    return e;
}

SDL_Event window_close() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return e;
}

// Frames are drawn, every key read and the queue taken from on this thread, one event pushed per
// cycle, while the refresh thread turns each into a queued key.
TEST_F(facility, drawing_reading_keys_and_taking_queued_keys_go_on_beside_the_refresh_thread) {
    const pushed_event events[] = {
        {"up arrow", key_down(SDL_SCANCODE_UP, SDLK_UP), "\xffH"},
        {"keypad 6", key_down(SDL_SCANCODE_KP_6, SDLK_KP_6), "\xffM"},
        {"escape", key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "\x1b"},
        {"typed e acute", text("\xc3\xa9"), "\x82"},
        {"close button", window_close(), "\xffk"},
    };
    for (int round = 0; round < 4; ++round) {
        for (const pushed_event& e : events) {
            SCOPED_TRACE(e.name);
            draw_frame(round);
            bool any_held = false;
            for (int code = 0; code < 128; ++code) any_held |= key_held(code);
            EXPECT_FALSE(any_held);  // a pushed event is no key on the keyboard

            SDL_Event copy = e.event;
            ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
            ASSERT_TRUE(one_full_cycle());
            EXPECT_EQ(next_key(), e.queued);
            EXPECT_EQ(next_key(), "");
        }
    }
}

// No waiting on either side here: the two threads meet on the frame, the key table and the queue
// whenever they happen to.
TEST_F(facility, frame_keys_and_queue_stay_whole_while_both_threads_use_them_at_once) {
    const int until = cycles.load() + 20;
    int pushed = 0;
    std::vector<std::string> taken;
    for (int frame = 0; cycles.load() < until; ++frame) {
        draw_frame(frame);
        EXPECT_FALSE(key_held(frame % 128));
        if (frame % 16 == 0) {
            SDL_Event up = key_down(SDL_SCANCODE_UP, SDLK_UP);
            ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
            ++pushed;
        }
        if (std::string key = next_key(); !key.empty()) taken.push_back(key);
    }
    ASSERT_TRUE(one_full_cycle());
    for (std::string key = next_key(); !key.empty(); key = next_key()) taken.push_back(key);

    ASSERT_FALSE(taken.empty());
    EXPECT_LE(static_cast<int>(taken.size()), pushed);
    for (const std::string& key : taken) EXPECT_EQ(key, "\xffH");
}

}  // namespace
