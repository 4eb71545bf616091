#pragma once

// One row of a colour-keyed draw, apart from the images, so that it also runs where the compiler
// checks every pointer it forms, in a constant expression. A pointer before an image's first
// pixel is undefined even when nothing is written through it, and no check at run time sees one.

#include "core/pixels/opaque_runs.h"

#include <algorithm>
#include <cstdint>
#include <span>

// Writes the runs of one source row, cut to the source's columns first_column to end_column, into
// the target's row that starts at to. The source's column 0 falls on the target's column left,
// which is negative where the picture hangs over the left edge; colours holds the runs' pixels.
constexpr void key_row(std::uint32_t* to, int left, std::span<const opaque_run> runs, const std::uint32_t* colours,
                       int first_column, int end_column) {
    for (const opaque_run& run : runs) {
        const int start = std::max(run.start, first_column);
        const int end = std::min(run.start + run.length, end_column);
        // The column is worked out first: to + left alone would lie before the row.
        if (start < end) std::copy_n(colours + run.colours + (start - run.start), end - start, to + (left + start));
    }
}
