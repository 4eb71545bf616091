#pragma once

// The window's decorations on Wayland where the program draws them itself (weston, GNOME), which
// SDL has libdecor draw. Its plugin of version 0.1 (Debian 12's) draws each part of them, the
// title bar and the shadow, for the scale of the outputs the part's own surface has entered:
// first at scale 1, before the compositor has told of any, then again at the output's scale. It
// tells the compositor what changed of each drawing only after handing it over, so that each
// drawing carries the changed area of the one before, and the first at scale 2 a quarter of its
// own: the compositor shows the rest as it was, a title bar half drawn or none and a shadow over a
// quarter of the window, until something (a click) has the decorations drawn again. So they are
// drawn again here, whole, once each of the next few frames has been shown, after the window is
// shown and after each change of its size: made resizable and back, which SDL asks libdecor to
// draw them for, and the program to show the frame again for. On the window's thread alone; on
// another driver nothing happens.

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
