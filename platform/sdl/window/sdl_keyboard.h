#pragma once

// The window's keyboard, turned into the facility's key table and key queue. Called on the
// refresh thread with facility_lock() held.

#include <SDL.h>

// Fills the key table afresh: the keys that are down, or none while the window lacks the focus.
void sample_keyboard(SDL_Window* window);

// Follows each of the window's events in turn, so that a key event's Left Alt is the one the X
// server's own order gives where SDL's has lost it (x11_keys_down.h): before the event is read.
void keep_left_alt_in_order(SDL_Event& event);

// Queues what a run of the window's events means for the key queue; the others are passed over.
// A key-down whose character follows as text, after other events or in a later run, is queued
// once, as that text.
void queue_key_events(const SDL_Event* events, int count);
// After a cycle's last run of events: a key-down still waiting for its text has none.
void finish_key_events();

// The switch to full screen and back, by the facility's key rules (switches_full_screen).
bool asks_for_full_screen(const SDL_Event& event);
