/*
 * Checks window_title_for against a table of paths: slash and backslash both end a directory, only
 * the last extension is dropped, and a path that is empty or ends in a separator gives an empty
 * title.
 */
#include "core/text/window_title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(window_title, is_the_file_name_without_directory_or_extension) {
    const struct {
        std::string path;
        std::string title;
    } cases[] = {
        {"/usr/bin/seaside", "seaside"},
        {"C:\\games\\seaside.exe", "seaside"},
        {"seaside.exe", "seaside"},
        {"a.b.c", "a.b"},
        {"seaside", "seaside"},
        {"./seaside", "seaside"},
        {"C:/games\\mixed/seaside.exe", "seaside"},
        {"/opt/sea.side/seaside", "seaside"},       // a dot in a directory is no extension
        {"C:\\my.games\\seaside", "seaside"},
        {"/usr/bin/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(window_title_for(c.path), c.title) << c.path;
}

}  // namespace
