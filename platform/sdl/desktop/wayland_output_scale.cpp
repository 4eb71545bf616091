/*
 * Opens a brief connection of its own to the compositor, binds the outputs it lists and keeps the
 * largest scale they tell. The handlers write through their data pointer into a record on the
 * caller's stack, so the connection is torn down before the function returns. Two round trips
 * share one deadline, as the outputs bound during the first tell their properties only in the
 * second.
 */
#include "sdl/desktop/wayland_output_scale.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

using steady = std::chrono::steady_clock;

struct outputs {
    std::vector<wl_output*> bound;
    int largest_scale = 0;
};

// The handlers with nothing to do must still exist: libwayland aborts on an event whose listener
// entry is null.
void on_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void on_mode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void on_done(void*, wl_output*) {}
void on_scale(void* data, wl_output*, int32_t factor) {
    auto* seen = static_cast<outputs*>(data);
    seen->largest_scale = std::max(seen->largest_scale, static_cast<int>(factor));
}
void on_text(void*, wl_output*, const char*) {}
const wl_output_listener output_listener{on_geometry, on_mode, on_done, on_scale, on_text, on_text};

// Version 2 is the first whose outputs tell their scale.
void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, wl_output_interface.name) != 0 || version < 2) return;
    auto* seen = static_cast<outputs*>(data);
    // Bound at 2 even where more is offered, so no event of a later version arrives.
    auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    wl_output_add_listener(output, &output_listener, seen);
    seen->bound.push_back(output);
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registry_listener{on_global, on_global_remove};

void on_sync_done(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener sync_listener{on_sync_done};

// Waits for the compositor's reply to what was sent, handling the events before it, as
// wl_display_roundtrip does, but no later than the deadline.
bool roundtrip_by(wl_display* display, steady::time_point deadline) {
    bool answered = false;
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &sync_listener, &answered);
    while (!answered) {
        // Fails while events are still queued; they are handled first, as the awaited reply may be
        // among them.
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) break;
            continue;
        }
        // Rounded up, so that 0.4 ms left still waits 1 ms; at 0 or below, poll is skipped and the
        // wait ends.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady::now()).count();
        pollfd connection{wl_display_get_fd(display), POLLIN, 0};
        // EAGAIN means only that the socket's buffer is full, not that the connection broke.
        const bool flushed = wl_display_flush(display) >= 0 || errno == EAGAIN;
        const int ready = flushed && left > 0 ? poll(&connection, 1, static_cast<int>(left)) : 0;
        if (ready <= 0) {
            // Each successful prepare_read must be followed by a read or a cancel. After a signal
            // the loop starts over with the time left counted anew.
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR) continue;
            break;
        }
        // Reading only queues the events; dispatching them runs the handlers, on_sync_done among
        // them.
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) break;
    }
    // Destroyed even when unanswered, since its listener points at a local variable.
    wl_callback_destroy(sync);
    return answered;
}

}  // namespace

int largest_wayland_output_scale(std::chrono::milliseconds within) {
    const steady::time_point deadline = steady::now() + within;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return 0;
    outputs seen;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &seen);
    // The globals, each output bound as it is listed; then each output's properties.
    const bool answered = roundtrip_by(display, deadline) && roundtrip_by(display, deadline);
    for (wl_output* output : seen.bound) wl_output_destroy(output);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered) return 0;
    // Lifts an untold scale from 0 to 1, as 0 is kept for no answer.
    return std::max(seen.largest_scale, 1);
}
