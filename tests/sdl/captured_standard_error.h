#pragma once

// What the program says on standard error, read back by a case.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Standard error sent to a file that can be read while a later line may still come.
class captured_standard_error {
public:
    explicit captured_standard_error(const std::filesystem::path& file) : file_(file), saved_(dup(STDERR_FILENO)) {
        const int into = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(into, STDERR_FILENO);
        close(into);
    }
    ~captured_standard_error() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    captured_standard_error(const captured_standard_error&) = delete;
    captured_standard_error& operator=(const captured_standard_error&) = delete;

    std::string text() const { return file_text(file_); }
    // What is said within the time, once something is.
    std::string awaited(std::chrono::seconds timeout) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (text().empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return text();
    }

private:
    std::filesystem::path file_;
    int saved_;
};
