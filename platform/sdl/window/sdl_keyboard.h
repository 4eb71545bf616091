#pragma once

// The window's keyboard, turned into the facility's key table and key queue. Called on the
// refresh thread with facility_lock() held.

#include <SDL.h>

// Puts every key that is down into the key table, which the caller has cleared.
void sample_keyboard();

// Queues what a run of the window's events means for the key queue; the others are passed over.
// A key-down whose character follows as text, after other events or in a later run, is queued
// once, as that text.
void queue_key_events(const SDL_Event* events, int count);
// After a cycle's last run of events: a key-down still waiting for its text has none.
void finish_key_events();

// Left Alt+Enter, the switch to full screen and back, which queues nothing, as Alt's keys queue
// nothing. Right Alt is AltGr on many keyboards: Right Alt+Enter is Enter. A held key's repeats
// switch nothing.
bool asks_for_full_screen(const SDL_Event& event);
