/*
 * Replaces the file's contents with the bytes, testing the stream after close so that failed
 * flushes count too.
 */
#include "file_output.h"

#include <fstream>

bool write_file(const std::string& file_name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}
