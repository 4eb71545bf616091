// The program's calls on the keys, which the window's thread keeps.

#include "core/keys/key_queue.h"
#include "core/keys/key_table.h"
#include "core/lock/facility_lock.h"
#include "platform.h"

#include <mutex>

bool key_held(int scan_code) {
    std::lock_guard guard(facility_lock());
    return key_down(scan_code);
}

std::string next_key() {
    std::lock_guard guard(facility_lock());
    return take_oldest_key();
}
