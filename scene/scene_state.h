#pragma once

#include "platform.h"

// The scene's state, in static storage for the whole run. set_up_scene() lays it down and the
// frame loop alone changes it.

extern double ship_x;
extern double ship_y;
extern double lollipop_x;
extern double lollipop_y;
extern bool video_pending;

extern image_handle background;
extern image_handle goodship;
extern image_handle lollipop;

// Opens the window, makes and loads the three pictures and sets the start positions. False when
// no window could be opened; nothing else is checked.
bool set_up_scene();

// Runs passes until Escape is taken from the key queue.
void run_frame_loop();
