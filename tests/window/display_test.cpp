// The program and the display beneath it: losing it, and letting its screen saver run.

#include "deadline.h"
#include "real_window_case.h"

#include <filesystem>
#include <sstream>

namespace {

enum class loss { server_ended, connection_cut };

struct display_loss {
    const char* name;
    loss how;
    friend void PrintTo(const display_loss& l, std::ostream* out) { *out << l.name; }
};

// The test compositor has no plugin for libdecor, which SDL draws a Wayland window's frame with:
// libdecor says so on standard error as the window opens, in words of its own.
std::string without_libdecor_notes(const std::string& text) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("Couldn't open plugin directory") && !line.starts_with("No plugins found"))
            kept += line + "\n";
    return kept;
}

class lost_display : public real_window_case, public testing::WithParamInterface<display_loss> {};

TEST_P(lost_display, ends_the_program_with_status_1_and_one_line_that_says_so) {
    start();
    wait_for_scene();
    if (GetParam().how == loss::server_ended)
        end_display();
    else
        server.cut_off_client_of(program->window());

    const std::optional<int> status = program->wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after losing its display";
    const std::string text = without_libdecor_notes(program->output());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
        << "it ended with " << describe_wait_status(*status) << ", having written: " << text;
    EXPECT_EQ(text.find("terminate"), std::string::npos) << text;
    if (program->display_lost_beneath_it()) return;  // the words are Wine's; the status is the same
    const std::string name = std::filesystem::path(program->file_name()).stem().string();
    EXPECT_TRUE(text.starts_with(name + ": lost the display: ")) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not one line: " << text;
    if (compositor) {
        EXPECT_NE(text.find(compositor->socket_name()), std::string::npos) << "the display not named: " << text;
    }
}

const display_loss losses[] = {
    {"server_ended", loss::server_ended},
    {"connection_cut_by_the_server", loss::connection_cut},
};
INSTANTIATE_TEST_SUITE_P(ways, lost_display, testing::ValuesIn(losses),
                         [](const auto& info) { return std::string(info.param.name); });

// Left to itself, SDL keeps the screen saver off while a window is open, and resets the server's idle
// time every 30 s besides: a toy left open on a desk would keep the screen lit all night.
class screen_saver : public real_window_case {};

TEST_F(screen_saver, comes_on_while_the_program_runs_with_no_input) {
    constexpr auto delay = 31s;
    server.set_screen_saver_delay(delay);
    start();
    wait_for_scene();
    // Watched past the 30 s after which SDL would reset the idle time.
    const deadline watched(delay + 2s);
    x_server::screen_saver_state seen{0ms, false};
    const bool came_on = poll_until(
        [&] {
            const x_server::screen_saver_state now = server.screen_saver();
            if (now.idle < seen.idle)
                fail("the server's idle time went back from " + std::to_string(seen.idle.count()) + " ms to " +
                     std::to_string(now.idle.count()) + " ms");
            if (!program->running()) fail("the program ended: " + program->output());
            seen = now;
            return seen.on && watched.passed();
        },
        delay + 30s, 500ms);
    EXPECT_TRUE(came_on) << "no screen saver after " << seen.idle.count() << " ms with no input";
    end_with_escape();
}

}  // namespace
