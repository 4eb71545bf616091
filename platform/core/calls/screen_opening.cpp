// The program's call that opens the screen: the frame, then the backend's window over it.

#include "core/calls/screen_arguments.h"
#include "core/frame/frame.h"
#include "core/system/system_primitives.h"
#include "platform.h"

#include <new>
#include <string>

namespace {

std::string error_text;

}  // namespace

bool open_screen(int width, int height, int bits_per_pixel, int /*pages*/, bool /*windowed*/, int /*refresh_rate*/) {
    switch (answer_to_open_screen(frame_image(), width, height, bits_per_pixel, error_text)) {
    case screen_answer::open_already: return true;
    case screen_answer::refused: return false;
    case screen_answer::open_it: break;
    }
    try {
        open_frame(width, height);
    } catch (const std::bad_alloc&) {
        error_text = no_memory_for_frame(width, height);
        return false;
    }
    if (open_window(width, height, error_text)) return true;
    close_frame();
    return false;
}

const std::string& screen_error() { return error_text; }
