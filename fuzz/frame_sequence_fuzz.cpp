// Random sequences of frames, played through the facility and, eagerly, through a plain model of
// its drawing. On a 40 x 30 screen with five images of a few sizes (some larger than the screen,
// magenta mixed with colours) it plays: locks nested up to four deep and unlocks naming any lines
// (partial, negative, past the bottom, none), draws onto the screen in both modes at fractional,
// half-way, NaN, infinite and huge positions, draws between images and from the screen (onto
// itself too), pixels rewritten through writable_row, images reloaded from a small BMP, by a fill
// or by assigning a new image of the same size, direct writes into the screen inside and outside
// a lock, reads of the screen in the middle of a frame, and the changed region taken at any moment
// the screen is not locked.
//
// Checks, stopping at the first that fails:
//  - whenever the screen is not locked, and whenever it is read, it holds what the model's does;
//    every image always holds what the model's copy does;
//  - a model window copies each rectangle of a taken region from the screen into what it shows.
//    Every rectangle lies within the screen, between the first and the last line that the frames
//    since the last take named: a frame names the lines from the first to the last that its
//    unlocks, inner ones included, name, and the rectangles of frames taken together may be joined. Right after a take that follows a frame, with nothing written onto the screen outside
//    a lock since, the window shows the screen on every line that frame named.
//
// Input: a byte picks each operation and the bytes after it are its arguments; missing bytes read
// as 0. Whatever locks are held at the end are unlocked naming the whole screen, then the region
// is taken once more.

#include "core/frame/frame.h"
#include "core/frame/frame_damage.h"
#include "core/lock/facility_lock.h"
#include "core/pixels/image.h"
#include "platform.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

namespace {

constexpr int screen_width = 40;
constexpr int screen_height = 30;
constexpr int deepest_lock = 4;

struct size {
    int width;
    int height;
};
constexpr std::array<size, 5> image_sizes = {{{6, 4}, {13, 9}, {40, 30}, {47, 35}, {3, 33}}};
constexpr int image_count = static_cast<int>(image_sizes.size());
constexpr int the_screen = image_count;  // as a picture index: the screen, after the images

using line_set = std::bitset<screen_height>;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "frame_sequence_fuzz: %s\n", what);
    std::abort();
}

// ---- Input ----

class reader {
public:
    reader(const std::uint8_t* data, std::size_t count) : data_(data), count_(count) {}
    bool more() const { return at_ < count_; }
    std::uint8_t byte() { return at_ < count_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t count_;
    std::size_t at_ = 0;
};

float position(reader& in) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    static constexpr std::array<float, 8> far = {
        std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1.0e9f, -1.0e9f, 999999936.0f, -999999936.0f,
        std::numeric_limits<float>::max()};
    static constexpr std::array<float, 8> fractions = {0.0f, 0.5f, -0.5f, 0.49999997f, -0.49999997f,
                                                       0.50000006f, 0.25f, -0.75f};
    const std::uint8_t b = in.byte();
    if (b >= 248) return far[b - 248];
    if (b >= 240) {
        const std::uint8_t bytes[4] = {in.byte(), in.byte(), in.byte(), in.byte()};
        float raw = 0;
        std::memcpy(&raw, bytes, sizeof raw);
        return raw;
    }
    return static_cast<float>(b % 120 - 60) + fractions[in.byte() % fractions.size()];
}

// Mostly a line of the screen, sometimes above it or past the bottom.
int line_number(reader& in) { return in.byte() % (screen_height + 10) - 5; }

draw_mode mode(reader& in) { return (in.byte() & 1) != 0 ? draw_mode::transparent : draw_mode::copy; }

// ---- Pixels ----

std::uint32_t mixed(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    return h ^ (h >> 16);
}

// Runs of magenta (under any top byte) and of colours; seed % 5 quarters of the runs are magenta.
std::uint32_t patterned(std::uint32_t seed, std::size_t i) {
    const std::uint32_t run = static_cast<std::uint32_t>(i) / (1 + (seed >> 3) % 6);
    const std::uint32_t h = mixed(seed * 0x9E3779B9u + static_cast<std::uint32_t>(i));
    if (mixed(seed ^ run * 0x85EBCA6Bu) % 4 < seed % 5) return (h & 0xFF000000u) | transparent_colour;
    return h;
}

