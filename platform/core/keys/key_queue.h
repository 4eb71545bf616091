#pragma once

// The keys waiting for next_key() in platform.h, oldest first. A backend queues them from its
// window's key and character messages; it and next_key() hold facility_lock().

#include <string>

inline constexpr int key_queue_capacity = 15;

// A typed character, as its byte in code page 437.
void queue_character(unsigned char character);
// A key without a character: char(255) and the key's base scan code.
void queue_key_without_character(int scan_code);
// The window's close button: char(255) and 'k'.
void queue_close_request();
void clear_key_queue();
// The oldest waiting key, taken from the queue, or "" when none waits.
std::string take_oldest_key();
