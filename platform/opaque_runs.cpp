/*
 * Finds an image's runs on demand and keeps them inside the image, so the reference returned is
 * refilled by a later call once the image has a new version. A matching version returns at once;
 * otherwise one pass over the rows rebuilds everything.
 */
#include "opaque_runs.h"

#include "image.h"

const opaque_runs& opaque_runs_of(image& source) {
    opaque_runs& found = facility_pixels::runs(source);
    if (found.version == source.version()) return found;
    // clear() keeps what was allocated, so a picture found again needs no more memory than before.
    found.row_starts.clear();
    found.runs.clear();
    found.colours.clear();
    found.bounds = {};
    for (int y = 0; y < source.height; ++y) {
        found.row_starts.push_back(static_cast<std::uint32_t>(found.runs.size()));
        const std::uint32_t* pixels = facility_pixels::row(source, y);
        for (int x = 0; x < source.width;) {
            while (x < source.width && is_transparent(pixels[x])) ++x;
            const int start = x;
            while (x < source.width && !is_transparent(pixels[x])) ++x;
            // Happens only at the end of a row, after trailing magenta or in a row without any
            // other colour.
            if (x == start) continue;
            // With M for magenta, a row M M A B M C gives the runs (2, 2) and (5, 1), the second's
            // colours starting two after the first's.
            found.runs.push_back({start, x - start, static_cast<std::uint32_t>(found.colours.size())});
            for (int i = start; i < x; ++i) found.colours.push_back(pixels[i] & colour_bytes);
            found.bounds = bounding(found.bounds, {start, y, x - start, 1});
        }
    }
    // One entry past the last row, so that row y + 1 can be looked up for every row.
    found.row_starts.push_back(static_cast<std::uint32_t>(found.runs.size()));
    // Set last: if an allocation throws midway, the old version stays and the next call searches
    // again.
    found.version = source.version();
    return found;
}
