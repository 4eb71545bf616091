/*
 * Runs one window case from desktop to verdict. The constructor builds the X server, and on a
 * compositor's desktop the compositor nested in it; start() then puts the program on that display
 * and finds its window. After that, look() turns the window's pixels into a frame at factor 1 with
 * the positions of the ship and the lollipop, and the waits, the steering and the frame watching
 * repeat it against a test that answers with a reason or "". A reason that outlasts its deadline
 * goes to fail(), which keeps the last frame and throws.
 */
#include "real_window_case.h"

#include "deadline.h"
#include "picture_file.h"
#include "screen_grab.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <stdexcept>

namespace {

std::string where(const std::optional<point>& p) { return p ? describe(*p) : "nowhere"; }

// Where the last frame of a failed wait is kept, beside the test, for a person to look at.
std::string kept_frame_file() {
    // Outside a running test there is no name to build from, so a fixed one is used.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return "last-frame.bmp";
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Names of parameterized tests hold slashes, which would be read as folders:
    // "ways/full_screen" and its case "/by_alt_enter" get dashes there instead.
    for (char& c : name)
        if (c == '/') c = '-';
    return name + ".last-frame.bmp";
}

// A file that cannot be opened is passed over, so that fail() still throws the reason it was
// called with.
void keep_frame(const seen_frame& frame) {
    const std::vector<std::uint8_t> bytes = bmp_file(frame.image);
    if (FILE* out = std::fopen(kept_frame_file().c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

}  // namespace

// Only the variable's presence counts: set to an empty value it still chooses Wayland.
bool cases_on_wayland() { return std::getenv("SEASIDE_ON_WAYLAND") != nullptr; }

program_setup standard_pictures() {
    program_setup setup;
    setup.files = standard_picture_files();
    return setup;
}

namespace {

// Must be no less than the 40 pixels of other_window()'s side. With an output of 760 x 560 at
// scale 1 the server's screen is 800 x 600, and that window stands at 760, 560, just clear of the
// output.
constexpr int room_beside_the_output = 40;

weston_output output_on(const desktop& on) {
    return {on.output_width, on.output_height, on.output_scale, on.compositor};
}

// Decides both the X server's size and whether a compositor is started, so the two cannot
// disagree.
bool on_a_compositor(const desktop& on) { return cases_on_wayland() || on.compositor != compositor_kind::weston; }

// With a compositor, the desktop's width, height and depth are not used: the screen follows from
// the output's pixels.
x_server server_for(const std::string& folder, const desktop& on) {
    if (!on_a_compositor(on)) return x_server(folder, on.width, on.height, on.depth);
    const weston_output output = output_on(on);
    return x_server(folder, output.pixels_wide() + room_beside_the_output, output.pixels_high() + room_beside_the_output);
}

}  // namespace

// The folder is declared before the server, which needs its path here, and the server before the
// compositor and the program. Members are destroyed in reverse, so the program goes first, then
// the compositor, then the server they were shown on.
real_window_case::real_window_case(const desktop& on)
    : on_desktop(on), server(server_for(folder.path(), on)) {
    adopt_orphans();
    std::remove(kept_frame_file().c_str());  // one from an earlier failed run would mislead
    if (on_a_compositor(on))
        compositor =
            std::make_unique<weston>(folder.path(), display(), server.display_name(), output_on(on), on.xwayland);
    else if (on.dpi != 96)
        server.set_resources("Xft.dpi:\t" + std::to_string(on.dpi) + "\n");
}

real_window_case::~real_window_case() {
    // This body runs before any member is destroyed, so the manager ends while its X server still
    // exists. The id stays -1 when none was started, and must not be taken for a process.
    if (window_manager_ > 0) end_process(window_manager_, true);
}

void real_window_case::start(const program_setup& setup, bool focused) {
    program_setup with_density = setup;
    // Wine reads no X resources: its own setting gives the density, the same for every display.
    if (runs_the_windows_build()) with_density.environment["SEASIDE_WINE_DPI"] = std::to_string(on_desktop.dpi);
    // The compositor pointer is null on X, which is how the program's run knows which kind of
    // display it has. The compositor stays owned by the case.
    program = std::make_unique<program_run>(with_density, server.display_name(), folder.path() + "/program",
                                            compositor.get());
    // The windows in ours_ are handed over so that none of them is taken for the program's; a
    // window manager therefore has to be started before this call.
    program->wait_for_window(display(), ours_);
    if (focused) program->take_focus(display());
}

// One look without waiting. A window that cannot be read for the moment, or shows no proper frame,
// comes back with its reason in shape; only a program that has ended fails the case.
seen_frame real_window_case::look() {
    const window_size size = program->area_size(display());
    std::optional<picture> image =
        grab(display(), program->window(), program->area_x(), program->area_y(), size.width, size.height);
    server.take_error();
    // A window that changes its size between the two calls cannot be read as it was, nor one that a
    // window manager moves into a frame or out of one (metacity does at each switch of full screen),
    // which unmaps it for that moment: the next look sees it again.
    if (!image && program->running())
        return {picture(), std::nullopt, std::nullopt,
                program->shown(display()) ? "the window changed its size while it was read"
                                          : program->why_not_shown(display())};
    // Past this line the image exists: a running program has returned above, and fail() throws.
    if (!image) fail("the window can no longer be read; the program ended, having written: " + program->output());
    // Weston's cursor over a full-screen window lies on the black around the scene, and is not the window's.
    if (const std::optional<shown_view>& cursor = program->cursor_over_the_window())
        for (int y = std::max(0, cursor->y); y < std::min(image->height, cursor->y + cursor->height); ++y)
            for (int x = std::max(0, cursor->x); x < std::min(image->width, cursor->x + cursor->width); ++x)
                image->at(x, y) = 0;
    // Has to come after the cursor is blacked out, since any pixel around the scene that is not
    // black is refused. At factor 2 a window of 1100 x 632 becomes a frame of 550 x 316, so
    // positions read the same at every factor.
    std::variant<picture, std::string> shown = unscaled(*image, shown_as, window_width, window_height);
    if (std::string* why = std::get_if<std::string>(&shown)) {
        // A compositor's window may have changed its size since it was found.
        if (compositor) program->follow_view();
        // The window's own pixels go along, so that a failed wait can keep them for a look.
        return {std::move(*image), std::nullopt, std::nullopt, std::move(*why)};
    }
    seen_frame frame{std::move(std::get<picture>(shown)), std::nullopt, std::nullopt, {}};
    frame.ship = find_ship(frame.image);
    frame.lollipop = find_lollipop(frame.image);
    return frame;
}

void real_window_case::wait_for_scene(const scene_buffers& buffers) {
    wait_for("the scene", [&](const seen_frame& f) { return scene_difference(f, buffers); });
}

// A frame that fails the test only keeps the wait going, unlike in watch_frames().
seen_frame real_window_case::wait_for(const std::string& what, const frame_test& unmet,
                                      std::chrono::milliseconds timeout) {
    std::optional<seen_frame> frame;
    std::string why;
    const bool seen = poll_until(
        [&] {
            frame = look();
            // The test is not asked about a frame with a shape reason: its image is then not at
            // factor 1, or empty.
            why = frame->shape.empty() ? unmet(*frame) : frame->shape;
            return why.empty();
        },
        timeout, 5ms);
    // frame is empty until the first look, so this line and the next count on the test having run
    // at least once.
    if (!seen) fail("waited in vain for " + what + ": " + why, &*frame);
    return std::move(*frame);
}

// The first frame that fails the test ends the case at once, so the scene must already be shown
// when this is called.
void real_window_case::watch_frames(int changes, const frame_test& test) {
    const auto unmet = [&](const seen_frame& frame) { return frame.shape.empty() ? test(frame) : frame.shape; };
    seen_frame last = look();
    if (const std::string why = unmet(last); !why.empty()) fail(why, &last);
    int seen = 0;
    const bool done = poll_until(
        [&] {
            seen_frame frame = look();
            if (const std::string why = unmet(frame); !why.empty()) fail(why, &frame);
            // Only a moved, appeared or vanished ship or lollipop counts. Lollipop positions a, a,
            // b, c with the ship still make two changes; several steps between two looks make one.
            if (frame.ship != last.ship || frame.lollipop != last.lollipop) ++seen;
            last = std::move(frame);
            return seen >= changes;
        },
        30s, 5ms);
    if (!done) fail("the scene stopped changing after " + std::to_string(seen) + " frames", &last);
}

Window real_window_case::other_window() {
    Display* d = display();
    // On Wayland beside the compositor's output, whose pixels it would hide.
    const int screen = DefaultScreen(d);
    const int x = compositor ? DisplayWidth(d, screen) - 40 : 0;
    const int y = compositor ? DisplayHeight(d, screen) - 40 : 0;
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, 40, 40, 0, 0, 0);
    // Recorded so that a later start() does not mistake it for the program's window.
    ours_.push_back(window);
    XMapWindow(d, window);
    XSync(d, False);
    // XSync only tells that the server has taken the request. Under a window manager the mapping
    // is the manager's to do, and the focus cannot be set on a window that is not yet viewable.
    const bool shown = poll_until(
        [&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(d, window, &attributes) != 0 && attributes.map_state == IsViewable;
        },
        5s);
    if (!shown) fail("the suite's own window was not shown");
    return window;
}

void real_window_case::focus_other_window() {
    const Window window = ours_.empty() ? other_window() : ours_.front();
    XSetInputFocus(display(), window, RevertToPointerRoot, CurrentTime);
    XSync(display(), False);
}

// The size is in the output's pixels, not in the compositor's units.
void real_window_case::follow_the_window_to(window_size size) {
    if (!compositor) return;
    const bool seen = poll_until(
        [&] {
            program->follow_view();
            const window_size now = program->area_size(display());
            return now.width == size.width && now.height == size.height;
        },
        10s, 20ms);
    if (!seen) {
        const window_size now = program->area_size(display());
        fail("the compositor shows the window at " + std::to_string(now.width) + " x " + std::to_string(now.height) +
             ", not " + std::to_string(size.width) + " x " + std::to_string(size.height));
    }
    // Only now, because where the cursor is put depends on the place and size just found.
    program->keep_the_cursor_off_the_window(display());
}

point real_window_case::window_position() {
    if (compositor) {
        program->follow_view();
        return {program->area_x(), program->area_y()};
    }
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's own corner to the root window counts in whatever frame a window
    // manager put around it.
    XTranslateCoordinates(display(), program->window(), DefaultRootWindow(display()), 0, 0, &x, &y, &child);
    return {x, y};
}

void real_window_case::press_alt_enter() {
    keys.hold(XK_Alt_L);
    keys.tap(XK_Return);
    keys.let_go(XK_Alt_L);
}

// To be called before start(), which passes on the manager's windows gathered here.
void real_window_case::start_window_manager(const manager_start& which) {
    const started_manager started = start_manager(which, display(), server.display_name(), folder.path());
    window_manager_ = started.pid;
    ours_.insert(ours_.end(), started.windows.begin(), started.windows.end());
}

void real_window_case::ask_for_full_screen(bool on) {
    // With -i, wmctrl takes the window by its number instead of its title. "0x" and 16 digits for
    // a 64-bit id fit well within the 32 characters.
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(program->window()));
    spawn_request request;
    request.arguments = {"wmctrl", "-i", "-r", id, "-b", std::string(on ? "add" : "remove") + ",fullscreen"};
    request.environment = {{"DISPLAY", server.display_name()}};
    request.output_file = folder.path() + "/wmctrl.log";
    // Status 0 means the request was sent, not that the window has changed: the caller still has
    // to wait for that.
    const std::optional<int> status = wait_for_exit(spawn(request), 10s);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) fail("wmctrl failed");
}

