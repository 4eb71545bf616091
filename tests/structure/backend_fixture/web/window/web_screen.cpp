/*
 * Opens the screen by starting the window's thread, then sampling the keyboard.
 */
#include "sdl/window/sdl_keyboard.h"
#include "core/window_thread/window_thread.h"

void open_screen() {
    start_window_thread();
    sample_keyboard();
}
