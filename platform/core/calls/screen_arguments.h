#pragma once

// What open_screen (platform.h) makes of its arguments, the same on every system: a 32-bit frame,
// each side 1 to 16384 pixels, whose memory can be had; with a frame open already, the same size
// again is that one.

#include "core/pixels/image.h"

#include <string>

enum class screen_answer { open_it, open_already, refused };

// open is the frame open now, or null. Refused, it says why.
screen_answer answer_to_open_screen(const image* open, int width, int height, int bits_per_pixel, std::string& why);

// Why a frame of this size was not opened when its memory could not be had after all.
std::string no_memory_for_frame(int width, int height);
