// The system calls of the facility on Linux and other Unix-like systems.

#include "platform.h"
#include "start_up_environment.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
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

// Starts the file, looked up on PATH, in a process of its own that inherits no file of the
// program's beyond standard input, output and error (our window's display connection must not
// outlive us in the opener or a browser), with the environment meant for commands. glibc tells of
// a failed exec here, at once.
started start_process(const char* file, const std::vector<std::string>& words) {
    std::vector<char*> arguments;
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    std::vector<char*> environment = environment_for_commands();
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
#if defined(__APPLE__)
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_CLOEXEC_DEFAULT);
#else
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
#endif
    started result;
    result.error = posix_spawnp(&result.process, file, &files, &attributes, arguments.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return result;
}

// How a process ended, as run_command's result (platform.h), and in words when it failed.
struct ending {
    int result = -1;
    std::string why;
};

ending wait_for_end(pid_t process) {
    int status = 0;
    while (waitpid(process, &status, 0) < 0)
        if (errno != EINTR) return {-1, std::string("its end could not be waited for (") + std::strerror(errno) + ")"};
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return {128 + signal, "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")"};
    }
    const int code = WEXITSTATUS(status);
    return {code, code == 0 ? "" : "exit status " + std::to_string(code)};
}

std::string start_failure(const char* file, int error) {
    if (error == ENOENT) return std::string(file) + " was not found";
    return std::string(file) + " could not be started (" + std::strerror(error) + ")";
}

// The scene goes on without its page; the address is given so that the user can open it by hand.
void say_no_page_opened(const std::string& address, const std::string& why) {
    say_to_user("no page opened for " + address + ": " + why);
}

// The opener may run as long as the browser it starts: a thread of ours waits for it, and tells
// of its failure while the program runs. Once the program has ended the opener alone is left, and
// nothing more is said.
void watch_opener(pid_t process, const std::string& address) {
    try {
        std::thread([process, address] {
            const ending end = wait_for_end(process);
            if (end.result != 0) say_no_page_opened(address, std::string(opener) + " failed (" + end.why + ")");
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the opener's end goes unheard, and it stays a zombie until we end.
    }
}

// Hands the address to the desktop's opener as one argument, never through a shell, and returns
// once the opener runs.
int open_in_default_handler(const std::string& address) {
    const started opening = start_process(opener, {opener, address});
    if (opening.error != 0) {
        say_no_page_opened(address, start_failure(opener, opening.error));
        return -1;
    }
    watch_opener(opening.process, address);
    return 0;
}

int run_in_shell(const char* command) {
    constexpr char shell[] = "/bin/sh";
    const started running = start_process(shell, {"sh", "-c", command});
    if (running.error != 0) {
        say_to_user(std::string("command not run: ") + start_failure(shell, running.error) + ": " + command);
        return -1;
    }
    const ending end = wait_for_end(running.process);
    if (end.result != 0) say_to_user("command failed (" + end.why + "): " + command);
    return end.result;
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
    return run_in_shell(command);
}

void end_program(int status) { std::exit(status); }
