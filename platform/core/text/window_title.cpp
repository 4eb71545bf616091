/*
 * Cuts a path down to the bare name shown as the title.
 */
#include "core/text/window_title.h"

std::string window_title_for(const std::string& executable_path) {
    const std::size_t slash = executable_path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? executable_path : executable_path.substr(slash + 1);
    // Searched after the directory is gone, so a dot in a folder's name cuts nothing.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}
