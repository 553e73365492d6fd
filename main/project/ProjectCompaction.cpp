#include "ProjectCompaction.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "ProjectDb.h"
#include "ProjectFiles.h"
#include "platform/FileLock.h"

namespace vantry {
namespace {
// The name under which the copy is attached to the project's connection for its check.
const QString kCopySchema = QStringLiteral("compaction_copy");

// The pages SQLite keeps in memory for the project and for the copy while the copy is
// written and checked. Each is read through about once; caches that grew to hold both whole
// took their memory afresh, a page fault per 4 KiB, each dearer than reading a page again
// from the system's file cache (half the faults of the process's part of a computation).
constexpr int kCompactionCachePages = 16;

// A pragma of the project's connection set for a while and given back its value when the
// hold ends, whatever step stops. Where SQLite refuses the setting (the synchronous level
// inside a transaction) the connection keeps its own, and there is nothing to give back.
class HeldPragma {
  public:
    HeldPragma(QSqlDatabase db, const QString& pragma, const QString& value) : db_(std::move(db)) {
        const auto now = SelectAll(db_, QStringLiteral("pragma %1").arg(pragma));
        if (now.empty())
            return;
        restore_ = QStringLiteral("pragma %1=%2").arg(pragma, now.front().value(0).toString());
        try {
            Exec(db_, QStringLiteral("pragma %1=%2").arg(pragma, value));
            held_ = true;
        } catch (const DatabaseError&) {
        }
    }
    HeldPragma(const HeldPragma&) = delete;
    HeldPragma& operator=(const HeldPragma&) = delete;
    ~HeldPragma() {
        try {
            if (held_)
                Exec(db_, restore_);
        } catch (const DatabaseError&) {
            // The step that stopped is the one to report; a completed compaction closes the
            // connection and opens it anew in any case.
        }
    }

