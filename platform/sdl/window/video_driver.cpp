/*
 * Matches SDL's current driver name exactly, case included.
 */
#include "sdl/window/video_driver.h"

#include <SDL.h>

#include <cstring>

bool driver_is(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, name) == 0;
}
