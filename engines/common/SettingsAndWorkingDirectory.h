#pragma once
// The settings an engine starts from: the working directory and the project path of
// Girdova.ini. Reading them makes the working directory the current directory, so that every
// file the engine opens by a bare name (input.dat, its report, progress and exchange files)
// lies there.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The three values of Girdova.ini that the engines read. A key missing from an existing
// file reads as "None".
struct IniPaths {
    std::string workingDirectory;  // section "Current Directory", key "CurrentDir"
    std::string inputDataFile;     // "Current Data File"/"InputDataFile": read, not used
    std::string databasePath;      // "Current Database File"/"CurrentDatabaseFile"
};

inline constexpr std::string_view kMissingSetting = "None";

// The largest settings file read: five keys of paths (at most 4096 bytes each on Linux)
// and their section lines.
inline constexpr std::uintmax_t kMaxSettingsFileSize = 64 * 1024;

// Reads the settings file and makes the working directory the current directory (a working
// directory of "None" leaves it unchanged). A missing settings file, one larger than
// kMaxSettingsFileSize, or a working directory that cannot be entered, throws EngineError.
IniPaths ReadIniPaths(const std::filesystem::path& settingsFile);
// The same with the engines' settings file (vantry::EngineSettingsFile()).
IniPaths ReadIniPaths();

// The project base name: the file name of the project path (after its last '/' or '\')
// less its last four characters, the extension ".vty". Reports are named from it.
std::string ProjectBaseName(std::string_view databasePath);

}  // namespace engine
