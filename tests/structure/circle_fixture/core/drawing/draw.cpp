/*
 * Draws through fill_image, so the drawing folder depends on the pixels folder.
 */
#include "draw.h"

#include "image.h"

void draw_something() { fill_image(); }
