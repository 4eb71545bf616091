// Commands handed to the system on Linux: a command's end as the shell tells it, the opener of an
// address started without waiting for it, its later failure said once on standard error, and
// nothing of the program's for it but standard input, output and error and the environment the
// user gave it.

#include "core/system/system_primitives.h"
#include "sdl/captured_standard_error.h"
#include "sdl/system/start_up_environment.h"
#include "window/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct shell_case {
    const char* name;
    const char* command;
    int status;
    const char* why;  // how it begins; "" for a command that succeeds
    friend void PrintTo(const shell_case& c, std::ostream* out) { *out << c.name; }
};

const shell_case shell_cases[] = {
    {"succeeds", "exit 0", 0, ""},
    {"fails", "exit 3", 3, "exit status 3"},
    {"ended_by_a_signal", "kill -KILL $$", 128 + 9, "ended by signal 9 ("},
    {"in_the_shells_words", "test \"$(printf 'a b')\" = 'a b' && exit 7", 7, "exit status 7"},
};

class shell_command : public testing::TestWithParam<shell_case> {};

TEST_P(shell_command, ends_as_the_shell_tells) {
    const shell_case& c = GetParam();
    const command_end end = run_in_shell(c.command);
    EXPECT_EQ(end.status, c.status);
    EXPECT_TRUE(end.why.starts_with(c.why)) << end.why;
    if (*c.why == '\0') {
        EXPECT_EQ(end.why, "");
    }
}

INSTANTIATE_TEST_SUITE_P(commands, shell_command, testing::ValuesIn(shell_cases),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr char address[] = "https://example.com/watch?v=a&b=c";

// A stand-in xdg-open first on PATH (never the real one: no case opens a browser), which tells what it was handed and waits for the case to
// release it, as a browser's slow start keeps the real one, then ends with its status.
class opener : public testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        saved_path_ = path != nullptr ? path : "/usr/bin:/bin";
        fs::create_directories(bin());
        setenv("PATH", (bin().string() + ":" + saved_path_).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

    fs::path bin() const { return fs::path(folder_.path()) / "bin"; }
    fs::path log() const { return fs::path(folder_.path()) / "log"; }
    // Lets the stand-in go, and waits until it has ended, short of its status.
    void release() const {
        std::ofstream(fs::path(folder_.path()) / "release");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (file_text(log()).find("ended\n") == std::string::npos && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    void put_stand_in(int status) const {
        const fs::path release = fs::path(folder_.path()) / "release";
        {
            std::ofstream script(bin() / "xdg-open");
            // Its own ids and where its standard files lead, read before the log takes its output.
            script << "#!/bin/sh\n"
                   << "ids=$(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f3,4)\n"
                   << "targets=\"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2)\"\n"
                   << "{ printf 'address %s\\n' \"$1\"; printf 'ids %s %s\\n' $$ \"$ids\"; printf 'targets %s\\n' \"$targets\";\n"
                   << "  env; printf files;\n"
                   << "  ls -l /proc/self/fd | grep -v ' -> /proc/[0-9]*/fd$' |\n"
                   << "  sed -n 's|.* \\([0-9][0-9]*\\) -> .*|\\1|p' | while read -r fd; do printf ' %s' \"$fd\"; done\n"
                   << "  echo; } > '" << log().string() << ".part'\n"
                   << "mv '" << log().string() << ".part' '" << log().string() << "'\n"
                   << "tries=0\n"
                   << "while [ ! -e '" << release.string() << "' ] && [ $tries -lt 200 ]; do\n"
                   << "  /bin/sleep 0.05; tries=$((tries + 1))\n"
                   << "done\n"
                   << "[ -e '" << release.string() << "' ] || echo 'never released' >> '" << log().string() << "'\n"
                   << "echo ended >> '" << log().string() << "'\n"
                   << "exit " << status << "\n";
        }
        fs::permissions(bin() / "xdg-open", fs::perms::owner_all);
    }
    std::string logged() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(log()) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return file_text(log());
    }

    temp_folder folder_;
    std::string saved_path_;
};

TEST_F(opener, that_is_missing_is_not_started) {
    setenv("PATH", bin().c_str(), 1);  // and no real one behind it
    const command_end end = open_address(address);
    EXPECT_EQ(end.status, -1);
    EXPECT_EQ(end.why, "xdg-open was not found");
}

// The address's opening returns as the opener starts; the opener's later failure is said once,
// while the program runs.
TEST_F(opener, that_fails_later_is_told_of_once_it_has_failed) {
    put_stand_in(4);
    const captured_standard_error said(fs::path(folder_.path()) / "said");
    EXPECT_EQ(open_address(address).status, 0);
    EXPECT_NE(logged(), "");
    EXPECT_EQ(said.text(), "") << "said before the opener ended";
    release();
    EXPECT_EQ(said.awaited(std::chrono::seconds(10)), std::string("posix_command_test: no page opened for ") +
                                                          address + ": xdg-open failed (exit status 4)\n");
    EXPECT_EQ(file_text(log()).find("never released"), std::string::npos) << "open_address waited for the opener";
}

// A file of the program's left open across an exec (as a library may leave one) and the variables
// the program sets for SDL's sake stay with the program.
TEST_F(opener, gets_standard_input_output_and_error_alone_and_none_of_the_variables_set_for_sdl) {
    put_stand_in(0);
    unsetenv("LP_NUM_THREADS");
    unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
    set_start_up_environment();
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    int left_open[2];
    ASSERT_EQ(pipe(left_open), 0);
    EXPECT_EQ(open_address(address).status, 0);
    const std::string seen = logged();
    release();
    close(left_open[0]);
    close(left_open[1]);
    EXPECT_NE(seen.find(std::string("address ") + address + "\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\nfiles 0 1 2\n"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("\nLP_NUM_THREADS="), std::string::npos) << seen;
    EXPECT_EQ(seen.find("\nSDL_VIDEO_WAYLAND_WMCLASS="), std::string::npos) << seen;
    EXPECT_NE(seen.find("\nPATH="), std::string::npos) << seen;
}

// What the opener says goes nowhere, and a Ctrl+C typed at the program's terminal reaches neither
// it nor the browser it starts: it runs in a session of its own, /dev/null for its standard files.
TEST_F(opener, runs_in_a_session_of_its_own_with_dev_null_for_input_output_and_error) {
    put_stand_in(0);
    EXPECT_EQ(open_address(address).status, 0);
    const std::string seen = logged();
    release();
    std::istringstream ids(seen.substr(seen.find("\nids ") + 5));
    pid_t process = 0, group = 0, session = 0;
    ASSERT_TRUE(ids >> process >> group >> session) << seen;
    EXPECT_EQ(group, process) << seen;
    EXPECT_EQ(session, process) << seen;
    EXPECT_NE(session, getsid(0)) << seen;
    EXPECT_NE(seen.find("\ntargets /dev/null /dev/null /dev/null\n"), std::string::npos) << seen;
}

}  // namespace
