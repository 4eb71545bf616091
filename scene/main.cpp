#include "scene_state.h"

int main() {
    // Without a window there is nothing to see and no Escape key to end the run with.
    if (!set_up_scene()) {
        say_to_user("cannot open a window: " + screen_error());
        return 1;
    }
    run_frame_loop();
    end_program(0);
}
