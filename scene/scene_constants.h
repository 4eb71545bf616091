#pragma once

// Everything the scene is made of that never changes. Nothing here is configurable.

inline constexpr int screen_width = 550;
inline constexpr int screen_height = 316;
inline constexpr int screen_depth = 32;

inline constexpr double ship_start_x = 60.0;
inline constexpr double ship_start_y = 110.0;
inline constexpr double lollipop_base_x = 400.0;
inline constexpr double lollipop_base_y = 100.0;

// Pixels per pass for a held arrow: added as -3 going up or left, +3 going down or right.
inline constexpr double move_step = 3.0;
inline constexpr double ship_top_limit = -100.0;
inline constexpr double ship_bottom_limit = 136.0;
inline constexpr double ship_left_limit = 0.0;
inline constexpr double ship_span = 200.0;  // the ship picture's width
inline constexpr double ship_right_limit = 550.0;
inline constexpr double video_trigger_x = 280.0;

inline constexpr double bob_amplitude_x = 5.0;
inline constexpr double bob_amplitude_y = 10.0;
inline constexpr double ship_bob_rate_x = 1.2;  // radians per second
inline constexpr double ship_bob_rate_y = 1.3;
inline constexpr double lollipop_bob_rate_x = 1.21;
inline constexpr double lollipop_bob_rate_y = 1.31;

inline constexpr int frame_pause_ms = 18;

// PC scan codes of the arrow keys.
inline constexpr int key_up = 72;
inline constexpr int key_down = 80;
inline constexpr int key_left = 75;
inline constexpr int key_right = 77;
inline constexpr char escape_key[] = "\x1b";

// The first video uploaded to the site, opened once the ship first sails past the line.
inline constexpr char video_command[] = "start https://www.youtube.com/watch?v=jNQXAC9IVRw";

inline constexpr int goodship_width = 200;
inline constexpr int goodship_height = 244;
inline constexpr int lollipop_width = 97;
inline constexpr int lollipop_height = 171;
