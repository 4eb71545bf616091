#pragma once

#include <cstddef>

// The largest single request made of operator new since the last reset, so that a test can show
// that a size a file merely claims was never allocated.
void reset_largest_allocation();
std::size_t largest_allocation();

// From now on a request larger than this fails with std::bad_alloc, as on a machine short of
// memory; 0 lifts the limit.
void refuse_allocations_above(std::size_t size);
