#pragma once

// The runs of pixels in each row of an image that a transparent draw writes: those that are not
// magenta, kept with the top byte already cleared as the draw writes them. Found once for each
// version of an image, so that a draw copies the runs whole and skips the see-through parts
// instead of testing every pixel again.

#include "core/pixels/region.h"

#include <cstdint>
#include <vector>

struct opaque_run {
    std::int32_t start;   // column
    std::int32_t length;
    std::uint32_t colours;  // where its pixels begin in opaque_runs::colours
};

struct opaque_runs {
    std::uint64_t version = 0;  // of the image they were found in; 0: none found yet
    std::vector<std::uint32_t> row_starts;  // runs of row y: runs[row_starts[y]] to runs[row_starts[y + 1]]
    std::vector<opaque_run> runs;
    std::vector<std::uint32_t> colours;
    rect bounds;  // of all the runs, within the image: all a transparent draw can write
};

// Finds the runs of width x height pixels, rows back to back, into found, whose version it leaves.
void find_opaque_runs(const std::uint32_t* pixels, int width, int height, opaque_runs& found);
