#pragma once
// Reads a whole file for the template library and the picture loader.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace templates {

// The file's bytes, or nothing when it cannot be opened or read (a folder, an I/O error).
// Read through istream::read, which turns a failed read into badbit: with a streambuf
// iterator the standard library's exception from the failed read escaped to the caller.
inline std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    if (in.bad())
        return std::nullopt;
    return bytes;
}

}  // namespace templates
