// The window under each X11 window manager people run: its size at the desktop's factor, full
// screen entered and left each way, the manager's own switch among them, with the window's size,
// place and size limits given back as they were, and no maximise. At each size the arrows steer,
// the video opens once and Escape ends the program with status 0.

#include "deadline.h"
#include "real_window_case.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <functional>

namespace {

// A 1920 x 1080 screen, as most desktops have: full screen shows the scene at 3 x.
constexpr int screen_width = 1920;
constexpr int screen_height = 1080;

struct manager_case {
    window_manager manager;
    // Metacity and mutter offer no full screen to a window of one size: its own request is refused, where
    // the program's, which first lifts the size limits as SDL does, is granted.
    bool grants_its_full_screen_to_one_size;
};

const manager_case managers[] = {
    {window_manager::openbox, true}, {window_manager::xfwm4, true}, {window_manager::metacity, false},
    {window_manager::fluxbox, true}, {window_manager::icewm, true}, {window_manager::i3, true},
    {window_manager::mutter, false}, {window_manager::kwin, true},
};

// Where the window lies, its size and the size the window manager must keep it at.
struct placement {
    point place;
    window_size size;
    std::optional<window_size> fixed;
    friend bool operator==(const placement& a, const placement& b) {
        const auto same = [](window_size x, window_size y) { return x.width == y.width && x.height == y.height; };
        return a.place == b.place && same(a.size, b.size) && a.fixed.has_value() == b.fixed.has_value() &&
               (!a.fixed || same(*a.fixed, *b.fixed));
    }
};

std::string describe(const placement& p) {
    std::string text = std::to_string(p.size.width) + " x " + std::to_string(p.size.height) + " at " +
                       describe(p.place) + ", ";
    if (!p.fixed) return text + "of no fixed size";
    return text + "fixed at " + std::to_string(p.fixed->width) + " x " + std::to_string(p.fixed->height);
}

std::vector<std::string> atom_names(Display* display, Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            if (name != nullptr) names.emplace_back(name);
            if (name != nullptr) XFree(name);
        }
        XFree(data);
    }
    return names;
}

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class under_a_manager : public real_window_case {
protected:
    explicit under_a_manager(int dpi = 96)
        : real_window_case(desktop{.width = screen_width, .height = screen_height, .dpi = dpi}) {}

    void start_under(window_manager manager, bool tiled = false) {
        start_window_manager({manager, tiled});
        start();
    }

    placement placed() { return {window_position(), program->area_size(display()), program->fixed_size(display())}; }

    // After the window manager has done what it does, the window must be as it was before.
    void expect_placed_as(const placement& before, const std::string& after_what) {
        const bool same = poll_until([&] { return placed() == before; }, 10s, 20ms);
        EXPECT_TRUE(same) << "after " << after_what << " the window is " << describe(placed()) << "; it was "
                          << describe(before);
    }

    std::vector<std::string> state() { return atom_names(display(), program->window(), "_NET_WM_STATE"); }

    // The X server paints the window black as it resizes it or as a window over it goes away (KWin's
    // do, now and then), and the program, which draws only what changed since its last picture, may
    // draw a piece before it reads the server's word that the whole is wanted: each pixel is the
    // scene's as placed, or black.
    static bool all_black(const picture& image) {
        return std::all_of(image.pixels.begin(), image.pixels.end(),
                           [](std::uint32_t pixel) { return (pixel & 0xffffff) == 0; });
    }

    bool scene_or_black(const seen_frame& frame) {
        const picture expected = composed(standard_buffers(), frame.ship, frame.lollipop);
        if (expected.pixels.size() != frame.image.pixels.size()) return false;
        for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
            const std::uint32_t seen = frame.image.pixels[i] & 0xffffff;
            if (seen != 0 && seen != (expected.pixels[i] & 0xffffff)) return false;
        }
        return true;
    }

    // Watches the window until the manager is done: every picture it shows meanwhile, at whatever
    // size the window has for that moment, must be the scene as the rules place it at that size
    // (filling the window at its own size, centred at the largest factor that fits any other) or
    // black. A window of no background would show what the screen held there before.
    void expect_every_picture_placed_or_black(const window_size& own, const std::function<bool()>& done,
                                              const std::string& during) {
        const scene_view kept = shown_as;
        const deadline end(10s);
        bool finished = false;
        while (!finished && !end.passed()) {
            finished = done();
            const window_size size = program->area_size(display());
            const bool at_own_size = size.width == own.width && size.height == own.height;
            const int factor = std::min(size.width / window_width, size.height / window_height);
            if (factor < 1) continue;  // a tile smaller than the scene shows its top-left part
            shown_as = {factor, at_own_size ? scene_placement::fills_the_window : scene_placement::centred};
            const seen_frame frame = look();
            const window_size after = program->area_size(display());
            if (after.width != size.width || after.height != size.height) continue;
            std::string why = frame.shape.empty() ? scene_difference(frame, standard_buffers()) : frame.shape;
            if (frame.shape == "the window is not shown" || frame.shape.starts_with("the window changed")) why.clear();
            if (frame.shape.empty() ? scene_or_black(frame) : all_black(frame.image)) why.clear();
            if (!why.empty())
                fail("during " + during + ", at " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                         ", the window shows neither the scene as placed there nor black: " + why,
                     &frame);
        }
        EXPECT_TRUE(finished) << "the window manager is not done with " << during << " after 10 s";
        shown_as = kept;
    }

    // Free to take any size in full screen, the window would be one that a manager may resize, and
    // maximise, the moment the manager ends full screen itself.
    void expect_the_screen_s_size_kept() {
        const bool kept = poll_until(
            [&] {
                const std::optional<window_size> fixed = program->fixed_size(display());
                return fixed && fixed->width == screen_width && fixed->height == screen_height;
            },
            10s, 20ms);
        EXPECT_TRUE(kept) << "in full screen the window does not keep the screen's size";
    }
};

