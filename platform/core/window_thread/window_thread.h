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

// Starts the thread over the frame that open_screen has opened at width x height, and waits until
// open has answered. When no window opens the thread is gone again and why says why. The thread is
// stopped before the end of the process: end_program stops it before exit (system_calls.h tells
// why), and the process's exit handler otherwise.
bool start_window_thread(int width, int height, window_steps steps, std::string& why);
// Stops the thread and closes the window, once; called on the window thread itself, or while that
// thread does not answer within a second, it leaves the window to the end of the process instead.
void stop_window_thread();
bool window_thread_stopping();
// Tells the thread that something of the frame was marked changed; no lock need be held. The frame
// calls it on its news once the thread runs.
void wake_window_thread();