  private:
    QSqlDatabase db_;
    QString restore_;
    bool held_ = false;
};

// A file error in the user's words.
QString ErrorText(const std::error_code& ec) {
    return FileErrorText(ec);
}

std::filesystem::path JournalOf(const std::filesystem::path& scratch) {
    std::filesystem::path journal = scratch;
    journal += "-journal";
    return journal;
}

// The tables of the database `schema` of db's connection ("main" or an attached one), by
// name, with the number of rows of each: the counts of many tables in one statement, whose
// columns stay far below SQLite's limit of 2000.
std::vector<std::pair<QString, qint64>> TableRows(QSqlDatabase db, const QString& schema) {
    const QString prefix = QuoteIdentifier(schema) + '.';
    std::vector<QString> names;
    for (const auto& r : SelectAll(db, QStringLiteral("select name from %1sqlite_master where "
                                                      "type='table' and name not like 'sqlite_%'")
                                           .arg(prefix)))
        names.push_back(r.value(0).toString());
    std::vector<std::pair<QString, qint64>> tables;
    constexpr std::size_t kTablesPerStatement = 200;
    for (std::size_t from = 0; from < names.size(); from += kTablesPerStatement) {
        const std::size_t to = std::min(names.size(), from + kTablesPerStatement);
        QStringList counts;
        for (std::size_t i = from; i < to; ++i)
            counts << QStringLiteral("(select count(*) from %1%2)")
                          .arg(prefix, QuoteIdentifier(names[i]));
        const auto rows = SelectAll(db, QStringLiteral("select ") + counts.join(','));
        for (std::size_t i = from; i < to; ++i)
            tables.emplace_back(
                names[i],
                rows.empty() ? 0 : rows.front().value(static_cast<int>(i - from)).toLongLong());
    }
    std::sort(tables.begin(), tables.end());
    return tables;
}

// The copy is used only when SQLite finds it whole and it holds the project's tables with
// as many rows each: an empty file (what a VACUUM that wrote nothing leaves) passes
// SQLite's own check. The copy is attached read-only to the project's connection for it, so
// that no second connection is opened and closed.
void CheckCopy(QSqlDatabase db, const std::vector<std::pair<QString, qint64>>& projectTables,
               const std::filesystem::path& copy) {
    QUrl url = QUrl::fromLocalFile(FromPath(copy));
    url.setQuery(QStringLiteral("mode=ro"));
    QString verdict;
    std::vector<std::pair<QString, qint64>> copyTables;
    {
        // A copy SQLite cannot open is named as such: the connection's own file is sound.
        QSqlQuery attach(db);
        bool attached = attach.prepare(QStringLiteral("attach database ? as %1").arg(kCopySchema));
        if (attached) {
            attach.addBindValue(url.toString());
            attached = attach.exec();
        }
        if (!attached)
            throw DatabaseError(
                DatabaseFailureText(FromPath(copy), attach.lastError(), QStringLiteral("无法打开")),
                attach.lastError().text());
    }
    try {
        Exec(db,
             QStringLiteral("pragma %1.cache_size=%2").arg(kCopySchema).arg(kCompactionCachePages));
        const auto rows =
            SelectAll(db, QStringLiteral("pragma %1.integrity_check").arg(kCopySchema));
        verdict = rows.empty() ? QString() : rows.front().value(0).toString();
        if (verdict == QStringLiteral("ok"))
            copyTables = TableRows(db, kCopySchema);
    } catch (...) {
        try {
            Exec(db, QStringLiteral("detach database %1").arg(kCopySchema));
        } catch (const DatabaseError&) {
            // The failed check is the one to report.
        }
        throw;
    }
    Exec(db, QStringLiteral("detach database %1").arg(kCopySchema));
    if (verdict != QStringLiteral("ok"))
        throw DatabaseError(
            QStringLiteral("压缩后的数据库文件 %1 未通过完整性检查").arg(FromPath(copy)), verdict);
    if (copyTables != projectTables)
        throw DatabaseError(
            QStringLiteral("压缩后的数据库文件 %1 与项目文件的表或记录数不同").arg(FromPath(copy)));
}

// Writes the compacted copy of db's project into the empty file copy. Until it takes the
// project's place the copy is a scratch file, which a crash leaves to be deleted: SQLite
// writes it, and its journal, without waiting for the disk (SyncCopy does that once, for the
// whole file, before the rename). A failed VACUUM INTO throws with SQLite's reason.
void WriteCopy(QSqlDatabase db, const std::filesystem::path& copy) {
    const HeldPragma noSyncs(db, QStringLiteral("main.synchronous"), QStringLiteral("off"));
    Exec(db, QStringLiteral("vacuum into ?"), {FromPath(copy)});
}

using StepHook = std::function<void(CompactionStep)>;

// What a compaction or a restore calls the file it writes, in its messages: "压缩" or "恢复";
// and whether the copy takes the mark of a complete restore once it is on the disk.
struct Purpose {
    const char* word;
    bool marked;
};
const Purpose kCompaction{"压缩", false};
const Purpose kRestore{"恢复", true};

QString Word(Purpose purpose) {
    return QString::fromUtf8(purpose.word);
}

// Puts the copy on the disk before it replaces the project: a crash after the rename must
// find the new project whole. The step is announced here, with the sync itself.
void SyncCopy(const std::filesystem::path& copy, const StepHook& step, const SyncFunction& sync,
              Purpose purpose) {
    step(CompactionStep::SyncCopy);
    const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && sync(fd, copy) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw ProjectFileError(
            QStringLiteral("无法写入%1后的数据库文件 %2: %3")
                .arg(Word(purpose), FromPath(copy),
                     ErrorText(std::error_code(error, std::generic_category()))));
}

// Puts the folder of the renamed project on the disk: until then the rename may be lost on
// power loss, and the folder hold the old project again. A file system that cannot sync a
// folder keeps the old project whole, so a failure here is not one of the compaction.
void SyncFolder(const std::filesystem::path& project, const StepHook& step,
                const SyncFunction& sync) {
    step(CompactionStep::SyncFolder);
    const std::filesystem::path folder = project.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    sync(fd, folder);
    ::close(fd);
}

// How the copy and the folder are put on the disk: through the hooks, else fsync.
SyncFunction SyncOf(const ReplaceHooks& hooks) {
    return hooks.sync ? hooks.sync
                      : [](int fd, const std::filesystem::path&) { return ::fsync(fd); };
}

StepHook StepsOf(const ReplaceHooks& hooks) {
    return [&hooks](CompactionStep s) {
        if (hooks.beforeStep)
            hooks.beforeStep(s);
    };
}

constexpr std::string_view kScratchStart = "_$$$.";
constexpr std::string_view kScratchEnd = ".MDB";
// What older versions wrote for every project of a directory.
constexpr std::string_view kSharedScratch = "_$$$.MDB";
// What a restore's scratch file carries behind its name once it is whole on the disk, after
// the fingerprint of the project it is to replace.
constexpr std::string_view kRestoreMark = ".restore";
constexpr std::size_t kFingerprintDigits = 12;
// Where SQLite keeps its change counter in a database file's header (four bytes, big-endian),
// and what every database file begins with.
constexpr off_t kChangeCounterOffset = 24;
constexpr std::string_view kDatabaseHeader{"SQLite format 3\0", 16};
// The longest file name Linux file systems take.
constexpr std::size_t kLongestName = 255;

std::filesystem::path DirectoryOf(const std::filesystem::path& projectFile) {
    const auto dir = projectFile.parent_path();
    return dir.empty() ? std::filesystem::current_path() : dir;
}

// "_$$$.<project file name>.", what every scratch file of the project starts with. The
// name leaves room for a process number of 20 digits and "-journal", and for the mark of a
// complete restore (a fingerprint and ".restore", 21 characters) behind one of 7, the most
// Linux gives (4194304); a longer one gives way to its hash (FNV-1a, the same in every
// version).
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

// The process number of a scratch file of stem's project (stem, a process number, ".MDB"),
// 0 for a number no process can have; nothing for a name that is not such a file.
std::optional<long> ScratchProcess(const std::string& fileName, const std::string& stem) {
    if (fileName.size() <= stem.size() + kScratchEnd.size() || !fileName.starts_with(stem) ||
        !fileName.ends_with(kScratchEnd))
        return std::nullopt;
    const std::string_view digits = std::string_view(fileName).substr(
        stem.size(), fileName.size() - stem.size() - kScratchEnd.size());
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long pid = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), pid).ec != std::errc())
        return 0;  // beyond any process number
    return pid;
}

