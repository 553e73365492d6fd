#pragma once
// One program at a time on a project: a program that opens a project, or is about to write
// one by save as or new project, holds the project's lock until it leaves the file. Another
// program that asks for the lock meanwhile is refused and tells its user; otherwise one
// program's compaction would replace the file under the other, whose later writes would fail
// or be lost. The lock is an advisory lock on the file "<project>.lock" beside the project,
// deleted when released; a program that is killed loses its lock at once, and the file it
// leaves behind blocks nobody. The section designer that the main program starts on its
// project shares its lock (LockDescriptor) and keeps it as long as it runs, also after the
// main program has let go of the project.

#include <filesystem>
#include <memory>

namespace vantry {

class ProjectLock;

// The lock file of a project: its path with symbolic links resolved, and ".lock" behind it,
// so that every path naming the project names the same lock.
std::filesystem::path ProjectLockFile(const std::filesystem::path& project);

// The lock of project for this program, shared by every holder in the program (which thus
// never stands in its own way) and released with the last of them. Nullptr when another
// program holds it. A read-only project (ProjectIsReadOnly: an installed example among
// them) is used without a lock and no lock file goes beside it, for nothing writes it; so is
// one where no lock file can be made (a directory without write rights).
std::shared_ptr<ProjectLock> LockProject(const std::filesystem::path& project);

// The descriptor of the lock, for the section designer to share; -1 for a project used
// unlocked.
int LockDescriptor(const std::shared_ptr<ProjectLock>& lock);

// Whether a section designer is open on the project, and whether it holds sections it has
// not yet written into it.
enum class DesignerState { None, Open, Unsaved };
DesignerState DesignerOnProject(const std::filesystem::path& project);

}  // namespace vantry
