#pragma once

#include <string>

// The window's title for an executable at this path: its file name without the directory and
// without the part from its last '.' on ("C:\games\seaside.exe" and "/usr/bin/seaside" alike
// give "seaside").
std::string window_title_for(const std::string& executable_path);
