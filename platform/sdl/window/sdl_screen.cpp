// The window over SDL2. One thread of ours owns it and makes every SDL video and event call: for
// each event and each changed frame (each kind at most every 10 ms), it handles the window's
// events, samples the keyboard and copies the rectangles of the frame that changed since the last
// cycle to the window. Other threads only wake it (news_wait.h).

#include "core/drawing/scaling.h"
#include "core/frame/frame.h"
#include "core/keys/key_queue.h"
#include "core/lock/facility_lock.h"
#include "core/system/system_primitives.h"
#include "core/window_thread/window_thread.h"
#include "platform.h"
#include "sdl/desktop/desktop_density.h"
#include "sdl/desktop/display_loss.h"
#include "sdl/desktop/display_probe.h"
#include "sdl/desktop/wayland_decorations.h"
#include "sdl/desktop/wayland_output_scale.h"
#include "sdl/desktop/x11_full_screen.h"
#include "sdl/desktop/x11_keys_down.h"
#include "sdl/desktop/x11_window_background.h"
#include "sdl/desktop/x11_window_manager.h"
#include "sdl/system/environment_value.h"
#include "sdl/system/start_up_environment.h"
#include "sdl/window/news_wait.h"
#include "sdl/window/sdl_canvas.h"
#include "sdl/window/sdl_keyboard.h"
#include "sdl/window/sdl_window_icon.h"
#include "sdl/window/video_driver.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using clock = std::chrono::steady_clock;
constexpr auto refresh_pause = std::chrono::milliseconds(10);
constexpr int longest_wait_ms = 1000;
constexpr auto longest_canvas_pause = std::chrono::milliseconds(longest_wait_ms);
// A window manager that has not given the window a size for a switch of full screen by then
// never will: it refused the switch.
constexpr auto longest_switch = std::chrono::milliseconds(500);

// A canvas that SDL could not make or show is made again after a pause that doubles, from a
// cycle's to a second's, while the window's events are handled as before: a window whose pixels
// are gone for good costs next to nothing, and one that SDL gives none for a moment after a resize
// loses a cycle or two. Once the pause is a second's the user is told, once in a run.
struct canvas_back_off {
    std::chrono::milliseconds pause{0};
    clock::time_point next_try;
    bool told = false;
};

// A switch of full screen asked of the window manager, on X11, until the manager gives the window
// a size on the far side of it: the screen's going in, any other coming out (a tile, a few rows
// short of its own). SDL meanwhile takes the window for the size it asked for and has the window's
// surface made anew at once: a picture for the screen, drawn into a window that the manager has
// just made 550 x 316, shows that picture's top-left corner there. Nothing is drawn meanwhile.
struct full_screen_switch {
    bool to_full_screen = false;
    clock::time_point given_up_at;
};

// Touched by the window's thread alone.
struct window_state {
    SDL_Window* window = nullptr;
    scaled_view view;  // where the frame lies on the canvas
    // A canvas of another format than the frame's (a 16-bit X screen's) gets the scaled rectangle
    // through SDL's conversion from the rows kept here.
    std::vector<std::uint32_t> to_convert;
    int own_width = 0;  // the window's one size out of full screen, in the desktop's units
    int own_height = 0;
    bool awaiting_own_size = false;  // back from full screen or a maximise, until the size is given back
    pixel_size size_given;  // the last the window manager gave the window, on X11
    canvas_back_off back_off;
    std::optional<full_screen_switch> switching;
} state;


// A window nobody can see is no window: the user could neither watch the scene nor end it.
bool display_named(std::string& why) {
#if defined(__linux__)
    if (environment_value("DISPLAY") == nullptr && environment_value("WAYLAND_DISPLAY") == nullptr) {
        why = "no display to show it on (DISPLAY and WAYLAND_DISPLAY are unset)";
        return false;
    }
#endif
    (void)why;
    return true;
}

// A Wayland desktop runs XWayland for X programs, and both displays are named. Where an output is
// scaled the window goes natively to Wayland, the one way it stays crisp there, and otherwise
// through XWayland, which costs the machine less (docs/figures-scaling.md weighs the two). A
// compositor that does not answer within half a second leaves it to XWayland. With one display
// named, it is that one's; a user's SDL_VIDEODRIVER still chooses, and nothing is asked then.
void prefer_wayland_on_a_scaled_output() {
    if (environment_value("DISPLAY") == nullptr || environment_value("WAYLAND_DISPLAY") == nullptr) return;
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
    constexpr auto longest_answer = std::chrono::milliseconds(500);
    const bool scaled = largest_wayland_output_scale(longest_answer) > 1;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, scaled ? "wayland,x11" : "x11,wayland");
}