// Magenta under a few top bytes, colours next to it, and others.
std::uint32_t written_colour(std::uint8_t b) {
    static constexpr std::array<std::uint32_t, 8> chosen = {0xFFFF00FF, 0x00FF00FF, 0x80FF00FF, 0x00FF00FE,
                                                            0xFFFE00FF, 0x00FF01FF, 0xFF000000, 0x00FFFFFF};
    return b < 128 ? chosen[b % chosen.size()] : mixed(b);
}

struct picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// Half away from zero in double; no place at all for NaN, infinities and |v| >= 1e9.
bool place(float value, long long& placed) {
    const double v = value;
    if (!(std::fabs(v) < 1.0e9)) return false;
    placed = static_cast<long long>(std::round(v));
    return true;
}

void model_draw(picture& target, float x, float y, const picture& drawn, draw_mode how) {
    long long left = 0;
    long long top = 0;
    if (!place(x, left) || !place(y, top)) return;
    const picture source = drawn;  // as it was, when a picture is drawn onto itself
    for (int sy = 0; sy < source.height; ++sy) {
        const long long ty = top + sy;
        if (ty < 0 || ty >= target.height) continue;
        for (int sx = 0; sx < source.width; ++sx) {
            const long long tx = left + sx;
            if (tx < 0 || tx >= target.width) continue;
            const std::uint32_t p = source.pixels[static_cast<std::size_t>(sy) * source.width + sx];
            std::uint32_t& to = target.row(static_cast<int>(ty))[tx];
            if (how == draw_mode::copy)
                to = p;
            else if ((p & 0x00FFFFFFu) != 0x00FF00FFu)
                to = p & 0x00FFFFFFu;
        }
    }
}

// A 24-bit BMP of width x height, bottom-up or top-down, holding the colours given row by row
// from the top.
std::vector<std::uint8_t> bitmap_file(int width, int height, bool top_down,
                                      const std::vector<std::uint32_t>& colours) {
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixel_offset = 14 + 40;
    std::vector<std::uint8_t> file(pixel_offset + static_cast<std::size_t>(stride) * height, 0);
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, pixel_offset, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(top_down ? -height : height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y) {
        const int file_row = top_down ? y : height - 1 - y;
        for (int x = 0; x < width; ++x)
            put(pixel_offset + static_cast<std::size_t>(file_row) * stride + x * 3,
                colours[static_cast<std::size_t>(y) * width + x], 3);
    }
    return file;
}

// ---- The two sides ----

std::array<image_handle, image_count>& facility_images() {
    static std::array<image_handle, image_count> made = [] {
        std::array<image_handle, image_count> handles{};
        for (int i = 0; i < image_count; ++i)
            handles[i] = create_image(image_sizes[i].width, image_sizes[i].height, 0, 0, true);
        return handles;
    }();
    return made;
}

image_handle facility_picture(int index) { return index == the_screen ? screen() : facility_images()[index]; }

// Written directly, as the facility's own drawing and loading write: first telling the frame's
// record, so that no draw waiting for the unlock takes pixels written after it.
image& picture_to_write(int index) {
    image& written = *facility_picture(index);
    before_writing(written);
    return written;
}

struct model_state {
    std::array<picture, image_count + 1> pictures;  // the images, then the screen
    picture shown;                                  // what the model window shows
    int depth = 0;
    int frame_first = 0;  // the lines the unlocks of the frame being drawn named so far
    int frame_last = -1;
    line_set named_since_take;
    line_set last_frame_named;
    bool last_frame_on_show = false;  // a frame was unlocked, and nothing written onto the screen since

    picture& screen_picture() { return pictures[the_screen]; }
};

model_state model;

// What writes onto the screen outside a lock is not marked until a later frame names its lines.
void note_write_to(int index) {
    if (index == the_screen && model.depth == 0) model.last_frame_on_show = false;
}

picture blank(int width, int height, std::uint32_t fill) {
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, fill)};
}

