#pragma once
// File operations of the project life cycle that need no window: the project path of the
// command line, absolute project paths, the project base name and the engines' report names,
// default extensions of typed file names, the byte copy of a project file, the check of a save-as
// target, and the scratch files removed at open and at exit.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace vantry {

// A project file that cannot be copied or a target that must not be written; the message
// is meant for the user.
class ProjectFileError : public std::runtime_error {
  public:
    explicit ProjectFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// A path that begins with a double quote, without its first and last character.
QString UnquotePath(const QString& path);

// The project path of the command line: everything behind the program name (arguments[0]),
// joined by blanks, unquoted. Empty when there is none.
QString ProjectPathFromCommandLine(const QStringList& arguments);

// The project path as every program of the system must find it: relative paths are taken
// from the current directory (and "." steps dropped); ".." steps and symbolic links stay as
// typed, since resolving them by text could name another file.
QString AbsoluteProjectPath(const QString& path);

// The project base name: the file name of the project path (after its last '/' or '\'),
// trailing blanks dropped, less its last four characters (the extension ".vty"); characters,
// not UTF-16 units. The engines name their reports by the same rule, so the report pages
// find them under this name.
QString ProjectBaseName(const QString& projectPath);

// The engines' reports, in the program directory: the project base name followed by these.
inline const QString kForceReportSuffix = QStringLiteral("内力计算结果.txt");
inline const QString kDesignReportSuffix = QStringLiteral("配筋计算结果.txt");

// A file name typed without an extension gets "." + extension; any other stays as it is.
QString WithDefaultExtension(const QString& path, const QString& extension);

// Throws ProjectFileError when target is the open project file itself, under this or any
// other path that names the same file.
void CheckSaveAsTarget(const std::filesystem::path& openProject,
                       const std::filesystem::path& target);

// The longest project path the program works with, in bytes (UTF-8, absolute, symbolic links
// resolved, as SQLite measures it). SQLite's file layer takes paths of at most 512 bytes and
// opens no database whose journal, "-journal" behind its path, would be longer: a database
// path has at most 504. The compaction and the putting back after a stopped computation open
// "_$$$.<project file name>.<process number>.MDB" beside the project, up to 17 bytes longer
// (process numbers have at most seven digits).
inline constexpr std::size_t kSqliteLongestPath = 512;
inline constexpr std::size_t kLongestDatabasePath = kSqliteLongestPath - 8;
inline constexpr std::size_t kLongestProjectPath = kLongestDatabasePath - 17;

// The refusal of a project path longer than kLongestProjectPath, naming the path, its length
// and the limit; nothing for one that fits. The path counts as given (made absolute, ".."
// steps kept) and with its links resolved, the longer of the two; it need not exist (a new
// project, a save-as target).
std::optional<QString> TooLongProjectPath(const std::filesystem::path& path);

// Throws ProjectFileError naming target when it is an existing file that cannot be written
// (FileIsReadOnly): new project and save as leave it as it is rather than replace it with a
// copy that would take its read-only mode.
void CheckWritableTarget(const std::filesystem::path& target);

// Copies source byte for byte into target, which is created or replaced. The bytes go to
// SaveTempFile(target) first and take target's name only when complete, so a copy stopped at
// any point (a full disk, a killed program) leaves target as it was. A target that is a
// symbolic link has the file it names replaced. Throws ProjectFileError naming both files
// when the copy cannot be made.
void CopyProjectFile(const std::filesystem::path& source, const std::filesystem::path& target);
// A new project: the template database copied into target as CopyProjectFile copies. Throws
// ProjectFileError naming the project being made and its folder (or the template, when that
// cannot be read) and the cause.
void CreateProjectFromTemplate(const std::filesystem::path& templateFile,
                               const std::filesystem::path& target);
// The project db has open, as its connection reads it, into target (SQLite's backup), through
// SaveTempFile(target) and one rename as CopyProjectFile writes: for a project whose file no
// longer stands at its path (moved, renamed or replaced since it was opened). Throws
// ProjectFileError naming target and the cause.
void CopyOpenProject(QSqlDatabase db, const std::filesystem::path& target);
// Why a file could not be read or written, in the user's words: the common causes (no right
// to the folder, a folder that does not exist, a full disk, ...) by name, any other with the
// system's error number.
QString FileErrorText(const std::error_code& ec);
// The file beside target that a copy is written to: target's name with ".saving" behind it.
// One left by a stopped copy is overwritten by the next copy to the same target.
std::filesystem::path SaveTempFile(const std::filesystem::path& target);

// Deletes those of the named files in dir that exist; a file that cannot be deleted stays.
void DeleteFilesIn(const std::filesystem::path& dir, std::initializer_list<std::string_view> names);
// The input deck and the engines' exchange files, removed at exit.
void DeleteExitScratchFiles(const std::filesystem::path& programDir);
// The engines' progress files, removed when a project is opened.
void DeleteProgressFiles(const std::filesystem::path& programDir);

inline std::filesystem::path ToPath(const QString& s) {
    return std::filesystem::path(s.toStdString());
}
inline QString FromPath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

}  // namespace vantry
