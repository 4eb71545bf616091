#pragma once

// Rectangles of a frame, and a small set of them that stand for a region: what changed, or what a
// frame has to be drawn again in.

#include <algorithm>
#include <array>
#include <span>

struct rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    friend bool operator==(const rect&, const rect&) = default;
};

rect intersection(const rect& a, const rect& b);
// The smallest rectangle that holds both; an empty one adds nothing.
rect bounding(const rect& a, const rect& b);
inline bool overlap(const rect& a, const rect& b) { return !intersection(a, b).empty(); }
inline rect lines(int width, int first, int last) { return {0, first, width, last - first + 1}; }

// A few rectangles that never overlap. One that would is merged with those it meets into their
// bounding rectangle, and when there is no room left the new one joins the one it grows least,
// so the region may come to hold a little more than what was added, never less.
class region {
public:
    static constexpr int capacity = 8;

    void add(const rect& added);
    void add(const region& other);
    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    std::span<const rect> rects() const { return {rects_.data(), static_cast<std::size_t>(count_)}; }

    // The part within lines first..last.
    region within_lines(int first, int last) const;
    bool holds_only_lines(int first, int last) const;

private:
    void remove(int index);

    std::array<rect, capacity> rects_{};
    int count_ = 0;
};
