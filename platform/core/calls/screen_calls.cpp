// The program's calls on the screen: the frame and the counted lock it is drawn under.

#include "core/frame/frame.h"
#include "core/lock/facility_lock.h"
#include "platform.h"

#include <mutex>

image_handle screen() { return frame_image(); }

void lock_screen() {
    facility_lock().lock();
    enter_frame_level();
}

void unlock_screen(int first_line, int last_line) {
    bool news = false;
    {
        std::lock_guard guard(facility_lock());
        if (!leave_frame_level(first_line, last_line, news)) return;
        facility_lock().unlock();
    }
    // Once the lock is let go, so that the window's thread can act on it at once.
    if (news) tell_frame_news();
}
