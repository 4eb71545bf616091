// The program and the display beneath it: losing it.

#include "deadline.h"
#include "real_window_case.h"

#include <filesystem>

namespace {

enum class loss { server_ended, connection_cut };

struct display_loss {
    const char* name;
    loss how;
    friend void PrintTo(const display_loss& l, std::ostream* out) { *out << l.name; }
};

class lost_display : public real_window_case, public testing::WithParamInterface<display_loss> {};

TEST_P(lost_display, ends_the_program_with_status_1_and_one_line_that_says_so) {
    start();
    wait_for_scene();
    if (GetParam().how == loss::server_ended)
        server.end();
    else
        server.cut_off_client_of(program->window());

    const std::optional<int> status = program->wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after losing its display";
    const std::string text = program->output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
        << "it ended with " << describe_wait_status(*status) << ", having written: " << text;
    EXPECT_EQ(text.find("terminate"), std::string::npos) << text;
    if (program->display_lost_beneath_it()) return;  // the words are Wine's; the status is the same
    const std::string name = std::filesystem::path(program->file_name()).stem().string();
    EXPECT_TRUE(text.starts_with(name + ": lost the display: ")) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not one line: " << text;
}

const display_loss losses[] = {
    {"server_ended", loss::server_ended},
    {"connection_cut_by_the_server", loss::connection_cut},
};
INSTANTIATE_TEST_SUITE_P(ways, lost_display, testing::ValuesIn(losses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
