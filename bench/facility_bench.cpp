// Our drawing, loading and frame against what a user would otherwise pick, SDL2, and against the
// machine's limit where there is one; the ratios are printed after the figures.
//
// The pictures are the scene's own, from the assets folder given at build time; the frame copy
// to the window needs a display (run it under bench/run_benchmarks.sh, which brings an Xvfb).

#include "core/drawing/scaling.h"
#include "core/frame/frame.h"
#include "core/frame/frame_damage.h"
#include "core/lock/facility_lock.h"
#include "core/pixels/image.h"
#include "platform.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// The build must define SEASIDE_ASSETS_DIR as a string literal; path_of adds the slash between it
// and the file's name.
const std::string assets = SEASIDE_ASSETS_DIR;

// The size is written by hand beside the name and must agree with the file: it goes into the
// benchmarks' names and the item counts, and its width picks the image in picture_image.
struct picture {
    const char* file;
    int width;
    int height;
};
constexpr picture background_picture{"background.bmp", 550, 316};
constexpr picture ship_picture{"goodship.bmp", 200, 244};
constexpr picture lollipop_picture{"lollipop.bmp", 97, 171};

std::string path_of(const picture& p) { return assets + "/" + p.file; }

// An SDL surface in the frame's own format (0x00RRGGBB words) holding the same pixels.
SDL_Surface* surface_of(const image& from) {
    // The caller owns the surface and frees it with SDL_FreeSurface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, from.width, from.height, 32, SDL_PIXELFORMAT_RGB888);
    // Copied row by row because SDL chooses the pitch, which may be more than the width times 4
    // (388 bytes for the lollipop's 97 pixels).
    for (int y = 0; y < from.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, from.row(y),
                    static_cast<std::size_t>(from.width) * 4);
    return s;
}

// The handles are set once, in the_scene, and shared by the benchmarks from then on, so a
// benchmark that writes into one of these images must leave it holding the same picture.
struct scene {
    image_handle background = nullptr;
    image_handle ship = nullptr;
    image_handle lollipop = nullptr;
};

// Built on the first call and kept for the rest of the run. The frame is opened here too, so this
// has to be called before a benchmark uses screen().
scene& the_scene() {
    static scene made = [] {
        open_frame(550, 316);
        scene s;
        s.background = create_image(550, 316, 0, 0, true);
        s.ship = create_image(200, 244, 0, 0, true);
        s.lollipop = create_image(97, 171, 0, 0, true);
        // The loads are joined by ||, so the first one that fails keeps the later ones from being
        // tried. A failure is only reported; the scene is still returned.
        if (load_bitmap(path_of(background_picture).c_str(), s.background) != load_result::loaded ||
            load_bitmap(path_of(ship_picture).c_str(), s.ship) != load_result::loaded ||
            load_bitmap(path_of(lollipop_picture).c_str(), s.lollipop) != load_result::loaded)
            std::fprintf(stderr, "facility_bench: the pictures in %s did not all load\n", assets.c_str());
        return s;
    }();
    return made;
}

// Told apart by width alone: 200 is the ship, 97 the lollipop and any other width the background.
// A further picture needs a branch of its own here, or it would be measured with the background's
// pixels.
image_handle picture_image(const picture& p) {
    scene& s = the_scene();
    return p.width == 200 ? s.ship : p.width == 97 ? s.lollipop : s.background;
}

// ---- The full-frame copy ----

void copy_seaside(benchmark::State& state) {
    const image_handle background = the_scene().background;
    for (auto _ : state) {
        draw_image(screen(), 0.0f, 0.0f, background, draw_mode::copy);
        // Makes the compiler take all memory as read at this point, so it can't drop or merge the
        // writes of one turn with those of the next.
        benchmark::ClobberMemory();
    }
    // One turn writes 550 * 316 * 4 = 695200 bytes; the same figure is used in all three copies,
    // so their rates can be compared.
    state.SetBytesProcessed(state.iterations() * 550 * 316 * 4);
}