picture& patterned_model(int index, std::uint32_t seed) {
    picture& p = model.pictures[index];
    for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = patterned(seed, i);
    return p;
}

void fill_image(int index, std::uint32_t seed) {
    const picture& p = patterned_model(index, seed);
    std::copy(p.pixels.begin(), p.pixels.end(), picture_to_write(index).writable_pixels().begin());
    note_write_to(index);
}

// A new image of the same size assigned over the old one.
void assign_image(int index, std::uint32_t seed) {
    const picture& p = patterned_model(index, seed);
    picture_to_write(index) = image(p.width, p.height, p.pixels);
    note_write_to(index);
}

void start_input() {
    close_frame();
    open_frame(screen_width, screen_height);
    model = model_state{};
    for (int i = 0; i < image_count; ++i) {
        model.pictures[i] = blank(image_sizes[i].width, image_sizes[i].height, 0);
        fill_image(i, static_cast<std::uint32_t>(i * 11 + 1));
    }
    model.screen_picture() = blank(screen_width, screen_height, 0);
    model.shown = model.screen_picture();
}

// ---- Checks ----

void check_same(const std::vector<std::uint32_t>& facility, const picture& expected, const char* what) {
    if (facility.size() != expected.pixels.size()) fail(what);
    const auto at = std::mismatch(facility.begin(), facility.end(), expected.pixels.begin());
    if (at.first == facility.end()) return;
    const auto i = at.first - facility.begin();
    std::fprintf(stderr, "frame_sequence_fuzz: %s: at (%d, %d) of %d x %d: %08x, not %08x\n", what,
                 static_cast<int>(i % expected.width), static_cast<int>(i / expected.width), expected.width,
                 expected.height, *at.first, *at.second);
    std::abort();
}

void check_images() {
    for (int i = 0; i < image_count; ++i)
        check_same(facility_images()[i]->pixels(), model.pictures[i], "an image differs from its model");
}

// Read as the drawing reads it, with the draws that wait for the unlock carried out first.
void check_screen() {
    carry_out_recorded_draws();
    check_same(screen()->pixels(), model.screen_picture(), "the screen differs from its model");
}

void check_shown_lines(const line_set& lines) {
    const std::vector<std::uint32_t>& on_screen = screen()->pixels();
    for (int y = 0; y < screen_height; ++y) {
        if (!lines[y]) continue;
        const auto row = on_screen.begin() + static_cast<std::ptrdiff_t>(y) * screen_width;
        if (!std::equal(row, row + screen_width, model.shown.row(y))) {
            std::fprintf(stderr, "frame_sequence_fuzz: line %d, named by the last frame, is not shown after a take\n",
                         y);
            std::abort();
        }
    }
}

// ---- Operations ----

void lock() {
    if (model.depth == deepest_lock) return;
    lock_screen();
    if (model.depth++ == 0) {
        model.frame_first = 0;
        model.frame_last = -1;
    }
}

void name_lines(int first_line, int last_line) {
    const int first = std::max(first_line, 0);
    const int last = last_line < 0 ? screen_height - 1 : std::min(last_line, screen_height - 1);
    if (first > last) return;
    if (model.frame_first > model.frame_last) {
        model.frame_first = first;
        model.frame_last = last;
    } else {
        model.frame_first = std::min(model.frame_first, first);
        model.frame_last = std::max(model.frame_last, last);
    }
}

void unlock(int first_line, int last_line) {
    unlock_screen(first_line, last_line);
    if (model.depth == 0) return;
    name_lines(first_line, last_line);
    if (--model.depth > 0) return;
    model.last_frame_named.reset();
    for (int y = model.frame_first; y <= model.frame_last; ++y) model.last_frame_named.set(y);
    model.named_since_take |= model.last_frame_named;
    model.last_frame_on_show = true;
}

void draw(int target, float x, float y, int source, draw_mode how) {
    draw_image(facility_picture(target), x, y, facility_picture(source), how);
    model_draw(model.pictures[target], x, y, model.pictures[source], how);
    note_write_to(target);
}

