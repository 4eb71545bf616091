#pragma once

// What the screen's frames were made of, so that a frame costs only what moved in it.
//
// Between the outermost lock_screen() and its unlock, a frame is a sequence of draws onto the
// screen: each of one image, in one version of its pixels, at one place, copied or colour-keyed.
// The draws are recorded rather than carried out, and at the outermost unlock the frame is
// compared with the last one:
//
//  - The same draws of the same versions at the same places leave the screen as it is: drawing
//    again what a frame was drawn from changes no pixel, since each pixel ends up as the last draw
//    that wrote it, or as it was. Nothing is drawn and nothing is marked changed.
//  - As many draws, some elsewhere or of an image with a new version: only the old and the new
//    rectangles of those can differ from the last frame, since every other pixel is written by the
//    same draws as before. The frame is drawn again inside those rectangles alone, every draw in
//    its order clipped to them, and only they are marked changed.
//  - Anything else (no draws at all, another number of draws, a write into the screen's pixels, a
//    draw from the screen or more draws than the record holds): every draw is carried out whole
//    and the lines the unlocks name are marked changed, as if there were no record. A lock and an
//    unlock with nothing drawn between them so stays a way to have lines shown again.
//
// Whatever reads the screen's pixels or writes any image's first has the waiting draws carried
// out (carry_out_recorded_draws(), before_writing()), so that nothing sees a frame without the
// draws made before, nor has a waiting draw take pixels written after it; the rest of that frame
// is then drawn as it comes and still compared at the unlock. The image knows nothing of this:
// what writes an image on the program's behalf (the drawing and loading calls) says so here
// first. No line outside those the unlocks name is ever marked changed; a change left unmarked
// there has the next frames take the whole path until an unlock names the whole screen.
//
// Everything here runs under facility_lock().

#include "core/pixels/image.h"
#include "core/pixels/region.h"

// When the frame is opened (the new screen) or dropped (null): the window shows black, as the new
// frame holds.
void forget_frame_record(image* screen);
// At the outermost lock.
void start_frame_record();
// At the outermost unlock, with the lines the frame's unlocks named (none when first > last):
// carries out what waits and gives what is to be marked changed.
region finish_frame_record(int first_line, int last_line);
// A draw onto the screen: recorded while it is locked, else carried out at once.
void draw_onto_screen(image& source, int left, int top, bool colour_keyed);
// Before the screen's pixels are read.
void carry_out_recorded_draws();
// Before an image's pixels are written, the screen's included.
void before_writing(image& target);
