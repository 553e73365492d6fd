#pragma once
// Compaction of the open project file after a computation. The compacted copy is written
// beside the project as "_$$$.MDB" (VACUUM INTO), checked, and renamed over the project in
// one step only after the connection is closed; the connection is opened again whatever
// happened. A failure at any step leaves the project file as it was.

#include <QString>
#include <filesystem>
#include <functional>

namespace vantry {

enum class CompactionStep {
    RemoveLeftOver,  // an old "_$$$.MDB" beside the project is deleted
    WriteCopy,       // VACUUM INTO the scratch file
    CheckCopy,       // integrity check of the scratch file
    CloseConnection,
    Replace,  // rename of the scratch file over the project
};

// The scratch file of a project: "_$$$.MDB" in the project file's directory, or in the
// current directory when the path names none.
std::filesystem::path CompactionScratchFile(const std::filesystem::path& projectFile);

// Compacts projectFile, which connectionName has open, and reopens connectionName on it.
// Throws DatabaseError (or ProjectFileError) with a message for the user; the scratch file
// is removed after a failure. beforeStep, when given, runs before each step (tests make a
// step fail by throwing from it).
void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const std::function<void(CompactionStep)>& beforeStep = {});

}  // namespace vantry
