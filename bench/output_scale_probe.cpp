// What it costs to learn the Wayland outputs' scale before SDL starts, as the program does to
// choose its video driver where XWayland is at hand too: the program's own probe (connect, bind
// each output, wait for its scale, close). The largest scale is printed, then in milliseconds the
// first probe, which is what a program pays at its start, and the median of all.
//
// output_scale_probe [PROBES], with WAYLAND_DISPLAY and XDG_RUNTIME_DIR set.

#include "sdl/desktop/display_probe.h"
#include "sdl/desktop/wayland_output_scale.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int probes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    keep_libwayland_quiet();
    std::vector<double> milliseconds;
    int scale = 0;
    for (int i = 0; i < probes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        scale = largest_wayland_output_scale(std::chrono::seconds(5));
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (scale == 0) {
            std::fprintf(stderr, "%s: no Wayland compositor answers\n", argv[0]);
            return 1;
        }
    }
    const double first = milliseconds.front();
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%d %.3f %.3f\n", scale, first, milliseconds[milliseconds.size() / 2]);
    return 0;
}
