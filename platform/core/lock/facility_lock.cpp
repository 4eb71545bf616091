/*
 * Hands every caller the same process-wide recursive mutex.
 */
#include "core/lock/facility_lock.h"

namespace {

std::recursive_mutex the_lock;

}  // namespace

std::recursive_mutex& facility_lock() { return the_lock; }
