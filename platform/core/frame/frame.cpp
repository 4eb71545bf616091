/*
 * Owns the screen's image and turns the program's nested lock levels into a region of changed
 * pixels. With a frame open, the outermost enter starts a draw record, each leave widens the span
 * of named lines, and the last leave adds what the record reports to a pending region. That region
 * gathers over frames until take_changed_region empties it.
 */
#include "core/frame/frame.h"

#include "core/frame/frame_damage.h"
#include "core/lock/facility_lock.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

image frame;
bool frame_open = false;
int lock_depth = 0;
// The lines the unlocks of the frame being drawn have named so far.
int named_first = 0;
int named_last = -1;
region changed;
std::atomic<void (*)()> news_listener{nullptr};

// Keeps one span, not a set: naming 10..20 and then 100..110 gives 10..110. In a frame 480 high,
// -1..-1 becomes 0..479, while 500..600 is cut to 500..479 and names nothing.
void name_lines(int first_line, int last_line) {
    const int first = std::max(first_line, 0);
    const int last = last_line < 0 ? frame.height - 1 : std::min(last_line, frame.height - 1);
    if (first > last) return;
    if (named_first > named_last) {
        named_first = first;
        named_last = last;
    } else {
        named_first = std::min(named_first, first);
        named_last = std::max(named_last, last);
    }
}

}  // namespace

void open_frame(int width, int height) {
    std::lock_guard guard(facility_lock());
    frame = image(width, height, 0);
    forget_frame_record(&frame);
    frame_open = true;
    changed.clear();
    // forget_frame_record has just ended any recording, so a frame opened under a held level needs
    // a new one.
    if (lock_depth > 0) start_frame_record();
}

void close_frame() {
    std::lock_guard guard(facility_lock());
    forget_frame_record(nullptr);
    frame_open = false;
    frame = image{};
    changed.clear();
}

image* frame_image() { return frame_open ? &frame : nullptr; }

void enter_frame_level() {
    if (lock_depth++ == 0 && frame_open) {
        named_first = 0;
        named_last = -1;
        start_frame_record();
    }
}

bool leave_frame_level(int first_line, int last_line, bool& news) {
    news = false;
    if (lock_depth == 0) return false;
    if (frame_open) {
        name_lines(first_line, last_line);
        if (lock_depth == 1) {
            // Read before the add, since news means going from empty to not empty; a region still
            // waiting has raised it already.
            const bool nothing_waited = changed.empty();
            changed.add(finish_frame_record(named_first, named_last));
            news = nothing_waited && !changed.empty();
        }
    }
    --lock_depth;
    return true;
}

bool frame_being_drawn() { return lock_depth > 0; }

bool take_changed_region(region& taken) {
    if (changed.empty()) return false;
    taken = changed;
    changed.clear();
    return true;
}

void listen_for_frame_news(void (*listener)()) { news_listener.store(listener); }

void tell_frame_news() {
    if (void (*listener)() = news_listener.load()) listener();
}