// SDL falls back on a driver that shows nothing when no display answers; the user may have chosen
// one too (SDL_VIDEODRIVER).
bool driver_shows_windows(std::string& why) {
    if (driver_is("dummy") || driver_is("offscreen")) {
        why = std::string("the video driver '") + SDL_GetCurrentVideoDriver() + "' shows no window";
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) why = reason_naming_the_display(why);
        return false;
    }
    return true;
}

// SDL says nothing of some failures (a driver with no window surface among them).
std::string sdl_reason(const char* what_failed) {
    const char* text = SDL_GetError();
    if (text != nullptr && *text != '\0') return text;
    const char* driver = SDL_GetCurrentVideoDriver();
    return std::string(what_failed) + " failed, and SDL gave no reason (video driver '" +
           (driver != nullptr ? driver : "none") + "')";
}

// At the desktop's factor, and never resizable: a sizing border would make the frame's blocks
// uneven. Made hidden, as only the window tells which display and density it has, then sized,
// centred and shown. On Wayland SDL hands the compositor a buffer of the window's device pixels,
// which the canvas fills pixel for pixel (sdl_canvas.h); the window is made for the canvas's renderer
// there from the start (OpenGL ES 2), as SDL would otherwise make it anew, decorations and all.
SDL_Window* create_window(const char* title, int width, int height) {
    Uint32 for_the_canvas = 0;
    if (driver_is("wayland")) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for_the_canvas = SDL_WINDOW_OPENGL;
    }
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | for_the_canvas);
    if (window == nullptr) return nullptr;
    const SDL_Point size = desktop_size_for(window, width, height);
    if (size.x != width || size.y != height) {
        SDL_SetWindowSize(window, size.x, size.y);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    state.own_width = size.x;
    state.own_height = size.y;
    state.size_given = {state.own_width, state.own_height};
    offer_no_maximise(window);
    show_black_until_drawn(window);
    SDL_ShowWindow(window);
    return window;
}

// A new canvas, after the window's start or a change of its size: the frame at the largest
// factor that fits it in its pixels, centred, with black around; in a window of the frame's size
// at the desktop's factor, that factor.
void fit_the_frame_to_the_canvas() {
    const image& frame = *frame_image();
    const int factor = largest_fitting_factor(frame.width, frame.height, canvas_width(), canvas_height());
    state.view = centred_view(frame.width, frame.height, factor, canvas_width(), canvas_height());
}

void follow_the_manager(bool full);

bool make_window(int width, int height, std::string& why) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C in a terminal still ends the program
    // A toy left open on a desk must not keep the screen lit all night.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!display_named(why)) return false;
    keep_libwayland_quiet();
    prefer_wayland_on_a_scaled_output();
    const std::string& title = program_name();
    end_program_when_the_display_is_lost();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = reason_naming_the_display(sdl_reason("starting SDL's video"));
        return false;
    }
    if (!driver_shows_windows(why)) return false;
    state.window = create_window(title.c_str(), width, height);
    if (state.window == nullptr) {
        why = sdl_reason("making the window");
        return false;
    }
    end_program_when_its_window_is_lost(state.window);
    show_program_icon(state.window);
    if (!make_canvas(state.window, frame_image()->width, frame_image()->height)) {
        why = sdl_reason("getting the window's pixels");
        return false;
    }
    start_waiting(state.window);
    watch_full_screen_requests(state.window, follow_the_manager);
    follow_x11_keys(state.window);
    watch_decorations(state.window);
    fit_the_frame_to_the_canvas();
    show_canvas(nullptr, 0, true);
    SDL_RaiseWindow(state.window);
    return true;
}

void close_window() {
    stop_waiting();
    stop_watching_full_screen_requests();
    stop_watching_decorations();
    close_canvas();
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    state = window_state{};
    SDL_Quit();
}