void write_pixels(reader& in, int index) {
    picture& p = model.pictures[index];
    const int y = in.byte() % p.height;
    const int first = in.byte() % p.width;
    const int end = std::min(p.width, first + 1 + in.byte() % 8);
    std::uint32_t* row = picture_to_write(index).writable_row(y);
    for (int x = first; x < end; ++x) row[x] = p.row(y)[x] = written_colour(in.byte());
    note_write_to(index);
}

void load_bitmap_into(reader& in, int index) {
    const int width = 1 + in.byte() % 8;
    const int height = 1 + in.byte() % 8;
    const bool top_down = (in.byte() & 1) != 0;
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(width) * height);
    for (std::uint32_t& c : colours) {
        const std::uint8_t b = in.byte();
        c = b % 3 == 0 ? transparent_colour : mixed(b) & 0x00FFFFFFu;
    }
    const std::vector<std::uint8_t> file = bitmap_file(width, height, top_down, colours);
    if (load_bitmap_from_memory(file.data(), file.size(), facility_picture(index)) != load_result::loaded)
        fail("a well-formed 24-bit bitmap was not loaded");
    picture& p = model.pictures[index];
    for (int y = 0; y < std::min(height, p.height); ++y)
        for (int x = 0; x < std::min(width, p.width); ++x)
            p.row(y)[x] = 0xFF000000u | colours[static_cast<std::size_t>(y) * width + x];
    note_write_to(index);
}

void read_screen() { check_screen(); }

// Frames taken together may have their rectangles joined, so a line between two named ones counts.
bool named_between(const line_set& named, int y) {
    bool above = false;
    bool below = false;
    for (int line = 0; line < screen_height; ++line) {
        if (!named[static_cast<std::size_t>(line)]) continue;
        above = above || line <= y;
        below = below || line >= y;
    }
    return above && below;
}

void take_region() {
    if (model.depth != 0) return;
    std::lock_guard guard(facility_lock());
    region taken;
    if (take_changed_region(taken)) {
        const std::vector<std::uint32_t>& on_screen = screen()->pixels();
        for (const rect& r : taken.rects()) {
            if (r.x < 0 || r.y < 0 || r.right() > screen_width || r.bottom() > screen_height)
                fail("a changed rectangle reaches outside the screen");
            for (int y = r.y; y < r.bottom(); ++y) {
                if (!named_between(model.named_since_take, y))
                    fail("a changed rectangle holds a line outside those the frames since the last take named");
                std::copy_n(on_screen.begin() + static_cast<std::ptrdiff_t>(y) * screen_width + r.x, r.width,
                            model.shown.row(y) + r.x);
            }
        }
    }
    model.named_since_take.reset();
    if (model.last_frame_on_show) check_shown_lines(model.last_frame_named);
}

int any_picture(reader& in) { return in.byte() % (image_count + 1); }
int an_image(reader& in) { return in.byte() % image_count; }

void play_one(reader& in) {
    switch (in.byte() % 12) {
        case 0:
        case 1:
            lock();
            break;
        case 2:
        case 3: {
            const int first = line_number(in);
            unlock(first, line_number(in));
            break;
        }
        case 4:
        case 5:
        case 6: {
            const int source = any_picture(in);
            const draw_mode how = mode(in);
            const float x = position(in);
            draw(the_screen, x, position(in), source, how);
            break;
        }
        case 7: {
            const int target = an_image(in);
            const int source = any_picture(in);
            const draw_mode how = mode(in);
            const float x = position(in);
            draw(target, x, position(in), source, how);
            break;
        }
        case 8:
            write_pixels(in, any_picture(in));
            break;
        case 9: {
            const int index = any_picture(in);
            const int how = in.byte() % 3;
            if (how == 0)
                load_bitmap_into(in, index);
            else if (how == 1)
                fill_image(index, in.byte());
            else
                assign_image(index, in.byte());
            break;
        }
        case 10:
            read_screen();
            break;
        default:
            take_region();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t count) {
    start_input();
    reader in(data, count);
    while (in.more()) {
        play_one(in);
        check_images();
        if (model.depth == 0) check_screen();
    }
    while (model.depth > 0) unlock(0, -1);
    check_screen();
    take_region();
    return 0;
}
