// The real-window suite's pictures for the browser cases, and its judgement of what the page shows.
//
//   page_frames pictures FOLDER
//     writes the three pictures, as the window cases give them to the program, into the folder.
//   page_frames judge
//     reads one request a line, "SCREENSHOT.png FACTOR LEFT TOP BUFFERS LINE_LEFT LINE_TOP
//     LINE_RIGHT LINE_BOTTOM [LEFT TOP RIGHT BOTTOM]...", and answers each with a line of JSON. The
//     screenshot is of the page in device pixels, the scene's canvas at LEFT, TOP of it at FACTOR
//     device pixels a scene pixel; the page's line of text covers the rectangle from LINE_LEFT,
//     LINE_TOP to LINE_RIGHT, LINE_BOTTOM (empty when it is hidden), and each further rectangle is
//     another of the page's own, a touch control's. BUFFERS is "standard", "real" or "missing:" and the
//     file names left out, comma-separated. The answer:
//       "layout": "" when every scene pixel is a block of one colour and all around the scene but
//                 the line and the other rectangles is black,
//       "ship", "lollipop": the corner each picture is drawn at, or null where none of it shows,
//       "scene": "" when the frame is the scene of those buffers with the pictures there.
//       "lit": how many pixels of the line's rectangle and of each further one are not black.
//     The real pictures carry no marks: they are looked for around where they start.

#include "scene_pictures.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

using bytes = std::vector<std::uint8_t>;

std::uint32_t big_endian_at(const bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit RGB or RGBA file, not interlaced, as Chromium writes its screenshots.
picture read_png(const std::string& file_name) {
    std::ifstream in(file_name, std::ios::binary);
    const bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto refuse = [&](const char* why) { return std::runtime_error(file_name + ": " + why); };
    if (file.size() < 8 || file[1] != 'P' || file[2] != 'N' || file[3] != 'G') throw refuse("no PNG");
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    bytes stream;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = big_endian_at(file, at);
        if (at + 12 + length > file.size()) throw refuse("cut short");
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR") {
            width = big_endian_at(file, at + 8);
            height = big_endian_at(file, at + 12);
            const std::uint8_t depth = data[8], colour = data[9], interlace = data[12];
            if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) throw refuse("not 8-bit RGB(A)");
            channels = colour == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            stream.insert(stream.end(), data, data + length);
        }
        at += 12 + length;
    }
    if (channels == 0) throw refuse("no header");
    const std::size_t row = std::size_t(width) * channels;
    bytes rows((row + 1) * height);
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK || size != rows.size())
        throw refuse("bad pixel stream");
    picture p(static_cast<int>(width), static_cast<int>(height), 0);
    bytes previous(row, 0), current(row);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t filter = rows[y * (row + 1)];
        const std::uint8_t* raw = &rows[y * (row + 1) + 1];
        for (std::size_t i = 0; i < row; ++i) {
            const int a = i >= std::size_t(channels) ? current[i - channels] : 0;
            const int b = previous[i];
            const int c = i >= std::size_t(channels) ? previous[i - channels] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
            current[i] = static_cast<std::uint8_t>(raw[i] + predicted);
        }
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* px = &current[x * channels];
            p.at(static_cast<int>(x), static_cast<int>(y)) = std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2];
        }
        std::swap(previous, current);
    }
    return p;
}

std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string json_point(const std::optional<point>& p) {
    if (!p) return "null";
    std::string text(1, '[');  // built up, as "[" + a temporary trips a false -Wrestrict in GCC 12
    text += std::to_string(p->x) + ", " + std::to_string(p->y) + "]";
    return text;
}

