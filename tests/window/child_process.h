#pragma once

// The processes a case starts: each dies with the test process should that end first, and the
// case ends and reaps every one of them itself.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct spawn_request {
    std::vector<std::string> arguments;  // the first is looked up on PATH
    std::string directory;               // empty: ours
    // Variables to set (a value) or to remove (none), on top of our own environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::string output_file;  // standard output and standard error, appended; empty: /dev/null
    int inherited_fd = -1;    // one descriptor of ours the child keeps
    bool own_group = false;   // a process group of its own, so that its children can be found
};

// Starts the process; throws with the reason when it cannot be started.
pid_t spawn(const spawn_request& request);

// The wait status once the process has ended, or none when it still runs at the timeout. The
// process is left to be reaped by end_process or reap_group: until then its id, and that of the
// group it leads, cannot be handed to another process, which a signal to the group would reach.
std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds timeout);

// Asks the process (or its whole group) to end, then forces it, and reaps it (and its group).
void end_process(pid_t pid, bool whole_group);

// Makes this process the reaper of the orphans of its descendants, so that the grandchildren a
// program leaves behind are still ours to wait for.
void adopt_orphans();

// Waits until every child of ours in the process group has ended; false at the timeout.
bool reap_group(pid_t group, std::chrono::milliseconds timeout);

// "status 0", "status 1", "signal 9".
std::string describe_wait_status(int status);
