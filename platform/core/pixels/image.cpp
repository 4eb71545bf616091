/*
 * Copies pictures by assignment and finds their opaque runs on demand.
 */
#include "core/pixels/image.h"

image& image::operator=(const image& other) {
    if (this == &other) return *this;
    width = other.width;
    height = other.height;
    pixels_ = other.pixels_;
    version_ = fresh_version();
    // Version 0 matches no image's version, so the next runs() searches again.
    runs_ = opaque_runs{};
    make_room_for_runs();
    return *this;
}

const opaque_runs& image::runs() {
    if (runs_.version != version_) {
        find_opaque_runs(pixels_.data(), width, height, runs_);
        runs_.version = version_;
    }
    return runs_;
}
