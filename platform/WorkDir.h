#pragma once
// The working directory: where the main program writes the input deck and Girdova.ini and
// where the engines write and read their exchange files (DR, the tension batch files, the
// progress, report and dump files). Run from the build tree it is the program directory. An
// installed program directory is read-only for users: there every user works in a directory
// of their own, and a second instance of the main program running at the same time takes
// one of its own beside the first, so that no two computations share a file.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/FileLock.h"

namespace vantry {

// The variable that names the working directory to the main program and to every program it
// starts.
inline constexpr const char* kWorkDirVariable = "VANTRY_WORK_DIR";

// The working directory of this process: $VANTRY_WORK_DIR when set, else the program
// directory.
std::filesystem::path WorkDir();

// Whether programDir is an installed copy: the install puts its mark file there
// (kInstalledMark), or this user cannot write to the directory.
inline constexpr const char* kInstalledMark = "larkspan-installed";
bool IsInstalledProgramDir(const std::filesystem::path& programDir);

// The parent of a user's working directories: ${XDG_STATE_HOME:-$HOME/.local/state}/larkspan.
std::filesystem::path UserWorkBase();

// A failure to create or take a working directory; what() is the message for the user
// (Chinese, naming the directory).
class WorkDirError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One instance's working directory: base/1 for the first instance of a user, base/2 for a
// second one running at the same time, and so on. The directory is locked while the object
// lives and while an engine the instance started still runs (the lock is handed on to the
// programs it starts, so an engine left running by a killed instance keeps the next
// instance out of the directory it writes in); the lock goes when they have ended in any
// way. Its files stay for the next instance, which finds the last computation's reports
// there.
class InstanceWorkDir {
  public:
    // Creates base and takes its first directory no running instance holds. Throws
    // WorkDirError when a directory cannot be created or all are taken.
    static InstanceWorkDir Take(const std::filesystem::path& base);

    const std::filesystem::path& path() const { return path_; }

  private:
    InstanceWorkDir(std::filesystem::path path, FileLock lock)
        : path_(std::move(path)), lock_(std::move(lock)) {}
    std::filesystem::path path_;
    FileLock lock_;
};

// What the main program does first: for an installed program directory it takes this
// instance's working directory under UserWorkBase() and sets $VANTRY_WORK_DIR to it, which
// the engines inherit. Nothing for the build tree. Throws WorkDirError. Call it before any
// thread starts (it changes the environment).
std::optional<InstanceWorkDir> SetUpWorkDir(const std::filesystem::path& programDir);

}  // namespace vantry
