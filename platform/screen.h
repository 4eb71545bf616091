#pragma once

// The backend-neutral half of the screen: the frame, the lock that guards it together with the
// key table and the key queue, and the record of what changed. A window backend opens the frame,
// then takes the lock once per refresh cycle and copies the changed rectangles out.

#include "image.h"
#include "region.h"

#include <mutex>

// The one lock of the facility. The program's thread may take it again while holding it.
std::recursive_mutex& facility_lock();

// Makes a black frame of width x height the screen, or drops it (nothing open).
void open_frame(int width, int height);
void close_frame();

// What was marked changed since the last call; false when nothing was.
// The caller holds facility_lock(), so the program's thread is not drawing.
bool take_changed_region(region& changed);
