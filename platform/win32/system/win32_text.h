#pragma once

// Text between the program's UTF-8 and Windows' UTF-16, and the texts the system gives: the
// program's own path and the reason of a failed call.

#include <string>

std::wstring wide(const std::string& text);
std::string narrow(const std::wstring& text);

std::string executable_path();

// "WHAT failed (error N): the system's reason", from the calling thread's last error.
std::string system_error_text(const char* what);
