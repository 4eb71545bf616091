// What the system gives the facility on Linux and other Unix-like systems: the clock, the pause,
// the commands and the end of the process.

#include "core/calls/system_calls.h"
#include "core/system/system_primitives.h"
#include "sdl/system/start_up_environment.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

#if defined(__APPLE__)
constexpr char opener[] = "open";
#else
constexpr char opener[] = "xdg-open";
#endif

// A process started, or the error that kept it from starting.
struct started {
    pid_t process = -1;
    int error = 0;
};

// How the process meets the user's terminal.
enum class terminal { shared, apart };

// Starts the file, looked up on PATH, in a process of its own that inherits no file of the
// program's beyond standard input, output and error (our window's display connection must not
// outlive us in the opener or a browser), with the environment meant for commands. A process kept
// apart from the terminal gets /dev/null for those three instead, in a session of its own: what it
// says stays off the user's terminal, and a Ctrl+C typed there does not reach it or what it
// starts. glibc tells of a failed exec here, at once.
started start_process(const char* file, const std::vector<std::string>& words, terminal with) {
    std::vector<char*> arguments;
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    std::vector<char*> environment = environment_for_commands();
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    short flags = 0;
#if defined(__APPLE__)
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
#else
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
#endif
    if (with == terminal::apart) {
        flags |= POSIX_SPAWN_SETSID;
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);
    started result;
    result.error = posix_spawnp(&result.process, file, &files, &attributes, arguments.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return result;
}

command_end wait_for_end(pid_t process) {
    int status = 0;
    while (waitpid(process, &status, 0) < 0)
        if (errno != EINTR) return not_started(std::string("its end could not be waited for (") + std::strerror(errno) + ")");
    if (WIFSIGNALED(status)) return ended_by_signal(WTERMSIG(status), strsignal(WTERMSIG(status)));
    return exited_with(WEXITSTATUS(status));
}

std::string start_failure(const char* file, int error) {
    if (error == ENOENT) return std::string(file) + " was not found";
    return std::string(file) + " could not be started (" + std::strerror(error) + ")";
}

// The opener may run as long as the browser it starts: a thread of ours waits for it, and tells
// of its failure while the program runs. Once the program has ended the opener alone is left, and
// nothing more is said.
void watch_opener(pid_t process, const std::string& address) {
    try {
        std::thread([process, address] { opener_ended(opener, address, wait_for_end(process)); }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the opener's end goes unheard, and it stays a zombie until we end.
    }
}

}  // namespace

double system_seconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

void pause_for(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The address goes to the desktop's opener as one argument, never through a shell.
command_end open_address(const std::string& address) {
    const started process = start_process(opener, {opener, address}, terminal::apart);
    if (process.error != 0) return not_started(start_failure(opener, process.error));
    watch_opener(process.process, address);
    return exited_with(0);
}

command_end run_in_shell(const std::string& command) {
    constexpr char shell[] = "/bin/sh";
    const started process = start_process(shell, {"sh", "-c", command}, terminal::shared);
    if (process.error != 0) return not_started(start_failure(shell, process.error));
    return wait_for_end(process.process);
}

void end_process(int status) { std::exit(status); }
