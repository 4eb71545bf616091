#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be written in full.
bool write_file(const std::string& file_name, const std::vector<std::uint8_t>& bytes);
