/*
 * Decides from its arguments alone; the caller keeps still_awaiting and passes it to the next
 * call.
 */
#include "sdl/desktop/own_size.h"

own_size_step on_size_given(bool awaiting, bool full_screen, pixel_size given, pixel_size screen, pixel_size own) {
    if (!awaiting || full_screen || given == screen) return {awaiting, false};
    return {false, !(given == own)};
}
