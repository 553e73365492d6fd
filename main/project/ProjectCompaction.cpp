#include "ProjectCompaction.h"

#include <unistd.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "ProjectDb.h"
#include "ProjectFiles.h"
#include "platform/FileLock.h"

namespace vantry {
namespace {
const QString kCheckConnection = QStringLiteral("compaction-check");

QString ErrorText(const std::error_code& ec) {
    return QString::fromStdString(ec.message());
}

std::filesystem::path JournalOf(const std::filesystem::path& scratch) {
    std::filesystem::path journal = scratch;
    journal += "-journal";
    return journal;
}

// The copy is used only when SQLite finds it whole.
void CheckCopy(const std::filesystem::path& copy) {
    QString verdict;
    {
        QSqlDatabase db = OpenProjectDatabase(FromPath(copy), kCheckConnection);
        try {
            const auto rows = SelectAll(db, QStringLiteral("pragma integrity_check"));
            verdict = rows.empty() ? QString() : rows.front().value(0).toString();
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            CloseProjectDatabase(kCheckConnection);
            throw;
        }
        db.close();
    }
    CloseProjectDatabase(kCheckConnection);
    if (verdict != QStringLiteral("ok"))
        throw DatabaseError(QStringLiteral("压缩后的数据库文件 %1 未通过完整性检查: %2")
                                .arg(FromPath(copy), verdict));
}

constexpr std::string_view kScratchStart = "_$$$.";
constexpr std::string_view kScratchEnd = ".MDB";
// What older versions wrote for every project of a directory.
constexpr std::string_view kSharedScratch = "_$$$.MDB";
// The longest file name Linux file systems take.
constexpr std::size_t kLongestName = 255;

std::filesystem::path DirectoryOf(const std::filesystem::path& projectFile) {
    const auto dir = projectFile.parent_path();
    return dir.empty() ? std::filesystem::current_path() : dir;
}

// "_$$$.<project file name>.", what every scratch file of the project starts with. The
// name leaves room for the longest process number and "-journal"; a longer one gives way
// to its hash (FNV-1a, the same in every version).
std::string ScratchStem(const std::filesystem::path& projectFile) {
    std::string name = projectFile.filename().string();
    constexpr std::size_t kRest = kScratchStart.size() + 1 + 20 + kScratchEnd.size() + 8;
    if (name.size() + kRest > kLongestName) {
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : name)
            hash = (hash ^ c) * 1099511628211ull;
        static const char digits[] = "0123456789abcdef";
        name = "#";
        for (int shift = 60; shift >= 0; shift -= 4)
            name += digits[(hash >> shift) & 0xF];
    }
    return std::string(kScratchStart) + name + ".";
}

// Whether fileName is a scratch file of stem's project: stem, a process number, ".MDB".
bool IsScratchOf(const std::string& fileName, const std::string& stem) {
    if (fileName.size() <= stem.size() + kScratchEnd.size() || !fileName.starts_with(stem) ||
        !fileName.ends_with(kScratchEnd))
        return false;
    const std::string_view pid = std::string_view(fileName).substr(
        stem.size(), fileName.size() - stem.size() - kScratchEnd.size());
    return pid.find_first_not_of("0123456789") == std::string_view::npos;
}

// Deletes a scratch file and its journal unless a compaction holds the file.
void RemoveUnlessWritten(const std::filesystem::path& scratch) {
    try {
        auto lock = FileLock::TryLock(scratch);
        if (!lock)
            return;  // a compaction is writing it
        std::error_code ec;
        std::filesystem::remove(JournalOf(scratch), ec);
        lock->ReleaseAndRemove();
    } catch (const std::system_error&) {
    }
}
}  // namespace

std::filesystem::path CompactionScratchFile(const std::filesystem::path& projectFile, long pid) {
    return DirectoryOf(projectFile) /
           (ScratchStem(projectFile) + std::to_string(pid) + std::string(kScratchEnd));
}

void RemoveCompactionLeftOvers(const std::filesystem::path& projectFile) {
    const auto project = std::filesystem::absolute(projectFile);
    const auto dir = DirectoryOf(project);
    const std::string stem = ScratchStem(project);
    std::vector<std::filesystem::path> leftOvers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A journal whose file is gone still goes, through the name of its file.
        if (name.ends_with("-journal"))
            name.resize(name.size() - 8);
        if (name == kSharedScratch || IsScratchOf(name, stem))
            leftOvers.push_back(dir / name);
    }
    std::sort(leftOvers.begin(), leftOvers.end());
    leftOvers.erase(std::unique(leftOvers.begin(), leftOvers.end()), leftOvers.end());
    for (const auto& scratch : leftOvers)
        RemoveUnlessWritten(scratch);
}

void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const std::function<void(CompactionStep)>& beforeStep) {
    const auto step = [&](CompactionStep s) {
        if (beforeStep)
            beforeStep(s);
    };
    const auto project = std::filesystem::absolute(projectFile);
    const auto scratch = CompactionScratchFile(project, static_cast<long>(::getpid()));
    std::error_code ec;

    // Up to the rename the project file is only read.
    step(CompactionStep::RemoveLeftOver);
    // The scratch file is held locked from here on; a left-over one is emptied, since VACUUM
    // INTO writes only into a file that is missing or empty.
    std::optional<FileLock> scratchLock;
    try {
        scratchLock = FileLock::TryLock(scratch);
    } catch (const std::system_error& e) {
        ec = e.code();
    }
    // The name is this process's own; should another hold it all the same, nothing is
    // written.
    if (!ec && !scratchLock)
        throw ProjectFileError(QStringLiteral("压缩用的临时文件 %1 正被另一个程序使用,请稍后再试")
                                   .arg(FromPath(scratch)));
    if (!ec)
        std::filesystem::resize_file(scratch, 0, ec);
    if (!ec)
        std::filesystem::remove(JournalOf(scratch), ec);
    if (ec)
        throw ProjectFileError(QStringLiteral("无法删除压缩用的临时文件 %1: %2")
                                   .arg(FromPath(scratch), ErrorText(ec)));

    bool closed = false;
    try {
        step(CompactionStep::WriteCopy);
        Exec(QSqlDatabase::database(connectionName, false), QStringLiteral("vacuum into ?"),
             {FromPath(scratch)});
        step(CompactionStep::CheckCopy);
        CheckCopy(scratch);
        // The copy gets the project file's permissions, not the process's defaults.
        std::filesystem::permissions(scratch, std::filesystem::status(project).permissions(), ec);

        step(CompactionStep::CloseConnection);
        CloseProjectDatabase(connectionName);
        closed = true;
        step(CompactionStep::Replace);
        std::filesystem::rename(scratch, project, ec);
        if (ec)
            throw ProjectFileError(QStringLiteral("无法用压缩后的文件替换 %1: %2")
                                       .arg(FromPath(project), ErrorText(ec)));
    } catch (...) {
        std::filesystem::remove(JournalOf(scratch), ec);
        scratchLock->ReleaseAndRemove();
        if (closed) {
            // The project file is the old one still; work goes on with it.
            try {
                OpenProjectDatabase(FromPath(project), connectionName);
            } catch (const DatabaseError&) {
            }
        }
        throw;
    }
    OpenProjectDatabase(FromPath(project), connectionName);
}

}  // namespace vantry
