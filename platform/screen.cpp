#include "screen.h"

#include "platform.h"

#include <algorithm>

namespace {

std::recursive_mutex the_lock;
image frame;
bool frame_open = false;
int lock_depth = 0;
int changed_first = 0;
int changed_last = -1;

}  // namespace

std::recursive_mutex& facility_lock() { return the_lock; }

void open_frame(int width, int height) {
    std::lock_guard guard(the_lock);
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    frame_open = true;
    changed_first = 0;
    changed_last = -1;
}

void close_frame() {
    std::lock_guard guard(the_lock);
    frame_open = false;
    frame = image{};
    changed_last = -1;
}

image_handle screen() { return frame_open ? &frame : nullptr; }

void lock_screen() {
    the_lock.lock();
    ++lock_depth;
}

void unlock_screen(int first_line, int last_line) {
    std::lock_guard guard(the_lock);
    if (lock_depth == 0) return;
    if (frame_open) {
        const int first = std::max(first_line, 0);
        const int last = last_line < 0 ? frame.height - 1 : std::min(last_line, frame.height - 1);
        if (first <= last) {
            if (changed_first > changed_last) {
                changed_first = first;
                changed_last = last;
            } else {
                changed_first = std::min(changed_first, first);
                changed_last = std::max(changed_last, last);
            }
        }
    }
    --lock_depth;
    the_lock.unlock();
}

bool take_changed_lines(int& first, int& last) {
    if (changed_first > changed_last) return false;
    first = changed_first;
    last = changed_last;
    changed_first = 0;
    changed_last = -1;
    return true;
}