struct window_case {
    manager_case on;
    int dpi;
};

class window_under_a_manager : public under_a_manager, public testing::WithParamInterface<window_case> {
protected:
    window_under_a_manager() : under_a_manager(GetParam().dpi) {}
};

// The window at the desktop's factor, of that one size, crisp, and steered there.
TEST_P(window_under_a_manager, keeps_its_one_size_at_the_desktop_factor_and_steers) {
    const int factor = GetParam().dpi / 96;
    start_under(GetParam().on.manager);
    shown_as = {factor, scene_placement::fills_the_window};
    const window_size size = program->area_size(display());
    EXPECT_EQ(size.width, 550 * factor);
    EXPECT_EQ(size.height, 316 * factor);
    const std::optional<window_size> fixed = program->fixed_size(display());
    ASSERT_TRUE(fixed.has_value()) << "the window does not ask to keep one size";
    EXPECT_EQ(fixed->width, 550 * factor);
    EXPECT_EQ(fixed->height, 316 * factor);
    wait_for_scene();
    steer_to_every_limit();
    end_with_escape();
}

enum class switch_by { alt_enter, window_manager };

struct full_screen_case {
    manager_case on;
    switch_by in, out;
};

class full_screen_under_a_manager : public under_a_manager, public testing::WithParamInterface<full_screen_case> {
protected:
    void switch_to(bool full, switch_by how) {
        if (how == switch_by::alt_enter)
            press_alt_enter();
        else
            ask_for_full_screen(full);
    }
};

// However full screen is entered and left, the scene is shown centred at the largest factor there,
// and the window comes back as it was: its size, its place and its size limits.
TEST_P(full_screen_under_a_manager, shows_the_largest_factor_and_gives_the_window_back_as_it_was) {
    const full_screen_case& c = GetParam();
    start_under(c.on.manager);
    shown_as = {1, scene_placement::fills_the_window};
    wait_for_scene();
    const placement before = placed();

    switch_to(true, c.in);
    if (c.in == switch_by::window_manager && !c.on.grants_its_full_screen_to_one_size) {
        wait_until_the_manager_caught_up(display());
        program->take_focus(display());
        EXPECT_FALSE(holds(state(), "_NET_WM_STATE_FULLSCREEN")) << "the request was granted after all";
        expect_placed_as(before, "a refused request for full screen");
        wait_for_scene();
        steer_to_every_limit();
        end_with_escape();
        return;
    }
    shown_as = {3, scene_placement::centred};
    wait_for_scene();
    expect_the_screen_s_size_kept();
    steer_to_every_limit();

    switch_to(false, c.out);
    shown_as = {1, scene_placement::fills_the_window};
    expect_every_picture_placed_or_black(before.size, [&] { return placed() == before; },
                                         "the way back from full screen");
    wait_for_scene();
    expect_placed_as(before, "full screen");
    steer_up();
    EXPECT_TRUE(placed() == before) << "the window moved on to " << describe(placed());
    end_with_escape();
}

