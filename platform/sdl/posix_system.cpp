// The system calls of the facility on Linux and other Unix-like systems.

#include "platform.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace {

#if defined(__APPLE__)
constexpr char opener[] = "open";
#else
constexpr char opener[] = "xdg-open";
#endif

const char* program_name() {
#if defined(__GLIBC__)
    return program_invocation_short_name;
#else
    return getprogname();
#endif
}

// Why no page opened, on standard error: the scene goes on without its page.
void say_no_page_opened(const std::string& why) {
    std::fprintf(stderr, "%s: no page opened: %s\n", program_name(), why.c_str());
}

// What could not be done on the way to a running opener, as a child of ours tells it back.
enum class failed_call { pipe, fork, exec };
struct start_failure {
    failed_call call;
    int error;
};

void send(int report, start_failure failure) {
    [[maybe_unused]] const ssize_t sent = write(report, &failure, sizeof failure);
}

// A pipe whose writing end closes as an exec starts: reading it waits for the exec's start or its
// failure, and nothing longer.
bool open_report_pipe(int report[2]) {
    if (pipe(report) != 0) return false;
    if (fcntl(report[1], F_SETFD, FD_CLOEXEC) == 0) return true;
    const int error = errno;
    close(report[0]);
    close(report[1]);
    errno = error;
    return false;
}

// True with the failure when one was told; false once every writing end has closed without a word.
bool read_report(int from, start_failure& failure) {
    ssize_t got = 0;
    while ((got = read(from, &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(from);
    return got == static_cast<ssize_t>(sizeof failure);
}

// After a fork of a threaded process only calls safe there: the line is put together by hand.
void write_line(const char* start, const char* what, int number) {
    char line[256];
    std::size_t used = 0;
    const auto add = [&](const char* text) {
        for (; *text != 0 && used < sizeof line - 1; ++text) line[used++] = *text;
    };
    add(start);
    add(what);
    char digits[12];
    int length = 0;
    auto value = static_cast<unsigned>(number);
    do digits[length++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0 && length < static_cast<int>(sizeof digits));
    while (length > 0 && used < sizeof line - 2) line[used++] = digits[--length];
    add(")\n");
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, used);
}

// Our window's display connection must not outlive us in the opener or a browser.
void close_files_from_3(int last_file, int kept = -1) {
    for (int fd = 3; fd < last_file; ++fd)
        if (fd != kept) close(fd);
}

// The opener's parent: it tells the program whether the opener started, then waits for it, which
// may take as long as the browser it starts runs, and tells of its failure. Init adopts it, so
// that the program has nothing left to reap.
[[noreturn]] void watch_opener(int report, char* const arguments[], int last_file, const char* said_first) {
    int started[2];
    if (!open_report_pipe(started)) {
        send(report, {failed_call::pipe, errno});
        _exit(1);
    }
    const pid_t child = fork();
    if (child < 0) {
        send(report, {failed_call::fork, errno});
        _exit(1);
    }
    if (child == 0) {
        close_files_from_3(last_file, started[1]);
        execvp(opener, arguments);
        send(started[1], {failed_call::exec, errno});
        _exit(127);
    }
    close(started[1]);
    start_failure failure{};
    if (read_report(started[0], failure)) {
        send(report, failure);
        _exit(1);
    }
    close_files_from_3(last_file);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) _exit(1);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        write_line(said_first, " failed (exit status ", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        write_line(said_first, " failed (ended by signal ", WTERMSIG(status));
    _exit(0);
}

std::string start_failure_text(const start_failure& failure) {
    const std::string name(opener);
    if (failure.call == failed_call::exec && failure.error == ENOENT) return name + " was not found";
    const char* call = failure.call == failed_call::pipe ? "pipe: " : failure.call == failed_call::fork ? "fork: " : "";
    return name + " could not be started (" + call + std::strerror(failure.error) + ")";
}

// -1 when no process could be made, 127 when the opener is not found and 126 when it cannot be run.
int start_failure_status(const start_failure& failure) {
    if (failure.call != failed_call::exec) return -1;
    return failure.error == ENOENT ? 127 : 126;
}

// Hands the address to the desktop's opener as one argument, never through a shell, and returns
// once the opener has started or failed to start: 0, or the failure's status. Every failure, also
// one of the opener itself later on, is said once on standard error.
int open_in_default_handler(const std::string& address) {
    char* const arguments[] = {const_cast<char*>(opener), const_cast<char*>(address.c_str()), nullptr};
    const long open_files = sysconf(_SC_OPEN_MAX);
    const int last_file = open_files > 0 && open_files < 65536 ? static_cast<int>(open_files) : 65536;
    const std::string said_first = std::string(program_name()) + ": no page opened: " + opener;
    start_failure failure{};
    int report[2];
    if (!open_report_pipe(report)) {
        failure = {failed_call::pipe, errno};
    } else if (const pid_t child = fork(); child < 0) {
        failure = {failed_call::fork, errno};
        close(report[0]);
        close(report[1]);
    } else {
        if (child == 0) {
            close(report[0]);
            const pid_t watcher = fork();
            if (watcher == 0) watch_opener(report[1], arguments, last_file, said_first.c_str());
            if (watcher < 0) send(report[1], {failed_call::fork, errno});
            _exit(0);
        }
        close(report[1]);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!read_report(report[0], failure)) return 0;
    }
    say_no_page_opened(start_failure_text(failure));
    return start_failure_status(failure);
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