struct rectangle {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The page's own rectangles around the scene: its line and its controls.
struct page_parts {
    std::vector<rectangle> parts;
    bool hold(int x, int y) const {
        for (const rectangle& part : parts)
            if (part.holds(x, y)) return true;
        return false;
    }
};

// "" when each scene pixel is a factor × factor block of one colour and all else but the page's
// parts is black; the scene at one pixel a pixel goes into scene.
std::string take_scene(const picture& shot, int factor, point at, const page_parts& parts, picture& scene) {
    if (factor < 1 || at.x < 0 || at.y < 0 || at.x + window_width * factor > shot.width ||
        at.y + window_height * factor > shot.height)
        return "the scene at " + describe(at) + " times " + std::to_string(factor) + " does not fit the screenshot";
    scene = picture(window_width, window_height, 0);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const int sx = (x - at.x) / factor, sy = (y - at.y) / factor;
            const bool inside = x >= at.x && y >= at.y && sx < window_width && sy < window_height;
            if (!inside) {
                if (shot.at(x, y) != 0 && !parts.hold(x, y))
                    return "not black around the scene at " + describe(point{x, y});
            } else if ((x - at.x) % factor == 0 && (y - at.y) % factor == 0) {
                scene.at(sx, sy) = shot.at(x, y);
            } else if (shot.at(x, y) != scene.at(sx, sy)) {
                return "scene pixel " + describe(point{sx, sy}) + " is no block of one colour: device pixel " +
                       describe(point{x, y}) + " differs";
            }
        }
    return {};
}

// How many pixels of each part are not black, as a JSON list.
std::string json_lit(const picture& shot, const page_parts& parts) {
    std::string text(1, '[');
    for (const rectangle& part : parts.parts) {
        int lit = 0;
        for (int y = std::max(0, part.top); y < std::min(shot.height, part.bottom); ++y)
            for (int x = std::max(0, part.left); x < std::min(shot.width, part.right); ++x)
                lit += shot.at(x, y) != 0;
        if (text.size() > 1) text += ", ";
        text += std::to_string(lit);
    }
    return text + "]";
}

scene_buffers buffers_named(const std::string& name) {
    if (name == "standard") return standard_buffers();
    if (name == "real") return real_buffers();
    const std::string missing = "missing:";
    if (name.rfind(missing, 0) != 0) throw std::runtime_error("no such buffers: " + name);
    scene_buffers buffers = standard_buffers();
    std::stringstream names(name.substr(missing.size()));
    for (std::string file; std::getline(names, file, ',');) {
        picture& buffer = file == "background.bmp" ? buffers.background
                        : file == "goodship.bmp"   ? buffers.ship
                        : file == "lollipop.bmp"   ? buffers.lollipop
                                                   : throw std::runtime_error("no such picture: " + file);
        buffer = unloaded(buffer.width, buffer.height);
    }
    return buffers;
}

std::string judgement(const std::string& request) {
    std::istringstream words(request);
    std::string file, buffers_name;
    int factor = 0;
    point at;
    rectangle line;
    if (!(words >> file >> factor >> at.x >> at.y >> buffers_name >> line.left >> line.top >> line.right >> line.bottom))
        throw std::runtime_error("bad request: " + request);
    page_parts parts{{line}};
    for (rectangle part; words >> part.left >> part.top >> part.right >> part.bottom;) parts.parts.push_back(part);
    const scene_buffers buffers = buffers_named(buffers_name);
    picture scene;
    const picture shot = read_png(file);
    const std::string layout = take_scene(shot, factor, at, parts, scene);
    std::optional<point> ship, lollipop;
    std::string why = "no scene";
    if (layout.empty()) {
        if (buffers_name == "real") {
            ship = find_drawn(scene, buffers.background, buffers.ship, ship_start_range);
            lollipop = find_drawn(scene, buffers.background, buffers.lollipop, lollipop_range);
        } else {
            ship = find_ship(scene);
            lollipop = find_lollipop(scene);
        }
        why = difference(scene, composed(buffers, ship, lollipop));
    }
    return "{\"layout\": " + json_text(layout) + ", \"ship\": " + json_point(ship) +
           ", \"lollipop\": " + json_point(lollipop) + ", \"scene\": " + json_text(why) +
           ", \"lit\": " + json_lit(shot, parts) + "}";
}

void write_pictures(const std::string& folder) {
    for (const auto& [name, content] : standard_picture_files()) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        if (!out) throw std::runtime_error("cannot write " + folder + "/" + name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "pictures" && argc == 3) {
            write_pictures(argv[2]);
        } else if (command == "judge" && argc == 2) {
            for (std::string request; std::getline(std::cin, request);) {
                std::cout << judgement(request) << std::endl;
            }
        } else {
            std::cerr << "usage: page_frames pictures FOLDER | page_frames judge\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "page_frames: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
