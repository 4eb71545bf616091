#pragma once

// What the program does when it loses its display: the X server or the Wayland compositor ends,
// or it cuts the program off (xkill, a window manager's force-quit), or another program destroys
// the window (xdotool windowclose).

#include <SDL.h>

struct wl_display;

// From now on a lost X display or window ends the program with status 1 and one line said to the
// user, "lost the display: <why>" or "lost the window: <why>", instead of Xlib's own words.
// Called on the thread that talks to the display.
void end_program_when_the_display_is_lost();

// From then on only the loss of this window, of all windows, ends the program: a request on
// another program's window that is gone by then is let fail.
void end_program_when_its_window_is_lost(SDL_Window* window);

// SDL tells of a broken Wayland connection only as a lone quit event, which a close request
// brings too: called on one, this ends the program as above when the connection is the broken one.
void end_program_if_the_compositor_is_gone(wl_display* display);
