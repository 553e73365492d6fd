#pragma once
// The program directory: the directory of the running executable. The programs, the
// template database, the input deck and the engines' exchange files live there.

#include <filesystem>
#include <string_view>

namespace vantry {

std::filesystem::path ProgramDir();
// The program directory, one separator and the file name.
std::filesystem::path ProgramFile(std::string_view fileName);

// For tests: make ProgramDir() answer dir instead of the executable's directory
// (an empty path restores the executable's).
void OverrideProgramDir(const std::filesystem::path& dir);

}  // namespace vantry
