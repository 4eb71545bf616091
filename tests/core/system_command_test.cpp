// The program's calls on the system, over a stand-in of a backend's: how run_command reads a
// command and tells of its end, the lines said, the pause and the end, the same on every system.

#include "core/calls/system_calls.h"
#include "core/calls/system_command.h"
#include "platform.h"
#include "stand_in_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct reading_case {
    const char* name;
    const char* command;
    bool opens_address;
    const char* text;
    friend void PrintTo(const reading_case& c, std::ostream* out) { *out << c.name; }
};

// The prefix is matched as exactly "start" and one blank, in lower case. Just that blank is taken
// off: the row with two blanks keeps the second as the first character of its text. "start" alone
// lacks the blank, so it stays a command, and a command's text comes through whole, quotes and
// backslashes included.
const reading_case readings[] = {
    {"start_an_address", "start https://example.org/watch?v=a&b=c", true, "https://example.org/watch?v=a&b=c"},
    {"start_keeps_what_follows_its_blank", "start  https://example.org/", true, " https://example.org/"},
    {"start_of_nothing", "start ", true, ""},
    {"start_alone", "start", false, "start"},
    {"start_in_capitals", "START https://example.org/", false, "START https://example.org/"},
    {"start_run_together", "startx", false, "startx"},
    {"other_command", "exit 3", false, "exit 3"},
    {"leading_quote", "\"C:\\Program Files\\x.exe\" \"a b\"", false, "\"C:\\Program Files\\x.exe\" \"a b\""},
    {"empty", "", false, ""},
};

class read_command_case : public testing::TestWithParam<reading_case> {};

TEST_P(read_command_case, tells_an_address_to_open_from_a_command_to_run) {
    const system_command read = read_command(GetParam().command);
    EXPECT_EQ(read.opens_address, GetParam().opens_address);
    EXPECT_EQ(read.text, GetParam().text);
}

// Row names become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(commands, read_command_case, testing::ValuesIn(readings),
                         [](const auto& info) { return std::string(info.param.name); });

// What run_command asks of the system, what it returns and the one line it says, for each way the
// system's opener or command ends; an opener that fails after run_command returned tells of it
// through opener_ended.
enum class ends { at_once, later };

struct ending_case {
    const char* name;
    const char* command;
    ends when;
    command_end end;   // as the system tells it
    const char* asked;  // of the system, "" for nothing: the opener was started before
    int status;         // run_command's result; 0 where the opener ends later, after it returned
    const char* line;   // the one line said, "" for none
    friend void PrintTo(const ending_case& c, std::ostream* out) { *out << c.name; }
};

const ending_case endings[] = {
    {"command_succeeds", "exit 0", ends::at_once, exited_with(0), "run_in_shell exit 0", 0, ""},
    {"command_fails", "exit 3", ends::at_once, exited_with(3), "run_in_shell exit 3", 3,
     "the-program: command failed (exit status 3): exit 3"},
    {"command_ended_by_a_signal", "kill -KILL $$", ends::at_once, ended_by_signal(9, "Killed"),
     "run_in_shell kill -KILL $$", 137, "the-program: command failed (ended by signal 9 (Killed)): kill -KILL $$"},
    {"command_not_started", "exit 0", ends::at_once, not_started("/bin/sh was not found"), "run_in_shell exit 0", -1,
     "the-program: command not run: /bin/sh was not found: exit 0"},
    {"opener_runs", "start https://example.org/", ends::at_once, exited_with(0), "open_address https://example.org/",
     0, ""},
    {"opener_not_started", "start https://example.org/", ends::at_once, not_started("the-opener was not found"),
     "open_address https://example.org/", -1, "the-program: no page opened for https://example.org/: the-opener was not found"},
    {"opener_ends_well", "start https://example.org/", ends::later, exited_with(0), "", 0, ""},
    {"opener_fails", "start https://example.org/", ends::later, exited_with(4), "", 0,
     "the-program: no page opened for https://example.org/: the-opener failed (exit status 4)"},
    {"opener_ended_by_a_signal", "start https://example.org/", ends::later, ended_by_signal(15, "Terminated"), "",
     0, "the-program: no page opened for https://example.org/: the-opener failed (ended by signal 15 (Terminated))"},
};

class command_end_case : public testing::TestWithParam<ending_case> {
protected:
    void SetUp() override { stand_in_system::forget(); }
};

TEST_P(command_end_case, gives_the_status_and_says_the_one_line_that_tells_why) {
    const ending_case& c = GetParam();
    stand_in_system::answer = c.end;
    if (c.when == ends::at_once) {
        EXPECT_EQ(run_command(c.command), c.status);
    } else {
        opener_ended("the-opener", read_command(c.command).text, c.end);
    }
    const std::vector<std::string> asked =
        *c.asked == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.asked};
    EXPECT_EQ(stand_in_system::asked, asked);
    const std::vector<std::string> said = *c.line == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.line};
    EXPECT_EQ(stand_in_system::lines_written, said);
}

INSTANTIATE_TEST_SUITE_P(ends, command_end_case, testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

// Every line goes under the program's name, whoever says it.
TEST(say_to_user, writes_the_line_after_the_programs_name) {
    stand_in_system::forget();
    say_to_user("cannot open a window: no display");
    EXPECT_EQ(stand_in_system::lines_written, std::vector<std::string>{"the-program: cannot open a window: no display"});
}

// A pause of less than nothing is none, on every system: a negative count of milliseconds is not
// handed to one that reads it as unsigned.
TEST(sleep_ms, pauses_for_the_milliseconds_and_a_negative_pause_for_none) {
    stand_in_system::forget();
    for (const int milliseconds : {18, 0, -1, -2147483647 - 1}) sleep_ms(milliseconds);
    EXPECT_EQ(stand_in_system::pauses, (std::vector<int>{18, 0, 0, 0}));
}

constexpr int status = 5;

void say_stopped() { std::fputs("stopped", stderr); }

// What was handed to stop before the end runs first, then the process ends with the status.
[[noreturn]] void end_after(void (*stop)()) {
    if (stop != nullptr) stop_before_the_end(stop);
    end_program(status);
}

TEST(end_program, stops_what_must_stop_first_and_ends_with_the_status) {
    EXPECT_EXIT(end_after(say_stopped), testing::ExitedWithCode(status), "^stopped$");
    EXPECT_EXIT(end_after(nullptr), testing::ExitedWithCode(status), "^$");
}

}  // namespace
