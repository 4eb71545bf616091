#pragma once

// The one lock of the facility. It guards what the program's thread and the window's thread
// share: the frame, the record of its draws and what changed of it, the key table and the key
// queue. The program's thread may take it again while holding it.

#include <mutex>

std::recursive_mutex& facility_lock();
