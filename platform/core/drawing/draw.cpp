#include "core/drawing/draw.h"

#include "core/drawing/keyed_row.h"

#include <algorithm>
#include <cstring>

namespace {

void copy_pixels(std::uint32_t* to, const std::uint32_t* from, int count) {
    std::memmove(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
}

void copy_rows(image& target, const image& source, int left, int top, const rect& area) {
    const int from_x = area.x - left;
    const int from_y = area.y - top;
    const std::span<std::uint32_t> to = target.writable_pixels();
    const auto at = [](const image& of, int x, int y) { return static_cast<std::size_t>(y) * of.width + x; };
    if (area.width == source.width && area.width == target.width) {
        // Rows of one width lie back to back in both, as with the background: one copy for all.
        copy_pixels(&to[at(target, 0, area.y)], source.row(from_y), area.width * area.height);
        return;
    }
    // An image copied onto itself lower down is copied from its bottom row up, so that no row is
    // read after it has been written.
    const bool upwards = &target == &source && area.y > from_y;
    for (int i = 0; i < area.height; ++i) {
        const int r = upwards ? area.height - 1 - i : i;
        copy_pixels(&to[at(target, area.x, area.y + r)], source.row(from_y + r) + from_x, area.width);
    }
}

// Only the runs that are not magenta are written, each cut to the columns of the area.
void key_rows(image& target, image& source, int left, int top, const rect& area) {
    // The runs first: drawn onto itself, the image's runs are those of its pixels before the draw.
    const opaque_runs& found = source.runs();
    const std::span<std::uint32_t> pixels = target.writable_pixels();
    const std::span<const opaque_run> runs = found.runs;
    for (int y = area.y; y < area.bottom(); ++y) {
        const auto source_row = static_cast<std::size_t>(y - top);
        const std::uint32_t first_run = found.row_starts[source_row];
        key_row(&pixels[static_cast<std::size_t>(y) * target.width], left,
                runs.subspan(first_run, found.row_starts[source_row + 1] - first_run), found.colours.data(),
                area.x - left, area.right() - left);
    }
}

}  // namespace

rect covered_part(const image& target, int left, int top, const image& source) {
    const long long x = std::max(0, left);
    const long long y = std::max(0, top);
    const long long right = std::min<long long>(target.width, static_cast<long long>(left) + source.width);
    const long long bottom = std::min<long long>(target.height, static_cast<long long>(top) + source.height);
    if (right <= x || bottom <= y) return {};
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(right - x), static_cast<int>(bottom - y)};
}

void draw_within(image& target, image& source, int left, int top, bool colour_keyed, const rect& area) {
    const rect part = intersection(covered_part(target, left, top, source), area);
    if (part.empty()) return;
    if (colour_keyed)
        key_rows(target, source, left, top, part);
    else
        copy_rows(target, source, left, top, part);
}
