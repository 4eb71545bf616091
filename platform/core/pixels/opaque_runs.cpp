#include "opaque_runs.h"

#include "colour_key.h"

void find_opaque_runs(const std::uint32_t* pixels, int width, int height, opaque_runs& found) {
    // clear() keeps what was allocated, so a picture found again needs no more memory than before.
    found.row_starts.clear();
    found.runs.clear();
    found.colours.clear();
    found.bounds = {};
    for (int y = 0; y < height; ++y, pixels += width) {
        const std::size_t first_run = found.runs.size();
        const std::size_t first_colour = found.colours.size();
        found.row_starts.push_back(static_cast<std::uint32_t>(first_run));
        std::size_t colour_count = first_colour;
        for (int x = 0; x < width;) {
            while (x < width && is_transparent(pixels[x])) ++x;
            const int start = x;
            while (x < width && !is_transparent(pixels[x])) ++x;
            if (x == start) continue;
            found.runs.push_back({start, x - start, static_cast<std::uint32_t>(colour_count)});
            colour_count += static_cast<std::size_t>(x - start);
        }
        if (found.runs.size() == first_run) continue;

        // A row's colours made room for and its runs' bounds taken once: for each run, on pictures
        // of short runs, they cost more than finding the runs.
        found.colours.resize(colour_count);
        std::uint32_t* colour = found.colours.data() + first_colour;
        for (std::size_t i = first_run; i < found.runs.size(); ++i) {
            const opaque_run& run = found.runs[i];
            for (int x = run.start; x < run.start + run.length; ++x) *colour++ = pixels[x] & colour_bytes;
        }
        const int start = found.runs[first_run].start;
        const int end = found.runs.back().start + found.runs.back().length;
        found.bounds = bounding(found.bounds, {start, y, end - start, 1});
    }
    found.row_starts.push_back(static_cast<std::uint32_t>(found.runs.size()));
}
