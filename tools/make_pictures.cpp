// Writes the scene's pictures and the icon's files into the folder named on the command line.

#include "ico_writer.h"
#include "pictures.h"
#include "png_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Passes the writer's own result on and reports a failure here with its path, so callers need only
// stop. Picture may be one picture or a vector of them, which lets write_bmp, write_png and
// write_ico share it.
template <typename Picture, typename Writer>
bool written(const std::string& path, Writer write, const Picture& p) {
    if (write(path, p)) return true;
    std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
    return false;
}

// The first file that fails ends the work; files written before it stay in the folder.
bool icon_written(const std::string& folder) {
    for (const int pixels : icon_png_sizes)
        if (!written(folder + "/" + icon_png_name(pixels), write_png, paint_icon(pixels))) return false;
    std::vector<picture> sizes;
    for (const int pixels : icon_ico_sizes) sizes.push_back(paint_icon(pixels));
    return written(folder + "/" + icon_ico_name, write_ico, sizes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // One index picks both name and painter, so the two lists must keep the same order.
    for (std::size_t i = 0; i < scene_picture_names.size(); ++i)
        if (!written(folder + "/" + scene_picture_names[i], write_bmp, scene_picture_painters[i]())) return 1;
    return icon_written(folder) ? 0 : 1;
}
