#include "core/pixels/opaque_runs.h"

#include "core/pixels/colour_key.h"

#include <array>

namespace {

// Runs and colours are gathered here and appended a few dozen at a time: on a picture of short
// runs, appending each run and each pixel on its own costs more than finding them.
struct gathered {
    std::array<opaque_run, 64> runs;
    std::array<std::uint32_t, 256> colours;
    std::size_t run_count = 0;
    std::size_t colour_count = 0;

    void add_colour(opaque_runs& found, std::uint32_t pixel) {
        if (colour_count == colours.size()) put_colours(found);
        colours[colour_count++] = pixel & colour_bytes;
    }
    void add_run(opaque_runs& found, const opaque_run& run) {
        if (run_count == runs.size()) put_runs(found);
        runs[run_count++] = run;
    }
    void put_colours(opaque_runs& found) {
        found.colours.insert(found.colours.end(), colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(colour_count));
        colour_count = 0;
    }
    void put_runs(opaque_runs& found) {
        found.runs.insert(found.runs.end(), runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(run_count));
        run_count = 0;
    }
};

}  // namespace

void find_opaque_runs(const std::uint32_t* pixels, int width, int height, opaque_runs& found) {
    // clear() keeps what was allocated, so a picture found again needs no more memory than before.
    found.row_starts.clear();
    found.runs.clear();
    found.colours.clear();
    found.bounds = {};
    gathered added;
    for (int y = 0; y < height; ++y, pixels += width) {
        found.row_starts.push_back(static_cast<std::uint32_t>(found.runs.size() + added.run_count));
        int row_start = -1;
        int row_end = 0;
        for (int x = 0; x < width;) {
            while (x < width && is_transparent(pixels[x])) ++x;
            const int start = x;
            const std::size_t first_colour = found.colours.size() + added.colour_count;
            for (; x < width && !is_transparent(pixels[x]); ++x) added.add_colour(found, pixels[x]);
            if (x == start) continue;
            added.add_run(found, {start, x - start, static_cast<std::uint32_t>(first_colour)});
            if (row_start < 0) row_start = start;
            row_end = x;
        }
        // The runs of a row lie left to right: its bounds are those of the first and the last.
        if (row_start >= 0) found.bounds = bounding(found.bounds, {row_start, y, row_end - row_start, 1});
    }
    added.put_runs(found);
    added.put_colours(found);
    found.row_starts.push_back(static_cast<std::uint32_t>(found.runs.size()));
}
