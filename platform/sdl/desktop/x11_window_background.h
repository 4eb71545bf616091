#pragma once

// What an X window shows where the program has not drawn yet. SDL makes its window with no
// background, and the X server then paints nothing where a change of size uncovers the window: it
// goes on showing whatever the screen held there (the desktop beside a window that fluxbox
// maximises, the top-left of the full-screen frame where xfwm4 gives the window back its size),
// until the program's first picture for the new size. With a black background the server clears
// the window at each change of size, as it forgets what the window showed, and the window is
// black until that picture. On another driver nothing is done.

#include <SDL.h>

void show_black_until_drawn(SDL_Window* window);
