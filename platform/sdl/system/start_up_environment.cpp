#include "sdl/system/start_up_environment.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

struct start_up_setting {
    const char* name;
    const char* value;
    bool ours;
};

std::array<start_up_setting, 2> settings = {{
    // The Wayland app id, by which a desktop matches the window to seaside.desktop and its icon,
    // whatever the program's file is called.
    {"SDL_VIDEO_WAYLAND_WMCLASS", "seaside", false},
    // Mesa's software renderer (llvmpipe), which draws a Wayland window's surface for want of a
    // GPU, draws on the calling thread: its threads cost more than they share out of a frame this
    // small. A GPU's driver reads no LP_NUM_THREADS.
    {"LP_NUM_THREADS", "0", false},
}};

// True when the entry "NAME=VALUE" is one of the variables the program set itself.
bool set_by_us(const char* entry) {
    const std::string_view text(entry);
    for (const start_up_setting& setting : settings) {
        const std::size_t length = std::strlen(setting.name);
        if (setting.ours && text.size() > length && text[length] == '=' && text.starts_with(setting.name))
            return true;
    }
    return false;
}

}  // namespace

void set_start_up_environment() {
    for (start_up_setting& setting : settings)
        if (std::getenv(setting.name) == nullptr) setting.ours = setenv(setting.name, setting.value, 0) == 0;
}

std::vector<char*> environment_for_commands() {
    std::vector<char*> kept;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!set_by_us(*entry)) kept.push_back(*entry);
    kept.push_back(nullptr);
    return kept;
}
