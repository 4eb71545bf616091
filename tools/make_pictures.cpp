// Writes the scene's pictures into the folder named on the command line.

#include "pictures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const scene_picture& p : scene_pictures) {
        const std::string path = folder + "/" + p.file_name;
        if (!write_bmp(path, p.paint())) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