// Whether the process whose number a scratch file carries still runs. This process's own
// file is written only under its lock, so unlocked it is left over (by an earlier process
// of the same number).
bool ProcessRuns(long pid) {
    if (pid <= 0 || pid == static_cast<long>(::getpid()))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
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

std::optional<std::string> ProjectFileFingerprint(const std::filesystem::path& projectFile) {
    struct stat info {};
    if (::stat(projectFile.c_str(), &info) != 0)
        return std::nullopt;
    // A descriptor of its own, closed at once, lets go of this process's locks on the file
    // with it: the callers read it while no connection of theirs is inside a transaction.
    unsigned char counter[4] = {};
    const int fd = ::open(projectFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // A file shorter than a header has no counter: zeros stand for it.
    const ssize_t got = ::pread(fd, counter, sizeof counter, kChangeCounterOffset);
    ::close(fd);
    if (got < 0)
        return std::nullopt;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    const auto add = [&](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    add(static_cast<std::uint64_t>(info.st_size), 8);
    add(static_cast<std::uint64_t>(info.st_mtim.tv_sec), 8);
    add(static_cast<std::uint64_t>(info.st_mtim.tv_nsec), 4);
    for (const unsigned char c : counter)
        add(c, 1);
    static const char digits[] = "0123456789abcdef";
    std::string fingerprint;
    for (int shift = 60; fingerprint.size() < kFingerprintDigits; shift -= 4)
        fingerprint += digits[(hash >> shift) & 0xF];
    return fingerprint;
}

std::filesystem::path CompleteRestoreFile(const std::filesystem::path& projectFile, long pid,
                                          const std::string& fingerprint) {
    std::filesystem::path copy = CompactionScratchFile(projectFile, pid);
    copy += "." + fingerprint;
    copy += kRestoreMark;
    return copy;
}

namespace {
// A file that begins as every SQLite database does: a copy put back must be one.
bool IsDatabaseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string header(kDatabaseHeader.size(), '\0');
    return in.read(header.data(), static_cast<std::streamsize>(header.size())) &&
           header == kDatabaseHeader;
}

// A complete restore's copy of the project beside it: the copy, when it was written, and
// the fingerprint of the project it is to replace (none in a copy of an older version).
struct CompleteCopy {
    std::filesystem::file_time_type written;
    std::filesystem::path file;
    std::optional<std::string> fingerprint;
};

// The complete restores' copies of stem's project in dir.
std::vector<CompleteCopy> CompleteCopies(const std::filesystem::path& dir,
                                         const std::string& stem) {
    std::vector<CompleteCopy> copies;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.ends_with(kRestoreMark))
            continue;
        name.resize(name.size() - kRestoreMark.size());
        std::optional<std::string> fingerprint;
        if (!name.ends_with(kScratchEnd)) {
            const std::size_t dot = name.rfind('.');
            if (dot == std::string::npos || name.size() - dot - 1 != kFingerprintDigits ||
                name.find_first_not_of("0123456789abcdef", dot + 1) != std::string::npos)
                continue;
            fingerprint = name.substr(dot + 1);
            name.resize(dot);
        }
        if (!ScratchProcess(name, stem))
            continue;
        std::error_code timeError;
        copies.push_back({it->last_write_time(timeError), it->path(), std::move(fingerprint)});
    }
    return copies;
}
}  // namespace

