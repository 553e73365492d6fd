#pragma once
// Reading and writing whole files in the tests, byte for byte; the current directory kept
// across a test that enters another (as the engines do); paths of a given length.

#include <cstddef>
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

// A path of exactly `length` bytes under base (absolute, at most 100 bytes), ending in a
// project file name "ppp….vty" of 20 to 120 bytes; its folders, 100 bytes a name, are made.
inline std::filesystem::path PathOfLength(const std::filesystem::path& base, std::size_t length) {
    std::filesystem::path dir = base;
    std::size_t rest = length - base.native().size() - 1;  // for "/…/name"
    while (rest > 120) {
        dir /= std::string(100, 'd');
        rest -= 101;
    }
    std::filesystem::create_directories(dir);
    return dir / (std::string(rest - 4, 'p') + ".vty");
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
