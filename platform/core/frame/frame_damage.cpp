#include "core/frame/frame_damage.h"

#include "core/drawing/draw.h"
#include "core/lock/facility_lock.h"

#include <array>
#include <mutex>

namespace {

struct placed_draw {
    image* source = nullptr;
    std::uint64_t version = 0;
    int left = 0;
    int top = 0;
    rect visible;  // on the screen, after clipping
    bool colour_keyed = false;

    bool same_as(const placed_draw& other) const {
        return source == other.source && version == other.version && left == other.left && top == other.top &&
               colour_keyed == other.colour_keyed;
    }
};

// The scene makes three draws a frame; a frame of more is drawn whole.
constexpr int most_draws = 32;

struct frame_record {
    std::array<placed_draw, most_draws> draws;
    int count = 0;
};

image* screen = nullptr;
frame_record last_frame;
frame_record this_frame;
// The screen holds what last_frame's draws made, and nothing has been written into it since.
bool last_frame_on_screen = false;
// Every change to the screen's pixels has been marked, so the window will show all of them.
bool marks_complete = true;

bool recording = false;  // between the outermost lock and its unlock
bool followable = true;  // every draw of this frame is in this_frame, and nothing else wrote the screen
bool deferring = true;   // this frame's draws wait for the unlock

void carry_out(const placed_draw& draw, const rect& area) {
    draw_within(*screen, *draw.source, draw.left, draw.top, draw.colour_keyed, area);
}

void carry_out_all(const frame_record& frame, const rect& area) {
    for (int i = 0; i < frame.count; ++i) carry_out(frame.draws[static_cast<std::size_t>(i)], area);
}

rect whole_screen() { return {0, 0, screen->width, screen->height}; }

// Where a draw can write: a colour-keyed one leaves the see-through edges of its image alone.
rect footprint(const image& target, image& source, int left, int top, bool colour_keyed) {
    const rect covered = covered_part(target, left, top, source);
    if (!colour_keyed || covered.empty()) return covered;
    const rect opaque = source.runs().bounds;
    return intersection(covered, {left + opaque.x, top + opaque.y, opaque.width, opaque.height});
}

// From here on this frame's draws are carried out as they come.
void stop_deferring() {
    if (!recording || !deferring) return;
    carry_out_all(this_frame, whole_screen());
    deferring = false;
}

region damage_since_last_frame() {
    region damage;
    for (int i = 0; i < this_frame.count; ++i) {
        const placed_draw& now = this_frame.draws[static_cast<std::size_t>(i)];
        const placed_draw& before = last_frame.draws[static_cast<std::size_t>(i)];
        if (now.same_as(before)) continue;
        damage.add(before.visible);
        damage.add(now.visible);
    }
    return damage;
}

// Only what changed is drawn again and marked.
region finish_comparable_frame(int first_line, int last_line) {
    const region damage = damage_since_last_frame();
    if (deferring)
        for (const rect& area : damage.rects()) carry_out_all(this_frame, area);
    marks_complete = damage.holds_only_lines(first_line, last_line);
    return damage.within_lines(first_line, last_line);
}

region finish_whole_frame(int first_line, int last_line) {
    if (deferring) carry_out_all(this_frame, whole_screen());
    region drawn;
    for (int i = 0; i < this_frame.count; ++i) drawn.add(this_frame.draws[static_cast<std::size_t>(i)].visible);
    const bool whole_screen_named = first_line == 0 && last_line == screen->height - 1;
    marks_complete = whole_screen_named || (marks_complete && followable && drawn.holds_only_lines(first_line, last_line));
    region marked;
    if (first_line <= last_line) marked.add(lines(screen->width, first_line, last_line));
    return marked;
}

}  // namespace

void start_frame_record() {
    recording = true;
    followable = true;
    deferring = true;
    this_frame.count = 0;
}

region finish_frame_record(int first_line, int last_line) {
    const bool comparable = followable && last_frame_on_screen && marks_complete && this_frame.count > 0 &&
                            this_frame.count == last_frame.count;
    const region marked =
        comparable ? finish_comparable_frame(first_line, last_line) : finish_whole_frame(first_line, last_line);
    last_frame_on_screen = followable;
    if (followable) last_frame = this_frame;
    recording = false;
    return marked;
}

void draw_onto_screen(image& source, int left, int top, bool colour_keyed) {
    image& target = *screen;
    if (!recording) {
        // Outside any frame: a write into the screen like any other.
        before_writing(target);
        draw_within(target, source, left, top, colour_keyed, covered_part(target, left, top, source));
        return;
    }
    if (&source == &target || this_frame.count == most_draws) {
        stop_deferring();
        followable = false;
    }
    const rect visible = footprint(target, source, left, top, colour_keyed);
    if (followable)
        this_frame.draws[static_cast<std::size_t>(this_frame.count++)] = {&source, source.version(), left, top,
                                                                          visible, colour_keyed};
    if (!deferring) draw_within(target, source, left, top, colour_keyed, visible);
}

void carry_out_recorded_draws() {
    std::lock_guard guard(facility_lock());
    stop_deferring();
}

void before_writing(image& target) {
    std::lock_guard guard(facility_lock());
    stop_deferring();
    if (&target == screen) {
        if (recording) {
            followable = false;
        } else {
            last_frame_on_screen = false;
            marks_complete = false;
        }
    }
}

void forget_frame_record(image* new_screen) {
    screen = new_screen;
    recording = false;
    last_frame_on_screen = false;
    marks_complete = true;
    this_frame.count = 0;
    last_frame.count = 0;
}
