#include "ProjectFiles.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace vantry {

QString UnquotePath(const QString& path) {
    if (!path.startsWith(QLatin1Char('"')))
        return path;
    return path.mid(1, path.size() - 2);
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

void CopyProjectFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    const auto fail = [&](const QString& why) {
        throw ProjectFileError(QStringLiteral("无法把文件 %1 复制到 %2: %3")
                                   .arg(FromPath(source), FromPath(target), why));
    };
    std::ifstream in(source, std::ios::binary);
    if (!in)
        fail(QStringLiteral("无法读取源文件"));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        fail(QStringLiteral("无法创建目标文件"));
    std::vector<char> buffer(1 << 16);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        if (!out.write(buffer.data(), in.gcount()))
            fail(QStringLiteral("写入失败"));
    }
    if (in.bad())
        fail(QStringLiteral("读取失败"));
    out.close();
    if (!out)
        fail(QStringLiteral("写入失败"));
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
