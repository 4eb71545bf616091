#pragma once

// The thread that owns a backend's window, from its opening to the end of the process. The
// backend gives the steps; they all run on that thread, as a window belongs to the thread that
// made it on some systems and SDL wants one thread for all its video calls.

#include <string>

struct window_steps {
    bool (*open)(int width, int height, std::string& why);  // false, saying why, when no window opens
    void (*run_until_stopped)();                            // until window_thread_stopping()
    void (*close)();                                        // after either of the two
    void (*wake)();  // from any thread: run_until_stopped has news to act on; none when it looks by itself
};

// Opens the frame and starts the thread, waiting until open has answered. When no window opens the
// thread is gone again, the frame dropped and screen_error() says why; so it is for a side past
// 16384 pixels or too large a frame for memory. While a window is open, a second call at its size
// is true and at any other false. The process's exit stops the thread and closes the window.
bool start_window_thread(int width, int height, int bits_per_pixel, window_steps steps);
// Stops the thread and closes the window, once; called on the window thread itself, or while that
// thread does not answer within a second, it leaves the window to the end of the process instead.
// A backend's end_program calls it before exit: exit runs the handlers of libraries that the window
// thread's calls started (font shaping under Wayland's decorations registers one) before the
// facility's own, and those free what the window thread may still be using.
void stop_window_thread();
bool window_thread_stopping();
// Tells the thread that something of the frame was marked changed; no lock need be held. The frame
// calls it on its news once the thread runs.
void wake_window_thread();
