#include "opaque_runs.h"

#include "colour_key.h"

void find_opaque_runs(const std::uint32_t* pixels, int width, int height, opaque_runs& found) {
    // clear() keeps what was allocated, so a picture found again needs no more memory than before.
    found.row_starts.clear();
    found.runs.clear();
    found.colours.clear();
    found.bounds = {};
    for (int y = 0; y < height; ++y, pixels += width) {
        found.row_starts.push_back(static_cast<std::uint32_t>(found.runs.size()));
        for (int x = 0; x < width;) {
            while (x < width && is_transparent(pixels[x])) ++x;
            const int start = x;
            while (x < width && !is_transparent(pixels[x])) ++x;
            if (x == start) continue;
            found.runs.push_back({start, x - start, static_cast<std::uint32_t>(found.colours.size())});
            for (int i = start; i < x; ++i) found.colours.push_back(pixels[i] & colour_bytes);
            found.bounds = bounding(found.bounds, {start, y, x - start, 1});
        }
    }
    found.row_starts.push_back(static_cast<std::uint32_t>(found.runs.size()));
}
