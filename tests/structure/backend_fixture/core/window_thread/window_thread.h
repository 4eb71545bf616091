/*
 * Declares the core call with which the web code starts the window thread.
 */
#pragma once

void start_window_thread();
