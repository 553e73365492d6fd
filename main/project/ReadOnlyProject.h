#pragma once
// A project this user cannot change: an example of the installed copy, a file marked
// read-only, one in a folder without write rights. A computation writes its results into the
// project and compacts it there; on such a project the main program offers to save a copy
// into a folder of the user and to go on with the copy.

#include <QString>
#include <filesystem>

namespace vantry {

// Whether projectFile cannot be changed here: the file or its folder (where the journal and
// the compaction's copy are written) is not writable for this user, or the file carries no
// write permission at all (a mark respected even by a user who could override it, as root).
// A missing file is not read-only: opening it fails with its own message.
bool ProjectIsReadOnly(const std::filesystem::path& projectFile);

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

}  // namespace vantry
