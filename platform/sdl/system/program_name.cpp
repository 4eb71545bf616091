// The program's name, and where the lines said under it are written: standard error.

#include "sdl/system/program_name.h"

#include "core/system/system_primitives.h"
#include "core/text/window_title.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string executable_path() {
#if defined(__linux__)
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) return std::string(path, static_cast<std::size_t>(length));
#endif
    return name_as_started();
}

}  // namespace

std::string name_as_started() {
#if defined(__GLIBC__)
    return program_invocation_short_name;
#else
    return getprogname();
#endif
}

const std::string& program_name() {
    static const std::string* const name = new std::string(window_title_for(executable_path()));
    return *name;
}

// In one write, so that lines said by two threads at once never mix.
void write_user_line(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;
        written += static_cast<std::size_t>(count);
    }
}
