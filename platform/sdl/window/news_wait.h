#pragma once

// How the window's thread waits for news: an event from the display, or a frame that changed.
// Other threads tell of a changed frame through a pipe of ours, never through the display, so
// that only the window's thread ever talks to the X server or the Wayland compositor.

#include <SDL.h>

struct wl_display;

// For the window, once it is made, until stop_waiting() before it is destroyed.
void start_waiting(SDL_Window* window);
void stop_waiting();

// Returns once there is news, or after longest_ms: true when the frame changed (the pipe told of
// it), false for the display's events alone or none. Where the display's connection cannot be
// watched (neither X11 nor Wayland), it returns true at once, and the caller's pause between
// cycles polls.
bool wait_for_news(int longest_ms);
// From any thread.
void tell_of_news();

// The window's Wayland connection, or null when it runs on another driver.
wl_display* wayland_connection();
