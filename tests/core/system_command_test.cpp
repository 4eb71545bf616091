// How run_command reads a command and tells of its end, as every system's backend does it.

#include "core/calls/system_command.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct reading_case {
    const char* name;
    const char* command;
    bool opens_address;
    const char* text;
    friend void PrintTo(const reading_case& c, std::ostream* out) { *out << c.name; }
};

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

INSTANTIATE_TEST_SUITE_P(commands, read_command_case, testing::ValuesIn(readings),
                         [](const auto& info) { return std::string(info.param.name); });

struct ending_case {
    const char* name;
    const char* command;
    command_end end;
    int status;        // run_command's result
    const char* line;  // the one line said, "" for none
    friend void PrintTo(const ending_case& c, std::ostream* out) { *out << c.name; }
};

const ending_case endings[] = {
    {"command_succeeds", "exit 0", exited_with(0), 0, ""},
    {"command_fails", "exit 3", exited_with(3), 3, "command failed (exit status 3): exit 3"},
    {"command_ended_by_a_signal", "kill -KILL $$", ended_by_signal(9, "Killed"), 137,
     "command failed (ended by signal 9 (Killed)): kill -KILL $$"},
    {"command_not_started", "exit 0", not_started("/bin/sh was not found"), -1,
     "command not run: /bin/sh was not found: exit 0"},
    {"opener_runs", "start https://example.org/", exited_with(0), 0, ""},
    {"opener_fails", "start https://example.org/", exited_with(4), 4,
     "no page opened for https://example.org/: the-opener failed (exit status 4)"},
    {"opener_ended_by_a_signal", "start https://example.org/", ended_by_signal(15, "Terminated"), 143,
     "no page opened for https://example.org/: the-opener failed (ended by signal 15 (Terminated))"},
    {"opener_not_started", "start https://example.org/", not_started("the-opener was not found"), -1,
     "no page opened for https://example.org/: the-opener was not found"},
};

class command_end_case : public testing::TestWithParam<ending_case> {};

TEST_P(command_end_case, gives_the_status_and_the_one_line_that_says_why) {
    const ending_case& c = GetParam();
    EXPECT_EQ(c.end.status, c.status);
    EXPECT_EQ(failure_line(read_command(c.command), c.end, "the-opener"), c.line);
}

INSTANTIATE_TEST_SUITE_P(ends, command_end_case, testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
