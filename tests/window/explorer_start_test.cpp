// The Windows program started as Explorer starts a double-clicked one, under Wine: from a windowed
// launcher with no console, through the shell, in the program's own folder. SEASIDE_COMMAND names
// the launcher before the program. No console may show, at the start or while the video opens,
// and the window must keep its keys.

#include "real_window_case.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <sstream>

namespace {

// Every window mapped straight onto the root window, and its class, read as it is mapped: a
// console's window may show for a few milliseconds only.
class mapped_windows {
public:
    explicit mapped_windows(const std::string& display_name) : display_(XOpenDisplay(display_name.c_str())) {
        if (display_ == nullptr) throw std::runtime_error("cannot watch " + display_name);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~mapped_windows() { XCloseDisplay(display_); }
    mapped_windows(const mapped_windows&) = delete;
    mapped_windows& operator=(const mapped_windows&) = delete;

    void take_events() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify) seen_.emplace_back(event.xmap.window, class_of(event.xmap.window));
        }
    }

    // Those that are not ours, each as "0x... (class)".
    std::vector<std::string> others_than(Window ours) {
        take_events();
        std::vector<std::string> others;
        for (const auto& [window, name] : seen_) {
            if (window == ours) continue;
            std::ostringstream text;
            text << "0x" << std::hex << window << " (" << name << ")";
            others.push_back(text.str());
        }
        return others;
    }

private:
    std::string class_of(Window window) {
        XClassHint hint{};
        if (XGetClassHint(display_, window, &hint) == 0) return "gone, or of no class";
        std::string name = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
        return name;
    }

    Display* display_;
    std::vector<std::pair<Window, std::string>> seen_;
};

struct desktop_case {
    const char* name;
    bool window_manager;
    friend void PrintTo(const desktop_case& c, std::ostream* out) { *out << c.name; }
};

class explorer_start : public real_window_case, public testing::WithParamInterface<desktop_case> {
protected:
    // What Wine says of the consoles it makes: one with a window is the one a person sees.
    std::vector<std::string> consoles_with_a_window() const {
        std::vector<std::string> found;
        std::istringstream lines(program->output());
        for (std::string line; std::getline(lines, line);)
            if (line.find("NtCreateUserProcess") != std::string::npos && line.find("conhost.exe") != std::string::npos &&
                line.find("cmdline") != std::string::npos && line.find("--headless") == std::string::npos)
                found.push_back(line);
        return found;
    }
};

TEST_P(explorer_start, shows_no_console_hands_the_address_over_once_and_ends_with_escape) {
    if (GetParam().window_manager) start_window_manager();
    mapped_windows mapped(server.display_name());
    program_setup setup;
    setup.in_program_folder = true;
    start(setup);

    keys.hold(XK_Right);
    const bool handed_over = poll_until(
        [&] {
            mapped.take_events();
            return !program->opener_calls().empty();
        },
        30s);
    keys.let_go(XK_Right);
    if (!handed_over)
        fail("the address was not handed over while the ship sailed right; windows shown besides the program's: " +
             testing::PrintToString(mapped.others_than(program->window())));
    // The ship stands at its limit beyond the line now: nothing more is handed over.
    poll_until([&] { return !program->running(); }, 1s);
    EXPECT_EQ(program->opener_calls().size(), 1u);

    // A window manager's own frames are mapped onto the root window: there the watch says nothing.
    if (!GetParam().window_manager) {
        const std::vector<std::string> others = mapped.others_than(program->window());
        EXPECT_TRUE(others.empty()) << "windows other than the program's were shown: " << testing::PrintToString(others);
    }
    end_with_escape();
    EXPECT_TRUE(consoles_with_a_window().empty()) << testing::PrintToString(consoles_with_a_window());
}

INSTANTIATE_TEST_SUITE_P(desktops, explorer_start,
                         testing::Values(desktop_case{"no_window_manager", false}, desktop_case{"openbox", true}),
                         [](const testing::TestParamInfo<desktop_case>& info) { return info.param.name; });

}  // namespace
