#pragma once

// An Xvfb of a case's own, started with -displayfd so that cases can run side by side, and the
// suite's connection to it. Xlib errors are recorded, not fatal: a window may go away under us.

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <sys/types.h>

class x_server {
public:
    // Starts the server with one screen of this size and depth (bits a pixel) and connects; throws
    // with the reason (and the server's log) on failure.
    explicit x_server(const std::string& folder, int width = 800, int height = 600, int depth = 24);
    ~x_server();
    x_server(const x_server&) = delete;
    x_server& operator=(const x_server&) = delete;

    const std::string& display_name() const { return name_; }
    Display* display() const { return display_; }

    // The code of the last X error since the last call, 0 for none. Syncs first.
    int take_error();

    // Ends the server under whatever is connected to it, the suite's own connection closed first:
    // display() is null from then on.
    void end();
    // Closes the connection of the client that made the window, as xkill does.
    void cut_off_client_of(Window window);

    // Puts the text into the root window's RESOURCE_MANAGER, where a desktop keeps settings such
    // as Xft.dpi for its clients to read. The server runs with -noreset, so the property stays
    // whichever client set it.
    void set_resources(const std::string& text);

    // The screen saver comes on after this long with no input.
    void set_screen_saver_delay(std::chrono::seconds delay);
    struct screen_saver_state {
        std::chrono::milliseconds idle;  // since the last input, or since the screen saver was last reset
        bool on;
    };
    screen_saver_state screen_saver();

private:
    std::string log_;
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};
