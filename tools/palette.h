#pragma once

// The colours that more than one picture is drawn in: the icon shows the scene in its own colours.

#include "canvas.h"

#include <iterator>

inline constexpr colour sky_top{66, 134, 205};
inline constexpr colour sky_low{214, 234, 242};
inline constexpr colour sea_far{78, 150, 190};
inline constexpr colour sea_near{22, 86, 142};

inline constexpr colour wood_light{176, 112, 60};
inline constexpr colour wood_dark{104, 58, 32};
inline constexpr colour trim{238, 192, 82};
inline constexpr colour cloth_light{255, 250, 236};
inline constexpr colour cloth_shade{214, 200, 174};

// The candy's swirl, its bands from the middle out.
inline constexpr colour cherry{226, 46, 66};
inline constexpr colour cream{255, 249, 238};
inline constexpr colour orange{255, 164, 46};
inline constexpr colour swirl_sky{64, 160, 226};
inline constexpr colour swirl_bands[] = {cherry, cream, orange, cream, swirl_sky, cream};
