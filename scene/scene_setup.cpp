#include "scene_constants.h"
#include "scene_state.h"

double ship_x = ship_start_x;
double ship_y = ship_start_y;
double lollipop_x = lollipop_base_x;
double lollipop_y = lollipop_base_y;
bool video_pending = true;

image_handle background = nullptr;
image_handle goodship = nullptr;
image_handle lollipop = nullptr;

bool set_up_scene() {
    if (!open_screen(screen_width, screen_height, screen_depth, 0, true, 0)) return false;

    background = create_image(screen_width, screen_height, 0, 0, true);
    goodship = create_image(goodship_width, goodship_height, 0, 0, true);
    lollipop = create_image(lollipop_width, lollipop_height, 0, 0, true);

    // A missing or broken picture leaves its buffer magenta, a cut one the rows the file lacks: the
    // scene runs on without them.
    load_bitmap("background.bmp", background);
    load_bitmap("goodship.bmp", goodship);
    load_bitmap("lollipop.bmp", lollipop);

    ship_x = ship_start_x;
    ship_y = ship_start_y;
    lollipop_x = lollipop_base_x;
    lollipop_y = lollipop_base_y;
    video_pending = true;
    return true;
}
