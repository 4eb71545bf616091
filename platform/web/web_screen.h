#pragma once

// The end of the page's frames: the last one stays on the canvas, and no more are copied.
void stop_canvas();
