/*
 * Compares two pictures pixel by pixel and puts the result into words for a test's message.
 */
#include "picture.h"

#include <cstdio>

std::string difference(const picture& seen, const picture& expected) {
    // Must come first: the loops index both pictures by the size of seen.
    if (seen.width != expected.width || seen.height != expected.height)
        return "size " + std::to_string(seen.width) + " x " + std::to_string(seen.height) + " instead of " +
               std::to_string(expected.width) + " x " + std::to_string(expected.height);
    // The mismatch is tested before count++, so that all differing pixels count but only the first
    // is described.
    long count = 0;
    std::string first;
    for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x)
            if (seen.at(x, y) != expected.at(x, y) && count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "first at (%d, %d): 0x%06X instead of 0x%06X", x, y,
                              static_cast<unsigned>(seen.at(x, y)), static_cast<unsigned>(expected.at(x, y)));
                first = text;
            }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ, " + first;
}
