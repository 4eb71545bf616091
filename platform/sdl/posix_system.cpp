// The system calls of the facility on Linux and other Unix-like systems.

#include "platform.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

#if defined(__APPLE__)
constexpr char opener[] = "open";
#else
constexpr char opener[] = "xdg-open";
#endif

// Hands the address to the desktop's opener and returns at once. The opener runs as a grandchild
// that init adopts, so nothing is left to reap; it gets the address as one argument, never
// through a shell.
int open_in_default_handler(const std::string& address) {
    char* const arguments[] = {const_cast<char*>(opener), const_cast<char*>(address.c_str()), nullptr};
    const long open_files = sysconf(_SC_OPEN_MAX);
    const int last_file = open_files > 0 && open_files < 65536 ? static_cast<int>(open_files) : 65536;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (fork() == 0) {
            // Our window's display connection must not outlive us in the opener or a browser.
            for (int fd = 3; fd < last_file; ++fd) close(fd);
            execvp(opener, arguments);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}

}  // namespace

double seconds_timer() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

void sleep_ms(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The scene's commands are written for the Windows command interpreter, whose "start" opens an
// address in the default handler; that one is done here the same way. Others go to the shell.
int run_command(const char* command) {
    constexpr std::string_view start = "start ";
    const std::string_view text(command);
    if (text.starts_with(start)) return open_in_default_handler(std::string(text.substr(start.size())));
    return std::system(command);
}

void end_program(int status) { std::exit(status); }
