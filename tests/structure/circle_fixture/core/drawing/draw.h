/*
 * Declares the drawing call that image.cpp in pixels uses in turn.
 */
#pragma once

void draw_something();
