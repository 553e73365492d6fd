#pragma once
// Compaction of the open project file after a computation. The compacted copy is written
// beside the project as "_$$$.MDB" (VACUUM INTO), checked, and renamed over the project in
// one step only after the connection is closed; the connection is opened again whatever
// happened. A failure at any step leaves the project file as it was. While a compaction
// writes the scratch file it holds an advisory lock on it, so that a project of the same
// directory opened meanwhile does not take it for a left-over.

#include <QString>
#include <filesystem>
#include <functional>

namespace vantry {

enum class CompactionStep {
    RemoveLeftOver,  // an old "_$$$.MDB" and its journal beside the project are deleted
    WriteCopy,       // VACUUM INTO the scratch file
    CheckCopy,       // integrity check of the scratch file
    CloseConnection,
    Replace,  // rename of the scratch file over the project
};

// The scratch file of a project: "_$$$.MDB" in the project file's directory, or in the
// current directory when the path names none.
std::filesystem::path CompactionScratchFile(const std::filesystem::path& projectFile);

// Deletes the scratch file and its journal that a stopped compaction left beside
// projectFile, unless a compaction is writing them right now. Failures are ignored.
void RemoveCompactionLeftOvers(const std::filesystem::path& projectFile);

// Compacts projectFile, which connectionName has open, and reopens connectionName on it.
// Throws DatabaseError (or ProjectFileError) with a message for the user; the scratch file
// is removed after a failure. beforeStep, when given, runs before each step (tests make a
// step fail by throwing from it).
void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const std::function<void(CompactionStep)>& beforeStep = {});

}  // namespace vantry
