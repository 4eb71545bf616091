// Commands handed to the system on Windows: their end as the interpreter tells it; commands run by
// the system's own interpreter, their quotes kept; an address handed to the default handler whole,
// with no interpreter to read it.

#include "core/system/system_primitives.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::wstring environment_variable(const wchar_t* name) {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}

std::wstring own_folder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Each case gets back the interpreter the process was started with.
class interpreter_restored : public testing::Test {
protected:
    void SetUp() override { interpreter_ = environment_variable(L"ComSpec"); }
    void TearDown() override {
        SetEnvironmentVariableW(L"ComSpec", interpreter_.empty() ? nullptr : interpreter_.c_str());
    }

private:
    std::wstring interpreter_;
};

struct command_case {
    const char* name;
    const char* command;
    bool interpreter_found;
    int status;
    const char* why;  // how it begins; "" for a command that succeeds
    friend void PrintTo(const command_case& c, std::ostream* out) { *out << c.name; }
};

const command_case command_cases[] = {
    {"succeeds", "exit 0", true, 0, ""},
    {"returns_its_status", "exit 3", true, 3, "exit status 3"},
    {"interpreter_missing", "exit 0", false, -1, "the command interpreter C:\\nowhere\\cmd.exe could not be started ("},
};

class shell_command : public interpreter_restored, public testing::WithParamInterface<command_case> {};

TEST_P(shell_command, ends_as_the_interpreter_tells) {
    const command_case& c = GetParam();
    if (!c.interpreter_found) SetEnvironmentVariableW(L"ComSpec", L"C:\\nowhere\\cmd.exe");
    const command_end end = run_in_shell(c.command);
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(end.why.rfind(c.why, 0), 0u) << end.why;
    if (*c.why == '\0') {
        EXPECT_EQ(end.why, "");
    }
}

INSTANTIATE_TEST_SUITE_P(commands, shell_command, testing::ValuesIn(command_cases),
                         [](const testing::TestParamInfo<command_case>& info) { return info.param.name; });

// With ComSpec unset the interpreter is the system's own cmd.exe, and not one planted in the
// program's folder, where a search for "cmd.exe" looks first: the planted one ends with 77.
class planted_interpreter : public interpreter_restored {
protected:
    void SetUp() override {
        interpreter_restored::SetUp();
        ASSERT_NE(CopyFileW((own_folder() + L"planted_interpreter.exe").c_str(), planted_.c_str(), FALSE), 0);
    }
    void TearDown() override {
        DeleteFileW(planted_.c_str());
        interpreter_restored::TearDown();
    }

private:
    const std::wstring planted_ = own_folder() + L"cmd.exe";
};

TEST_F(planted_interpreter, is_not_run_when_comspec_is_unset) {
    SetEnvironmentVariableW(L"ComSpec", nullptr);
    EXPECT_EQ(run_in_shell("exit 5").status, 5);
}

// A command that starts with a quote, as one naming a program by a path in quotes does, keeps its
// quotes: the interpreter takes away only the pair around the whole command. Without that, it took
// the command's own first and last quote, and ran a program named 'C:\...\cmd.exe" /d /c "exit 4'.
class command_in_quotes : public interpreter_restored {};

TEST_F(command_in_quotes, keeps_them) {
    const std::string interpreter = [] {
        const std::wstring named = environment_variable(L"ComSpec");
        return std::string(named.begin(), named.end());
    }();
    ASSERT_FALSE(interpreter.empty());
    const struct {
        std::string command;
        int status;
    } cases[] = {
        {"\"" + interpreter + "\" /d /c \"exit 4\"", 4},
        {"\"" + interpreter + "\" /d /c exit 6", 6},
    };
    for (const auto& c : cases) EXPECT_EQ(run_in_shell(c.command).status, c.status) << c.command;
}

// What the stand-in opener was handed: under Wine an address goes from "start" through Wine's
// browser launcher to xdg-open on the Unix PATH, where the case's stand-in records it in the file
// SEASIDE_OPENER_LOG names. Empty when nothing came within a few seconds.
class stand_in_opener : public testing::Test {
protected:
    void SetUp() override {
        const char* log = std::getenv("SEASIDE_OPENER_LOG");
        if (log == nullptr) GTEST_SKIP() << "no stand-in opener: SEASIDE_OPENER_LOG is not set";
        // Wine's drive Z: is the Unix root.
        log_ = std::string("Z:") + log;
        for (char& c : log_)
            if (c == '/') c = '\\';
        std::ofstream(log_, std::ios::trunc).close();
    }

