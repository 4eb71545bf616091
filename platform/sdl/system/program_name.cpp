// The program's name, and the lines said under it.

#include "program_name.h"

#include "platform.h"
#include "window_title.h"

#include <SDL.h>

#include <unistd.h>

#include <cerrno>

namespace {

std::string executable_path() {
#if defined(__linux__)
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) return std::string(path, static_cast<std::size_t>(length));
#endif
    char* base = SDL_GetBasePath();
    std::string path_text = base != nullptr ? base : "";
    SDL_free(base);
    return path_text;
}

}  // namespace

const std::string& program_name() {
    static const std::string* const name = new std::string(window_title_for(executable_path()));
    return *name;
}

// In one write, so that lines said by two threads at once never mix.
void say_to_user(const std::string& line) {
    const std::string text = program_name() + ": " + line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;
        written += static_cast<std::size_t>(count);
    }
}
