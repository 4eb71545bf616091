// The program's name where /proc does not tell the executable's path, as on other Unix-like
// systems: the directory SDL gives ends with '/', and the name taken from it was empty.

#include "core/system/system_primitives.h"
#include "core/text/window_title.h"
#include "sdl/system/program_name.h"

#include <gtest/gtest.h>

namespace {

TEST(program_name, without_proc_is_the_name_it_was_started_by) {
    EXPECT_EQ(window_title_for(name_as_started()), "program_name_test");
    EXPECT_EQ(program_name(), "program_name_test");
}

}  // namespace
