/*
 * Opens the screen from the web side: starts the window thread, then samples the keyboard.
 */
#include "sdl_keyboard.h"
#include "window_thread.h"

void open_screen() {
    start_window_thread();
    sample_keyboard();
}