void PutBackStoppedRestores(const std::filesystem::path& projectFile, const ReplaceHooks& hooks) {
    const auto project = std::filesystem::absolute(projectFile);
    std::vector<CompleteCopy> copies = CompleteCopies(DirectoryOf(project), ScratchStem(project));
    if (copies.empty())
        return;
    // What the project is now; one that cannot be read leaves every copy to the next open.
    const std::optional<std::string> now = ProjectFileFingerprint(project);
    if (!now)
        return;
    // The last one written first: should two expect the project as it is, that one holds
    // the project's latest state.
    std::sort(copies.begin(), copies.end(),
              [](const CompleteCopy& a, const CompleteCopy& b) { return a.written > b.written; });
    bool putBack = false;
    for (const CompleteCopy& copy : copies) {
        try {
            auto lock = FileLock::TryLock(copy.file);
            if (!lock)
                continue;  // a restore is writing it
            // A copy for a project changed since, or of an older version, would undo newer
            // work; once one is back, the project is none the others expect. The lock makes a
            // missing name anew, empty: no database to put back then either.
            if (putBack || copy.fingerprint != now || !IsDatabaseFile(copy.file)) {
                lock->ReleaseAndRemove();
                continue;
            }
            std::error_code ec;
            std::filesystem::rename(copy.file, project, ec);
            putBack = !ec;
        } catch (const std::system_error&) {
        }
    }
    if (putBack)
        SyncFolder(project, StepsOf(hooks), SyncOf(hooks));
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
        if (name == kSharedScratch) {
            leftOvers.push_back(dir / name);
        } else if (const auto pid = ScratchProcess(name, stem); pid && !ProcessRuns(*pid)) {
            leftOvers.push_back(dir / name);
        }
    }
    std::sort(leftOvers.begin(), leftOvers.end());
    leftOvers.erase(std::unique(leftOvers.begin(), leftOvers.end()), leftOvers.end());
    for (const auto& scratch : leftOvers)
        RemoveUnlessWritten(scratch);
}