// With a compositor the X server around it keeps running, so display() can still be used.
void real_window_case::end_display() {
    if (compositor)
        compositor->kill();
    else
        server.end();
}

// The arrows are let go only once the corner is reached, so the ship stays pressed against both
// limits meanwhile.
void real_window_case::steer_into_corner(KeySym one, KeySym other, const corner_range& corner) {
    keys.hold(one);
    keys.hold(other);
    wait_for("the ship in the corner " + describe(corner), [&](const seen_frame& f) {
        // A frame with the ship elsewhere is not compared with the scene; the wait just goes on.
        if (std::string why = ship_within(f, corner); !why.empty()) return why;
        return scene_difference(f, standard_buffers());
    });
    keys.let_go(one);
    keys.let_go(other);
}

void real_window_case::steer_to_every_limit() {
    steer_into_corner(XK_Up, XK_Right, bobbing_around(351, -100));
    steer_into_corner(XK_Down, XK_Left, bobbing_around(0, 137));
    // Counted after both legs, so an address handed over again on the way back would show as 2.
    EXPECT_EQ(program->opener_calls().size(), 1u);
}

void real_window_case::steer_up() { steer_into_corner(XK_Up, XK_Left, bobbing_around(0, -100)); }

void real_window_case::end_with_escape() {
    keys.tap(XK_Escape);
    const std::optional<int> status = program->wait_for_exit(10s);
    if (!status) fail("Escape did not end the program within 10 s");
    // An end by a signal fails here too, as WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "it ended with " << describe_wait_status(*status) << ", having written: " << program->output();
}

