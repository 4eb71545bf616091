// What the window shows for the pictures it finds: every pixel is predicted from the pictures and
// from where the ship and the lollipop are seen, which must be within their bobbing.

#include "real_window_case.h"

#include "picture_file.h"

#include <X11/keysym.h>

namespace {

using bytes = std::vector<std::uint8_t>;

struct pictures_case {
    std::string name;
    // Name to content, as written into the program's run folder before it starts.
    std::map<std::string, bytes> files;
    // Names that get a folder or a named pipe in place of a file; a name must not stand in both
    // maps.
    std::map<std::string, odd_entry> odd_entries;
    scene_buffers shown;  // what the program's buffers must hold after loading them
    friend void PrintTo(const pictures_case& c, std::ostream* out) { *out << c.name; }
};

// Throws std::out_of_range for a name outside the standard set.
bytes standard_file(const std::string& name) { return standard_pictures().files.at(name); }

// The standard set with another background: file is what the program finds, shown what its buffer
// must hold after reading that.
pictures_case with_background(std::string name, bytes file, picture shown) {
    pictures_case c{std::move(name), standard_pictures().files, {}, standard_buffers()};
    c.files["background.bmp"] = std::move(file);
    c.shown.background = std::move(shown);
    return c;
}

// Something that is no file under the background's name: refused at once, as a missing file is.
pictures_case with_background_as(std::string name, odd_entry entry) {
    pictures_case c{std::move(name), standard_pictures().files, {{"background.bmp", entry}}, standard_buffers()};
    // The files are written before the odd entries are made, and mkfifo fails on a name already
    // taken, so the standard background has to leave the map.
    c.files.erase("background.bmp");
    c.shown.background = unloaded(window_width, window_height);
    return c;
}

// The background's rows first..last as loaded, the others magenta.
picture background_rows(int first, int last) {
    // Rows count from the top and last is included: 0 and 0 keep a single row.
    picture p = unloaded(window_width, window_height);
    const picture full = background_pattern();
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < window_width; ++x) p.at(x, y) = full.at(x, y);
    return p;
}

// The size must lie below the file's own, since resize would otherwise append zeros instead of
// cutting.
bytes truncated(bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

// Changes the header alone: the pixel bytes stay as they are, so the header can promise more than
// the file holds.
bytes with_size(bytes file, std::uint32_t width, std::uint32_t height) {
    bitmap_fixture::patch_u32(file, bitmap_fixture::width_field, width);
    bitmap_fixture::patch_u32(file, bitmap_fixture::height_field, height);
    return file;
}

// Apart from all_three and none, each case alters one file of the standard set, so that a failure
// points to that file. The expected buffers are altered along with it.
std::vector<pictures_case> pictures_cases() {
    const picture magenta_background = unloaded(window_width, window_height);
    const bytes background = standard_file("background.bmp");
    const bytes top_down = bmp_file(background_pattern(), 24, row_order::top_down);
    // Bytes in a stored row with its padding, as the truncated cases need them to cut at a known
    // row.
    const std::size_t row = (window_width * 3 + 3) / 4 * 4;
    // Differs from the good file in its second signature byte alone, so nothing but the signature
    // can be the ground for refusing it.
    bytes not_a_bitmap = background;
    not_a_bitmap[1] = 'A';

    std::vector<pictures_case> cases;
    cases.push_back({"all_three", standard_pictures().files, {}, standard_buffers()});
    cases.push_back({"none", {}, {},
                     {magenta_background, unloaded(ship_width, ship_height), unloaded(lollipop_width, lollipop_height)}});
    pictures_case no_ship{"no_ship", standard_pictures().files, {}, standard_buffers()};
    no_ship.files.erase("goodship.bmp");
    no_ship.shown.ship = unloaded(ship_width, ship_height);
    cases.push_back(no_ship);
    pictures_case no_lollipop{"no_lollipop", standard_pictures().files, {}, standard_buffers()};
    no_lollipop.files.erase("lollipop.bmp");
    no_lollipop.shown.lollipop = unloaded(lollipop_width, lollipop_height);
    cases.push_back(no_lollipop);
    pictures_case small_ship{"ship_smaller_than_its_buffer", standard_pictures().files, {}, standard_buffers()};
    // The file holds 120 by 100 pixels, and the expected buffer is built from that same part, not
    // from the whole pattern.
    picture ship_part = loaded_into(120, 100, ship_pattern());
    small_ship.files["goodship.bmp"] = bmp_file(ship_part);
    small_ship.shown.ship = loaded_into(ship_width, ship_height, ship_part);  // the rest is see-through
    cases.push_back(small_ship);

    cases.push_back(with_background("background_600_by_400", bmp_file(background_pattern(600, 400)),
                                    loaded_into(window_width, window_height, background_pattern(600, 400))));
    cases.push_back(with_background("background_300_by_200", bmp_file(background_pattern(300, 200)),
                                    loaded_into(window_width, window_height, background_pattern(300, 200))));
    // The file exists and has no bytes, unlike the case none, where no file is there.
    cases.push_back(with_background("background_empty_file", {}, magenta_background));
    cases.push_back(with_background("background_no_bmp", not_a_bitmap, magenta_background));
    cases.push_back(with_background_as("background_a_folder", odd_entry::folder));
    cases.push_back(with_background_as("background_a_named_pipe", odd_entry::named_pipe));
    // Stored bottom to top: the rows read before the end are the bottom ones.
    cases.push_back(with_background("background_truncated_mid_way",
                                    truncated(background, bmp_pixels_at + 158 * row + row / 2),
                                    background_rows(window_height - 158, window_height - 1)));
    // 100 whole rows and 10 bytes of the next are left. The broken row must not show, so rows 0 to
    // 99 are expected and row 100 stays magenta.
    cases.push_back(with_background("background_top_down_truncated_mid_way",
                                    truncated(top_down, bmp_pixels_at + 100 * row + 10), background_rows(0, 99)));
    // Sizes no file could hold: the first row wanted lies far beyond the end.
    cases.push_back(with_background("background_absurd_size", with_size(background, 0x7FFFFFFF, 0x7FFFFFFF),
                                    magenta_background));
    // Top to bottom the first row is there, the second lies beyond the end.
    cases.push_back(with_background("background_absurd_size_top_down",
                                    with_size(truncated(top_down, bmp_pixels_at + row), 0x7FFFFFFF,
                                              static_cast<std::uint32_t>(-0x7FFFFFFF)),
                                    background_rows(0, 0)));
    return cases;
}

// Magenta is see-through, so a picture of nothing else cannot be found in a frame, and the test
// must not ask where it is.
bool visible(const picture& p) {
    for (const std::uint32_t colour : p.pixels)
        if (colour != magenta) return true;
    return false;
}

class pictures : public real_window_case, public testing::WithParamInterface<pictures_case> {};

// Files go in, one frame comes out: the positions are read from the frame itself, checked against
// their ranges, and then used to predict all its pixels.
TEST_P(pictures, show_as_loaded_with_the_ship_and_the_lollipop_at_their_start) {
    const pictures_case& c = GetParam();
    program_setup setup;
    setup.files = c.files;
    setup.odd_entries = c.odd_entries;
    start(setup);
    const bool ship_shown = visible(c.shown.ship);
    const bool lollipop_shown = visible(c.shown.lollipop);
    // The check returns why a frame does not fit, or an empty text when it does. The ranges come
    // before the pixels, so that a ship in the wrong place is reported as such and not as a count
    // of pixels.
    wait_for("the scene as loaded", [&](const seen_frame& f) {
        if (ship_shown) {
            if (std::string why = ship_within(f, ship_start_range); !why.empty()) return why;
        }
        if (lollipop_shown) {
            if (std::string why = lollipop_within(f, lollipop_range); !why.empty()) return why;
        }
        return scene_difference(f, c.shown);
    });
    // A frame that fits could also be the last one before the program ended.
    EXPECT_TRUE(program->running()) << program->output();
    end_with_escape();
}

// GoogleTest takes these names into the test names: they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(found, pictures, testing::ValuesIn(pictures_cases()),
                         [](const auto& info) { return info.param.name; });

