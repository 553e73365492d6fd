#pragma once
// File operations of the project life cycle that need no window: the project path of the
// command line, default extensions of typed file names, the byte copy of a project file,
// the check of a save-as target, and the scratch files removed at open and at exit.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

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

// A file name typed without an extension gets "." + extension; any other stays as it is.
QString WithDefaultExtension(const QString& path, const QString& extension);

// Throws ProjectFileError when target is the open project file itself, under this or any
// other path that names the same file.
void CheckSaveAsTarget(const std::filesystem::path& openProject,
                       const std::filesystem::path& target);

// Copies source byte for byte into target, which is created or emptied. Throws
// ProjectFileError naming both files when the copy cannot be made.
void CopyProjectFile(const std::filesystem::path& source, const std::filesystem::path& target);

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
