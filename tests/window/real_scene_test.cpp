// The scene of the committed pictures, started as a person starts it: the program in its own
// folder beside its pictures, as the build leaves it and as Explorer starts the unzipped one; and
// the launcher of an installed or unpacked tree, from a folder with no pictures in it.

#include "real_window_case.h"

#include <filesystem>

namespace {

std::string real_scene_of_its_pictures(const seen_frame& frame) {
    static const scene_buffers real = real_buffers();
    return real_scene_difference(frame, real);
}

class real_scene : public real_window_case {};

TEST_F(real_scene, shows_when_the_program_starts_in_its_own_folder) {
    start(real_pictures());
    wait_for("the scene of the real pictures", real_scene_of_its_pictures);
    end_with_escape();
}

// Its command is the launcher's; only an installed or unpacked tree has one.
class launcher : public real_window_case {};

TEST_F(launcher, shows_the_real_scene_from_a_folder_without_pictures_and_hands_over_to_the_program) {
    start(program_setup{});
    wait_for("the scene of the real pictures", real_scene_of_its_pictures);
    // A shell that had started the program instead of becoming it would still be the process.
    EXPECT_EQ(std::filesystem::path(program->running_file()).filename().string(), "seaside");
    EXPECT_EQ(program->title(display()), "seaside");
    end_with_escape();
}

}  // namespace