class drawing_order : public real_window_case {};

// Steers the ship under the lollipop, then waits for a frame in which the two overlap and compares
// it with the predicted scene.
TEST_F(drawing_order, the_lollipop_covers_the_ship_and_both_show_what_lies_beneath_their_magenta) {
    start();
    keys.hold(XK_Right);
    // The ship may be missing from a frame, so it is tested before its column is read.
    wait_for("the ship steered under the lollipop", [](const seen_frame& f) {
        return f.ship && f.ship->x >= 230 ? "" : "the ship is not yet far enough right";
    });
    keys.let_go(XK_Right);
    const scene_buffers buffers = standard_buffers();
    // The pictures change places here and the positions do so in the call below: together they
    // give the same scene drawn in the opposite order. Where both orders give equal pixels, the
    // frame proves nothing and the wait goes on.
    const scene_buffers swapped{buffers.background, buffers.lollipop, buffers.ship};
    wait_for("the lollipop over the ship", [&](const seen_frame& f) {
        if (!f.ship || !f.lollipop) return std::string("the two are not both seen");
        // Only a frame where the order shows tells the order.
        if (difference(composed(buffers, f.ship, f.lollipop), composed(swapped, f.lollipop, f.ship)).empty())
            return std::string("they do not overlap");
        return scene_difference(f, buffers);
    });
    end_with_escape();
}

class no_pictures : public real_window_case {};

TEST_F(no_pictures, the_arrows_the_video_line_and_escape_still_work) {
    // An explicit setup without files, in contrast to the plain start() above, which the standard
    // buffers are held against.
    start(program_setup{});
    const scene_buffers nothing{unloaded(window_width, window_height), unloaded(ship_width, ship_height),
                                unloaded(lollipop_width, lollipop_height)};
    // The all-magenta scene has to show before the key goes down, so that the program is known to
    // be drawing by then.
    wait_for_scene(nothing);
    keys.hold(XK_Right);
    // Nothing to see: the ship shows it is steered by crossing the video line.
    ASSERT_TRUE(poll_until([&] { return !program->opener_calls().empty(); }, 20s))
        << "the right arrow never took the ship past the video line";
    keys.let_go(XK_Right);
    end_with_escape();
    // The count is read after the program's group and the openers' groups have ended, so that a
    // late second call would be in the log too.
    ASSERT_TRUE(program->wait_for_leftovers(10s));
    EXPECT_EQ(program->opener_calls().size(), 1u);
}

}  // namespace
