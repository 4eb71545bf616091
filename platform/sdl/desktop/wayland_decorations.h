#pragma once

// The window's decorations on Wayland where the program draws them itself (weston, GNOME), which
// SDL has libdecor draw. They are drawn again here, whole, once each of the next few frames has been
// shown, after the window is shown and after each change of its size, as libdecor 0.1 (Debian 12's)
// leaves them half drawn at a scale above 1 (docs/figures-scaling.md tells how). On the window's
// thread alone; on another driver nothing happens.

#include <SDL.h>

// The frames after a change once each of which the decorations are drawn again: the compositor
// tells each part of them the output it is on as it first shows it, with the first frame or the
// one after.
inline constexpr int frames_that_redraw_decorations = 3;

// From the window's start.
void watch_decorations(SDL_Window* window);
// The window changed its size (full screen and back): its decorations will be drawn anew.
void decorations_changed();
// Once each cycle, after the window's events were handled and before the frame is shown: has the
// decorations drawn again when a frame they were due for has been shown, and asks to be told of
// the next.
void keep_decorations_whole();
// Before the window is destroyed.
void stop_watching_decorations();