// What the window's own events ask of the next copy.
struct window_news {
    bool exposed = false;   // the display lost what it showed: send all of it again
    bool resized = false;   // SDL dropped the window's surface: the canvas is made anew
    std::optional<bool> full_screen;  // asked for by Alt+Enter or the window manager
    bool maximised = false;  // by a window manager, all the same
    std::optional<pixel_size> size_given;  // the last the window manager gave, on X11
};

bool is_full_screen() { return (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Alt+Enter switches; the window manager's request says which way.
void take_full_screen_news(const SDL_Event& event, window_news& news) {
    if (asks_for_full_screen(event)) news.full_screen = !news.full_screen.value_or(is_full_screen());
    if (const std::optional<bool> wanted = full_screen_request(event)) news.full_screen = *wanted;
}

pixel_size screen_size() {
    SDL_DisplayMode screen{};
    SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(state.window), &screen);
    return {screen.w, screen.h};
}

// Decided on each size the window manager gives the window (own_size.h), never on SDL's idea of
// it, which SDL takes from what it asked for.
void keep_own_size(pixel_size given) {
    const own_size_step step = on_size_given(state.awaiting_own_size, is_full_screen(), given, screen_size(),
                                             {state.own_width, state.own_height});
    state.awaiting_own_size = step.still_awaiting;
    if (step.ask_for_own_size) ask_for_size_in_place(state.window, state.own_width, state.own_height);
}

// SDL lifts the window's size limits for full screen, as metacity and mutter grant it only to a
// window they may resize. Left so, the window would be one of any size the moment a window manager
// ends full screen itself, before the program hears of it: KWin then offers it a maximise and takes
// that back, and its title bar keeps a second close button. In full screen the window keeps the
// screen's size instead, which every manager lets a full-screen window have: from the moment the
// manager has given it that size. Told so before, KWin took the limits for those of a window out of
// full screen, moved the window to fit them on the screen (to x 0), and put it back there after.
void keep_the_screen_s_size() {
    SDL_DisplayMode screen{};
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(state.window), &screen) == 0)
        keep_size_limits(state.window, screen.w, screen.h);
}

bool switching_now = false;  // within SDL's switch, which may read the X server's events

