// Where a windowed program's lines go: into the console of the process that started it, attached
// for that line alone, or where its standard error was sent. The program is says_a_line.exe, which
// this case starts as a shell starts a windowed program; this process plays the shell, with a
// console of its own or none. Reading the console's screen needs a display under Wine.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The parameterised test goes through one exchange per case: it gives this process a console or
// none, starts the program detached from it, and uses two named events to keep the two in step.
// The program signals once its line is written and then waits, so the screen and the list of
// attached processes are read while it is still alive. Only then is it let go, its status
// collected and its handles closed. What was seen is judged last, so a failed expectation cannot
// leave the program waiting.
std::wstring own_folder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Makes a single read of at most 4096 bytes, plenty for one line. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string file_text(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text(4096, '\0');
    DWORD got = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
    CloseHandle(file);
    text.resize(got);
    return text;
}

// CONOUT$ names the screen of the console this process is attached to at the moment, wherever its
// standard output goes. Without a console the result is INVALID_HANDLE_VALUE; the caller closes a
// valid handle.
HANDLE console_screen_handle() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

void write_on_the_console(const std::wstring& text) {
    const HANDLE screen = console_screen_handle();
    DWORD written = 0;
    WriteConsoleW(screen, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(screen);
}

// What the console's screen shows, its rows one after another with their trailing blanks cut.
std::string console_screen() {
    const HANDLE screen = console_screen_handle();
    CONSOLE_SCREEN_BUFFER_INFO info;
    std::string text;
    if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info) != 0) {
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        // Goes through the whole buffer, not just the visible window, so text that has scrolled
        // out of view is still found. Text that wraps onto a second row is split by a newline, so
        // a searched line must fit in one row.
        for (SHORT y = 0; y < info.dwSize.Y; ++y) {
            DWORD got = 0;
            ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
            std::wstring line = row.substr(0, got);
            // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
            // erased. For "hi   " it gives 1, and the erasing starts at 2.
            line.erase(line.find_last_not_of(L' ') + 1);
            if (!line.empty()) text += std::string(line.begin(), line.end()) + "\n";
        }
    }
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
    return text;
}

std::vector<DWORD> processes_on_the_console() {
    std::vector<DWORD> processes(64);
    const DWORD count = GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size()));
    // The count tells how many processes are attached, which may be more than the 64 places; a
    // failed call returns 0 and so leaves an empty list.
    processes.resize(std::min<std::size_t>(count, processes.size()));
    return processes;
}

struct console_case {
    // Also part of the test's name, the event names and the line itself, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    bool shell_has_a_console;
    bool error_sent_to_a_file;
    bool someone_reads;  // what the program finds before it says its line
    friend void PrintTo(const console_case& c, std::ostream* out) { *out << c.name; }
};

const console_case console_cases[] = {
    {"into_the_shells_console", true, false, true},
    {"where_standard_error_was_sent", true, true, true},
    {"to_no_one", false, false, false},
};

class saying_a_line : public testing::TestWithParam<console_case> {
protected:
    // Runs after a failed assertion too, so the next case does not inherit a console or a file.
    void TearDown() override {
        FreeConsole();
        if (!error_file_.empty()) DeleteFileW(error_file_.c_str());
    }

    std::wstring error_file_;
};

TEST_P(saying_a_line, reaches_its_reader_and_keeps_no_console) {
    const console_case& c = GetParam();
    // A process can have only one console: AllocConsole would fail while one inherited from the
    // test's runner is attached, and the case without a console would have one after all.
    FreeConsole();
    if (c.shell_has_a_console) {
        ASSERT_NE(AllocConsole(), 0) << "no console for the shell";
        // Proves that the screen can be read before anything depends on it. Otherwise an
        // unreadable screen would pass for one without the line, which is what the redirected case
        // expects.
        write_on_the_console(L"the shell's prompt>");
        ASSERT_NE(console_screen().find("the shell's prompt>"), std::string::npos)
            << "the console's screen cannot be read (under Wine, that needs a display)";
    }
    // The process id keeps runs side by side apart, the case name the cases. Both events must
    // exist before the program starts, since it only opens them and ends with 2 if it cannot.
    const std::string events = "says_a_line " + std::to_string(GetCurrentProcessId()) + " " + c.name;
    const HANDLE said = CreateEventA(nullptr, TRUE, FALSE, (events + " said").c_str());
    const HANDLE looked = CreateEventA(nullptr, TRUE, FALSE, (events + " looked").c_str());
    ASSERT_TRUE(said != nullptr && looked != nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // none of this process's: as from a shell, a windowed program gets none
    HANDLE error_output = nullptr;
    if (c.error_sent_to_a_file) {
        error_file_ = own_folder() + L"says_a_line.stderr";
        // The TRUE makes the handle inheritable; without it the program could not use the handle
        // named in its startup information.
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        error_output = CreateFileW(error_file_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                                   nullptr);
        ASSERT_NE(error_output, INVALID_HANDLE_VALUE);
        startup.hStdError = error_output;
    }
    const std::string line = std::string("a line ") + c.name;
    // CreateProcessW may write into its command line, so this string is not const. The quotes keep
    // the line and the event name, which contain spaces, as one argument each.
    std::wstring command_line = L"\"" + own_folder() + L"says_a_line.exe\" \"" +
                                std::wstring(line.begin(), line.end()) + L"\" \"" +
                                std::wstring(events.begin(), events.end()) + L"\"";
    PROCESS_INFORMATION program{};
    // Wine would hand a windowed program started with no flag the console; Windows never does.
    ASSERT_NE(CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                             &startup, &program),
              0);
    if (error_output != nullptr) CloseHandle(error_output);
    CloseHandle(program.hThread);

    // Kept for later instead of asserted here, so that the program is released and the handles are
    // closed even when the line never came.
    const bool line_said = WaitForSingleObject(said, 20000) == WAIT_OBJECT_0;
    // Must come before SetEvent(looked): once the program has ended it would be missing from the
    // list whether or not it had let go of the console.
    const std::vector<DWORD> attached = c.shell_has_a_console ? processes_on_the_console() : std::vector<DWORD>{};
    const std::string screen = c.shell_has_a_console ? console_screen() : "";
    SetEvent(looked);
    WaitForSingleObject(program.hProcess, 20000);
    // None of the program's own statuses, so a failed query cannot pass for an answer. If the
    // program is still running, the query gives STILL_ACTIVE (259), which fails as well.
    DWORD status = 99;
    GetExitCodeProcess(program.hProcess, &status);
    CloseHandle(program.hProcess);
    CloseHandle(said);
    CloseHandle(looked);

    ASSERT_TRUE(line_said) << "the program never said its line";
    EXPECT_EQ(status, c.someone_reads ? 0u : 1u);
    if (c.shell_has_a_console) {
        EXPECT_EQ(std::count(attached.begin(), attached.end(), program.dwProcessId), 0)
            << "the program kept the console after its line";
        // Checks both ways: the line must be on the screen when standard error was not redirected,
        // and must be absent when it went to the file.
        EXPECT_EQ(screen.find(line) != std::string::npos, !c.error_sent_to_a_file) << screen;
    }
    if (c.error_sent_to_a_file) {
        std::string text = file_text(error_file_);
        std::erase(text, '\r');
        EXPECT_EQ(text, line + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(lines, saying_a_line, testing::ValuesIn(console_cases),
                         [](const testing::TestParamInfo<console_case>& info) { return info.param.name; });

}  // namespace
