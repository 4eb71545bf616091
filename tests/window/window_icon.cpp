/*
 * Reads icons from two places into the same form, rows top to bottom with one 32-bit value per
 * pixel, so that they can be compared directly. One function takes the images a window carries in
 * its _NET_WM_ICON property, the other picks one size out of the .ico file. Absent or cut-off data
 * gives fewer icons or none, not an exception.
 */
#include "window_icon.h"

#include <X11/Xatom.h>

#include <fstream>
#include <iterator>
#include <string>

std::vector<icon_image> window_icons(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<icon_image> icons;
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success || data == nullptr)
        return icons;
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    // Images follow one another as width, height, then the pixels: a 16 by 16 icon takes 258
    // items, so the next starts at 258.
    for (unsigned long at = 0; at + 2 <= count;) {
        const auto width = static_cast<int>(items[at]);
        const auto height = static_cast<int>(items[at + 1]);
        const unsigned long size = static_cast<unsigned long>(width) * static_cast<unsigned long>(height);
        // An empty or cut-off image ends the walk, since the next start depends on its size; the
        // icons before it are kept.
        if (size == 0 || at + 2 + size > count) break;
        icon_image icon{width, height, {}};
        for (unsigned long i = 0; i < size; ++i) icon.pixels.push_back(static_cast<std::uint32_t>(items[at + 2 + i]));
        icons.push_back(std::move(icon));
        at += 2 + size;
    }
    XFree(data);
    return icons;
}

// The .ico's images are 32-bit bitmaps, rows bottom to top, each behind a header of 40 bytes.
std::optional<icon_image> program_icon(int size) {
    std::ifstream in(std::string(SEASIDE_ASSETS_DIR) + "/seaside.ico", std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Checks no bounds itself: the file's size must be tested before each call.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    if (file.size() < 6) return std::nullopt;
    const std::size_t count = file[4] | file[5] << 8;
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= file.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        // The width is one byte, so 256 is compared as 0, which is how the format writes it.
        if (file[entry] != static_cast<std::uint8_t>(size)) continue;
        const std::size_t colours = u32(entry + 12) + 40;
        if (colours + static_cast<std::size_t>(size) * size * 4 > file.size()) return std::nullopt;
        icon_image icon{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
        // Turns the rows over: at size 16, row 0 is read from stored row 15.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                icon.pixels[static_cast<std::size_t>(y) * size + x] =
                    u32(colours + (static_cast<std::size_t>(size - 1 - y) * size + x) * 4);
        return icon;
    }
    return std::nullopt;
}
