/*
 * Declares the keyboard sampling that both core and web code call.
 */
#pragma once

void sample_keyboard();
