#pragma once

// Why no window could be opened, in the user's words: which display was named and did not answer,
// rather than the driver SDL fell back on when none did.

#include <string>

// libwayland writes its own lines on standard error as a connection fails; the program says why
// in one line of its own.
void keep_libwayland_quiet();

// "no X server answers at :99" when every display the environment names fails to answer (both
// joined when both are named); otherwise the reason given.
std::string reason_naming_the_display(const std::string& otherwise);
