// The window as a person meets it: its size, title and icon, the close button, Escape, and no
// display.

#include "deadline.h"
#include "real_window_case.h"
#include "window_icon.h"

#include <X11/keysym.h>

#include <filesystem>
#include <map>

namespace {

struct naming {
    const char* name;
    const char* renamed_to;  // none: the program as built; its own extension, if any, is added
    friend void PrintTo(const naming& n, std::ostream* out) { *out << n.name; }
};

class window_shape : public real_window_case, public testing::WithParamInterface<naming> {};

TEST_P(window_shape, is_550_by_316_of_fixed_size_and_titled_with_the_file_name_without_extension) {
    program_setup setup = standard_pictures();
    if (GetParam().renamed_to != nullptr) setup.renamed_to = GetParam().renamed_to;
    start(setup);

    const window_size size = program->area_size(display());
    EXPECT_EQ(size.width, 550);
    EXPECT_EQ(size.height, 316);
    if (program->on_wayland()) {
        // The desktop matches the window to seaside.desktop by this, whatever the file's name.
        EXPECT_EQ(program->app_id(), "seaside");
    } else {
        const std::optional<window_size> fixed = program->fixed_size(display());
        ASSERT_TRUE(fixed.has_value()) << "the window does not ask to keep one size";
        EXPECT_EQ(fixed->width, 550);
        EXPECT_EQ(fixed->height, 316);
    }

    const std::string file = program->file_name();
    EXPECT_EQ(program->title(display()), std::filesystem::path(file).stem().string()) << "for the program's file " << file;
    end_with_escape();
}

const naming namings[] = {
    {"as_built", nullptr},
    {"renamed_with_dots", "harbour.tour.v2"},  // only the part from the last dot on goes
};
INSTANTIATE_TEST_SUITE_P(names, window_shape, testing::ValuesIn(namings),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop shows the icon the window offers. Each image it offers must be the program's own
// icon of that size: Wine offers its default one for a program that carries none.
using window_icon = real_window_case;

TEST_F(window_icon, offers_only_the_program_icon) {
    start();
    const std::vector<icon_image> icons = window_icons(display(), program->window());
    ASSERT_FALSE(icons.empty()) << "the window offers no icon";
    for (const icon_image& icon : icons) {
        SCOPED_TRACE(std::to_string(icon.width) + " x " + std::to_string(icon.height));
        const std::optional<icon_image> own = program_icon(icon.width);
        ASSERT_TRUE(own.has_value()) << "the program's icon has no image of this size";
        ASSERT_EQ(icon.height, own->height);
        for (std::size_t i = 0; i < own->pixels.size(); ++i)
            ASSERT_EQ(icon.pixels[i], own->pixels[i]) << "at " << i % icon.width << ", " << i / icon.width;
    }
    end_with_escape();
}

class closing : public real_window_case {};

TEST_F(closing, the_close_request_leaves_the_program_running_and_the_window_shown) {
    start();
    wait_for_scene();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(program->ask_to_close(display())) << "the window does not take close requests";
    watch_frames(8, [&](const seen_frame& f) {
        if (!program->running()) return "the program ended: " + program->output();
        if (!program->shown(display())) return std::string("the window is no longer shown");
        return scene_difference(f, standard_buffers());
    });
    end_with_escape();
}

struct waiting_keys {
    const char* name;
    std::vector<KeySym> before_escape;
    friend void PrintTo(const waiting_keys& k, std::ostream* out) { *out << k.name; }
};

class escape : public real_window_case, public testing::WithParamInterface<waiting_keys> {};

TEST_P(escape, ends_the_program_with_status_0) {
    start();
    wait_for_scene();
    // Tapped at once, faster than the program takes them: they wait in its queue ahead of Escape.
    for (const KeySym key : GetParam().before_escape) keys.tap(key);
    end_with_escape();
}

const waiting_keys escapes[] = {
    {"alone", {}},
    {"behind_waiting_keys", {XK_a, XK_Return, XK_space, XK_Tab, XK_F1, XK_Down, XK_7}},
};
INSTANTIATE_TEST_SUITE_P(keys, escape, testing::ValuesIn(escapes),
                         [](const auto& info) { return std::string(info.param.name); });

struct failing_start {
    const char* name;
    std::map<std::string, std::string> environment;
    bool on_x_too;  // false: the window opens on X
    friend void PrintTo(const failing_start& f, std::ostream* out) { *out << f.name; }
};

class no_window : public real_window_case, public testing::WithParamInterface<failing_start> {};

TEST_P(no_window, ends_with_status_1_and_one_line_that_gives_a_reason) {
    if (!program_runs_over_sdl()) GTEST_SKIP() << "the Windows build reads none of SDL's variables";
    if (!compositor && !GetParam().on_x_too) GTEST_SKIP() << "the window opens on X";
    program_setup setup = standard_pictures();
    setup.environment = GetParam().environment;
    program = std::make_unique<program_run>(setup, server.display_name(), folder.path() + "/program", compositor.get());
    const std::optional<int> status = program->wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after 10 s";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describe_wait_status(*status);
    const std::string text = program->output();
    const std::string start = "seaside: cannot open a window: ";
    const std::size_t line = text.find(start);
    ASSERT_NE(line, std::string::npos) << text;
    const std::string reason = text.substr(line + start.size());
    EXPECT_EQ(reason.find('\n'), reason.size() - 1) << "not one line: " << text;
    EXPECT_GT(reason.size(), 10u) << "hardly a reason: " << text;
}

const failing_start failing_starts[] = {
    {"no_such_video_driver", {{"SDL_VIDEODRIVER", "no_such_driver"}}, true},
    // Wayland's driver has no framebuffer of its own: the window is drawn through OpenGL ES, and
    // with no EGL library to be had it cannot open.
    {"no_opengl", {{"SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1"}}, false},
};
INSTANTIATE_TEST_SUITE_P(starts, no_window, testing::ValuesIn(failing_starts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(no_display, ends_at_once_with_status_1_and_one_line_of_reason) {
    adopt_orphans();
    temp_folder folder;
    program_run program(standard_pictures(), "", folder.path() + "/program");
    const std::optional<int> status = program.wait_for_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after 10 s";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describe_wait_status(*status);
    const std::string text = program.output();
    ASSERT_FALSE(text.empty()) << "no reason given";
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not one line: " << text;
    EXPECT_GT(text.size(), 10u) << "hardly a reason: " << text;
}

}  // namespace
