#pragma once

// The graphics-window facility and the system calls the scene makes. The core carries every one of
// them out, the same on every system, over what the backend chosen at link time gives (SDL2 on
// Linux, Win32 or a browser's page: core/system/system_primitives.h).

#include <cstddef>
#include <cstdint>
#include <string>

// An image buffer of the facility's, known to the program only by its handle.
class image;
using image_handle = image*;

// --- The window -------------------------------------------------------------------------------

// Opens a window of width x height in 32-bit colour, kept fresh until the process ends: by a thread
// of the facility on a desktop, by the browser's animation frames in a page. Pages and refresh rate
// are accepted for the caller's sake; one page and the display's own rate are what it gets. Returns false, with the reason in screen_error(), when no
// window can be shown.
bool open_screen(int width, int height, int bits_per_pixel, int pages, bool windowed, int refresh_rate);
const std::string& screen_error();

// The frame behind the window, as a drawing target; null while no screen is open.
image_handle screen();

// A counted lock: while the outermost one is held the refresh thread keeps off the frame.
void lock_screen();
// Marks lines first..last changed (negative first: the top line, negative last: the bottom one)
// and drops one level of the lock.
void unlock_screen(int first_line, int last_line);

// --- Images -----------------------------------------------------------------------------------

// A new buffer of width x height in the screen's pixel format (depth 0, or 32). With no fill given
// every pixel is magenta with the top byte set, 0xFFFF00FF. Null when no screen is open, the
// size or depth is not possible, or the memory for it cannot be had.
image_handle create_image(int width, int height, std::uint32_t fill, int depth, bool no_fill);

enum class load_result { loaded, cannot_open, not_a_bitmap, bad_header, truncated, no_image };

// Loads a Windows BMP file into dest at its top-left corner, cut to the smaller size of the two.
// A refused file leaves dest untouched; a file whose pixel data ends early keeps the rows
// converted so far and reports truncated.
load_result load_bitmap(const char* file_name, image_handle dest);
// The same for a file already in memory.
load_result load_bitmap_from_memory(const std::uint8_t* bytes, std::size_t size, image_handle dest);

enum class draw_mode { copy, transparent };

// Draws the whole of source into target with its top-left pixel at (x, y), each rounded half
// away from zero, clipped to the target. Transparent leaves out magenta pixels and writes the
// others with a top byte of 0; copy writes every pixel whole.
void draw_image(image_handle target, float x, float y, image_handle source, draw_mode mode);

// --- Keys -------------------------------------------------------------------------------------

// True while the key with this PC scan code (set 1) is down and the window has the focus.
bool key_held(int scan_code);
// The oldest waiting key, or "" when none waits: one character in code page 437 for a typed
// character, or char(255) and a scan code for a key without one. Never waits.
std::string next_key();

// --- The system -------------------------------------------------------------------------------

// Seconds of the system's monotonic high-resolution counter; its origin is the counter's own.
double seconds_timer();
void sleep_ms(int milliseconds);
// Hands a command to the system. "start ADDRESS" opens the address in the default handler and
// returns at once, without waiting for the page to be closed. Every other command runs to its end.
// The result, the same on every system: 0 when the command ran (for "start": once the opener
// runs), its exit status when it ran and failed, 128 plus the signal's number when a signal ended
// it, and -1 when it could not be started at all. Why it failed is said once on standard error, also
// when the opener fails later while the program runs.
int run_command(const char* command);
// Ends the process through exit with the status, the window closed first.
[[noreturn]] void end_program(int status);

// Says one line to whoever started the program, on standard error, after the program's own name as
// the window's title gives it: "NAME: LINE". Everything the program and the facility say goes
// through here.
void say_to_user(const std::string& line);
