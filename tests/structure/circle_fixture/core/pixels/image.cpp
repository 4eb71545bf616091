/*
 * Fills through draw_something, which closes the circle between pixels and drawing.
 */
#include "image.h"

#include "draw.h"

void fill_image() { draw_something(); }
