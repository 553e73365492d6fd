/*
 * Answers the program directory from the /proc/self/exe link, or from the current directory when
 * that link cannot be read; a non-empty test override comes first.
 */
#include "ProgramDir.h"

#include <system_error>

namespace vantry {
namespace {
std::filesystem::path& overridden() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::filesystem::path ProgramDir() {
    if (!overridden().empty())
        return overridden();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

std::filesystem::path ProgramFile(std::string_view fileName) {
    // The name's bytes are taken as UTF-8, whatever the locale.
    return ProgramDir() / std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}

void OverrideProgramDir(const std::filesystem::path& dir) {
    overridden() = dir;
}

}  // namespace vantry
