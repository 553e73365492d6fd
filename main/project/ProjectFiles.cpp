#include "ProjectFiles.h"

#include <algorithm>
#include <system_error>

#include "platform/FileLock.h"

namespace vantry {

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

void CopyProjectFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::error_code ec;
    // Renaming over a symbolic link would replace the link, not the project it names.
    std::filesystem::path destination = target;
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            destination = resolved;
    }
    try {
        CopyFileAtomically(source, destination, SaveTempFile(destination));
    } catch (const std::system_error& e) {
        throw ProjectFileError(
            QStringLiteral("无法把文件 %1 复制到 %2: %3")
                .arg(FromPath(source), FromPath(target), FileErrorText(e.code())));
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