void copy_memcpy(benchmark::State& state) {
    const std::vector<std::uint32_t>& from = the_scene().background->pixels();
    // Taken once, outside the loop, so that only the bytes' copying is timed. The length comes
    // from the source, so the background and the frame must have the same number of pixels.
    std::uint32_t* const to = screen()->writable_pixels().data();
    for (auto _ : state) {
        std::memcpy(to, from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 550 * 316 * 4);
}

void copy_sdl_blit(benchmark::State& state) {
    // Both ends are SDL's own surfaces filled beforehand, so neither the conversion nor the
    // facility's frame has a part in the timed blit.
    SDL_Surface* from = surface_of(*the_scene().background);
    SDL_Surface* to = surface_of(*screen());
    // With blending off the blit is a plain copy, the same work as the two benchmarks above.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 550 * 316 * 4);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

// ---- The scaled copy of a changed rectangle into a window's pixels ----

// What changes when the steered ship moves three pixels: its picture and where it was, down to
// the frame's bottom edge.
constexpr rect ship_moved_rect{60, 104, 203, 212};

// A window at factor, the frame centred in it with a margin as in full screen, its rows padded as
// a window surface's may be.
struct scaled_window {
    scaled_view view;
    // In bytes, while pixels counts words, hence the divisions by 4. It must stay declared before
    // pixels, whose initialiser reads it: members are initialised in the order they are declared.
    std::ptrdiff_t pitch;
    std::vector<std::uint32_t> pixels;

    // The margins of 16 and 8 are there on both sides, which gives the 32 and the 16, and each row
    // has 8 pixels of padding. At factor 2 a row is 1100 + 32 + 8 = 1140 pixels, or 4560 bytes,
    // and there are 632 + 16 = 648 rows.
    explicit scaled_window(int factor)
        : view{factor, 16, 8}, pitch(static_cast<std::ptrdiff_t>(550 * factor + 32 + 8) * 4),
          pixels(static_cast<std::size_t>(pitch / 4) * (316 * factor + 16)) {}
};

void scaled_seaside(benchmark::State& state, int factor, pixel_order order) {
    const image& frame = *the_scene().background;
    scaled_window window(factor);
    for (auto _ : state) {
        copy_scaled(frame, ship_moved_rect, window.view, window.pixels.data(), window.pitch, order);
        benchmark::ClobberMemory();
    }
    // The bytes are counted in the window's pixels, not the frame's, so that the rate stands
    // beside that of scaled_memcpy, which counts the same rectangle.
    const rect to = scaled_rect(window.view, ship_moved_rect);
    state.SetBytesProcessed(state.iterations() * to.width * to.height * 4);
}

// The floor: the same bytes written, row by row, from a source already at the window's size.
void scaled_memcpy(benchmark::State& state, int factor) {
    scaled_window window(factor);
    const rect to = scaled_rect(window.view, ship_moved_rect);
    // Laid out exactly as the window, padding included, so one index serves for both source and
    // target.
    const std::vector<std::uint32_t> from(window.pixels.size(), 0x00123456u);
    // The index of the rectangle's first pixel, in words: whole rows of pitch / 4 words above it,
    // then the columns to its left.
    const std::size_t first = static_cast<std::size_t>(to.y) * (window.pitch / 4) + to.x;
    const std::size_t row_bytes = static_cast<std::size_t>(to.width) * 4;
    for (auto _ : state) {
        for (int y = 0; y < to.height; ++y) {
            const std::size_t at = first + static_cast<std::size_t>(y) * (window.pitch / 4);
            std::memcpy(window.pixels.data() + at, from.data() + at, row_bytes);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * to.width * to.height * 4);
}

// ---- Transparent drawing, wholly inside the frame ----

constexpr int key_x = 60;
// From (60, 50) the larger picture, 200 x 244, ends at column 260 and row 294, inside 550 x 316.
// Nothing is clipped, so width * height is the true number of pixels gone through.
constexpr int key_y = 50;

void key_seaside(benchmark::State& state, picture p) {
    const image_handle source = picture_image(p);
    for (auto _ : state) {
        draw_image(screen(), key_x, key_y, source, draw_mode::transparent);
        benchmark::ClobberMemory();
    }
    // Every pixel of the source counts as an item, the transparent ones too; key_sdl counts in the
    // same way.
    state.SetItemsProcessed(state.iterations() * p.width * p.height);
}

void key_sdl(benchmark::State& state, picture p, bool run_length) {
    SDL_Surface* from = surface_of(*picture_image(p));
    SDL_Surface* to = surface_of(*screen());
    // Magenta is the key colour, mapped through the surface's own format since SDL compares pixel
    // values and not colours.
    SDL_SetColorKey(from, SDL_TRUE, SDL_MapRGB(from->format, 255, 0, 255));
    // SDL encodes the runs when the surface is first blitted, so that cost falls in the first turn
    // and is spread over all of them.
    if (run_length) SDL_SetSurfaceRLE(from, 1);
    for (auto _ : state) {
        // Made anew each turn because SDL_BlitSurface writes the clipped rectangle back into it.
        SDL_Rect place{key_x, key_y, p.width, p.height};
        SDL_BlitSurface(from, nullptr, to, &place);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * p.width * p.height);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

// ---- Loading ----

void load_seaside(benchmark::State& state, picture p) {
    const std::string path = path_of(p);
    // The scene's own image is loaded over with the same file, so no image is made in the loop and
    // later benchmarks find the same picture in it.
    image_handle into = picture_image(p);
    for (auto _ : state) {
        if (load_bitmap(path.c_str(), into) != load_result::loaded) state.SkipWithError("did not load");
        benchmark::ClobberMemory();
    }
}

void load_sdl(benchmark::State& state, picture p) {
    const std::string path = path_of(p);
    for (auto _ : state) {
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        // After SkipWithError a range-for loop has to be left by hand, and there is no surface
        // here to convert or free.
        if (loaded == nullptr) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        // The conversion is part of the time measured: only after it are the pixels in the frame's
        // format, ready to be drawn.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        benchmark::DoNotOptimize(converted->pixels);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(loaded);
    }
}

// ---- One whole frame, and what the refresh thread does with it ----

void draw_scene_frame(const scene& s, float ship_x) {
    // The background covers the whole frame, so it has to be drawn first. The ship at row 104 with
    // its 244 rows would reach row 348, so its last 32 rows are clipped at 316.
    lock_screen();
    draw_image(screen(), 0.0f, 0.0f, s.background, draw_mode::copy);
    draw_image(screen(), ship_x, 104.2f, s.ship, draw_mode::transparent);
    draw_image(screen(), 398.1f, 91.6f, s.lollipop, draw_mode::transparent);
    unlock_screen(-1, -1);
}

// Takes what the timed frames have marked as changed, under the facility's lock, and drops it,
// since no window here is to be brought up to date from it.
void forget_changes() {
    region changed;
    std::lock_guard guard(facility_lock());
    take_changed_region(changed);
}

enum class frame_kind {
    like_the_last,   // most of the scene's frames: nothing moved
    ship_moved,      // the ship three pixels on, as when steered
    drawn_whole,     // after a write into the screen: every pixel drawn and marked
};

void frame_seaside(benchmark::State& state, frame_kind kind) {
    scene& s = the_scene();
    // Drawn before the timing starts so that the first timed frame already has one like it, or one
    // with the ship elsewhere, before it.
    draw_scene_frame(s, 63.7f);
    float ship_x = 63.7f;
    for (auto _ : state) {
        // Comparing floats for equality holds here because ship_x is only ever given these two
        // literals. The first timed frame has the ship at 66.7, the next at 63.7, and so on.
        if (kind == frame_kind::ship_moved) ship_x = ship_x == 63.7f ? 66.7f : 63.7f;
        if (kind == frame_kind::drawn_whole) {
            // Told to the frame first, as the facility's own writes into an image are.
            before_writing(*screen());
            // The background's copy in the draw that follows covers this pixel again, so the
            // picture itself stays the same.
            screen()->writable_row(0)[0] = 0;
        }
        draw_scene_frame(s, ship_x);
        benchmark::ClobberMemory();
    }
    forget_changes();
}

// The surface belongs to the SDL window and goes with it; main destroys the window and must not
// free the surface. Both are null where no usable display was found.
struct window {
    SDL_Window* handle = nullptr;
    SDL_Surface* surface = nullptr;
};

// The window the refresh thread would draw into, or none when there is no display.
window& the_window() {
    // Tried once only: a failure is kept as well, and later calls return the same empty window.
    static window made = [] {
        window w;
        // Asks SDL for a plain window surface rather than one shown through a renderer's texture.
        // It has to be set before SDL_GetWindowSurface is called.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return w;
        // These drivers show nothing, so there would be nothing to measure.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return w;
        w.handle = SDL_CreateWindow("facility_bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 550, 316,
                                    SDL_WINDOW_SHOWN);
        if (w.handle != nullptr) w.surface = SDL_GetWindowSurface(w.handle);
        return w;
    }();
    return made;
}

// As the refresh thread does for a frame drawn whole: the scaled copy into the window's surface,
// at factor 1 in a window of the frame's size, then the surface sent to the display.
void frame_refresh_copy(benchmark::State& state) {
    window& w = the_window();
    if (w.surface == nullptr) {
        state.SkipWithError("no display: run under bench/run_benchmarks.sh");
        return;
    }
    // The two formats differ only in whether the top byte is alpha or unused; the colours lie in
    // the same bits, so the frame's words can be copied as they are.
    const Uint32 format = w.surface->format->format;
    if (format != SDL_PIXELFORMAT_XRGB8888 && format != SDL_PIXELFORMAT_ARGB8888) {
        state.SkipWithError("a window surface of another format than the frame's");
        return;
    }
    const image& frame = *screen();
    const SDL_Rect lines{0, 0, w.surface->w, w.surface->h};
    for (auto _ : state) {
        // Events are taken in each turn so that those the display sends don't pile up while the
        // loop runs.
        SDL_PumpEvents();
        copy_scaled(frame, {0, 0, frame.width, frame.height}, scaled_view{}, w.surface->pixels, w.surface->pitch);
        SDL_UpdateWindowSurfaceRects(w.handle, &lines, 1);
    }
}

// ---- The ratios ----

class ratio_reporter : public benchmark::ConsoleReporter {
public:
    // Keeps each benchmark's time for Finalize before the console prints it. With repetitions the
    // median comes under the same run name after the single runs and replaces their times; the
    // other aggregates are passed over.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A failed run leaves no time behind, so the ratios that need it are printed as not
            // measured.
            if (run.error_occurred) continue;
            const bool plain = run.run_type == Run::RT_Iteration;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (plain || median) times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Runs after the last benchmark. The names looked up here must match those registered in main
    // letter for letter; one that doesn't only shows as not measured.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (time over time; targets in brackets):\n");
        ratio("copy 550x316: ours / memcpy", "copy/seaside", "copy/memcpy", "at most 1.1");
        ratio("copy 550x316: ours / SDL_BlitSurface", "copy/seaside", "copy/SDL_BlitSurface", "");
        for (const char* size : {"200x244", "97x171"}) {
            const std::string at = std::string("transparent_") + size;
            // Here SDL's time is on top, so a larger figure is better for us; in the copy and
            // scaled ratios ours is on top and a smaller one is better.
            ratio(at + ": SDL colour key / ours", at + "/SDL_BlitSurface_colour_key", at + "/seaside", "at least 2");
            ratio(at + ": SDL colour key with RLE / ours", at + "/SDL_BlitSurface_colour_key_RLE", at + "/seaside",
                  "at least 1");
        }
        for (const char* file : {"background.bmp", "goodship.bmp", "lollipop.bmp"}) {
            const std::string at = std::string("load_") + file;
            ratio(at + ": SDL load and convert / ours", at + "/SDL_LoadBMP_ConvertSurfaceFormat", at + "/seaside",
                  "at least 1");
        }
        for (const char* factor : {"1", "2", "3"}) {
            const std::string at = std::string("scaled_203x212_at_") + factor;
            ratio(at + ": ours / memcpy of its bytes", at + "/seaside", at + "/memcpy", "at most 1.25");
            ratio(at + ": ours for a canvas / memcpy of its bytes", at + "/seaside_canvas", at + "/memcpy", "");
        }
        ratio("frame like the last / frame drawn whole", "frame/like_the_last", "frame/drawn_whole", "");
        ratio("frame with the ship moved / frame drawn whole", "frame/ship_moved", "frame/drawn_whole", "");
        // The library adds /real_time to the name of a benchmark registered with UseRealTime, so
        // the key must carry it too.
        ratio("frame drawn whole / the refresh thread's copy of it to the window", "frame/drawn_whole",
              "frame/refresh_copy_to_window/real_time", "");
    }

private:
    // Divides the time of over by that of under: 300 ns over 200 ns prints 1.50. A name missing
    // because of a filter or an error, or a time of zero below the line, prints a note instead of
    // a figure.
    void ratio(const std::string& what, const std::string& over, const std::string& under, const char* target) {
        const auto a = times_.find(over);
        const auto b = times_.find(under);
        if (a == times_.end() || b == times_.end() || b->second <= 0) {
            std::printf("  %-62s   (not measured)\n", what.c_str());
            return;
        }
        std::printf("  %-62s %6.2f", what.c_str(), a->second / b->second);
        if (*target != 0) std::printf("   [%s]", target);
        std::printf("\n");
    }

    // Time by run name; a later report under the same name overwrites the earlier one.
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv first, so whatever is left over is an unknown
    // argument and ends the program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    benchmark::RegisterBenchmark("copy/seaside", copy_seaside);
    benchmark::RegisterBenchmark("copy/memcpy", copy_memcpy);
    benchmark::RegisterBenchmark("copy/SDL_BlitSurface", copy_sdl_blit);
    for (int factor = 1; factor <= 3; ++factor) {
        const std::string at = "scaled_203x212_at_" + std::to_string(factor);
        benchmark::RegisterBenchmark((at + "/seaside").c_str(), scaled_seaside, factor, pixel_order::bgrx);
        benchmark::RegisterBenchmark((at + "/seaside_canvas").c_str(), scaled_seaside, factor, pixel_order::rgba);
        benchmark::RegisterBenchmark((at + "/memcpy").c_str(), scaled_memcpy, factor);
    }
    // The arguments after the function are copied into the benchmark, so it doesn't matter that p
    // is gone by the time it runs.
    for (const picture& p : {ship_picture, lollipop_picture}) {
        const std::string at = "transparent_" + std::to_string(p.width) + "x" + std::to_string(p.height);
        benchmark::RegisterBenchmark((at + "/seaside").c_str(), key_seaside, p);
        benchmark::RegisterBenchmark((at + "/SDL_BlitSurface_colour_key").c_str(), key_sdl, p, false);
        benchmark::RegisterBenchmark((at + "/SDL_BlitSurface_colour_key_RLE").c_str(), key_sdl, p, true);
    }
    for (const picture& p : {background_picture, ship_picture, lollipop_picture}) {
        const std::string at = std::string("load_") + p.file;
        benchmark::RegisterBenchmark((at + "/seaside").c_str(), load_seaside, p);
        benchmark::RegisterBenchmark((at + "/SDL_LoadBMP_ConvertSurfaceFormat").c_str(), load_sdl, p);
    }
    benchmark::RegisterBenchmark("frame/like_the_last", frame_seaside, frame_kind::like_the_last);
    benchmark::RegisterBenchmark("frame/ship_moved", frame_seaside, frame_kind::ship_moved);
    benchmark::RegisterBenchmark("frame/drawn_whole", frame_seaside, frame_kind::drawn_whole);
    // Judged by the clock on the wall, since sending the surface to the display may include
    // waiting that this process's CPU time would not show.
    benchmark::RegisterBenchmark("frame/refresh_copy_to_window", frame_refresh_copy)->UseRealTime();

    // Made before the run so that a picture that fails to load is reported ahead of the table of
    // results.
    the_scene();
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Destroyed before SDL_Quit. If a filter left the refresh benchmark out, this is the first
    // call to the_window, which then opens the window just to close it.
    if (the_window().handle != nullptr) SDL_DestroyWindow(the_window().handle);
    SDL_Quit();
    return 0;
}