// Back from full screen the window manager (or the compositor) puts the window where it was.
// SDL then gives the window back the size limits of the size it last saw out of full screen; a
// window manager that resizes the window before it tells of full screen (xfwm4, fluxbox, icewm,
// i3) has shown it the screen's by then, and the window would keep that size. Told the window's
// own size once it is full screen, SDL keeps it for the way back, however full screen was entered
// and left. A window manager that left full screen itself may have given the size back already.
void switch_full_screen(bool full) {
    if (full == is_full_screen() || (full && !full_screen_can_be_had())) return;
    switching_now = true;
    SDL_SetWindowFullscreen(state.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    switching_now = false;
    if (!driver_is("x11")) return;
    if (full) SDL_SetWindowSize(state.window, state.own_width, state.own_height);
    state.awaiting_own_size = !full;
    state.switching = full_screen_switch{full, clock::now() + longest_switch};
}

// A switch of the window manager's, as SDL reads it (x11_full_screen.h). One that comes within a
// switch of the program's own is taken with the cycle's other news instead.
void follow_the_manager(bool full) {
    if (!switching_now) switch_full_screen(full);
}

bool switch_awaits_its_size() {
    if (!state.switching) return false;
    const bool given = (state.size_given == screen_size()) == state.switching->to_full_screen;
    if (!given && clock::now() < state.switching->given_up_at) return true;
    if (given && state.switching->to_full_screen) keep_the_screen_s_size();
    state.switching.reset();
    return false;
}

// The window has no maximise (x11_window_manager.h); fluxbox maximises it all the same, from its
// window menu, its key or a request, and is asked to take that back. The size it gives back comes
// later.
void take_back_a_maximise() {
    SDL_RestoreWindow(state.window);
    state.awaiting_own_size = driver_is("x11");
}

window_news handle_window_events() {
    window_news news;
    std::array<SDL_Event, 64> events;
    int count = 0;
    while ((count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT, SDL_FIRSTEVENT,
                                   SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < count; ++i) {
            keep_left_alt_in_order(events[i]);
            if (events[i].type == SDL_QUIT) end_program_if_the_compositor_is_gone(wayland_connection());
            take_full_screen_news(events[i], news);
            if (const std::optional<pixel_size> given = size_given(events[i])) news.size_given = *given;
            if (events[i].type != SDL_WINDOWEVENT) continue;
            switch (events[i].window.event) {
            // The close button asks; only the program decides, through its key queue.
            case SDL_WINDOWEVENT_CLOSE: queue_close_request(); break;
            case SDL_WINDOWEVENT_EXPOSED: news.exposed = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: news.resized = true; break;
            case SDL_WINDOWEVENT_MAXIMIZED: news.maximised = true; break;
            default: break;
            }
        }
        queue_key_events(events.data(), count);
    }
    sample_keyboard(state.window);
    return news;
}

// The changed part of the frame that the canvas has room for: a window manager may have forced a
// smaller size on the window.
rect on_canvas(const rect& changed) {
    const scaled_view& v = state.view;
    return intersection(changed, {0, 0, (canvas_width() - v.x) / v.factor, (canvas_height() - v.y) / v.factor});
}

// A rectangle of the frame, scaled, into a canvas of another format: the scaled rows are made in
// the frame's own order first, then converted.
bool copy_converted(const image& frame, const rect& area, const scaled_view& at_the_corner, const canvas_pixels& to) {
    const rect scaled = scaled_rect(at_the_corner, area);
    constexpr int pixel_bytes = sizeof(std::uint32_t);
    state.to_convert.resize(static_cast<std::size_t>(scaled.width) * static_cast<std::size_t>(scaled.height));
    copy_scaled(frame, area, at_the_corner, state.to_convert.data(),
                static_cast<std::ptrdiff_t>(scaled.width) * pixel_bytes);
    return SDL_ConvertPixels(scaled.width, scaled.height, SDL_PIXELFORMAT_RGB888, state.to_convert.data(),
                             scaled.width * pixel_bytes, to.format, to.pixels, to.pitch) == 0;
}

// Copies a rectangle of the frame into the canvas, scaled, where the view puts it; the caller
// holds the facility lock. False when SDL could not.
bool copy_rect(const rect& area) {
    const image& frame = *frame_image();
    canvas_pixels to;
    if (!write_into(scaled_rect(state.view, area), to)) return false;
    // The canvas gives the scaled rectangle's first pixel: the view moved so that it starts there.
    const scaled_view at_the_corner{state.view.factor, -area.x * state.view.factor, -area.y * state.view.factor};
    bool copied = true;
    if (to.order)
        copy_scaled(frame, area, at_the_corner, to.pixels, to.pitch, *to.order);
    else
        copied = copy_converted(frame, area, at_the_corner, to);
    done_writing();
    return copied;
}

// Copies what changed into the surface and gives the rectangles for the display; -1 when a copy
// failed.
int copy_changed(const region& changed, std::array<SDL_Rect, region::capacity>& sent) {
    int count = 0;
    for (const rect& r : changed.rects()) {
        const rect area = on_canvas(r);
        if (area.empty()) continue;
        if (!copy_rect(area)) return -1;
        const rect shown = scaled_rect(state.view, area);
        sent[static_cast<std::size_t>(count++)] = SDL_Rect{shown.x, shown.y, shown.width, shown.height};
    }
    return count;
}

// The window's events, the keyboard, and what changed of the frame to the display. False when the
// frame is not shown: when SDL failed to show it, the canvas is let go, so that a later cycle makes
// it again and sends the whole frame, and nothing that changed is lost; failed tells why. While a
// switch of full screen awaits its size nothing is shown, and nothing failed.
bool show_what_changed(window_news& news, std::string& failed) {
    SDL_PumpEvents();
    std::array<SDL_Rect, region::capacity> sent;
    int sent_count = 0;
    bool whole_frame = false;
    {
        std::lock_guard guard(facility_lock());
        news = handle_window_events();
        finish_key_events();
        if (news.size_given) state.size_given = *news.size_given;
        region changed;
        take_changed_region(changed);
        if (switch_awaits_its_size()) {
            drop_canvas();  // made anew for the size given, and the whole frame sent
            return true;
        }
        if (!have_canvas() && clock::now() < state.back_off.next_try) return false;
        // SDL drops the surface when the size changes, and may give none for a while.
        if (news.resized || !have_canvas()) {
            SDL_ClearError();
            if (make_canvas(state.window, frame_image()->width, frame_image()->height))
                fit_the_frame_to_the_canvas();
            else
                failed = sdl_reason("getting the window's pixels");
            changed.add(rect{0, 0, frame_image()->width, frame_image()->height});
            whole_frame = true;
        }
        if (!have_canvas()) return false;
        SDL_ClearError();
        sent_count = copy_changed(changed, sent);
        if (sent_count < 0) {
            failed = sdl_reason("writing into the window's pixels");
            drop_canvas();
            return false;
        }
    }
    // The slow part, sending the picture to the display, happens outside the lock.
    if (!news.exposed && !whole_frame && sent_count == 0) return true;
    const bool shown = show_canvas(sent.data(), sent_count, news.exposed || whole_frame);
    if (!shown) {
        failed = sdl_reason("showing the window's pixels");
        drop_canvas();
    }
    return shown;
}

void back_off_after(const std::string& failed) {
    canvas_back_off& b = state.back_off;
    b.pause = std::clamp(2 * b.pause, refresh_pause, longest_canvas_pause);
    b.next_try = clock::now() + b.pause;
    if (b.pause < longest_canvas_pause || b.told) return;
    b.told = true;
    say_to_user("cannot draw in the window: " + failed + "; trying again every second");
}

// One cycle: what show_what_changed does, then a switch to full screen or back if one was asked,
// and the decorations kept whole. A canvas that failed waits out its pause before it is tried again.
bool refresh_once() {
    window_news news;
    std::string failed;
    const bool shown = show_what_changed(news, failed);
    if (shown) state.back_off.pause = {};
    if (!failed.empty()) back_off_after(failed);
    // Outside the lock too: the switch may wait for the window manager. A manager may give the
    // size back before it tells of the way back from full screen (xfwm4 does), or after; the size
    // given with a maximise is the maximised one, and the size given back comes after it.
    if (news.full_screen) switch_full_screen(*news.full_screen);
    if (news.size_given || news.full_screen) keep_own_size(state.size_given);
    if (news.maximised) take_back_a_maximise();
    if (news.resized) decorations_changed();
    keep_decorations_whole();
    return shown;
}

// Whole milliseconds from now to then, 0 for a time gone by.
int ms_until(clock::time_point then) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, longest_wait_ms));
}

