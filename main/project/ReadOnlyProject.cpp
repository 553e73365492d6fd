/*
 * Decides whether a project file can be changed where it lies and, when it cannot, proposes where
 * a copy goes and supplies the texts the dialogs show. FileIsReadOnly checks, in turn, whether the
 * file exists, whether it lies in the installed examples' folder, whether it has any write bit,
 * and whether the access check allows writing. ProjectIsReadOnly adds the rights on the file's
 * folder. ProposedCopyFolder and ProposedCopyPath pick the copy's target, and
 * IsReadOnlyWriteRefusal recognises SQLite's refusal by its message.
 */
#include "ReadOnlyProject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <string>
#include <system_error>

#include "platform/ProgramDir.h"
#include "platform/WorkDir.h"

namespace vantry {
namespace {
// AT_EACCESS checks the effective user and group ids, not the real ones. Any failure, a missing
// path included, reads as not writable.
bool Writable(const std::filesystem::path& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// Whether file lies in folder, both with symbolic links resolved (the launcher on the PATH is
// a link into the program directory, and a path may name the examples through a link).
bool LiesIn(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Only the file's immediate parent is compared, so a file in a subfolder of folder does not
    // count as lying in it. Any error from resolving the paths reads as not lying in it.
    std::error_code ec;
    const auto fileFolder = std::filesystem::weakly_canonical(file, ec).parent_path();
    if (ec)
        return false;
    const auto canonicalFolder = std::filesystem::weakly_canonical(folder, ec);
    return !ec && fileFolder == canonicalFolder;
}

// The most copies of one name proposed; beyond them the plain name is proposed again and
// the save dialog asks before overwriting it.
constexpr int kMostCopies = 99;
}  // namespace

std::optional<std::filesystem::path> InstalledExamplesFolder(
    const std::filesystem::path& programDir) {
    std::error_code ec;
    // A missing mark, or an error while looking for it, gives no folder.
    if (!std::filesystem::exists(programDir / kInstalledMark, ec))
        return std::nullopt;
    // lexically_normal removes "." and ".." segments as text without touching the disk, so the
    // result can be compared after the later canonical resolution.
    return (programDir / LARKSPAN_EXAMPLES_FROM_PROGRAM_DIR).lexically_normal();
}

bool FileIsReadOnly(const std::filesystem::path& file) {
    // A file that cannot be stat'ed is not read-only, so that opening it reports its own error.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    // The examples' folder is checked before any permission, so its files count as read-only even
    // for root.
    if (const auto examples = InstalledExamplesFolder(ProgramDir());
        examples && LiesIn(file, *examples))
        return true;
    // No write bit for owner, group or others, as with mode 0444, counts as read-only even for a
    // user who could override it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return !Writable(file, W_OK);
}

bool ProjectIsReadOnly(const std::filesystem::path& projectFile) {
    // Without this stat, a missing file in an unwritable folder would read as read-only through
    // the folder check.
    struct stat st {};
    if (::stat(projectFile.c_str(), &st) != 0)
        return false;
    if (FileIsReadOnly(projectFile))
        return true;
    // absolute before parent_path gives a bare name such as 桥.vty the current directory rather
    // than an empty path. Creating the journal in a directory needs both write and search rights.
    const auto folder = std::filesystem::absolute(projectFile).parent_path();
    return !Writable(folder, W_OK | X_OK);
}

std::filesystem::path ProposedCopyFolder() {
    // writableLocation can return an empty string, and then the home folder is used.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty()) {
        const std::filesystem::path folder = documents.toStdString();
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec) && Writable(folder, W_OK | X_OK))
            return folder;
    }
    return QDir::homePath().toStdString();
}

std::filesystem::path ProposedCopyPath(const std::filesystem::path& projectFile,
                                       const std::filesystem::path& folder) {
    const auto name = projectFile.filename();
    std::error_code ec;
    // symlink_status counts a dangling link as taken, so it is never proposed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder / name, ec)))
        return folder / name;
    // With 桥.vty taken, the candidates are 桥 (2).vty, 桥 (3).vty and so on up to 桥 (99).vty.
    for (int n = 2; n <= kMostCopies; ++n) {
        auto candidate = folder / (name.stem().string() + " (" + std::to_string(n) + ")" +
                                   name.extension().string());
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
    }
    return folder / name;
}

QString ReadOnlyProjectQuestion(const QString& projectFile) {
    return QStringLiteral(
               "项目文件 %1 是只读的（例如安装的示例项目），计算结果不能写入该文件。\n"
               "是否将项目另存到您可以写入的文件夹，然后计算另存的项目？")
        .arg(projectFile);
}

QString ReadOnlyProjectWriteText(const QString& projectFile) {
    return QStringLiteral(
               "项目文件 %1 是只读的（例如安装的示例项目），修改不能写入，项目保持原样。\n"
               "用“另存项目”将项目另存到您可以写入的文件夹，可以修改另存的项目。")
        .arg(projectFile);
}

QString ProjectMovedText(const QString& projectFile) {
    return QStringLiteral(
               "项目文件 %1 在打开之后被移动、改名或替换了，修改和计算结果都不能再写入，"
               "该路径上的文件保持原样。\n"
               "打开的项目仍在本程序中：用“另存项目”把它另存为新的项目文件，"
               "然后在另存的项目中继续修改或计算。")
        .arg(projectFile);
}

QString ProjectMovedSaveQuestion(const QString& projectFile) {
    return QStringLiteral(
               "项目文件 %1 在打开之后被移动、改名或替换了，本窗口中的输入不能写入该文件，"
               "该路径上的文件保持原样。\n"
               "打开的项目仍在本程序中：是否现在把它另存为新的项目文件，"
               "并把本窗口中的输入写入另存的项目？\n"
               "选“否”，本窗口中的输入不写入任何文件。")
        .arg(projectFile);
}

// The match is on a trimmed, case-insensitive prefix, so any text after the refusal does not
// prevent recognition.
bool IsReadOnlyWriteRefusal(const QString& sqliteText) {
    return sqliteText.trimmed().startsWith(QStringLiteral("attempt to write a readonly database"),
                                           Qt::CaseInsensitive);
}

}  // namespace vantry