// Thirty switches in and out, every way the manager grants in turn: the program lives through
// each, shows the scene as full screen and the window place it every time, and ends with its
// window as it was.
class full_screen_switched_again_and_again : public full_screen_under_a_manager {};

TEST_P(full_screen_switched_again_and_again, leaves_the_program_running_and_its_window_as_it_was) {
    const manager_case& m = GetParam().on;
    start_under(m.manager);
    shown_as = {1, scene_placement::fills_the_window};
    wait_for_scene();
    const placement before = placed();
    constexpr int switches = 30;
    for (int i = 0; i < switches; ++i) {
        const bool by_request = m.grants_its_full_screen_to_one_size && i % 2 == 1;
        switch_to(true, by_request ? switch_by::window_manager : switch_by::alt_enter);
        shown_as = {3, scene_placement::centred};
        wait_for_scene();
        expect_the_screen_s_size_kept();
        switch_to(false, i % 4 < 2 ? switch_by::window_manager : switch_by::alt_enter);
        shown_as = {1, scene_placement::fills_the_window};
        wait_for_scene();
        expect_placed_as(before, "switch " + std::to_string(i + 1) + " of full screen");
        if (HasFailure()) break;
    }
    steer_up();
    end_with_escape();
}

// A quick Left Alt+Enter, all its keys sent before the program reads them, with the pointer
// crossing into the window between the Alt and the Enter, as when a window over the program's goes
// away (KWin's do, now and then): the server then tells the keys down anew, and by the time the
// program reads that the Alt is up again. The Alt still holds for the Enter that came after it.
class quick_alt_enter : public under_a_manager, public testing::WithParamInterface<window_manager> {};

TEST_P(quick_alt_enter, switches_to_full_screen_when_the_pointer_crosses_into_the_window_meanwhile) {
    start_under(GetParam());
    shown_as = {1, scene_placement::fills_the_window};
    wait_for_scene();
    const point at = window_position();
    const Window root = DefaultRootWindow(display());
    keys.hold(XK_Alt_L);
    XWarpPointer(display(), None, root, 0, 0, 0, 0, screen_width - 1, screen_height - 1);
    XWarpPointer(display(), None, root, 0, 0, 0, 0, at.x + window_width / 2, at.y + window_height / 2);
    keys.tap(XK_Return);
    keys.let_go(XK_Alt_L);
    shown_as = {3, scene_placement::centred};
    wait_for_scene();
    end_with_escape();
}

class maximise_under_a_manager : public under_a_manager, public testing::WithParamInterface<manager_case> {};

