/*
 * Reads an environment variable, taking an empty value for none.
 */
#include "sdl/system/environment_value.h"

#include <cstdlib>

const char* environment_value(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}
