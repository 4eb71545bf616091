#include "scene_state.h"

#include <cstdio>

int main() {
    // Without a window there is nothing to see and no Escape key to end the run with.
    if (!set_up_scene()) {
        std::fprintf(stderr, "seaside: cannot open a window: %s\n", screen_error().c_str());
        return 1;
    }
    run_frame_loop();
    end_program(0);
}
