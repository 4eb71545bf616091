// What it costs to learn the Wayland outputs' scale before SDL starts, as a rule that picks the
// video driver by it would have to: connect, list the globals, bind each output, wait for its
// scale, and close. The largest scale is printed, then in milliseconds the first probe, which is
// what a program pays at its start, and the median of all.
//
// output_scale_probe [PROBES], with WAYLAND_DISPLAY and XDG_RUNTIME_DIR set.

#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct outputs {
    std::vector<wl_output*> bound;
    int largest_scale = 0;
};

void on_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void on_mode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void on_done(void*, wl_output*) {}
void on_scale(void* data, wl_output*, int32_t factor) {
    auto* seen = static_cast<outputs*>(data);
    seen->largest_scale = std::max(seen->largest_scale, static_cast<int>(factor));
}
void on_text(void*, wl_output*, const char*) {}
const wl_output_listener output_listener{on_geometry, on_mode, on_done, on_scale, on_text, on_text};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, wl_output_interface.name) != 0 || version < 2) return;
    auto* seen = static_cast<outputs*>(data);
    auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    wl_output_add_listener(output, &output_listener, seen);
    seen->bound.push_back(output);
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registry_listener{on_global, on_global_remove};

// The largest scale of the outputs, 1 where none tells; 0 with no compositor.
int largest_output_scale() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return 0;
    outputs seen;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &seen);
    wl_display_roundtrip(display);  // the globals, and the outputs bound
    wl_display_roundtrip(display);  // each output's properties
    for (wl_output* output : seen.bound) wl_output_destroy(output);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return std::max(seen.largest_scale, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const int probes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<double> milliseconds;
    int scale = 0;
    for (int i = 0; i < probes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        scale = largest_output_scale();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (scale == 0) {
            std::fprintf(stderr, "%s: no Wayland compositor\n", argv[0]);
            return 1;
        }
    }
    const double first = milliseconds.front();
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%d %.3f %.3f\n", scale, first, milliseconds[milliseconds.size() / 2]);
    return 0;
}
