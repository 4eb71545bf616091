// The real facility and its refresh thread, in an X server of its own (scripts/with-own-x-server.sh),
// and on a Wayland compositor of its own (scripts/with-own-weston.sh).
// The program's side here draws, reads keys and takes queued keys while the refresh thread handles
// events, samples the keyboard and copies the frame: under ThreadSanitizer these tests show the
// frame, the key table and the key queue race-free.
//
// The SDL calls the refresh thread makes, and the facility's scaled copy into the window's pixels
// (the window's surface on X11, a texture a renderer draws on Wayland), are wrapped at link time
// (--wrap) to count its cycles, what it copies into them and what it sends to the display, and to
// make the SDL calls fail.

#include "core/drawing/scaling.h"
#include "core/pixels/image.h"
#include "core/pixels/region.h"
#include "core/system/system_primitives.h"
#include "core/window_thread/window_thread.h"
#include "platform.h"
#include "sdl/captured_standard_error.h"
#include "sdl/desktop/wayland_decorations.h"
#include "sdl_events.h"
#include "window/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Found by GoogleTest beside rect, to tell a rectangle in its failures.
void PrintTo(const rect& r, std::ostream* out) {
    *out << r.width << " x " << r.height << " at (" << r.x << ", " << r.y << ")";
}

namespace {

std::atomic<int> cycles{0};
// The thread has pumped its events and not yet taken them from SDL's queue, which it does under
// the facility's lock.
std::atomic<bool> pumped_not_taken{false};
std::atomic<int> takings{0};
std::atomic<int> surfaces_asked{0};
// How many of the next calls fail: a null window surface, a request to the display.
std::atomic<int> null_surfaces{0};
std::atomic<int> failing_sends{0};
std::atomic<int> whole_sends{0};
// What the refresh thread copied into the window's surface and sent to the display.
std::atomic<int> copies{0};
std::atomic<long> pixels_copied{0};
std::atomic<int> requests{0};
// On Wayland the decorations drawn again after the start, each time with a frame shown again.
std::atomic<int> resizable_switches{0};
std::mutex last_copy_lock;
rect last_copy;

rect taken_last_copy() {
    std::lock_guard guard(last_copy_lock);
    return last_copy;
}

}  // namespace

// True for a call that is to fail, counting it off.
bool fails(std::atomic<int>& failing) {
    int left = failing.load();
    while (left > 0)
        if (failing.compare_exchange_weak(left, left - 1)) return true;
    return false;
}

extern "C" {
void __real_SDL_PumpEvents();
int __real_SDL_PeepEvents(SDL_Event*, int, SDL_eventaction, Uint32, Uint32);
SDL_Surface* __real_SDL_GetWindowSurface(SDL_Window*);
// copy_scaled, by its name to the linker.
void __real__Z11copy_scaledRK5imageRK4rectRK11scaled_viewPvl11pixel_order(const image&, const rect&,
                                                                          const scaled_view&, void*, std::ptrdiff_t,
                                                                          pixel_order);
int __real_SDL_UpdateWindowSurface(SDL_Window*);
int __real_SDL_UpdateWindowSurfaceRects(SDL_Window*, const SDL_Rect*, int);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer*, Uint32, int, int, int);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
void __real_SDL_RenderPresent(SDL_Renderer*);
void __real_SDL_SetWindowResizable(SDL_Window*, SDL_bool);

// Called once at the start of every cycle.
void __wrap_SDL_PumpEvents() {
    __real_SDL_PumpEvents();
    pumped_not_taken.store(true);
    cycles.fetch_add(1);
}

int __wrap_SDL_PeepEvents(SDL_Event* events, int count, SDL_eventaction action, Uint32 first, Uint32 last) {
    pumped_not_taken.store(false);
    takings.fetch_add(1);
    return __real_SDL_PeepEvents(events, count, action, first, last);
}

SDL_Surface* __wrap_SDL_GetWindowSurface(SDL_Window* window) {
    surfaces_asked.fetch_add(1);
    if (fails(null_surfaces)) return nullptr;
    return __real_SDL_GetWindowSurface(window);
}

