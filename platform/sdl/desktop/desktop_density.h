#pragma once

// How much larger than its frame the desktop asks the window to be: the factor of the desktop's
// own scaling setting, to the nearest whole number, no larger than the work area holds.

#include <SDL.h>

// X11: the Xft.dpi that GNOME, KDE and Xfce put in the root window's resources at their scaling
// setting (192 at 200 %), over 96; 1 when none is set. Wayland: 1, as SDL itself hands the
// compositor a window of the output's scale (SDL_WINDOW_ALLOW_HIGHDPI) and draws the window's
// surface up to it. The window, already made, tells which display to ask.
int desktop_factor_for(SDL_Window* window, int width, int height);
