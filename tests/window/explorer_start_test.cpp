// The Windows program started as Explorer starts a double-clicked one, under Wine: from a windowed
// launcher with no console, through the shell, in the program's own folder. SEASIDE_COMMAND names
// the launcher before the program. No console may show, at the start or while the video opens,
// and the window must keep its keys and show the program's own icon.

#include "real_window_case.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <fstream>
#include <iterator>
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

// The .ico's image of this size as 0xAARRGGBB rows top to bottom, or nothing when it has none.
std::optional<std::vector<std::uint32_t>> program_icon(int size) {
    std::ifstream in(std::string(SEASIDE_ASSETS_DIR) + "/seaside.ico", std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    if (file.size() < 6) return std::nullopt;
    const std::size_t count = file[4] | file[5] << 8;
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= file.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        if (file[entry] != size) continue;
        const std::size_t colours = u32(entry + 12) + 40;
        if (colours + static_cast<std::size_t>(size) * size * 4 > file.size()) return std::nullopt;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                pixels[static_cast<std::size_t>(y) * size + x] =
                    u32(colours + (static_cast<std::size_t>(size - 1 - y) * size + x) * 4);
        return pixels;
    }
    return std::nullopt;
}

// The images of the window's _NET_WM_ICON: each its width, height and pixels.
struct window_icon {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

std::vector<window_icon> window_icons(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<window_icon> icons;
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success || data == nullptr)
        return icons;
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long at = 0; at + 2 <= count;) {
        const auto width = static_cast<int>(items[at]);
        const auto height = static_cast<int>(items[at + 1]);
        const unsigned long size = static_cast<unsigned long>(width) * static_cast<unsigned long>(height);
        if (at + 2 + size > count) break;
        window_icon icon{width, height, {}};
        for (unsigned long i = 0; i < size; ++i) icon.pixels.push_back(static_cast<std::uint32_t>(items[at + 2 + i]));
        icons.push_back(std::move(icon));
        at += 2 + size;
    }
    XFree(data);
    return icons;
}

struct desktop_case {
    const char* name;
    bool window_manager;
    friend void PrintTo(const desktop_case& c, std::ostream* out) { *out << c.name; }
};

class explorer_start : public real_window_case, public testing::WithParamInterface<desktop_case> {
protected:
    void start_window_manager() {
        spawn_request request;
        request.arguments = {"openbox", "--sm-disable"};
        request.environment = {{"DISPLAY", server.display_name()}};
        request.output_file = folder.path() + "/openbox.log";
        window_manager_ = spawn(request);
        const Atom check = XInternAtom(display(), "_NET_SUPPORTING_WM_CHECK", False);
        const bool running = poll_until(
            [&] {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                XGetWindowProperty(display(), DefaultRootWindow(display()), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &count, &after, &data);
                if (data != nullptr) XFree(data);
                return count == 1;
            },
            10s);
        if (!running) fail("openbox did not start");
    }

    ~explorer_start() override {
        if (window_manager_ > 0) end_process(window_manager_, false);
    }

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

private:
    pid_t window_manager_ = -1;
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

// Wine puts an icon on every window, its own default one when the program carries none: each image
// it puts must be the program's own icon of that size.
using explorer_icon = real_window_case;

TEST_F(explorer_icon, the_window_shows_the_program_icon_at_each_size_it_offers) {
    program_setup setup;
    setup.in_program_folder = true;
    start(setup);
    const std::vector<window_icon> icons = window_icons(display(), program->window());
    ASSERT_FALSE(icons.empty()) << "the window has no _NET_WM_ICON";
    for (const window_icon& icon : icons) {
        SCOPED_TRACE(std::to_string(icon.width) + " x " + std::to_string(icon.height));
        ASSERT_EQ(icon.width, icon.height);
        const std::optional<std::vector<std::uint32_t>> own = program_icon(icon.width);
        ASSERT_TRUE(own.has_value()) << "the program's icon has no image of this size";
        for (std::size_t i = 0; i < own->size(); ++i)
            ASSERT_EQ(icon.pixels[i], (*own)[i]) << "at " << i % icon.width << ", " << i / icon.width;
    }
    end_with_escape();
}

}  // namespace
