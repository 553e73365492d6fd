#include "ProjectCompaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>
#include <system_error>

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
}  // namespace

std::filesystem::path CompactionScratchFile(const std::filesystem::path& projectFile) {
    const auto dir = projectFile.parent_path();
    return (dir.empty() ? std::filesystem::current_path() : dir) / "_$$$.MDB";
}

void RemoveCompactionLeftOvers(const std::filesystem::path& projectFile) {
    const auto scratch = CompactionScratchFile(std::filesystem::absolute(projectFile));
    const auto journal = JournalOf(scratch);
    std::error_code ec;
    if (!std::filesystem::exists(scratch, ec) && !std::filesystem::exists(journal, ec))
        return;
    try {
        auto lock = FileLock::TryLock(scratch);
        if (!lock)
            return;  // a compaction of this directory is writing them
        std::filesystem::remove(journal, ec);
        lock->ReleaseAndRemove();
    } catch (const std::system_error&) {
    }
}

void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const std::function<void(CompactionStep)>& beforeStep) {
    const auto step = [&](CompactionStep s) {
        if (beforeStep)
            beforeStep(s);
    };
    const auto project = std::filesystem::absolute(projectFile);
    const auto scratch = CompactionScratchFile(project);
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
    if (!ec && !scratchLock)
        throw ProjectFileError(
            QStringLiteral("同一目录中的另一个项目正在压缩,请稍后再试: %1").arg(FromPath(scratch)));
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
