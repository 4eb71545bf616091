/*
 * Draws by calling fill_image, so drawing depends on pixels.
 */
#include "core/drawing/draw.h"

#include "core/pixels/image.h"

void draw_something() { fill_image(); }