    std::string handed_over(std::chrono::seconds patience) const {
        const auto until = std::chrono::steady_clock::now() + patience;
        std::string text;
        do {
            std::ifstream in(log_, std::ios::binary);
            std::ostringstream read;
            read << in.rdbuf();
            text = read.str();
            if (!text.empty() && text.back() == '\n') return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < until);
        return text;
    }

private:
    std::string log_;
};

struct address_case {
    const char* name;
    const char* address;
    const char* opened;  // what the opener is handed: one argument
    friend void PrintTo(const address_case& c, std::ostream* out) { *out << c.name; }
};

// Wine's launcher writes the characters a URL may not hold raw in their %XX form itself, as a
// browser does. No interpreter reads the address, and a '%' that starts no "%XX" is written as one
// ("%25"), so that nothing of a "%NAME%" is replaced: not the environment's variables (which Wine's
// launcher puts in), nor the interpreter's own, such as its dynamic %=ExitCode%.
const address_case address_cases[] = {
    {"ampersand", "https://example.org/watch?v=a&list=b", "https://example.org/watch?v=a&list=b"},
    {"percent_escapes", "https://example.org/a%20b%20c?q=%2F%3F%25", "https://example.org/a%20b%20c?q=%2F%3F%25"},
    {"interpreter_marks", "https://example.org/!PATH!^x|y<z>(1)", "https://example.org/!PATH!%5Ex%7Cy%3Cz%3E(1)"},
    {"quotes", "https://example.org/say\"hi\"&x", "https://example.org/say%22hi%22&x"},
    {"environment_variable", "https://example.org/?q=%SEASIDE_CASE%", "https://example.org/?q=%25SEASIDE_CASE%25"},
    {"variable_with_an_edit", "https://example.org/?q=%20%seaside_case:~1%",
     "https://example.org/?q=%20%25seaside_case:~1%25"},
    // The launcher writes an escaped letter, which needs no escape, as the letter.
    {"interpreters_own_variable", "https://example.org/%41%cd%", "https://example.org/A%cd%25"},
    {"interpreters_dynamic_variable", "https://example.org/?status=%=ExitCode%",
     "https://example.org/?status=%25=ExitCode%25"},
    {"percent_at_the_end", "https://example.org/100%", "https://example.org/100%25"},
};

class address_reaches_the_opener : public stand_in_opener, public testing::WithParamInterface<address_case> {
protected:
    void SetUp() override {
        stand_in_opener::SetUp();
        SetEnvironmentVariableW(L"SEASIDE_CASE", L"a value");
    }
    void TearDown() override { SetEnvironmentVariableW(L"SEASIDE_CASE", nullptr); }
};

TEST_P(address_reaches_the_opener, whole) {
    const command_end end = open_address(GetParam().address);
    EXPECT_EQ(end.status, 0) << end.why;
    EXPECT_EQ(handed_over(std::chrono::seconds(10)), std::string("1\n") + GetParam().opened + "\n");
}

INSTANTIATE_TEST_SUITE_P(addresses, address_reaches_the_opener, testing::ValuesIn(address_cases),
                         [](const testing::TestParamInfo<address_case>& info) { return info.param.name; });

// An address needs no interpreter: with none to be found it opens all the same.
class address_without_interpreter : public stand_in_opener {
protected:
    void SetUp() override {
        stand_in_opener::SetUp();
        interpreter_ = environment_variable(L"ComSpec");
        SetEnvironmentVariableW(L"ComSpec", L"C:\\nowhere\\cmd.exe");
    }
    void TearDown() override { SetEnvironmentVariableW(L"ComSpec", interpreter_.empty() ? nullptr : interpreter_.c_str()); }

private:
    std::wstring interpreter_;
};

TEST_F(address_without_interpreter, reaches_the_opener) {
    const command_end end = open_address("https://example.org/");
    EXPECT_EQ(end.status, 0) << end.why;
    EXPECT_EQ(handed_over(std::chrono::seconds(10)), "1\nhttps://example.org/\n");
}

}  // namespace
