// Commands handed to the command interpreter on Windows: their status comes back, and a failure
// is said once on standard error, in the words the program uses on every system.

#include "platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct command_case {
    const char* name;
    const char* command;
    bool interpreter_found;
    int status;           // what run_command returns
    const char* said;     // the start of what standard error holds; "" for nothing
    friend void PrintTo(const command_case& c, std::ostream* out) { *out << c.name; }
};

const command_case command_cases[] = {
    {"succeeds", "exit 0", true, 0, ""},
    {"returns_a_failure", "exit 3", true, 3, "win32_command_test: no page opened: "},
    {"interpreter_missing", "exit 0", false, -1, "win32_command_test: no page opened: "},
};

class run_command_case : public testing::TestWithParam<command_case> {
protected:
    void SetUp() override {
        wchar_t path[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"ComSpec", path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) interpreter_ = path;
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"ComSpec", interpreter_.empty() ? nullptr : interpreter_.c_str());
    }

private:
    std::wstring interpreter_;
};

TEST_P(run_command_case, returns_the_status_and_says_why_on_failure) {
    const command_case& c = GetParam();
    if (!c.interpreter_found) SetEnvironmentVariableW(L"ComSpec", L"C:\\nowhere\\cmd.exe");
    testing::internal::CaptureStderr();
    const int status = run_command(c.command);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    if (*c.said == '\0') {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
    if (!c.interpreter_found) {
        EXPECT_NE(said.find("nowhere"), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(commands, run_command_case, testing::ValuesIn(command_cases),
                         [](const testing::TestParamInfo<command_case>& info) { return info.param.name; });

}  // namespace
