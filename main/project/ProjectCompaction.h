#pragma once
// Compaction of the open project file after a computation, and putting the project file back
// as it was before a computation that an engine stopped. Both write a new file beside the
// project into a scratch file of this project and this process, put it on the disk and
// rename it over the project in one step only after the connection is closed; the
// connection is opened again whatever happened. A failure at any step leaves the project
// file as it was. The compacted copy (VACUUM INTO) is checked before it is used (SQLite's
// integrity check, and the project's tables with as many rows each). While a scratch file is
// written it is held under an advisory lock, so that nobody takes it for a left-over
// meanwhile; two projects of one directory (or one project under two names) compact at the
// same time without meeting.

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/FileLock.h"

namespace vantry {

// The steps of a compaction; a restore goes through the same steps but the check.
enum class CompactionStep {
    RemoveLeftOver,  // the scratch files stopped compactions left are deleted
    WriteCopy,       // VACUUM INTO the scratch file (a restore: the kept bytes, unless its
                     // room holds them already)
    CheckCopy,       // integrity check of the scratch file
    SyncCopy,        // the scratch file put on the disk, before it replaces the project
    CloseConnection,
    Replace,     // rename of the scratch file over the project
    SyncFolder,  // the project's folder put on the disk, so that the rename lasts
};

// Puts the file or folder open as fd (path names it) on the disk: fsync, 0 on success and
// -1 with errno set otherwise, as fsync answers.
using SyncFunction = std::function<int(int fd, const std::filesystem::path& path)>;

// Gives the file open as fd (path names it) its first length bytes on the disk: 0 on
// success, an error number otherwise (ENOSPC for a full disk), as posix_fallocate answers.
using AllocateFunction =
    std::function<int(int fd, const std::filesystem::path& path, std::uintmax_t length)>;

// How a compaction or a restore is watched. beforeStep, when given, runs before each step
// (tests make a step fail by throwing from it); sync puts the copy and the folder on the disk
// (fsync when not given; tests see through it what is synced, and when); allocate takes the
// room of a restore before a computation (posix_fallocate when not given; tests make the disk
// full through it).
struct ReplaceHooks {
    std::function<void(CompactionStep)> beforeStep;
    SyncFunction sync;
    AllocateFunction allocate;
};

// The scratch file of a project for the process `pid`: "_$$$.<project file name>.<pid>.MDB"
// in the project file's directory, or in the current directory when the path names none. A
// file name too long to take the rest has its name's hash in its place.
std::filesystem::path CompactionScratchFile(const std::filesystem::path& projectFile, long pid);

// What a restore's copy expects to replace: the project file as the stopped computation left
// it, told by its size, the time of its last change and SQLite's change counter (which every
// commit moves on), in 12 hexadecimal digits. Nothing when the file cannot be read.
std::optional<std::string> ProjectFileFingerprint(const std::filesystem::path& projectFile);

// The copy a restore of projectFile in the process `pid` has written and put on the disk:
// its scratch file, renamed once whole, just before it is renamed over the project, to
// "_$$$.<project file name>.<pid>.MDB.<fingerprint>.restore", with the fingerprint of the
// project it is to replace.
std::filesystem::path CompleteRestoreFile(const std::filesystem::path& projectFile, long pid,
                                          const std::string& fingerprint);

// Puts back over projectFile the complete copy of a restore that a process left beside it
// (killed between the copy's mark and its rename over the project): the project as it was
// before that process's computation. Only over the project the stopped computation left: a
// copy whose fingerprint is not the project's (the project was changed since, its work is
// newer) is deleted, and so is one without a fingerprint (older versions wrote none) or one
// that is no database. Should two fit, the last one written is put back. The rename is one
// step, and the folder is synced after it (through hooks.sync when given). Runs at the open
// of the project, under the project's lock, before RemoveCompactionLeftOvers deletes what
// stopped compactions and incomplete restores left. A copy a restore holds is left alone;
// other failures are ignored, and the copy stays for the next open to judge again.
void PutBackStoppedRestores(const std::filesystem::path& projectFile,
                            const ReplaceHooks& hooks = {});

// Deletes the scratch files and their journals that stopped compactions of projectFile left
// beside it (those of processes that no longer run, and the "_$$$.MDB" that older versions
// wrote for every project of the directory), except those a compaction is writing right now.
// Runs at every open and compaction of the project. Failures are ignored.
void RemoveCompactionLeftOvers(const std::filesystem::path& projectFile);

// Compacts projectFile, which connectionName has open, and reopens connectionName on it.
// Throws DatabaseError (or ProjectFileError) with a message for the user; the scratch file
// is removed after a failure.
void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const ReplaceHooks& hooks = {});
// The same with only a step hook.
void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const std::function<void(CompactionStep)>& beforeStep);

