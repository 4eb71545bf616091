#pragma once

// A facility that plays a script instead of opening a window, linked in place of the real one so
// that the scene's set-up and frame loop can be watched call by call.

#include "platform.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace stand_in {

// What one pass of the frame loop sees: the keys held and the key next_key() hands out.
struct pass {
    std::set<int> held;
    std::string key;
};

struct call {
    std::string what;  // "open_screen", "create_image", "load_bitmap", "lock", "draw", "timer", "unlock",
                       // "sleep", "next_key", "command"
    int pass = 0;
    image_handle target = nullptr;
    image_handle source = nullptr;
    float x = 0;
    float y = 0;
    draw_mode mode = draw_mode::copy;
    std::string text;
    int a = 0;
    int b = 0;
    double value = 0;
};

// Starts a new script; after its last pass next_key() hands out Escape.
void play(std::vector<pass> passes);
// Timer readings, handed out in order; once used up the timer keeps returning the last one.
void set_timer(std::vector<double> readings);
void refuse_window();
// Called at the start of every next_key(), with the number of the pass that is ending.
void on_pass_end(std::function<void(int)> hook);

const std::vector<call>& calls();
std::vector<call> calls_named(const std::string& what);
image_handle the_screen();

}  // namespace stand_in

// Holds one key for a number of passes.
std::vector<stand_in::pass> holding(std::set<int> keys, int passes);