// The exception leaves the test's body, and GoogleTest reports its text as the failure; the
// fixture is still destroyed, which ends the program and its display.
void real_window_case::fail(const std::string& why, const seen_frame* last) {
    std::string text = why;
    if (last != nullptr) {
        keep_frame(*last);
        text += " (last frame: ship at " + where(last->ship) + ", lollipop at " + where(last->lollipop) + ")";
    }
    throw std::runtime_error(text);
}

// The expected picture is composed at the positions seen in the frame itself, so this proves the
// drawing, not the place. Where the ship ought to be is for ship_within() to tell.
std::string scene_difference(const seen_frame& frame, const scene_buffers& buffers) {
    const std::string difference_text = difference(frame.image, composed(buffers, frame.ship, frame.lollipop));
    if (difference_text.empty()) return {};
    return "the frame is not the scene with the ship at " + where(frame.ship) + " and the lollipop at " +
           where(frame.lollipop) + ": " + difference_text;
}

program_setup real_pictures() {
    program_setup setup;
    setup.in_program_folder = true;
    return setup;
}

// The frame's own ship and lollipop are not used, as they are found by marks these pictures lack.
// Each is searched for within its range instead, so this holds only while the ship is near its
// start, not after steering.
std::string real_scene_difference(const seen_frame& frame, const scene_buffers& real) {
    const std::optional<point> ship = find_drawn(frame.image, real.background, real.ship, ship_start_range);
    if (!ship) return "the ship is not seen over the sea within " + describe(ship_start_range);
    const std::optional<point> lollipop = find_drawn(frame.image, real.background, real.lollipop, lollipop_range);
    if (!lollipop) return "the lollipop is not seen over the sea within " + describe(lollipop_range);
    const std::string why = difference(frame.image, composed(real, ship, lollipop));
    return why.empty() ? why : "the frame is not the real scene: " + why;
}

// A ship that was not found fails as well, and is reported as drawn at "nowhere".
std::string ship_within(const seen_frame& frame, const corner_range& range) {
    if (frame.ship && range.holds(*frame.ship)) return {};
    return "the ship is drawn at " + where(frame.ship) + ", not within " + describe(range);
}

std::string lollipop_within(const seen_frame& frame, const corner_range& range) {
    if (frame.lollipop && range.holds(*frame.lollipop)) return {};
    return "the lollipop is drawn at " + where(frame.lollipop) + ", not within " + describe(range);
}
