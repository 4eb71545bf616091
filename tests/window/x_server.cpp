/*
 * Runs an Xvfb for one case and drives it over an Xlib connection. The constructor starts the
 * server with the write end of a pipe, reads the display number from the other end, connects and
 * checks for XTEST. The methods that change something on the server finish with XSync, so the
 * server has handled the request before they return. Xlib has one error handler for the process,
 * so errors from any connection land in the one last_error that take_error() reads and clears.
 */
#include "x_server.h"

#include "child_process.h"
#include "deadline.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

int last_error = 0;

// Xlib's default handler ends the process. Returning from this one lets the program go on, and a
// later error overwrites an earlier one not yet taken.
int record_error(Display*, XErrorEvent* event) {
    last_error = event->error_code;
    return 0;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The display number Xvfb writes once it takes connections.
std::string read_display_number(int fd, pid_t server, std::chrono::milliseconds timeout) {
    std::string text;
    const deadline end(timeout);
    // The number may arrive in pieces, such as "1" and then "2\n", so text without a newline is
    // not yet an answer.
    while (text.find('\n') == std::string::npos) {
        if (end.passed()) return {};
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) {
            if (wait_for_exit(server, 0ms)) return {};
            continue;
        }
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // End of file comes only when no write end is left open, which is why the constructor
        // closes its own copy first.
        if (got == 0) return {};
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

}  // namespace

x_server::x_server(const std::string& folder, int width, int height, int depth) : log_(folder + "/xvfb.log") {
    int number_pipe[2];
    if (pipe2(number_pipe, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    spawn_request request;
    request.arguments = {"Xvfb", "-displayfd", std::to_string(number_pipe[1]), "-screen", "0",
                         std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth),
                         "-nolisten", "tcp", "-noreset"};
    request.output_file = log_;
    request.inherited_fd = number_pipe[1];
    try {
        pid_ = spawn(request);
    } catch (...) {
        close(number_pipe[0]);
        close(number_pipe[1]);
        throw;
    }
    close(number_pipe[1]);
    const std::string number = read_display_number(number_pipe[0], pid_, 20s);
    close(number_pipe[0]);
    if (number.empty()) {
        // No destructor runs for a constructor that throws, so the failure paths from here on end
        // the server themselves.
        end_process(pid_, false);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not start: " + file_text(log_));
    }
    name_ = ":" + number;

    XSetErrorHandler(record_error);
    poll_until([&] { return (display_ = XOpenDisplay(name_.c_str())) != nullptr; }, 10s, 20ms);
    if (display_ == nullptr) {
        end_process(pid_, false);
        pid_ = -1;
        throw std::runtime_error("cannot connect to Xvfb on " + name_ + ": " + file_text(log_));
    }
    fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);  // the program gets a connection of its own
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        XCloseDisplay(display_);
        end_process(pid_, false);
        throw std::runtime_error("Xvfb on " + name_ + " has no XTEST extension");
    }
}

x_server::~x_server() { end(); }

void x_server::end() {
    // Closing a connection whose server is gone would be an Xlib I/O error, fatal by default, so
    // this comes before the server's end. The resets below make a second call do nothing.
    if (display_ != nullptr) XCloseDisplay(display_);
    display_ = nullptr;
    if (pid_ > 0) end_process(pid_, false);
    pid_ = -1;
}

void x_server::cut_off_client_of(Window window) {
    XKillClient(display_, window);
    XSync(display_, False);
}

void x_server::set_resources(const std::string& text) {
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display_, False);
}

void x_server::set_screen_saver_delay(std::chrono::seconds delay) {
    XSetScreenSaver(display_, static_cast<int>(delay.count()), 0, DontPreferBlanking, AllowExposures);
    XSync(display_, False);
}

x_server::screen_saver_state x_server::screen_saver() {
    XScreenSaverInfo info{};
    if (XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info) == 0)
        throw std::runtime_error("the X server on " + name_ + " has no screen saver extension");
    // Both an idle and a disabled screen saver read as not on.
    return {std::chrono::milliseconds(info.idle), info.state == ScreenSaverOn};
}

int x_server::take_error() {
    // Errors arrive asynchronously. Waiting for the server's answers first lets the handler record
    // those of all earlier requests.
    XSync(display_, False);
    const int error = last_error;
    last_error = 0;
    return error;
}