// The project file of an open connection as it stands between two transactions.
struct ProjectSnapshot {
    std::filesystem::path file;  // absolute
    std::string bytes;
};

// Reads the project file db has open, byte for byte, under a read transaction of db: no
// commit is half written meanwhile, and what an ended writer left half done is rolled back
// first. Throws DatabaseError when db is inside a transaction of its own (its changes may
// stand half in the file) or cannot read, ProjectFileError when the file cannot be read.
ProjectSnapshot TakeProjectSnapshot(QSqlDatabase db);

// Puts snapshot.file, which connectionName has open, back to snapshot's bytes the way a
// compaction replaces it, and reopens connectionName on it. No statement may hold the
// connection meanwhile. Throws DatabaseError or ProjectFileError with a message for the user;
// the project file is then as it was before the call (whole: the rename is one step).
void RestoreProjectFile(const QString& connectionName, const ProjectSnapshot& snapshot,
                        const ReplaceHooks& hooks = {});

// The project file as it stands before a computation, kept on the project's disk in the room
// for putting it back, taken before anything of the computation is written: the scratch file
// of this process beside the project, held locked, holding the project's bytes. Putting the
// project back then only renames it over the project, and a disk that filled up meanwhile
// (the drops' journal, the engines' results) cannot keep it from doing so. The room is given
// back (the scratch file removed) by release() or when the object ends, unless a restore
// used it.
class RestoreRoom {
  public:
    // What the whole computation takes on the disk at its most, for the project file and its
    // size: at the worst of what is not known without a closer look (closer false), or by that
    // closer look (closer true), worth its cost only on a disk without the first figure.
    using RunRoom = std::function<std::uintmax_t(const std::filesystem::path& project,
                                                 std::uintmax_t bytes, bool closer)>;

    // Takes the room for the project file db has open and copies the file into it, under a
    // read transaction of db (no commit is half written meanwhile, and what an ended writer
    // left half done is rolled back first). The room of runRoom's first figure (at least the
    // file's size) is taken at once, and all but the file's part given back once the bytes
    // are in, so that a disk without it refuses the run before anything is written; a disk
    // without it is asked next for the closer figure. Throws DatabaseError when db is inside
    // a transaction of its own or cannot read, ProjectFileError with a message for the user,
    // the disk's lack of room and the last room asked for named when the disk is full;
    // nothing is left behind then.
    static RestoreRoom Keep(QSqlDatabase db, const ReplaceHooks& hooks = {},
                            const RunRoom& runRoom = {});

    RestoreRoom(RestoreRoom&& other) noexcept
        : lock_(std::exchange(other.lock_, std::nullopt)),
          project_(std::move(other.project_)),
          bytes_(other.bytes_) {}
    RestoreRoom& operator=(RestoreRoom&&) = delete;
    RestoreRoom(const RestoreRoom&) = delete;
    RestoreRoom& operator=(const RestoreRoom&) = delete;
    ~RestoreRoom() { release(); }

    // Gives the room back to the disk (a completed computation compacts the project in it).
    void release();
    bool held() const { return lock_.has_value(); }
    // The project file (absolute) and the size of the bytes kept for it.
    const std::filesystem::path& project() const { return project_; }
    std::uintmax_t keptBytes() const { return bytes_; }

  private:
    friend void RestoreProjectFile(const QString&, RestoreRoom&, const ReplaceHooks&);
    RestoreRoom(FileLock lock, std::filesystem::path project, std::uintmax_t bytes)
        : lock_(std::move(lock)), project_(std::move(project)), bytes_(bytes) {}
    std::optional<FileLock> lock_;
    std::filesystem::path project_;
    std::uintmax_t bytes_ = 0;
};

// Puts room.project(), which connectionName has open, back to the bytes kept in the room, the
// way a compaction replaces it, and reopens connectionName on it: the room is renamed over the
// project. It is used up whether the restore succeeds or not. As RestoreProjectFile above
// otherwise.
void RestoreProjectFile(const QString& connectionName, RestoreRoom& room,
                        const ReplaceHooks& hooks = {});

}  // namespace vantry
