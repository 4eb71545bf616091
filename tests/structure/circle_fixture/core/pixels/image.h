/*
 * Declares the filling call that draw.cpp in the drawing folder needs.
 */
#pragma once

void fill_image();