namespace {

// A journal beside the project would be taken for the new file's and played into it. The
// connection's reads have played back and removed the journal of a writer that died after
// its first sync; one still there belongs to a writer at work, which holds the project's
// reserved lock, or to one that died before its first sync: SQLite never plays that one (its
// header is blank), and the next writer overwrites it. Taking the lock for a moment (waiting
// as the connection waits for a busy file) tells the two apart; only a writer at work keeps
// the project from being replaced.
void RefuseWhileAWriterWorks(const QString& connectionName, const std::filesystem::path& project) {
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    try {
        Exec(db, QStringLiteral("Begin Immediate"));
    } catch (const DatabaseError&) {
        throw ProjectFileError(
            QStringLiteral("项目文件 %1 正被另一个程序写入,无法替换").arg(FromPath(project)));
    }
    Exec(db, QStringLiteral("Rollback"));
}

// Replaces the project file, which connectionName has open, with a file written beside it:
// the scratch file of this process is taken (left-overs removed, locked, emptied),
// writeCopy fills it (with the connection open), and it is given the project's permissions,
// put on the disk, and renamed over the project once the connection is closed; the folder is
// synced and the connection opened again. A failure at any step removes the scratch file and
// leaves the project file as it was, with the connection open on it.
// A scratch file held already (the room of a restore) is used as it is, with its blocks.
void ReplaceProjectFile(
    const QString& connectionName, const std::filesystem::path& projectFile,
    const ReplaceHooks& hooks, Purpose purpose,
    const std::function<void(const std::filesystem::path&, const StepHook&)>& writeCopy,
    std::optional<FileLock> heldScratch = std::nullopt) {
    const StepHook step = StepsOf(hooks);
    const SyncFunction sync = SyncOf(hooks);
    const auto project = std::filesystem::absolute(projectFile);
    const auto scratch = CompactionScratchFile(project, static_cast<long>(::getpid()));
    std::error_code ec;
    // The scratch file is held locked from here on; a left-over one is emptied, since VACUUM
    // INTO writes only into a file that is missing or empty. A reserved one goes with any
    // failure: its room is no one's once the restore has failed.
    std::optional<FileLock> scratchLock = std::move(heldScratch);
    const bool reserved = scratchLock.has_value();
    const auto dropReserved = [&] {
        if (reserved)
            scratchLock->ReleaseAndRemove();
    };

    // Up to the rename the project file is only read.
    try {
        step(CompactionStep::RemoveLeftOver);
        RemoveCompactionLeftOvers(project);
    } catch (...) {
        dropReserved();
        throw;
    }
    if (!reserved) {
        try {
            scratchLock = FileLock::TryLock(scratch);
        } catch (const std::system_error& e) {
            ec = e.code();
        }
        // The name is this process's own; should another hold it all the same, nothing is
        // written.
        if (!ec && !scratchLock)
            throw ProjectFileError(QStringLiteral("%1用的临时文件 %2 正被另一个程序使用,请稍后再试")
                                       .arg(Word(purpose), FromPath(scratch)));
    }
    if (!ec && !reserved)
        std::filesystem::resize_file(scratch, 0, ec);
    if (!ec)
        std::filesystem::remove(JournalOf(scratch), ec);
    if (ec) {
        dropReserved();
        throw ProjectFileError(QStringLiteral("无法删除%1用的临时文件 %2: %3")
                                   .arg(Word(purpose), FromPath(scratch), ErrorText(ec)));
    }

    bool closed = false;
    // The name of the copy: a restore's copy is marked complete, with the fingerprint of the
    // project it replaces, once it is on the disk and nothing writes the project any more, so
    // that the next open puts it back should this process end before the rename, and only
    // over the project as this run left it.
    std::filesystem::path copy = scratch;
    try {
        writeCopy(scratch, step);
        // The copy gets the project file's permissions, not the process's defaults.
        std::filesystem::permissions(scratch, std::filesystem::status(project).permissions(), ec);
        SyncCopy(scratch, step, sync, purpose);

        step(CompactionStep::CloseConnection);
        if (std::filesystem::exists(JournalOf(project)))
            RefuseWhileAWriterWorks(connectionName, project);
        CloseProjectDatabase(connectionName);
        closed = true;
        if (purpose.marked) {
            const std::optional<std::string> fingerprint = ProjectFileFingerprint(project);
            std::filesystem::path marked = scratch;
            if (fingerprint) {
                marked = CompleteRestoreFile(project, static_cast<long>(::getpid()), *fingerprint);
                std::filesystem::rename(scratch, marked, ec);
            } else {
                ec = std::error_code(errno, std::generic_category());
            }
            if (ec)
                throw ProjectFileError(QStringLiteral("无法写入%1后的数据库文件 %2: %3")
                                           .arg(Word(purpose), FromPath(marked), ErrorText(ec)));
            copy = marked;
        }
        step(CompactionStep::Replace);
        std::filesystem::rename(copy, project, ec);
        if (ec)
            throw ProjectFileError(QStringLiteral("无法用%1后的文件替换 %2: %3")
                                       .arg(Word(purpose), FromPath(project), ErrorText(ec)));
        SyncFolder(project, step, sync);
    } catch (...) {
        std::filesystem::remove(JournalOf(scratch), ec);
        // A marked copy left behind would be put back at the next open.
        if (copy != scratch)
            std::filesystem::remove(copy, ec);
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

// Writes bytes over the empty file at path and ends the file with them, whole or not at all
// (throws).
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    std::size_t written = 0;
    int error = fd < 0 ? errno : 0;
    while (fd >= 0 && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (fd >= 0 && written == bytes.size() &&
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        error = errno;
    if (fd >= 0 && ::close(fd) != 0 && written == bytes.size() && error == 0)
        error = errno;
    if (written != bytes.size() || error != 0)
        throw ProjectFileError(
            QStringLiteral("无法写入恢复用的临时文件 %1: %2")
                .arg(FromPath(path), ErrorText(std::error_code(error, std::generic_category()))));
}

}  // namespace

void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const ReplaceHooks& hooks) {
    ReplaceProjectFile(connectionName, projectFile, hooks, kCompaction,
                       [&](const std::filesystem::path& scratch, const StepHook& step) {
                           step(CompactionStep::WriteCopy);
                           // No handle of the connection may outlive this block: it is closed
                           // afterwards.
                           const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
                           // The copy SQLite writes takes the connection's cache size.
                           const HeldPragma smallCache(db, QStringLiteral("main.cache_size"),
                                                       QString::number(kCompactionCachePages));
                           WriteCopy(db, scratch);
                           const auto projectTables = TableRows(db, QStringLiteral("main"));
                           step(CompactionStep::CheckCopy);
                           CheckCopy(db, projectTables, scratch);
                       });
}

void CompactProjectFile(const QString& connectionName, const std::filesystem::path& projectFile,
                        const std::function<void(CompactionStep)>& beforeStep) {
    CompactProjectFile(connectionName, projectFile, ReplaceHooks{beforeStep, {}});
}

ProjectSnapshot TakeProjectSnapshot(QSqlDatabase db) {
    // A plain Begin: inside a transaction of the connection's own it fails, where the file
    // may hold pages of that transaction already.
    // The file is read through a stream of its own, closed only after the Rollback: a close
    // of any descriptor of the file lets go of every lock this process holds on it, the
    // shared lock of the read transaction among them.
    std::ifstream in;
    Exec(db, QStringLiteral("Begin"));
    ProjectSnapshot snapshot;
    try {
        // The first read takes the shared lock (no writer commits until the end of the
        // transaction) and rolls back what a writer that ended half way left.
        SelectAll(db, QStringLiteral("select count(*) from sqlite_master"));
        const auto files = SelectAll(
            db, QStringLiteral("select file from pragma_database_list where name='main'"));
        if (files.empty() || files.front().value(0).toString().isEmpty())
            throw DatabaseError(
                QStringLiteral("连接 %1 没有打开的项目文件").arg(db.connectionName()));
        snapshot.file = std::filesystem::absolute(ToPath(files.front().value(0).toString()));
        // Read in one piece, as large as the file is under the shared lock (a byte at a time
        // cost a millisecond of F5 for a computed project).
        in.open(snapshot.file, std::ios::binary | std::ios::ate);
        if (in.is_open()) {
            const std::streamoff size = in.tellg();
            in.seekg(0);
            if (size > 0) {
                snapshot.bytes.resize(static_cast<std::size_t>(size));
                in.read(snapshot.bytes.data(), size);
                if (in.gcount() != size)
                    in.setstate(std::ios::badbit);
            }
        }
        if (!in.is_open() || in.bad() || in.fail())
            throw ProjectFileError(
                QStringLiteral("无法读取项目文件 %1").arg(FromPath(snapshot.file)));
    } catch (...) {
        try {
            Exec(db, QStringLiteral("Rollback"));
        } catch (const DatabaseError&) {
        }
        throw;
    }
    Exec(db, QStringLiteral("Rollback"));
    return snapshot;
}

namespace {
// A read settles what a writer that ended half way left (its journal is played back and
// removed), so that no journal is left to be taken for the restored file's.
void SettleHalfWrittenCommits(const QString& connectionName) {
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    SelectAll(db, QStringLiteral("select count(*) from sqlite_master"));
}

// The room a restore needs and the room left, in KiB, each rounded up.
qulonglong KiB(std::uintmax_t bytes) {
    return static_cast<qulonglong>((bytes + 1023) / 1024);
}

// Copies the first `bytes` bytes of the file open as `from` to the start of the file open as
// `to`: in the kernel where the file system can (nothing passes through this process's
// memory), else through a buffer. 0, or the error number.
int CopyBytes(int from, int to, std::uintmax_t bytes) {
    off_t in = 0;
    off_t out = 0;
    bool inKernel = true;
    std::vector<char> buffer;
    while (static_cast<std::uintmax_t>(in) < bytes) {
        const std::uintmax_t left = bytes - static_cast<std::uintmax_t>(in);
        if (inKernel) {
            const ssize_t n = ::copy_file_range(from, &in, to, &out, left, 0);
            if (n > 0)
                continue;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 &&
                (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false;
                buffer.resize(std::size_t{1} << 16);
                continue;
            }
            // A file shorter than its size under the read lock is no file to keep.
            return n < 0 ? errno : EIO;
        }
        const ssize_t n =
            ::pread(from, buffer.data(), std::min<std::uintmax_t>(left, buffer.size()), in);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::pwrite(to, buffer.data() + written,
                                       static_cast<std::size_t>(n - written), out + written);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return w < 0 ? errno : ENOSPC;
            written += w;
        }
        in += n;
        out += n;
    }
    return 0;
}
}  // namespace

void RestoreProjectFile(const QString& connectionName, const ProjectSnapshot& snapshot,
                        const ReplaceHooks& hooks) {
    ReplaceProjectFile(connectionName, snapshot.file, hooks, kRestore,
                       [&](const std::filesystem::path& scratch, const StepHook& step) {
                           step(CompactionStep::WriteCopy);
                           SettleHalfWrittenCommits(connectionName);
                           WriteBytes(scratch, snapshot.bytes);
                       });
}

void RestoreProjectFile(const QString& connectionName, RestoreRoom& room,
                        const ReplaceHooks& hooks) {
    // The kept bytes are in the room since the room was taken: it takes the project's place.
    ReplaceProjectFile(
        connectionName, room.project_, hooks, kRestore,
        [&](const std::filesystem::path&, const StepHook& step) {
            step(CompactionStep::WriteCopy);
            SettleHalfWrittenCommits(connectionName);
        },
        std::exchange(room.lock_, std::nullopt));
}

RestoreRoom RestoreRoom::Keep(QSqlDatabase db, const ReplaceHooks& hooks, const RunRoom& runRoom) {
    // A plain Begin: inside a transaction of the connection's own it fails, where the file
    // may hold pages of that transaction already. The project is read through a descriptor
    // of its own, closed only after the Rollback: a close of any descriptor of the file lets
    // go of every lock this process holds on it, the shared lock of the read transaction
    // among them.
    int project = -1;
    Exec(db, QStringLiteral("Begin"));
    std::optional<RestoreRoom> room;
    try {
        // The read takes the shared lock (no writer commits until the end of the transaction)
        // and rolls back what a writer that ended half way left.
        const auto files =
            SelectAll(db, QStringLiteral("select (select file from pragma_database_list where "
                                         "name='main'), (select count(*) from sqlite_master)"));
        if (files.empty() || files.front().value(0).toString().isEmpty())
            throw DatabaseError(
                QStringLiteral("连接 %1 没有打开的项目文件").arg(db.connectionName()));
        const auto file = std::filesystem::absolute(ToPath(files.front().value(0).toString()));
        struct stat info {};
        project = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (project < 0 || ::fstat(project, &info) != 0)
            throw ProjectFileError(QStringLiteral("无法读取项目文件 %1").arg(FromPath(file)));
        const auto keep = static_cast<std::uintmax_t>(info.st_size);

        std::uintmax_t needed = std::max(runRoom ? runRoom(file, keep, false) : 0, keep);
        const auto scratch = CompactionScratchFile(file, static_cast<long>(::getpid()));
        // What stopped compactions and computations left gives its room back first.
        RemoveCompactionLeftOvers(file);
        std::optional<FileLock> lock;
        int error = 0;
        try {
            lock = FileLock::TryLock(scratch);
        } catch (const std::system_error& e) {
            error = e.code().value();
        }
        if (!error && !lock)
            throw ProjectFileError(
                QStringLiteral("恢复用的临时文件 %1 正被另一个程序使用,请稍后再试")
                    .arg(FromPath(scratch)));
        if (!error) {
            const int fd = ::open(scratch.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
            if (fd < 0) {
                error = errno;
            } else {
                // The project's bytes are readable by whom the project's are, no more.
                ::fchmod(fd, info.st_mode & 07777);
                const auto allocate = [&] {
                    return needed == 0      ? 0
                           : hooks.allocate ? hooks.allocate(fd, scratch, needed)
                                            : ::posix_fallocate(fd, 0, static_cast<off_t>(needed));
                };
                error = allocate();
                if ((error == ENOSPC || error == EDQUOT) && runRoom) {
                    // What a failed allocation took goes back first.
                    const std::uintmax_t closer = std::max(runRoom(file, keep, true), keep);
                    if (closer < needed && ::ftruncate(fd, 0) == 0) {
                        needed = closer;
                        error = allocate();
                    }
                }
                // The project's bytes into the blocks taken for them, and the rest of the
                // run's room back to the disk, for the journal, the results and the
                // compaction to take in their turn.
                if (!error)
                    error = CopyBytes(project, fd, keep);
                if (!error && ::ftruncate(fd, static_cast<off_t>(keep)) != 0)
                    error = errno;
                if (::close(fd) != 0 && !error)
                    error = errno;
            }
            if (error)
                lock->ReleaseAndRemove();
        }
        if (error == ENOSPC || error == EDQUOT) {
            struct statvfs disk {};
            const auto folder = file.parent_path();
            const std::uintmax_t left =
                ::statvfs(folder.c_str(), &disk) == 0
                    ? static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize
                    : 0;
            throw ProjectFileError(
                QStringLiteral("磁盘已满,无法计算:项目文件 %1 所在的磁盘只剩 %2 KB 可用空间,"
                               "计算至少需要 %3 KB(计算中止时恢复项目文件的副本、删除上次计算"
                               "结果的日志、计算结果和压缩项目文件的副本)。请清理磁盘后重新计算!")
                    .arg(FromPath(file), QString::number(KiB(left)), QString::number(KiB(needed))));
        }
        if (error)
            throw ProjectFileError(
                QStringLiteral("无法建立恢复用的临时文件 %1: %2。计算中止时无法恢复项目文件,"
                               "未进行计算。")
                    .arg(FromPath(scratch),
                         ErrorText(std::error_code(error, std::generic_category()))));
        room.emplace(RestoreRoom(std::move(*lock), file, keep));
    } catch (...) {
        try {
            Exec(db, QStringLiteral("Rollback"));
        } catch (const DatabaseError&) {
        }
        if (project >= 0)
            ::close(project);
        throw;
    }
    Exec(db, QStringLiteral("Rollback"));
    ::close(project);
    return std::move(*room);
}

void RestoreRoom::release() {
    if (lock_)
        lock_->ReleaseAndRemove();
    lock_.reset();
}

}  // namespace vantry
