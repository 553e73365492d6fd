#include "ProjectFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "ProjectDb.h"
#include "ReadOnlyProject.h"
#include "platform/FileLock.h"

namespace vantry {
namespace {
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Renaming over a symbolic link would replace the link, not the project it names.
std::filesystem::path CopyDestination(const std::filesystem::path& target) {
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            return resolved;
    }
    return target;
}
}  // namespace

QString ProjectBaseName(const QString& projectPath) {
    QStringView name = projectPath;
    while (name.endsWith(u' '))
        name.chop(1);
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    for (int dropped = 0; dropped < 4 && !name.isEmpty(); ++dropped) {
        // A character beyond the first plane is two UTF-16 units.
        const bool pair = name.size() >= 2 && name.back().isLowSurrogate() &&
                          name[name.size() - 2].isHighSurrogate();
        name.chop(pair ? 2 : 1);
    }
    return name.toString();
}

QString UnquotePath(const QString& path) {
    if (!path.startsWith(QLatin1Char('"')))
        return path;
    return path.mid(1, path.size() - 2);
}

QString AbsoluteProjectPath(const QString& path) {
    if (path.isEmpty())
        return path;
    const std::filesystem::path given = ToPath(path);
    if (given.is_absolute())
        return path;
    std::filesystem::path absolute = std::filesystem::current_path();
    for (const auto& part : given)
        if (part != "." && !part.empty())
            absolute /= part;
    return FromPath(absolute);
}

QString ProjectPathFromCommandLine(const QStringList& arguments) {
    return UnquotePath(arguments.mid(1).join(QLatin1Char(' ')));
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
    if (path.isEmpty())
        return path;
    const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    if (path.indexOf('.', slash + 1) >= 0)
        return path;
    return path + '.' + extension;
}

void CheckSaveAsTarget(const std::filesystem::path& openProject,
                       const std::filesystem::path& target) {
    std::error_code ec;
    // A target that does not exist yet cannot be the open file.
    if (std::filesystem::equivalent(openProject, target, ec) && !ec)
        throw ProjectFileError(
            QStringLiteral("不能把项目另存到当前打开的项目文件本身: %1\n请选择另一个文件名。")
                .arg(FromPath(target)));
}

std::filesystem::path SaveTempFile(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".saving";
    return temp;
}

std::optional<QString> TooLongProjectPath(const std::filesystem::path& path) {
    // SQLite takes the path as given, element by element, ".." steps included, and follows
    // its links: both lengths count.
    std::error_code ec;
    const auto given = std::filesystem::absolute(path, ec);
    auto resolved = std::filesystem::weakly_canonical(given, ec);
    if (ec)
        resolved = given.lexically_normal();
    const std::size_t length = std::max(given.native().size(), resolved.native().size());
    if (length <= kLongestProjectPath)
        return std::nullopt;
    QString named = FromPath(given);
    if (resolved.native().size() > given.native().size())
        named += QStringLiteral("\n（解析符号链接后为 %1）").arg(FromPath(resolved));
    return QStringLiteral(
               "项目文件的路径太长，不能使用：\n%1\n"
               "该路径长 %2 字节，项目文件的路径最长 %3 字节"
               "（数据库及计算时写在项目旁边的临时文件的路径长度有限）。\n"
               "请把项目放到路径较短的文件夹中，或改用较短的文件名。")
        .arg(named)
        .arg(length)
        .arg(kLongestProjectPath);
}

void CheckWritableTarget(const std::filesystem::path& target) {
    if (FileIsReadOnly(target))
        throw ProjectFileError(
            QStringLiteral("文件 %1 是只读的，不能覆盖，文件保持原样。\n请选择另一个文件名。")
                .arg(FromPath(target)));
}

void CopyProjectFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    const std::filesystem::path destination = CopyDestination(target);
    try {
        CopyFileAtomically(source, destination, SaveTempFile(destination));
    } catch (const std::system_error& e) {
        throw ProjectFileError(
            QStringLiteral("无法把文件 %1 复制到 %2: %3")
                .arg(FromPath(source), FromPath(target), FileErrorText(e.code())));
    }
}

