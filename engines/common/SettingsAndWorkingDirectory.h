#pragma once
// The settings an engine starts from: the working directory and the project path of
// Girdova.ini. Reading them makes the working directory the current directory, so that every
// file the engine opens by a bare name (input.dat, its report, progress and exchange files)
// lies there.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engines/common/ReportText.h"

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

// The project base name: the file name of the project path (after its last '/' or '\'),
// trailing blanks dropped, less its last four characters (code points), the extension
// ".vty". Reports are named from it; the main program names them the same way.
std::string ProjectBaseName(std::string_view databasePath);

// The engines' reports, in the working directory: the project base name followed by these.
inline constexpr std::string_view kForceReportSuffix = "内力计算结果.txt";   // Forsel's
inline constexpr std::string_view kDesignReportSuffix = "配筋计算结果.txt";  // Tendra's, Armaton's

// The report file name of a project path: ProjectBaseName(databasePath) + suffix.
std::string ReportFileName(std::string_view databasePath, std::string_view suffix);

// The start of a run of Forsel or Tendra: the settings file read (ReadIniPaths: its working
// directory made the current directory), a file that names no project refused with
// DatabaseError, and the run's report, ReportFileName(project, reportSuffix), opened (created
// or emptied) into `report`, which the caller keeps so that a later stop is written there.
// Returns the settings; on a throw `report` stays empty.
IniPaths StartRun(const std::filesystem::path& settingsFile, std::string_view reportSuffix,
                  std::unique_ptr<EngineTextFile>& report);

}  // namespace engine
