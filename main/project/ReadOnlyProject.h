#pragma once
// A project this user cannot change: an example of the installed copy, a file marked
// read-only, one in a folder without write rights. A computation writes its results into the
// project and compacts it there; on such a project the main program offers to save a copy
// into a folder of the user and to go on with the copy.

#include <QString>
#include <filesystem>
#include <optional>

namespace vantry {

// The folder of an installed copy's example projects, found from its program directory by
// the install layout (the examples' folder relative to the program directory); nothing for
// a program directory that is no installed copy (no install mark), as the build tree.
std::optional<std::filesystem::path> InstalledExamplesFolder(
    const std::filesystem::path& programDir);

// Whether projectFile cannot be changed here: it lies in the installed examples' folder of
// this program (InstalledExamplesFolder of ProgramDir(); the package's files, whatever this
// user's rights, root's included), the file or its folder (where the journal and the
// compaction's copy are written) is not writable for this user, or the file carries no
// write permission at all (a mark respected even by a user who could override it, as root).
// A missing file is not read-only: opening it fails with its own message.
bool ProjectIsReadOnly(const std::filesystem::path& projectFile);
// Whether the file itself cannot be written here, whatever its folder allows: it lies in the
// installed examples' folder, carries no write permission at all, or this user may not write
// it. False for a missing file.
bool FileIsReadOnly(const std::filesystem::path& file);

// The folder proposed for the copy: the desktop's documents folder when it exists and can be
// written, else the home folder.
std::filesystem::path ProposedCopyFolder();

// The copy's proposed path in folder: the project's file name, or, when a file of that name
// is there already, the name with " (2)", " (3)", ... before its extension (the first free
// one).
std::filesystem::path ProposedCopyPath(const std::filesystem::path& projectFile,
                                       const std::filesystem::path& folder);

// The question put before a computation of a read-only project.
QString ReadOnlyProjectQuestion(const QString& projectFile);
// What a write refused on a read-only project says, whatever wrote (a data dialog's save, a
// grid's cell): the project is read-only, nothing was written, and 另存项目 makes a copy that
// can be changed.
QString ReadOnlyProjectWriteText(const QString& projectFile);
// What a write refused on a project whose file was moved, renamed or replaced since it was
// opened says, whatever wrote (a dialog's save, a computation): nothing more can be written to
// that file, and 另存项目 saves the project as this program has it into a new file.
QString ProjectMovedText(const QString& projectFile);
// What a dialog's write refused for that asks: whether to save the open project as a new file
// now and write what the window holds into it.
QString ProjectMovedSaveQuestion(const QString& projectFile);
// Whether SQLite's message is its refusal to write a read-only database.
bool IsReadOnlyWriteRefusal(const QString& sqliteText);

}  // namespace vantry