// The longest the thread sleeps for want of news: until the canvas's pause is over after a failure,
// until the switch is given up while one awaits its size.
int longest_wait(bool shown) {
    if (!shown) return ms_until(state.back_off.next_try);
    if (state.switching) return ms_until(state.switching->given_up_at);
    return longest_wait_ms;
}

// Woken by the program's news, this thread would otherwise take the processor from the program
// at once, before the program has gone back to sleep: one more switch of threads each frame. As a
// batch thread (SCHED_BATCH, open to every user) it is never let in so, and runs on a free
// processor or as soon as the program sleeps, a few microseconds later.
void run_as_a_batch_thread() {
    const sched_param parameters{};
    sched_setscheduler(0, SCHED_BATCH, &parameters);
}

// A cycle runs when there is news, an event of the window's or a changed frame: an idle window
// costs nothing. Each kind keeps its own pause: a cycle for the frame comes no sooner than
// refresh_pause after the last one for the frame, one for events alone no sooner than
// refresh_pause after the last one for events. So each costs no more than polling would, and
// neither waits on the other: a held key repeats between two frames, and with one pause for both
// the repeat would hold up the next frame or the frame the repeat. After a cycle that could not
// show the frame the next one comes as for the frame, with news or once the canvas's pause is over.
void refresh_until_stopped() {
    clock::time_point last_frame_cycle;
    clock::time_point last_event_cycle;
    bool for_the_frame = true;
    run_as_a_batch_thread();
    while (!window_thread_stopping()) {
        (for_the_frame ? last_frame_cycle : last_event_cycle) = clock::now();
        const bool shown = refresh_once();
        for_the_frame = wait_for_news(longest_wait(shown)) || !shown;
        std::this_thread::sleep_until((for_the_frame ? last_frame_cycle : last_event_cycle) + refresh_pause);
    }
}

}  // namespace

bool open_window(int width, int height, std::string& why) {
    set_start_up_environment();
    return start_window_thread(width, height, {make_window, refresh_until_stopped, close_window, tell_of_news}, why);
}