void __wrap__Z11copy_scaledRK5imageRK4rectRK11scaled_viewPvl11pixel_order(const image& frame, const rect& area,
                                                                          const scaled_view& view, void* target,
                                                                          std::ptrdiff_t pitch, pixel_order order) {
    {
        std::lock_guard guard(last_copy_lock);
        last_copy = area;
    }
    copies.fetch_add(1);
    pixels_copied.fetch_add(static_cast<long>(area.width) * area.height);
    __real__Z11copy_scaledRK5imageRK4rectRK11scaled_viewPvl11pixel_order(frame, area, view, target, pitch, order);
}

int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
    requests.fetch_add(1);
    whole_sends.fetch_add(1);
    return __real_SDL_UpdateWindowSurface(window);
}

int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    if (fails(failing_sends)) return -1;
    requests.fetch_add(1);
    return __real_SDL_UpdateWindowSurfaceRects(window, rects, count);
}

// On Wayland the texture takes the window surface's place, and the renderer, which shows the whole
// window each time, the requests'.
SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int width, int height) {
    surfaces_asked.fetch_add(1);
    if (fails(null_surfaces)) return nullptr;
    return __real_SDL_CreateTexture(renderer, format, access, width, height);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to) {
    if (fails(failing_sends)) return -1;
    return __real_SDL_RenderCopy(renderer, texture, from, to);
}

void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    requests.fetch_add(1);
    whole_sends.fetch_add(1);
    __real_SDL_RenderPresent(renderer);
}

void __wrap_SDL_SetWindowResizable(SDL_Window* window, SDL_bool resizable) {
    resizable_switches.fetch_add(1);
    __real_SDL_SetWindowResizable(window, resizable);
}
}

