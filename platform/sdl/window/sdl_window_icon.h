#pragma once

// The program's icon on its window, for the desktop's task bar and window switcher.

#include <SDL.h>

// Does nothing for no window; a desktop that takes no icon keeps its own.
void show_program_icon(SDL_Window* window);
