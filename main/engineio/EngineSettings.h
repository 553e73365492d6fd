#pragma once
// The small files the main program exchanges with the engines besides the input deck:
// Girdova.ini (where the engines find the program directory and the project), the tension
// batch files ZL.out and ZL1.out, and cjxs.out (frequency and impact factor read back).

#include <QSqlDatabase>
#include <QString>
#include <cstddef>
#include <filesystem>

namespace vantry::engineio {

// Writes Girdova.ini for the open project and returns the project base name (ProjectBaseName
// of main/project/ProjectFiles.h). A file that cannot be written throws DeckError naming it
// (and is left as it was); so does a project path the engines would not find as it is (one
// ending in a blank or holding a line break), before anything is written.
QString WriteEngineSettings(const std::filesystem::path& programDir, const QString& databaseFile);

// Writes ZL.out, and ZL1.out when edge and middle girders are reinforced differently, from
// the post-tensioned check tables. Database errors throw DatabaseError; a batch file that
// cannot be written throws DeckError (the engine must not read an earlier run's batches).
void WriteTensionBatchFiles(QSqlDatabase db, const std::filesystem::path& programDir);

// The frequency field of cjxs.out: six characters, three decimals. A frequency it cannot hold
// is written as six stars and stored as kFrequencyBeyondField (main/project/SettingsRows.h),
// the least value beyond it.
inline constexpr std::size_t kFrequencyFieldWidth = 6;

// Reads cjxs.out and stores its two numbers in 控制信息. False, with nothing stored and a
// reason in *why, when the file is missing or does not begin with two numbers. A frequency
// beyond its field is stored as kFrequencyBeyondField with the impact factor after it, and
// *why says so (true) in the user's words, which name no engine file.
bool ReadDynamicFactors(QSqlDatabase db, const std::filesystem::path& programDir, QString* why);

}  // namespace vantry::engineio
