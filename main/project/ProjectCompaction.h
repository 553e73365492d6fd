#pragma once
// Compaction of the open project file after a computation. The compacted copy is written
// beside the project into a scratch file of this project and this process (VACUUM INTO),
// checked (SQLite's integrity check, and the project's tables with as many rows each), and
// renamed over the project in one step only after the connection is closed; the
// connection is opened again whatever happened. A failure at any step leaves the project
// file as it was. While a compaction writes its scratch file it holds an advisory lock on
// it, so that nobody takes the file for a left-over meanwhile; two projects of one directory
// (or one project under two names) compact at the same time without meeting.

#include <QString>
#include <filesystem>
#include <functional>

namespace vantry {

enum class CompactionStep {
    RemoveLeftOver,  // the scratch files stopped compactions left are deleted
    WriteCopy,       // VACUUM INTO the scratch file
    CheckCopy,       // integrity check of the scratch file
    SyncCopy,        // the scratch file put on the disk, before it replaces the project
    CloseConnection,
    Replace,     // rename of the scratch file over the project
    SyncFolder,  // the project's folder put on the disk, so that the rename lasts
};

// The scratch file of a project for the process `pid`: "_$$$.<project file name>.<pid>.MDB"
// in the project file's directory, or in the current directory when the path names none. A
// file name too long to take the rest has its name's hash in its place.
std::filesystem::path CompactionScratchFile(const std::filesystem::path& projectFile, long pid);

// Deletes the scratch files and their journals that stopped compactions of projectFile left
// beside it (those of processes that no longer run, and the "_$$$.MDB" that older versions
// wrote for every project of the directory), except those a compaction is writing right now.
// Runs at every open and compaction of the project. Failures are ignored.
void RemoveCompactionLeftOvers(const std::filesystem::path& projectFile);

// Compacts projectFile, which connectionName has open, and reopens connectionName on it.
// Throws DatabaseError (or ProjectFileError) with a message for the user; the scratch file
// is removed after a failure. beforeStep, when given, runs before each step (tests make a
// step fail by throwing from it).
void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const std::function<void(CompactionStep)>& beforeStep = {});

}  // namespace vantry
