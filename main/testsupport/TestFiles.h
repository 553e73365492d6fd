#pragma once
// Reading and writing whole files in the tests, byte for byte; the current directory kept
// across a test that enters another (as the engines do).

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

// Restores the current directory when it goes out of scope.
class KeepCurrentDir {
  public:
    KeepCurrentDir() : dir_(std::filesystem::current_path()) {}
    ~KeepCurrentDir() { std::filesystem::current_path(dir_); }
    KeepCurrentDir(const KeepCurrentDir&) = delete;
    KeepCurrentDir& operator=(const KeepCurrentDir&) = delete;

  private:
    std::filesystem::path dir_;
};

}  // namespace vantry::testing
