#pragma once

#include <cstddef>

// The largest single request made of operator new since the last reset, so that a test can show
// that a size a file merely claims was never allocated.
void reset_largest_allocation();
std::size_t largest_allocation();