// The window has no maximise: a manager offers none, and a request for one leaves the window as
// it was, taken back where a manager grants it all the same.
TEST_P(maximise_under_a_manager, is_offered_by_none_and_a_request_leaves_the_window_as_it_was) {
    start_under(GetParam().manager);
    shown_as = {1, scene_placement::fills_the_window};
    wait_for_scene();
    const placement before = placed();
    const std::vector<std::string> actions = atom_names(display(), program->window(), "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_FALSE(holds(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ") || holds(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"))
        << "the window manager offers a maximise";

    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(program->window()));
    spawn_request request;
    request.arguments = {"wmctrl", "-i", "-r", id, "-b", "add,maximized_vert,maximized_horz"};
    request.environment = {{"DISPLAY", server.display_name()}};
    request.output_file = folder.path() + "/wmctrl.log";
    const pid_t wmctrl = spawn(request);
    std::optional<int> status;
    // Fluxbox maximises the window all the same, and is done once it has been given it back.
    bool maximised_seen = GetParam().manager != window_manager::fluxbox;
    expect_every_picture_placed_or_black(
        before.size,
        [&] {
            if (!status) status = wait_for_exit(wmctrl, 0ms);
            const std::vector<std::string> now = state();
            const bool maximised = holds(now, "_NET_WM_STATE_MAXIMIZED_HORZ") || holds(now, "_NET_WM_STATE_MAXIMIZED_VERT");
            const bool as_before = placed() == before;
            maximised_seen = maximised_seen || maximised || !as_before;
            return status && maximised_seen && as_before && !maximised;
        },
        "a maximise");
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wmctrl failed";
    wait_until_the_manager_caught_up(display());
    program->take_focus(display());
    const bool taken_back = poll_until(
        [&] {
            const std::vector<std::string> now = state();
            return !holds(now, "_NET_WM_STATE_MAXIMIZED_HORZ") && !holds(now, "_NET_WM_STATE_MAXIMIZED_VERT");
        },
        10s, 20ms);
    EXPECT_TRUE(taken_back) << "the window stays maximised";
    expect_placed_as(before, "a request to maximise");
    wait_for_scene();
    steer_to_every_limit();
    EXPECT_TRUE(placed() == before) << "the window moved on to " << describe(placed());
    end_with_escape();
}

std::string manager_case_name(const manager_case& m) { return name_of(m.manager); }

std::vector<window_case> window_cases() {
    std::vector<window_case> cases;
    for (const manager_case& m : managers)
        for (const int dpi : {96, 192}) cases.push_back({m, dpi});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(window_managers, window_under_a_manager, testing::ValuesIn(window_cases()),
                         [](const auto& info) {
                             return manager_case_name(info.param.on) + "_at_dpi_" + std::to_string(info.param.dpi);
                         });

INSTANTIATE_TEST_SUITE_P(window_managers, maximise_under_a_manager, testing::ValuesIn(managers),
                         [](const auto& info) { return manager_case_name(info.param); });

INSTANTIATE_TEST_SUITE_P(window_managers, quick_alt_enter,
                         testing::Values(window_manager::openbox, window_manager::kwin),  // KWin's windows do it
                         [](const auto& info) { return name_of(info.param); });

std::vector<full_screen_case> full_screen_cases() {
    std::vector<full_screen_case> cases;
    for (const manager_case& m : managers)
        for (const switch_by in : {switch_by::alt_enter, switch_by::window_manager})
            for (const switch_by out : {switch_by::alt_enter, switch_by::window_manager})
                if (in == switch_by::alt_enter || out == switch_by::window_manager || m.grants_its_full_screen_to_one_size)
                    cases.push_back({m, in, out});
    return cases;
}

std::string way(switch_by how) { return how == switch_by::alt_enter ? "alt_enter" : "its_request"; }

INSTANTIATE_TEST_SUITE_P(window_managers, full_screen_under_a_manager, testing::ValuesIn(full_screen_cases()),
                         [](const auto& info) {
                             return manager_case_name(info.param.on) + "_in_by_" + way(info.param.in) + "_out_by_" +
                                    way(info.param.out);
                         });

INSTANTIATE_TEST_SUITE_P(window_managers, full_screen_switched_again_and_again,
                         testing::ValuesIn([] {
                             std::vector<full_screen_case> cases;
                             for (const manager_case& m : managers) cases.push_back({m, switch_by::alt_enter, switch_by::alt_enter});
                             return cases;
                         }()),
                         [](const auto& info) { return manager_case_name(info.param.on); });

// A rule of the user's may have i3 tile the window, which it floats otherwise: the tile's size is
// forced on it (the screen less i3's borders and title), and the scene is shown centred at the
// largest factor that fits it.
using tiled_by_i3 = under_a_manager;

TEST_F(tiled_by_i3, shows_the_largest_factor_that_fits_the_tile_centred) {
    start_under(window_manager::i3, true);
    shown_as = {3, scene_placement::centred};
    wait_for_scene();
    const window_size size = program->area_size(display());
    EXPECT_GT(size.width, 550) << "the window is not tiled";
    EXPECT_GT(size.height, 316) << "the window is not tiled";
    steer_to_every_limit();
    end_with_escape();
}

}  // namespace
