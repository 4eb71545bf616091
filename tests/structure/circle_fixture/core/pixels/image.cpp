/*
 * Fills by calling draw_something, so pixels depends on drawing in turn.
 */
#include "core/pixels/image.h"

#include "core/drawing/draw.h"

void fill_image() { draw_something(); }
