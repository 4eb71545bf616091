// Writes the scene's pictures and the icon into the folder named on the command line.

#include "pictures.h"
#include "png_writer.h"

#include <cstdio>
#include <string>

namespace {

using writer = bool (*)(const std::string&, const picture&);

bool written(const std::string& path, writer write, const picture& p) {
    if (write(path, p)) return true;
    std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const scene_picture& p : scene_pictures)
        if (!written(folder + "/" + p.file_name, write_bmp, p.paint())) return 1;
    return written(folder + "/" + icon_file_name, write_png, paint_icon()) ? 0 : 1;
}