void CreateProjectFromTemplate(const std::filesystem::path& templateFile,
                               const std::filesystem::path& target) {
    // A template that cannot be read is said as such: the folder is not to blame.
    if (const int fd = ::open(templateFile.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0)
        ::close(fd);
    else
        throw ProjectFileError(QStringLiteral("无法读取核心数据库 %1: %2")
                                   .arg(FromPath(templateFile), FileErrorText(LastError())));
    const std::filesystem::path destination = CopyDestination(target);
    try {
        CopyFileAtomically(templateFile, destination, SaveTempFile(destination));
    } catch (const std::system_error& e) {
        std::error_code ec;
        const auto folder = std::filesystem::absolute(target, ec).parent_path();
        throw ProjectFileError(
            QStringLiteral("无法在文件夹 %1 中新建项目 %2: %3")
                .arg(FromPath(folder), FromPath(target.filename()), FileErrorText(e.code())));
    }
}

void CopyOpenProject(QSqlDatabase db, const std::filesystem::path& target) {
    const std::filesystem::path destination = CopyDestination(target);
    const std::filesystem::path temp = SaveTempFile(destination);
    const auto failure = [&](const QString& why) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        std::filesystem::remove(std::filesystem::path(temp.native() + "-journal"), ec);
        return ProjectFileError(
            QStringLiteral("无法把打开的项目另存为 %1: %2").arg(FromPath(target), why));
    };
    sqlite3* source = SqliteHandle(db);
    if (source == nullptr)
        throw failure(QStringLiteral("没有打开的项目"));
    // The file made here first, so that a folder that cannot take it is said in the user's
    // words; an empty file is an empty database to SQLite.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw failure(FileErrorText(LastError()));
    ::close(fd);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main")) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    const QString why =
        rc == SQLITE_OK
            ? QString()
            : DatabaseFailureText(FromPath(temp), QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close(copy);
    if (rc != SQLITE_OK)
        throw failure(why);
    // As CopyProjectFile: an existing target keeps its permissions, and the copy is on the
    // disk before it takes the target's name.
    const int out = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat existing {};
    if (out < 0 ||
        (::stat(destination.c_str(), &existing) == 0 &&
         ::fchmod(out, existing.st_mode & 07777) != 0) ||
        ::fsync(out) != 0) {
        const std::error_code ec = LastError();
        if (out >= 0)
            ::close(out);
        throw failure(FileErrorText(ec));
    }
    ::close(out);
    if (::rename(temp.c_str(), destination.c_str()) != 0)
        throw failure(FileErrorText(LastError()));
    const int folder =
        ::open(destination.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

QString FileErrorText(const std::error_code& ec) {
    static const struct {
        std::errc code;
        const char* text;
    } kTexts[] = {
        {std::errc::permission_denied, "没有权限，该文件夹或文件不允许写入或读取"},
        {std::errc::operation_not_permitted, "没有权限，该文件夹或文件不允许写入或读取"},
        {std::errc::no_such_file_or_directory, "文件或文件夹不存在"},
        {std::errc::not_a_directory, "路径中有一级不是文件夹"},
        {std::errc::is_a_directory, "该名称是一个文件夹"},
        {std::errc::no_space_on_device, "磁盘空间不足"},
        {std::errc::read_only_file_system, "该磁盘只能读，不能写入"},
        {std::errc::filename_too_long, "文件名或路径太长"},
        {std::errc::file_exists, "文件已存在"},
        {std::errc::device_or_resource_busy, "文件正被其他程序使用"},
        {std::errc::text_file_busy, "文件正被其他程序使用"},
        {std::errc::too_many_files_open, "打开的文件过多"},
        {std::errc::io_error, "磁盘读写出错"},
    };
    for (const auto& t : kTexts)
        if (ec == t.code)
            return QString::fromUtf8(t.text);
    return QStringLiteral("系统错误（错误号 %1）").arg(ec.value());
}

void DeleteFilesIn(const std::filesystem::path& dir,
                   std::initializer_list<std::string_view> names) {
    for (auto name : names) {
        std::error_code ec;
        std::filesystem::remove(dir / name, ec);
    }
}

void DeleteExitScratchFiles(const std::filesystem::path& programDir) {
    DeleteFilesIn(programDir, {"input.dat", "DR", "ZL1.out", "ZL.out"});
}

void DeleteProgressFiles(const std::filesystem::path& programDir) {
    DeleteFilesIn(programDir, {"process1.txt", "process2.txt"});
}

}  // namespace vantry
