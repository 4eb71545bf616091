#pragma once

// The window's keyboard, turned into the facility's key table and key queue. Called on the
// refresh thread with facility_lock() held.

#include <SDL.h>

// Puts every key that is down into the key table, which the caller has cleared.
void sample_keyboard();

// Queues what a run of the window's events means for the key queue; the others are passed over.
// The run is whole, as a key-down whose character follows as text is queued once, as that text.
void queue_key_events(const SDL_Event* events, int count);
