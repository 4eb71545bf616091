/*
 * Each pass moves the ship by the held arrows, runs the video command the first time the ship
 * crosses its line, redraws the whole picture between lock and unlock, then pauses. Escape is
 * looked for last, so at least one pass is drawn.
 */
#include "scene_constants.h"
#include "scene_state.h"

#include <cmath>

void run_frame_loop() {
    for (;;) {
        // Each limit is tested before the step, so the ship may pass it by less than one step.
        if (key_held(key_up) && ship_y > ship_top_limit) ship_y += -move_step;
        if (key_held(key_down) && ship_y < ship_bottom_limit) ship_y += move_step;
        if (key_held(key_left) && ship_x > ship_left_limit) ship_x += -move_step;
        // From 60 in steps of 3 the ship reaches 348, where 548 < 550 still allows a step, and
        // stops at 351.
        if (key_held(key_right) && ship_x + ship_span < ship_right_limit) ship_x += move_step;

        if (ship_x > video_trigger_x && video_pending) {
            video_pending = false;
            run_command(video_command);
        }

        lock_screen();
        // Covers the whole screen, wiping out the pictures where the last pass drew them.
        draw_image(screen(), 0.0f, 0.0f, background, draw_mode::copy);

        // The bobbing comes from the timer alone, read in this order, and is never stored.
        const double t1 = seconds_timer();
        const double t2 = seconds_timer();
        // Limits and trigger ignore the bobbing: with ship_y at 110 the picture is drawn between
        // 100 and 120.
        const double ship_drawn_y = ship_y + bob_amplitude_y * std::cos(ship_bob_rate_y * t1);
        const double ship_drawn_x = ship_x + bob_amplitude_x * std::cos(ship_bob_rate_x * t2);
        draw_image(screen(), static_cast<float>(ship_drawn_x), static_cast<float>(ship_drawn_y), goodship,
                   draw_mode::transparent);

        const double t3 = seconds_timer();
        const double t4 = seconds_timer();
        const double lollipop_drawn_y = lollipop_y + bob_amplitude_y * std::cos(lollipop_bob_rate_y * t3);
        const double lollipop_drawn_x = lollipop_x + bob_amplitude_x * std::cos(lollipop_bob_rate_x * t4);
        draw_image(screen(), static_cast<float>(lollipop_drawn_x), static_cast<float>(lollipop_drawn_y), lollipop,
                   draw_mode::transparent);
        unlock_screen(-1, -1);

        sleep_ms(frame_pause_ms);
        // One key is taken per pass, so an Escape queued behind others waits its turn.
        if (next_key() == escape_key) return;
    }
}
