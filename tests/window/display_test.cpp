// The program and the display beneath it: a display that does not answer, losing it, and letting
// its screen saver run.

#include "deadline.h"
#include "real_window_case.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

enum class loss { server_ended, connection_cut, window_destroyed };

struct display_loss {
    const char* name;
    loss how;
    const char* said;  // what the line says after the program's name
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
    if (GetParam().how == loss::window_destroyed && runs_the_windows_build())
        GTEST_SKIP() << "under Wine the window lives on in Wine when its X window is destroyed, unknown to the program";
    switch (GetParam().how) {
    case loss::server_ended: end_display(); break;
    case loss::connection_cut: server.cut_off_client_of(program->window()); break;
    // As xdotool windowclose does it.
    case loss::window_destroyed:
        XDestroyWindow(display(), program->window());
        XSync(display(), False);
        break;
    }

    const std::optional<int> status = program->wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after losing its display";
    const std::string text = without_libdecor_notes(program->output());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
        << "it ended with " << describe_wait_status(*status) << ", having written: " << text;
    EXPECT_EQ(text.find("terminate"), std::string::npos) << text;
    if (program->display_lost_beneath_it()) return;  // the words are Wine's; the status is the same
    const std::string name = std::filesystem::path(program->file_name()).stem().string();
    EXPECT_TRUE(text.starts_with(name + ": " + GetParam().said)) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not one line: " << text;
    if (compositor) {
        EXPECT_NE(text.find(compositor->socket_name()), std::string::npos) << "the display not named: " << text;
    }
}

const display_loss losses[] = {
    {"server_ended", loss::server_ended, "lost the display: "},
    {"connection_cut_by_the_server", loss::connection_cut, "lost the display: "},
    {"window_destroyed_by_another_client", loss::window_destroyed, "lost the window: another program destroyed it"},
};
INSTANTIATE_TEST_SUITE_P(ways, lost_display, testing::ValuesIn(losses),
                         [](const auto& info) { return std::string(info.param.name); });

// A request the program makes on another program's window fails when that window is gone: here a
// file is dragged over the window by a program that ends at once, before the program has asked it
// which kinds of data it has and answered where the drop would go. The window, and the program,
// live on.
class window_of_another_program_gone : public real_window_case {
protected:
    void send_drag_news(const char* what, Window source, long flags) {
        XEvent news{};
        news.xclient.type = ClientMessage;
        news.xclient.window = program->window();
        news.xclient.message_type = XInternAtom(display(), what, False);
        news.xclient.format = 32;
        news.xclient.data.l[0] = static_cast<long>(source);
        news.xclient.data.l[1] = flags;
        news.xclient.data.l[2] = XInternAtom(display(), "text/uri-list", False);
        XSendEvent(display(), program->window(), False, NoEventMask, &news);
    }
};

TEST_F(window_of_another_program_gone, is_no_loss_of_the_program_s_own) {
    if (!program_runs_over_sdl()) GTEST_SKIP() << "the Windows build meets the display through Wine";
    start();
    wait_for_scene();
    const Window source = XCreateSimpleWindow(display(), DefaultRootWindow(display()), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display(), source);
    constexpr long version_5 = 5L << 24;
    constexpr long more_types_in_a_list = 1;
    send_drag_news("XdndEnter", source, version_5 | more_types_in_a_list);
    send_drag_news("XdndPosition", source, 0);
    XSync(display(), False);
    // The window's thread takes the events before it shows the frames after them.
    watch_frames(3, [](const seen_frame& frame) { return scene_difference(frame, standard_buffers()); });
    EXPECT_TRUE(program->running()) << "it ended, having written: " << program->output();
    steer_up();
    end_with_escape();
    EXPECT_EQ(program->output(), "");
}

// A display that the environment names and no server answers at: the program ends at once, and
// its one line names that display, not the driver SDL fell back on when none answered.
struct unanswered_display {
    const char* name;
    std::map<std::string, std::string> environment;  // no display is named but these
    std::string reason;
    friend void PrintTo(const unanswered_display& d, std::ostream* out) { *out << d.name; }
};

// A display number no server of this machine holds now.
std::string free_display() {
    for (int number = 990;; --number) {
        const std::string digits = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + digits) && !std::filesystem::exists("/tmp/.X" + digits + "-lock"))
            return std::string(":").append(digits);
    }
}

