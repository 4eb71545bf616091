/*
 * Answers the platform calls from a script and logs them, with no real window, clock or shell
 * behind them. The pass counter ties it together: key_held() looks up the current pass, record()
 * stamps it on each logged call, and next_key() moves it on. This state is shared by the whole
 * program, so play() comes first, and set_timer(), refuse_window() and on_pass_end() after it,
 * since it resets what they set.
 */
#include "stand_in_facility.h"

#include "core/pixels/image.h"

#include <deque>

namespace {

std::vector<stand_in::pass> script;
std::vector<stand_in::call> log;
std::vector<double> timer_readings;
std::size_t timer_next = 0;
std::function<void(int)> pass_hook;
bool window_refused = false;
int current_pass = 0;
image frame;
// A deque, because adding at its end leaves earlier images where they are; handles given out by
// create_image() would dangle if a vector grew. They last until the next play().
std::deque<image> images;

stand_in::call named(const char* what) {
    stand_in::call c;
    c.what = what;
    return c;
}

void record(stand_in::call c) {
    c.pass = current_pass;
    log.push_back(std::move(c));
}

}  // namespace

namespace stand_in {

void play(std::vector<pass> passes) {
    script = std::move(passes);
    log.clear();
    timer_readings = {0.0};
    timer_next = 0;
    pass_hook = nullptr;
    window_refused = false;
    current_pass = 0;
    images.clear();
}

void set_timer(std::vector<double> readings) {
    // Needs at least one reading, as seconds_timer() falls back on the last one.
    timer_readings = std::move(readings);
    timer_next = 0;
}

void refuse_window() { window_refused = true; }
void on_pass_end(std::function<void(int)> hook) { pass_hook = std::move(hook); }
// Refers to the live log, which grows with later calls and is emptied by play(); calls_named()
// returns copies instead.
const std::vector<call>& calls() { return log; }

std::vector<call> calls_named(const std::string& what) {
    std::vector<call> named;
    for (const call& c : log)
        if (c.what == what) named.push_back(c);
    return named;
}

image_handle the_screen() { return &frame; }

}  // namespace stand_in

std::vector<stand_in::pass> holding(std::set<int> keys, int passes) {
    // Each pass hands out an empty key, so holding for 3 passes gives three empty answers from
    // next_key() and Escape on the fourth.
    return std::vector<stand_in::pass>(static_cast<std::size_t>(passes), stand_in::pass{std::move(keys), ""});
}

bool open_screen(int width, int height, int bits_per_pixel, int pages, bool windowed, int refresh_rate) {
    stand_in::call c = named("open_screen");
    c.text = std::to_string(bits_per_pixel) + " " + std::to_string(pages) + " " + std::to_string(windowed) + " " +
             std::to_string(refresh_rate);
    c.a = width;
    c.b = height;
    record(c);
    return !window_refused;
}

const std::string& screen_error() {
    static const std::string why = "refused by the script";
    return why;
}

image_handle screen() { return &frame; }

void lock_screen() { record(named("lock")); }

void unlock_screen(int first_line, int last_line) {
    stand_in::call c = named("unlock");
    c.a = first_line;
    c.b = last_line;
    record(c);
}

image_handle create_image(int width, int height, std::uint32_t, int depth, bool no_fill) {
    image& made = images.emplace_back();
    made.width = width;
    made.height = height;
    stand_in::call c = named("create_image");
    c.target = &made;
    c.text = no_fill ? "no fill" : "fill";
    c.a = width;
    c.b = height;
    c.value = depth;
    record(c);
    return &made;
}

load_result load_bitmap(const char* file_name, image_handle dest) {
    stand_in::call c = named("load_bitmap");
    c.target = dest;
    c.text = file_name;
    record(c);
    // No file is touched, and the destination is left as it was.
    return load_result::cannot_open;
}

void draw_image(image_handle target, float x, float y, image_handle source, draw_mode mode) {
    stand_in::call c = named("draw");
    c.target = target;
    c.source = source;
    c.x = x;
    c.y = y;
    c.mode = mode;
    record(c);
}

bool key_held(int scan_code) {
    // Past the script's end no key is held.
    if (current_pass >= static_cast<int>(script.size())) return false;
    return script[static_cast<std::size_t>(current_pass)].held.contains(scan_code);
}

std::string next_key() {
    // The hook runs before the call is logged and the pass moves on, so it sees the log as the
    // ending pass left it.
    if (pass_hook) pass_hook(current_pass);
    record(named("next_key"));
    // Raised only after record(), so the next_key entry belongs to the pass it ends. With two
    // passes scripted, calls 0 and 1 return their keys and call 2 returns Escape.
    const int ending = current_pass++;
    if (ending >= static_cast<int>(script.size())) return "\x1b";
    return script[static_cast<std::size_t>(ending)].key;
}

double seconds_timer() {
    // The index stops at the last reading: 0 and 0.5 play as 0, 0.5, 0.5 and so on.
    const double reading = timer_readings[std::min(timer_next, timer_readings.size() - 1)];
    ++timer_next;
    stand_in::call c = named("timer");
    c.value = reading;
    record(c);
    return reading;
}

void sleep_ms(int milliseconds) {
    stand_in::call c = named("sleep");
    c.a = milliseconds;
    record(c);
}

int run_command(const char* command) {
    stand_in::call c = named("command");
    c.text = command;
    record(c);
    return 0;
}
