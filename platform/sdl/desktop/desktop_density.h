#pragma once

// How large the desktop asks the window to be: the frame at the factor of the desktop's own
// scaling setting, to the nearest whole number, halves up, no larger than the work area holds,
// counted in device pixels; the window's size in the desktop's units follows.

#include <SDL.h>

// The window's size in the desktop's units, which SDL sizes windows in. X11: the Xft.dpi that
// GNOME, KDE and Xfce put in the root window's resources at their scaling setting (192 at 200 %),
// over 96, and units that are pixels; the frame's size when none is set. Wayland: the output's
// scale, and the units that hold the frame at its factor in device pixels: at a whole scale the
// frame's size, which SDL hands the compositor at the output's scale (SDL_WINDOW_ALLOW_HIGHDPI);
// at 150 % the frame at 2 in 734 x 422 units, which SDL gives a buffer of 1101 x 633 pixels,
// shown one to one. The window, already made, tells which display to ask.
SDL_Point desktop_size_for(SDL_Window* window, int width, int height);