class display_unanswered : public testing::TestWithParam<unanswered_display> {};

TEST_P(display_unanswered, ends_with_status_1_and_one_line_that_names_it) {
    if (!program_runs_over_sdl()) GTEST_SKIP() << "the Windows build meets the display through Wine";
    adopt_orphans();
    temp_folder folder;
    program_setup setup = standard_pictures();
    setup.environment = GetParam().environment;
    setup.environment.emplace("XDG_RUNTIME_DIR", folder.path());
    program_run program(setup, "", folder.path() + "/program");
    const std::optional<int> status = program.wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after 10 s";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describe_wait_status(*status);
    EXPECT_EQ(program.output(), program.file_name() + ": cannot open a window: " + GetParam().reason + "\n");
}

std::vector<unanswered_display> unanswered_displays() {
    const std::string x = free_display();
    return {
        {"no_x_server_there", {{"DISPLAY", x}}, "no X server answers at " + x},
        {"display_naming_nonsense", {{"DISPLAY", "nonsense"}}, "no X server answers at nonsense"},
        {"wayland_display_naming_nothing", {{"WAYLAND_DISPLAY", "nothing-here"}},
         "no Wayland compositor answers at nothing-here"},
        {"wayland_display_with_no_runtime_folder", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", ""}},
         "no Wayland compositor answers at wayland-0 (XDG_RUNTIME_DIR is not set)"},
        {"neither_answers", {{"DISPLAY", x}, {"WAYLAND_DISPLAY", "nothing-here"}},
         "no X server answers at " + x + ", and no Wayland compositor answers at nothing-here"},
        // An empty one names no display, as an unset one does.
        {"display_empty", {{"DISPLAY", ""}}, "no display to show it on (DISPLAY and WAYLAND_DISPLAY are unset)"},
        // The user's own choice of a driver that shows nothing is what is said then.
        {"driver_chosen_that_shows_nothing", {{"DISPLAY", x}, {"SDL_VIDEODRIVER", "offscreen"}},
         "the video driver 'offscreen' shows no window"},
    };
}
INSTANTIATE_TEST_SUITE_P(named, display_unanswered, testing::ValuesIn(unanswered_displays()),
                         [](const auto& info) { return std::string(info.param.name); });

// A socket that takes connections and never answers on them, as a compositor that hangs does.
class silent_socket {
public:
    explicit silent_socket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 8) != 0)
            throw std::runtime_error("cannot listen at " + path);
    }
    ~silent_socket() { close(fd_); }
    silent_socket(const silent_socket&) = delete;
    silent_socket& operator=(const silent_socket&) = delete;

private:
    int fd_;
};

// Beside the X display, a Wayland display that gives no answer. The program asks it for its
// outputs' scale before it starts, to choose between the two: it waits no more than a moment for
// the answer, says nothing of the question, and opens its window on X.
struct silent_wayland_display {
    const char* name;
    bool hangs;  // a compositor's socket that never answers, which WAYLAND_DISPLAY then names
    std::map<std::string, std::string> environment;
    friend void PrintTo(const silent_wayland_display& d, std::ostream* out) { *out << d.name; }
};

class silent_wayland_display_beside_x : public real_window_case,
                                        public testing::WithParamInterface<silent_wayland_display> {};

TEST_P(silent_wayland_display_beside_x, leaves_the_window_to_x_and_says_nothing) {
    if (compositor || runs_the_windows_build()) GTEST_SKIP() << "an X display's case";
    program_setup setup = standard_pictures();
    setup.environment = GetParam().environment;
    std::optional<silent_socket> hung;
    if (GetParam().hangs) {
        const std::string path = folder.path() + "/hung-compositor";
        hung.emplace(path);
        setup.environment["WAYLAND_DISPLAY"] = path;
    }
    start(setup);
    wait_for_scene();
    EXPECT_EQ(program->output(), "");
    end_with_escape();
}

// libwayland says on standard error why it cannot connect without a runtime folder.
const silent_wayland_display silent_wayland_displays[] = {
    {"compositor_that_never_answers", true, {}},
    {"no_runtime_folder", false, {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", ""}}},
};
INSTANTIATE_TEST_SUITE_P(named, silent_wayland_display_beside_x, testing::ValuesIn(silent_wayland_displays),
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
