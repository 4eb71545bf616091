/*
 * Holds the one frame, its lock and the region changed since it was last taken. The outermost
 * lock_screen() starts a record of draws, each unlock names lines, and the outermost unlock
 * finishes the record with those lines and adds the result to the region. take_changed_region()
 * hands that over and empties it.
 */
#include "screen.h"

#include "frame_damage.h"
#include "platform.h"
#include "window_thread.h"

#include <algorithm>

namespace {

std::recursive_mutex the_lock;
image frame;
bool frame_open = false;
int lock_depth = 0;
// The lines the unlocks of the frame being drawn have named so far.
int named_first = 0;
// First above last means that no line has been named yet.
int named_last = -1;
region changed;

// In a frame of 480 lines, (-1, -1) names 0 to 479 and (470, 600) names 470 to 479. A span wholly
// outside names nothing.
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

std::recursive_mutex& facility_lock() { return the_lock; }

void open_frame(int width, int height) {
    std::lock_guard guard(the_lock);
    forget_frame_record();
    frame = image(width, height, 0);
    facility_pixels::make_screen(frame);
    frame_open = true;
    changed.clear();
    // A lock taken before the frame was open started no record, so it is started here for the
    // unlock to finish.
    if (lock_depth > 0) start_frame_record();
}

void close_frame() {
    std::lock_guard guard(the_lock);
    forget_frame_record();
    frame_open = false;
    frame = image{};
    changed.clear();
}

image_handle screen() { return frame_open ? &frame : nullptr; }

void lock_screen() {
    the_lock.lock();
    if (lock_depth++ == 0 && frame_open) {
        named_first = 0;
        named_last = -1;
        start_frame_record();
    }
}

void unlock_screen(int first_line, int last_line) {
    bool news = false;
    {
        std::lock_guard guard(the_lock);
        // The guard waits out other threads, so a depth above 0 here belongs to the calling
        // thread.
        if (lock_depth == 0) return;
        if (frame_open) {
            name_lines(first_line, last_line);
            if (lock_depth == 1) {
                // Only a change from empty to not empty is news; otherwise an earlier change still
                // waits to be taken.
                news = changed.empty();
                changed.add(finish_frame_record(named_first, named_last));
                news = news && !changed.empty();
            }
        }
        --lock_depth;
        // Undoes the lock taken in lock_screen(); the guard gives back its own level at the end of
        // the block.
        the_lock.unlock();
    }
    // Once the lock is let go, so that the window's thread can act on it at once.
    if (news) wake_window_thread();
}

// Takes no lock itself, so the caller has to hold facility_lock() for the copy and the clearing to
// be one step.
bool take_changed_region(region& taken) {
    if (changed.empty()) return false;
    taken = changed;
    changed.clear();
    return true;
}
