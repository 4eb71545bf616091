/*
 * Does the rectangle arithmetic and keeps a region's few rectangles apart. Adding one absorbs
 * whatever it overlaps, then stores the result or, when the region is full, joins it to a
 * neighbour and adds it again. Queries by lines work on the stored rectangles, which may cover
 * more than was added.
 */
#include "core/pixels/region.h"

#include <climits>

rect intersection(const rect& a, const rect& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    // Rectangles that only share an edge do not overlap.
    if (right <= x || bottom <= y) return {};
    return {x, y, right - x, bottom - y};
}

rect bounding(const rect& a, const rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

namespace {

// In long long, as the product of two sides can pass the range of int.
long long area(const rect& r) { return r.empty() ? 0 : static_cast<long long>(r.width) * r.height; }

}  // namespace

void region::remove(int index) {
    // The last rectangle fills the gap, so order is not kept and indexes change.
    rects_[static_cast<std::size_t>(index)] = rects_[static_cast<std::size_t>(count_ - 1)];
    --count_;
}

void region::add(const rect& added) {
    if (added.empty()) return;
    rect merged = added;
    // A merge can reach rectangles the added one did not: go round until none overlaps it.
    for (bool met = true; met;) {
        met = false;
        for (int i = 0; i < count_; ++i) {
            if (!overlap(merged, rects_[static_cast<std::size_t>(i)])) continue;
            merged = bounding(merged, rects_[static_cast<std::size_t>(i)]);
            remove(i);
            met = true;
            // The scan starts over with the larger rectangle; each round removes one, so it ends.
            break;
        }
    }
    if (count_ < capacity) {
        rects_[static_cast<std::size_t>(count_++)] = merged;
        return;
    }
    int least = 0;
    long long least_growth = LLONG_MAX;
    for (int i = 0; i < count_; ++i) {
        const rect& r = rects_[static_cast<std::size_t>(i)];
        // Joining {0, 0, 10, 10} with {10, 0, 5, 10} grows it from 100 to 150, by 50.
        const long long growth = area(bounding(r, merged)) - area(r);
        if (growth < least_growth) {
            least = i;
            least_growth = growth;
        }
    }
    merged = bounding(merged, rects_[static_cast<std::size_t>(least)]);
    remove(least);
    // Added afresh since the joined rectangle may now overlap others; there is room this time, so
    // it goes no deeper.
    add(merged);
}

void region::add(const region& other) {
    for (const rect& r : other.rects()) add(r);
}

region region::within_lines(int first, int last) const {
    region part;
    // Spans columns from -2^30 to 2^30 - 1, so that right() does not overflow.
    const rect band{INT_MIN / 2, first, INT_MAX, last - first + 1};
    for (const rect& r : rects()) part.add(intersection(r, band));
    return part;
}

bool region::holds_only_lines(int first, int last) const {
    return std::all_of(rects().begin(), rects().end(), [&](const rect& r) { return r.y >= first && r.bottom() <= last + 1; });
}
