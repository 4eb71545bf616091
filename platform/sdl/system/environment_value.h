#pragma once

// A variable of the environment's value; null when it is unset or empty, as an empty DISPLAY names
// no display either.
const char* environment_value(const char* variable);
