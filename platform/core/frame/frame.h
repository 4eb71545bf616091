#pragma once

// The frame behind the window: the screen's pixels, the program's thread's levels of the lock
// while it draws a frame, and what changed of it for the window's thread to show. All of it is
// guarded by facility_lock(). open_screen opens the frame before it asks the backend for a window;
// the backend then takes the lock once per refresh cycle and copies the changed rectangles out.

#include "core/pixels/image.h"
#include "core/pixels/region.h"

// Makes a black frame of width x height the screen, or drops it (nothing open).
void open_frame(int width, int height);
void close_frame();
// The screen, or null while no frame is open.
image* frame_image();

// The program's thread has taken facility_lock() once more: the outermost level starts a frame.
void enter_frame_level();
// It is about to let go of one level, naming lines first..last changed (negative first: the top
// line, negative last: the bottom one). False when it holds no level. news is set when the
// outermost level left something changed where nothing was: the window's thread has work.
bool leave_frame_level(int first_line, int last_line, bool& news);
// The program's thread holds a level: what the frame holds may be half-drawn. For a backend whose
// refresh shares the program's one thread, where the lock cannot keep it away.
bool frame_being_drawn();

// What was marked changed since the last call; false when nothing was.
// The caller holds facility_lock(), so the program's thread is not drawing.
bool take_changed_region(region& changed);

// Who hears of news, once the lock is let go: the window's thread, which sets it from any thread.
// Null: nobody.
void listen_for_frame_news(void (*listener)());
void tell_frame_news();
