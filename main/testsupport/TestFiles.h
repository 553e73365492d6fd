#pragma once
// Reading and writing whole files in the tests, byte for byte.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vantry::testing {

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace vantry::testing
