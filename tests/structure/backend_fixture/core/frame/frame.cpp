/*
 * Takes a frame by sampling the keyboard, through the SDL window's header.
 */
#include "sdl/window/sdl_keyboard.h"

void take_frame() { sample_keyboard(); }
