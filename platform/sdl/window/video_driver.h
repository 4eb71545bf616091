#pragma once

// Whether SDL's current video driver is the one named ("x11", "wayland"); false before one is
// chosen.
bool driver_is(const char* name);