namespace {

// An event of no meaning to the window, and news of it, so that its thread runs a cycle.
void nudge() {
    SDL_Event nothing{};
    nothing.type = SDL_USEREVENT;
    SDL_PushEvent(&nothing);
    wake_window_thread();
}

enum class with { news, no_news };

// Until done() holds, looked at every millisecond, the thread nudged each time or left alone;
// false if it did not hold within 10 s.
template <class Done>
bool within_ten_seconds(Done done, with news) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (news == with::news) nudge();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Until a whole cycle has run that began after this call; false if none did within 10 s.
bool one_full_cycle() {
    const int target = cycles.load() + 2;
    return within_ten_seconds([&] { return cycles.load() >= target; }, with::news);
}

bool full_cycles(int count) {
    for (int i = 0; i < count; ++i)
        if (!one_full_cycle()) return false;
    return true;
}

image_handle background = nullptr;
image_handle ship = nullptr;
// The ship is magenta but for these columns of every other row, all of them from row 0 to 242.
constexpr int ship_colour_columns = 100;
image_handle lollipop = nullptr;

void draw_frame(int frame);

class facility : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(open_screen(550, 316, 32, 0, true, 0)) << screen_error();
        background = create_image(550, 316, 0, 0, true);
        ship = create_image(200, 244, 0, 0, true);
        lollipop = create_image(97, 171, 0, 0, true);
        // Some pixels of the ship in colour, so that the colour key takes both ways.
        for (int y = 0; y < 244; y += 2) std::fill_n(ship->writable_row(y), ship_colour_columns, 0xFF123456u);
        // Whatever the window's first events ask for is done before a test looks.
        ASSERT_TRUE(full_cycles(5));
        ASSERT_TRUE(decorations_drawn_again());
    }

    // On Wayland, the decorations drawn again once each of the first frames is shown, as the
    // frames drawn here show them.
    static bool decorations_drawn_again() {
        if (std::string(SDL_GetCurrentVideoDriver()) != "wayland") return true;
        for (int frame = 0; resizable_switches.load() < 2 * frames_that_redraw_decorations; ++frame) {
            if (frame == 1000) return false;
            draw_frame(frame);
            if (!one_full_cycle()) return false;
        }
        return full_cycles(2);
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

struct sent {
    int copies;
    long pixels;
    int requests;
};

sent sent_since(const sent& before) {
    return {copies.load() - before.copies, pixels_copied.load() - before.pixels, requests.load() - before.requests};
}

sent sent_so_far() { return sent_since({0, 0, 0}); }

// With nothing drawn and no events the thread waits on the display's connection and its news
// pipe: a thread that polled every 10 ms would cycle some fifty times in half a second.
TEST_F(facility, an_idle_window_leaves_the_refresh_thread_asleep) {
    ASSERT_TRUE(full_cycles(3));
    const int before = cycles.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LE(cycles.load() - before, 5);
}

TEST_F(facility, a_frame_like_the_last_one_is_neither_copied_nor_sent) {
    draw_frame(3);
    ASSERT_TRUE(full_cycles(2));
    const sent before = sent_so_far();
    for (int i = 0; i < 3; ++i) {
        draw_frame(3);
        ASSERT_TRUE(one_full_cycle());
    }
    const sent since = sent_since(before);
    EXPECT_EQ(since.copies, 0);
    EXPECT_EQ(since.pixels, 0);
    EXPECT_EQ(since.requests, 0);
}

TEST_F(facility, a_picture_moved_by_one_pixel_is_copied_and_sent_from_where_it_was_to_where_it_is) {
    draw_frame(0);
    ASSERT_TRUE(full_cycles(2));
    const sent before = sent_so_far();
    draw_frame(1);  // the ship one pixel right and up; the lollipop one pixel down
    ASSERT_TRUE(one_full_cycle());
    const sent since = sent_since(before);
    // The lollipop is wholly magenta: drawn anywhere, it changes nothing. The ship's coloured part,
    // from (60, 110) and (61, 109) on, is cut at the window's bottom.
    EXPECT_EQ(since.requests, 1);
    EXPECT_EQ(since.copies, 1);
    EXPECT_EQ(taken_last_copy(), (rect{60, 109, ship_colour_columns + 1, 316 - 109}));
}

TEST_F(facility, frames_that_draw_nothing_copy_only_the_lines_they_name) {
    const sent before = sent_so_far();
    ASSERT_TRUE(full_cycles(5));
    EXPECT_EQ(sent_since(before).copies, 0);

    lock_screen();
    unlock_screen(10, 20);
    ASSERT_TRUE(one_full_cycle());
    EXPECT_EQ(sent_since(before).copies, 1);
    EXPECT_EQ(taken_last_copy(), (rect{0, 10, 550, 11}));

    // Two unlocks between cycles: each one's lines, in one request to the display.
    lock_screen();
    unlock_screen(200, 210);
    lock_screen();
    unlock_screen(30, 40);
    ASSERT_TRUE(one_full_cycle());
    EXPECT_EQ(sent_since(before).copies, 3);
    EXPECT_EQ(sent_since(before).pixels, 550L * (11 + 11 + 11));
    EXPECT_EQ(sent_since(before).requests, 2);
}

// Until the thread has woken and pumped its events, so that what it does next needs the lock;
// false if it did not within 10 s.
bool thread_needs_the_lock() {
    return within_ten_seconds([] { return pumped_not_taken.load(); }, with::news);
}

TEST_F(facility, a_held_lock_keeps_the_refresh_thread_waiting_and_an_inner_unlock_does_not_free_it) {
    lock_screen();
    lock_screen();
    unlock_screen(-1, -1);
    const int at_lock = cycles.load();
    const int takings_at_lock = takings.load();
    ASSERT_TRUE(thread_needs_the_lock());
    for (int i = 0; i < 5; ++i) {
        nudge();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // At most the cycle that had pumped its events before the lock was taken, and none past it.
    EXPECT_LE(cycles.load(), at_lock + 1);
    EXPECT_EQ(takings.load(), takings_at_lock);
    const int copies_while_locked = copies.load();
    unlock_screen(-1, -1);
    ASSERT_TRUE(one_full_cycle());
    EXPECT_GT(copies.load(), copies_while_locked);
}

constexpr rect whole_frame{0, 0, 550, 316};

// Until the frame has been sent whole since whole had been, with no news from here: a canvas
// that failed is made again once its pause is over. False if it was not within 10 s.
bool sent_whole_since(int whole) {
    return within_ten_seconds([&] { return whole_sends.load() > whole; }, with::no_news);
}

TEST_F(facility, a_window_surface_that_comes_back_null_is_asked_for_again_and_gets_the_whole_frame) {
    draw_frame(0);
    ASSERT_TRUE(full_cycles(2));
    const int asked = surfaces_asked.load();
    const int whole = whole_sends.load();
    null_surfaces.store(2);
    SDL_Event resized = window_event(SDL_WINDOWEVENT_SIZE_CHANGED);
    ASSERT_EQ(SDL_PushEvent(&resized), 1) << SDL_GetError();
    wake_window_thread();
    ASSERT_TRUE(sent_whole_since(whole));
    EXPECT_EQ(null_surfaces.load(), 0);
    EXPECT_GE(surfaces_asked.load(), asked + 3);
    EXPECT_EQ(taken_last_copy(), whole_frame);

    // And the frames after it are shown as before.
    const sent before = sent_so_far();
    draw_frame(1);
    ASSERT_TRUE(one_full_cycle());
    EXPECT_EQ(sent_since(before).copies, 1);
}

struct failing_call {
    const char* name;
    std::atomic<int>* failing;
    friend void PrintTo(const failing_call& c, std::ostream* out) { *out << c.name; }
};

class failed_showing : public facility, public testing::WithParamInterface<failing_call> {};

// A frame that SDL could not send is sent whole by a cycle soon after, which needs no news.
TEST_P(failed_showing, loses_nothing_of_what_changed) {
    draw_frame(0);
    ASSERT_TRUE(full_cycles(2));
    const int whole = whole_sends.load();
    GetParam().failing->store(1);
    draw_frame(1);
    ASSERT_TRUE(sent_whole_since(whole));
    EXPECT_EQ(GetParam().failing->load(), 0);
    EXPECT_EQ(taken_last_copy(), whole_frame);
}

const failing_call failing_calls[] = {
    {"request_to_the_display", &failing_sends},
};
INSTANTIATE_TEST_SUITE_P(sdl_calls, failed_showing, testing::ValuesIn(failing_calls),
                         [](const auto& info) { return std::string(info.param.name); });

// A window whose pixels SDL does not give is asked for them again after a pause that doubles up
// to a second, not every cycle, while the scene's frames come and its keys are taken as before;
// the user is told once.
TEST_F(facility, a_canvas_that_cannot_be_made_is_tried_again_ever_more_seldom_and_said_once) {
    const temp_folder folder;
    const captured_standard_error said(std::filesystem::path(folder.path()) / "said");
    draw_frame(0);
    ASSERT_TRUE(full_cycles(2));
    const int whole = whole_sends.load();
    const int asked = surfaces_asked.load();
    struct failing_until_the_end {
        failing_until_the_end() { null_surfaces.store(1 << 30); }
        ~failing_until_the_end() { null_surfaces.store(0); }
    } failing;
    SDL_Event resized = window_event(SDL_WINDOWEVENT_SIZE_CHANGED);
    ASSERT_EQ(SDL_PushEvent(&resized), 1) << SDL_GetError();
    // For 2.5 s, a frame and an event every 5 ms: retried at every cycle, the canvas would be
    // asked for some 250 times; once the pause has doubled to a second, at 0, 10, 30, 70, 150,
    // 310, 630, 1270 and 2270 ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    for (int frame = 0; std::chrono::steady_clock::now() < end; ++frame) {
        draw_frame(frame % 2);
        nudge();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int tries = surfaces_asked.load() - asked;
    EXPECT_GE(tries, 4);  // fewer where a busy machine holds the thread up
    EXPECT_LE(tries, 12);
    SDL_Event up = key_down(SDL_SCANCODE_UP, SDLK_UP);
    ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
    ASSERT_TRUE(one_full_cycle());
    EXPECT_EQ(next_key(), "\xffH");

    // Told at the eighth try, by 1.3 s but for a busy machine.
    const std::string text = said.awaited(std::chrono::seconds(10));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind(program_name() + ": cannot draw in the window: ", 0), 0u) << text;
    EXPECT_NE(text.find("; trying again every second\n"), std::string::npos) << text;

    // Given again, the pixels get the whole frame within the pause.
    null_surfaces.store(0);
    ASSERT_TRUE(sent_whole_since(whole));
    EXPECT_EQ(taken_last_copy(), whole_frame);
}

struct pushed_event {
    const char* name;
    SDL_Event event;
    std::string queued;
};

SDL_Event window_close() { return window_event(SDL_WINDOWEVENT_CLOSE); }

// Frames are drawn, every key read and the queue taken from on this thread, one event pushed per
// cycle, while the refresh thread turns each into a queued key.
TEST_F(facility, drawing_reading_keys_and_taking_queued_keys_go_on_beside_the_refresh_thread) {
    const pushed_event events[] = {
        {"up arrow", key_down(SDL_SCANCODE_UP, SDLK_UP), "\xffH"},
        {"keypad 6", key_down(SDL_SCANCODE_KP_6, SDLK_KP_6), "\xffM"},
        {"escape", key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "\x1b"},
        {"typed e acute", text_input("\xc3\xa9"), "\x82"},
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
