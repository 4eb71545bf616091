#include "web/window/web_layout.h"

#include <algorithm>
#include <optional>

namespace {

// The two pairs of buttons: left and right side by side, up and down one over the other.
struct pairs {
    int button, gap;
    int across() const { return 2 * button + gap; }
    // The band below the scene, or each column beside it, with a gap all round the pairs.
    int band() const { return across() + 2 * gap; }
    // Both pairs abreast, a gap between them and at either end.
    bool fit_across(int width) const { return 3 * button + 5 * gap <= width; }
};

// Left and right with their left edge at x, up and down with their right edge at right, the pair
// of up and down from top, left and right centred on it.
void place_pairs(page_layout& layout, const pairs& p, int x, int right, int top) {
    const int middle = top + (p.across() - p.button) / 2;
    layout.buttons[left_button] = {x, middle, p.button, p.button};
    layout.buttons[right_button] = {x + p.button + p.gap, middle, p.button, p.button};
    layout.buttons[up_button] = {right - p.button, top, p.button, p.button};
    layout.buttons[down_button] = {right - p.button, top + p.button + p.gap, p.button, p.button};
}

bool fits(int frame_width, int frame_height, int factor, int room_width, int room_height) {
    return frame_width * factor <= room_width && frame_height * factor <= room_height;
}

// The band at the room's foot, the line (line_height tall, or none) just above it, and the scene
// centred in the room above the band, raised above the line where it would cover it; nullopt where
// they do not fit.
std::optional<page_layout> below(int frame_width, int frame_height, int room_width, int room_height, const pairs& p,
                                 int line_height) {
    const int line_foot = room_height - p.band();
    const int line_top = line_foot - line_height;
    const int factor = largest_fitting_factor(frame_width, frame_height, room_width, line_top);
    if (!fits(frame_width, frame_height, factor, room_width, line_top) || !p.fit_across(room_width))
        return std::nullopt;
    page_layout layout;
    layout.controls = controls_place::below;
    const int scene_height = frame_height * factor;
    layout.scene = {factor, (room_width - frame_width * factor) / 2,
                    std::min((line_foot - scene_height) / 2, line_top - scene_height)};
    place_pairs(layout, p, p.gap, room_width - p.gap, line_foot + p.gap);
    layout.line_lift = room_height - line_foot;
    return layout;
}

// The scene centred between a column on either side, the pairs level with its foot where the room
// holds them there.
std::optional<page_layout> beside(int frame_width, int frame_height, int room_width, int room_height, const pairs& p) {
    const int factor = largest_fitting_factor(frame_width, frame_height, room_width - 2 * p.band(), room_height);
    if (!fits(frame_width, frame_height, factor, room_width - 2 * p.band(), room_height) || p.across() > room_height)
        return std::nullopt;
    page_layout layout;
    layout.controls = controls_place::beside;
    layout.scene = centred_view(frame_width, frame_height, factor, room_width, room_height);
    const int foot = layout.scene.y + frame_height * factor;
    place_pairs(layout, p, p.gap, room_width - p.gap, std::clamp(foot - p.across(), 0, room_height - p.across()));
    return layout;
}

// The scene as large as the room holds it, the pairs over its bottom corners, or the room's where
// the scene is cut; smaller buttons where the scene is too small for them.
page_layout over(int frame_width, int frame_height, int room_width, int room_height, const pairs& wanted) {
    page_layout layout;
    layout.controls = controls_place::over;
    const int factor = largest_fitting_factor(frame_width, frame_height, room_width, room_height);
    layout.scene = centred_view(frame_width, frame_height, factor, room_width, room_height);
    const int right = std::min(room_width, layout.scene.x + frame_width * factor);
    const int foot = std::min(room_height, layout.scene.y + frame_height * factor);
    const int width = right - layout.scene.x, height = foot - layout.scene.y;
    const int gap = std::min(wanted.gap, std::min(width, height) / 16);
    const pairs p{std::max(1, std::min({wanted.button, (width - 5 * gap) / 3, (height - 3 * gap) / 2})), gap};
    place_pairs(layout, p, layout.scene.x + p.gap, right - p.gap, foot - p.gap - p.across());
    return layout;
}

page_layout lay_out_in(int frame_width, int frame_height, int room_width, int room_height,
                       const controls_and_line& extras) {
    if (extras.button <= 0) {
        const int factor = largest_fitting_factor(frame_width, frame_height, room_width, room_height);
        return {centred_view(frame_width, frame_height, factor, room_width, room_height), controls_place::none, {}};
    }
    const pairs p{extras.button, extras.gap};
    const std::optional<page_layout> tall =
        below(frame_width, frame_height, room_width, room_height, p, extras.line_height);
    const std::optional<page_layout> wide = beside(frame_width, frame_height, room_width, room_height, p);
    if (tall && wide) {
        if (tall->scene.factor != wide->scene.factor) return tall->scene.factor > wide->scene.factor ? *tall : *wide;
        return room_height > room_width ? *tall : *wide;
    }
    if (tall) return *tall;
    if (wide) return *wide;
    return over(frame_width, frame_height, room_width, room_height, p);
}

// The lowest device pixel row the scene or the controls take, plus one.
int foot_of(const page_layout& layout, int frame_height) {
    int foot = layout.scene.y + frame_height * layout.scene.factor;
    if (layout.controls != controls_place::none)
        for (const rect& button : layout.buttons) foot = std::max(foot, button.bottom());
    return foot;
}

}  // namespace

page_layout lay_out_page(int frame_width, int frame_height, int room_width, int room_height,
                         const controls_and_line& extras) {
    const page_layout whole = lay_out_in(frame_width, frame_height, room_width, room_height, extras);
    const int above_line = room_height - extras.line_height;
    if (whole.controls == controls_place::below || extras.line_height <= 0 || above_line < 1 ||
        foot_of(whole, frame_height) <= above_line)
        return whole;
    // Raised, at the same factor, where the room above the line still holds it all; else smaller,
    // the line under everything.
    const int rise = foot_of(whole, frame_height) - above_line;
    int top = whole.scene.y;
    if (whole.controls != controls_place::none)
        for (const rect& button : whole.buttons) top = std::min(top, button.y);
    if (top < rise) {
        page_layout smaller = lay_out_in(frame_width, frame_height, room_width, above_line,
                                         {extras.button, extras.gap, 0});
        smaller.line_lift = 0;
        return smaller;
    }
    page_layout raised = whole;
    raised.scene.y -= rise;
    if (raised.controls != controls_place::none)
        for (rect& button : raised.buttons) button.y -= rise;
    return raised;
}
