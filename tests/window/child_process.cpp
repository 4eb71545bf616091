/*
 * Starts child processes with fork and exec, watches them with bounded polls, and ends them.
 * Watching leaves an ended child unreaped, so its id stays valid for the signals end_process sends
 * before it reaps. Grandchildren can be reaped here only if adopt_orphans ran before their own
 * parents ended.
 */
#include "child_process.h"

#include "deadline.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

extern char** environ;

namespace {

// The map keeps one value for each name, so a request's variable replaces the inherited one
// instead of standing beside it.
std::vector<std::string> environment_for(const spawn_request& request) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : request.environment) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> lines;
    for (const auto& [name, value] : variables) lines.push_back(name + "=" + value);
    return lines;
}

// The pointers lead into the strings themselves: texts must outlive them and stay unchanged until
// the exec. The closing null ends the list for execvpe.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

pid_t spawn(const spawn_request& request) {
    if (request.arguments.empty()) throw std::runtime_error("nothing to start");
    // Everything the child needs is made before the fork: after it, the child only calls the system.
    std::vector<std::string> arguments = request.arguments;
    std::vector<std::string> environment = environment_for(request);
    const std::vector<char*> argv = pointers_to(arguments);
    const std::vector<char*> envp = pointers_to(environment);
    const std::string output = request.output_file.empty() ? "/dev/null" : request.output_file;

    // The child reports a failed exec through this pipe, which a successful exec closes.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent ended before prctl took effect, no death signal would come; a changed
        // parent id reveals that.
        if (getppid() != parent) _exit(127);
        if (request.own_group) setpgid(0, 0);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        if (in >= 0) dup2(in, STDIN_FILENO);
        // Clears close-on-exec, so that this descriptor stays open in the new program.
        if (request.inherited_fd >= 0) fcntl(request.inherited_fd, F_SETFD, 0);
        int error = 0;
        if (!request.directory.empty() && chdir(request.directory.c_str()) != 0) {
            error = errno;
        } else {
            execvpe(argv[0], argv.data(), envp.data());
            error = errno;
        }
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    if (request.own_group) setpgid(child, child);  // whichever of the two runs first
    // While the parent held its own copy of the write end, the read below would never see the end
    // of the pipe after a successful exec.
    close(report[1]);
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // A successful exec gives 0 bytes; a whole errno means the child never became the program, so
    // it is reaped here before the throw.
    if (got == sizeof error) {
        waitpid(child, nullptr, 0);
        throw std::runtime_error("cannot start " + request.arguments.front() + ": " + std::strerror(error));
    }
    return child;
}

std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds timeout) {
    siginfo_t info{};
    const bool ended = poll_until(
        [&] {
            // With WNOHANG, waitid also returns 0 when the child still runs; only si_pid tells the
            // two apart, so it is cleared before each try. WNOWAIT leaves the child to be reaped
            // later.
            info.si_pid = 0;
            return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
        },
        timeout, 5ms);
    if (!ended) return std::nullopt;
    // Packs waitid's answer into the form the WIFEXITED macros read: exit code 1 becomes 256,
    // signal 9 stays 9, and signal 11 with a core dump becomes 139.
    if (info.si_code == CLD_EXITED) return (info.si_status & 0xFF) << 8;
    return info.si_status | (info.si_code == CLD_DUMPED ? 0x80 : 0);
}

void end_process(pid_t pid, bool whole_group) {
    // A negative id addresses the process group, so whole_group needs a pid that leads its group,
    // as own_group makes it.
    const pid_t target = whole_group ? -pid : pid;
    kill(target, SIGTERM);
    if (!wait_for_exit(pid, 3s)) kill(target, SIGKILL);
    // Not yet reaped, the process keeps its id, and so its group's, from being given to another.
    if (whole_group) kill(target, SIGKILL);  // what the group's leader left behind
    waitpid(pid, nullptr, 0);
    if (whole_group) reap_group(pid, 3s);
}

void adopt_orphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

bool reap_group(pid_t group, std::chrono::milliseconds timeout) {
    return poll_until(
        [&] {
            for (;;) {
                // Each pass reaps one ended member of the group. 0 means that some still run, so
                // the poll tries again; ECHILD means that none are left, which is success even if
                // there were none to begin with.
                const pid_t reaped = waitpid(-group, nullptr, WNOHANG);
                if (reaped < 0) return errno == ECHILD;
                if (reaped == 0) return false;
            }
        },
        timeout, 5ms);
}

std::string describe_wait_status(int status) {
    if (WIFEXITED(status)) return "status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}
