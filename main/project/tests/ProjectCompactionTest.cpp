#include "main/project/ProjectCompaction.h"
#include "main/testsupport/TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/testsupport/ChildProcess.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/FileLock.h"

namespace fs = std::filesystem;
using namespace vantry;
using vantry::testing::EndedProcessId;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

namespace {
const QString kConn = QStringLiteral("compaction-test");

using vantry::testing::ReadBytes;

// A project with a few hundred rows and free pages left by a deleted table.
fs::path ProjectWithRows(const fs::path& dir) {
    std::string sql =
        "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        "至下缘高度 double); create table scratch (x text);";
    for (int i = 1; i <= 300; ++i) {
        sql += "insert into 第1类截面参数 values (" + std::to_string(i) + ", 1.5, 0, " +
               std::to_string(i * 0.01) + ");";
        sql += "insert into scratch values (hex(randomblob(200)));";
    }
    sql += "drop table scratch;";
    return MakeProject(dir, sql);
}

std::string Count(const fs::path& file) {
    return QueryText(file, "select count(*) || '/' || sum(至下缘高度) from 第1类截面参数");
}

// The connection is open on the file and answers.
void ExpectConnectionWorks(const QString& connection = kConn) {
    ASSERT_TRUE(QSqlDatabase::contains(connection));
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(SelectAll(db, QStringLiteral("select * from 第1类截面参数")).size(), 300u);
    // The copy is written without syncs; the project's own writes keep SQLite's default
    // (FULL) afterwards, whatever step stopped the compaction.
    EXPECT_EQ(SelectAll(db, QStringLiteral("pragma synchronous")).front().value(0).toInt(), 2);
    // Nor the small page cache it writes and checks the copy with: a connection's default.
    EXPECT_EQ(SelectAll(db, QStringLiteral("pragma cache_size")).front().value(0).toString(),
              QString::fromStdString(QueryText(":memory:", "pragma cache_size")));
}

// The names in dir, sorted.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path OwnScratch(const fs::path& project) {
    return CompactionScratchFile(project, static_cast<long>(::getpid()));
}

class ProjectCompaction : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = ProjectWithRows(dir_.path());
        OpenProjectDatabase(FromPath(file_), kConn);
    }
    void TearDown() override { CloseProjectDatabase(kConn); }
    TempDir dir_;
    fs::path file_;
};
}  // namespace

TEST_F(ProjectCompaction, CompactsInPlaceKeepingEveryRowAndTheConnection) {
    const auto rows = Count(file_);
    const auto sizeBefore = fs::file_size(file_);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // This process's scratch file left by an earlier run is emptied first (VACUUM INTO
    // writes only into an empty file).
    std::ofstream(OwnScratch(file_)) << "left over";

    CompactProjectFile(kConn, file_);

    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
    EXPECT_LT(fs::file_size(file_), sizeBefore);
    EXPECT_EQ(Count(file_), rows);
    EXPECT_EQ(QueryText(file_, "pragma integrity_check"), "ok");
    EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ExpectConnectionWorks();
}

// The check of the copy counts the rows of every table of a project file as it comes:
// names SQLite's brackets cannot hold, an empty table, views and SQLite's own tables are no
// reason to refuse a good copy.
TEST(ProjectCompactionCheck, AcceptsTheCopyOfAProjectWithAnyTables) {
    TempDir dir;
    const auto file =
        MakeProject(dir.path(),
                    "create table \"a]b\" (x int); insert into \"a]b\" values (1), (2);"
                    "create table `b]``c` (x int); create table \"引\"\"号\" (x int);"
                    "insert into \"引\"\"号\" values (3);"
                    "create table 自增 (id integer primary key autoincrement, y int);"
                    "insert into 自增 (y) values (4), (5); delete from 自增 where y = 5;"
                    "create view 视图 as select * from 自增;");
    OpenProjectDatabase(FromPath(file), kConn);
    const auto rows = QueryText(file,
                                "select (select count(*) from \"a]b\") || '/' || "
                                "(select seq from sqlite_sequence where name = '自增')");
    EXPECT_NO_THROW(CompactProjectFile(kConn, file));
    EXPECT_EQ(QueryText(file,
                        "select (select count(*) from \"a]b\") || '/' || "
                        "(select seq from sqlite_sequence where name = '自增')"),
              rows);
    EXPECT_EQ(QueryText(file, "select count(*) from 视图"), "1");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{file.filename().string()});
    CloseProjectDatabase(kConn);
}

TEST_F(ProjectCompaction, AFailureAtAnyStepLeavesTheProjectAsItWasAndOpen) {
    const auto bytes = ReadBytes(file_);
    for (auto failing :
         {CompactionStep::RemoveLeftOver, CompactionStep::WriteCopy, CompactionStep::CheckCopy,
          CompactionStep::SyncCopy, CompactionStep::CloseConnection, CompactionStep::Replace}) {
        SCOPED_TRACE(static_cast<int>(failing));
        EXPECT_THROW(CompactProjectFile(kConn, file_,
                                        [&](CompactionStep s) {
                                            if (s == failing)
                                                throw DatabaseError("disk gone");
                                        }),
                     DatabaseError);
        EXPECT_EQ(ReadBytes(file_), bytes);
        EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
        ExpectConnectionWorks();
    }
}

namespace {
// One call of the sync function, as it saw the descriptor it was given.
struct Synced {
    bool folder;        // a directory
    ino_t inode;        // what was synced
    ino_t projectNode;  // what the project's name stood for at that moment
};

ino_t Inode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// Hooks that note each step and each sync, and sync for real.
ReplaceHooks Watching(const fs::path& project, std::vector<CompactionStep>& steps,
                      std::vector<Synced>& syncs) {
    ReplaceHooks hooks;
    hooks.beforeStep = [&steps](CompactionStep s) { steps.push_back(s); };
    hooks.sync = [&syncs, project](int fd, const fs::path&) {
        struct stat info {};
        EXPECT_EQ(::fstat(fd, &info), 0);
        syncs.push_back({S_ISDIR(info.st_mode), info.st_ino, Inode(project)});
        return ::fsync(fd);
    };
    return hooks;
}
}  // namespace

// The copy is put on the disk while it is still the scratch file, before it replaces the
// project, and the project's folder once the rename is done: the sync function sees the file
// that becomes the project while the old one still has the name, then the folder that holds
// the new one. The same for a compaction and for a restore.
TEST_F(ProjectCompaction, TheCopyIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    const struct {
        const char* what;
        std::vector<CompactionStep> steps;
        std::function<void(const ReplaceHooks&)> replace;
    } cases[] = {
        {"compaction",
         {CompactionStep::RemoveLeftOver, CompactionStep::WriteCopy, CompactionStep::CheckCopy,
          CompactionStep::SyncCopy, CompactionStep::CloseConnection, CompactionStep::Replace,
          CompactionStep::SyncFolder},
         [&](const ReplaceHooks& hooks) { CompactProjectFile(kConn, file_, hooks); }},
        {"restore",
         {CompactionStep::RemoveLeftOver, CompactionStep::WriteCopy, CompactionStep::SyncCopy,
          CompactionStep::CloseConnection, CompactionStep::Replace, CompactionStep::SyncFolder},
         [&](const ReplaceHooks& hooks) {
             RestoreProjectFile(kConn, TakeProjectSnapshot(QSqlDatabase::database(kConn, false)),
                                hooks);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ino_t old = Inode(file_);
        std::vector<CompactionStep> steps;
        std::vector<Synced> syncs;
        c.replace(Watching(file_, steps, syncs));
        EXPECT_EQ(steps, c.steps);
        const ino_t now = Inode(file_);
        ASSERT_NE(now, old);
        ASSERT_EQ(syncs.size(), 2u);
        EXPECT_FALSE(syncs[0].folder);
        EXPECT_EQ(syncs[0].inode, now);
        EXPECT_EQ(syncs[0].projectNode, old);
        EXPECT_TRUE(syncs[1].folder);
        EXPECT_EQ(syncs[1].inode, Inode(dir_.path()));
        EXPECT_EQ(syncs[1].projectNode, now);
        ExpectConnectionWorks();
    }
}

// The project file put back as it was before a computation that an engine stopped: the kept
// bytes, whatever the run wrote meanwhile, and the connection open on them.
TEST_F(ProjectCompaction, ARestorePutsBackTheKeptBytes) {
    QSqlDatabase db = QSqlDatabase::database(kConn, false);
    const ProjectSnapshot snapshot = TakeProjectSnapshot(db);
    EXPECT_EQ(snapshot.file, fs::absolute(file_));
    EXPECT_EQ(snapshot.bytes, ReadBytes(file_));
    // What a run writes: the deck's date, the drops, an engine's tables.
    Exec(db, QStringLiteral("create table 内力表 (x int)"));
    Exec(db, QStringLiteral("insert into 内力表 values (1), (2)"));
    Exec(db, QStringLiteral("delete from 第1类截面参数 where 变宽点序号 > 100"));
    ASSERT_NE(ReadBytes(file_), snapshot.bytes);
    db = QSqlDatabase();

    RestoreProjectFile(kConn, snapshot);

    EXPECT_TRUE(ReadBytes(file_) == snapshot.bytes);
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
    ExpectConnectionWorks();
    EXPECT_TRUE(ReadBytes(file_) == snapshot.bytes);
}

// A restore's copy is marked complete (renamed to its ".restore" name, with the fingerprint of
// the project it replaces) only once it is on the disk and the project's connection is
// closed, and holds the kept bytes under that name up to its rename over the project; a
// compaction's copy is never marked.
TEST_F(ProjectCompaction, OnlyARestoresCopyOnTheDiskIsMarkedComplete) {
    const fs::path scratch = OwnScratch(file_);
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "compaction");
        QSqlDatabase db = QSqlDatabase::database(kConn, false);
        const ProjectSnapshot snapshot = TakeProjectSnapshot(db);
        Exec(db, QStringLiteral("delete from 第1类截面参数 where 变宽点序号 > 100"));
        db = QSqlDatabase();
        const auto fingerprint = ProjectFileFingerprint(file_);
        ASSERT_TRUE(fingerprint);
        const fs::path marked =
            CompleteRestoreFile(file_, static_cast<long>(::getpid()), *fingerprint);
        EXPECT_EQ(marked.filename().string(),
                  scratch.filename().string() + "." + *fingerprint + ".restore");
        std::vector<std::string> atSync;
        std::vector<std::string> atClose;
        std::vector<std::string> atReplace;
        ReplaceHooks hooks;
        hooks.sync = [&](int fd, const fs::path& path) {
            if (!fs::is_directory(path))
                atSync = Listing(dir_.path());
            return ::fsync(fd);
        };
        hooks.beforeStep = [&](CompactionStep s) {
            if (s == CompactionStep::CloseConnection)
                atClose = Listing(dir_.path());
            if (s != CompactionStep::Replace)
                return;
            atReplace = Listing(dir_.path());
            if (restore) {
                EXPECT_TRUE(ReadBytes(marked) == snapshot.bytes);
            }
        };
        if (restore)
            RestoreProjectFile(kConn, snapshot, hooks);
        else
            CompactProjectFile(kConn, file_, hooks);

        const auto project = file_.filename().string();
        const auto beside = [&](const fs::path& copy) {
            std::vector<std::string> names{copy.filename().string(), project};
            std::sort(names.begin(), names.end());
            return names;
        };
        EXPECT_EQ(atSync, beside(scratch));
        EXPECT_EQ(atClose, beside(scratch));
        EXPECT_EQ(atReplace, beside(restore ? marked : scratch));
        EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{project});
        if (restore) {
            EXPECT_TRUE(ReadBytes(file_) == snapshot.bytes);
        }
    }
}

// The open puts a complete copy back only over the project as the stopped run left it, told
// by the fingerprint the copy carries: whatever process number its name has, and newest
// first should two expect the project as it is. A copy of a project changed since (its work
// is newer), one of an older version without a fingerprint and one that is no database only
// go. The folder is synced once a copy has taken the project's name; nothing is left beside
// the project.
TEST_F(ProjectCompaction, TheOpenPutsBackOnlyACopyMadeForTheProjectAsItIs) {
    CloseProjectDatabase(kConn);
    // Two states before the project's present one: the bytes of the copies, and, for the
    // second, the fingerprint of a project since changed.
    const std::string first = ReadBytes(file_);
    vantry::testing::ExecSql(file_, "delete from 第1类截面参数 where 变宽点序号 > 200");
    const std::string second = ReadBytes(file_);
    const std::string changedSince = ProjectFileFingerprint(file_).value();
    vantry::testing::ExecSql(file_, "delete from 第1类截面参数 where 变宽点序号 > 100");
    const std::string present = ReadBytes(file_);

    enum class Expects { ThePresent, AProjectChangedSince, Nothing };
    struct Copy {
        const std::string* bytes;
        Expects expects;
        long pid;
    };
    struct Case {
        const char* what;
        std::vector<Copy> copies;  // the oldest first
        const std::string* after;  // the project afterwards
    };
    const long running = static_cast<long>(::getppid());
    const long ended = vantry::testing::EndedProcessId();
    const std::string empty;
    const Case cases[] = {
        {"two for the present: the newer",
         {{&first, Expects::ThePresent, ended}, {&second, Expects::ThePresent, running}},
         &second},
        {"the older for the present",
         {{&first, Expects::ThePresent, running}, {&second, Expects::AProjectChangedSince, ended}},
         &first},
        {"the newer for the present",
         {{&first, Expects::AProjectChangedSince, ended}, {&second, Expects::ThePresent, ended}},
         &second},
        {"changed since", {{&first, Expects::AProjectChangedSince, running}}, &present},
        {"an older version's", {{&first, Expects::Nothing, ended}}, &present},
        {"empty", {{&empty, Expects::ThePresent, ended}}, &present},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << present;
        const std::string now = ProjectFileFingerprint(file_).value();
        auto written = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const Copy& copy : c.copies) {
            fs::path name;
            if (copy.expects == Expects::Nothing)
                name = CompactionScratchFile(file_, copy.pid).string() + ".restore";
            else
                name = CompleteRestoreFile(
                    file_, copy.pid, copy.expects == Expects::ThePresent ? now : changedSince);
            std::ofstream(name, std::ios::binary) << *copy.bytes;
            fs::last_write_time(name, written += std::chrono::minutes(1));
        }
        std::vector<CompactionStep> steps;
        std::vector<Synced> syncs;

        PutBackStoppedRestores(file_, Watching(file_, steps, syncs));

        EXPECT_TRUE(ReadBytes(file_) == *c.after);
        EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
        if (c.after == &present) {
            EXPECT_TRUE(syncs.empty());
        } else {
            EXPECT_EQ(steps, std::vector<CompactionStep>{CompactionStep::SyncFolder});
            ASSERT_EQ(syncs.size(), 1u);
            EXPECT_TRUE(syncs[0].folder);
            EXPECT_EQ(syncs[0].inode, Inode(dir_.path()));
            EXPECT_EQ(syncs[0].projectNode, Inode(file_));
        }
    }

    // A copy a restore is writing right now is left alone, whatever it expects.
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << present;
    const fs::path held = CompleteRestoreFile(file_, ended, ProjectFileFingerprint(file_).value());
    std::ofstream(held, std::ios::binary) << first;
    {
        auto lock = FileLock::TryLock(held);
        ASSERT_TRUE(lock);
        PutBackStoppedRestores(file_);
        EXPECT_TRUE(ReadBytes(file_) == present);
        EXPECT_TRUE(fs::exists(held));
    }
    PutBackStoppedRestores(file_);
    EXPECT_TRUE(ReadBytes(file_) == first);
    OpenProjectDatabase(FromPath(file_), kConn);
}

// A snapshot is never taken in the middle of the connection's own transaction, whose pages
// may stand in the file already.
TEST_F(ProjectCompaction, NoSnapshotInsideATransaction) {
    QSqlDatabase db = QSqlDatabase::database(kConn, false);
    Exec(db, QStringLiteral("Begin"));
    Exec(db, QStringLiteral("delete from 第1类截面参数"));
    EXPECT_THROW(TakeProjectSnapshot(db), DatabaseError);
    EXPECT_THROW(RestoreRoom::Keep(db), DatabaseError);
    Exec(db, QStringLiteral("Rollback"));
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
}

// A restore that fails at any step leaves the project file as the stopped run left it, whole,
// with the connection open on it and no scratch file beside it.
TEST_F(ProjectCompaction, ARestoreThatFailsLeavesTheProjectAsItWas) {
    QSqlDatabase db = QSqlDatabase::database(kConn, false);
    const ProjectSnapshot snapshot = TakeProjectSnapshot(db);
    Exec(db, QStringLiteral("delete from 第1类截面参数 where 变宽点序号 > 100"));
    db = QSqlDatabase();
    const auto bytes = ReadBytes(file_);
    for (auto failing :
         {CompactionStep::RemoveLeftOver, CompactionStep::WriteCopy, CompactionStep::SyncCopy,
          CompactionStep::CloseConnection, CompactionStep::Replace}) {
        SCOPED_TRACE(static_cast<int>(failing));
        ReplaceHooks hooks;
        hooks.beforeStep = [&](CompactionStep s) {
            if (s == failing)
                throw ProjectFileError(QStringLiteral("disk gone"));
        };
        EXPECT_THROW(RestoreProjectFile(kConn, snapshot, hooks), ProjectFileError);
        EXPECT_TRUE(ReadBytes(file_) == bytes);
        EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
        EXPECT_EQ(Count(file_),
                  "100/" + QueryText(file_, "select sum(至下缘高度) from 第1类截面参数"));
    }
    // A sync the disk refuses is one of the restore's failures.
    ReplaceHooks refusing;
    refusing.sync = [](int, const fs::path&) {
        errno = EIO;
        return -1;
    };
    try {
        RestoreProjectFile(kConn, snapshot, refusing);
        ADD_FAILURE() << "restored without the copy on the disk";
    } catch (const ProjectFileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("恢复"))) << e.message().toStdString();
    }
    EXPECT_TRUE(ReadBytes(file_) == bytes);
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
}

// The room for a restore is the scratch file of this process, holding the project's bytes
// from the moment it is taken on, on blocks of its own, and held against the removal of
// left-overs; whatever is written to the project afterwards, the restore renames that very
// file over the project. A restore that fails, and a release, give the room back.
TEST_F(ProjectCompaction, TheRoomKeepsTheProjectAndTakesItsPlaceAtTheRestore) {
    QSqlDatabase db = QSqlDatabase::database(kConn, false);
    // A project of its owner's alone: the bytes kept are as private as the project.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    const std::string kept = ReadBytes(file_);
    const fs::path scratch = OwnScratch(file_);
    // The run's room (a MiB more, the second time) is taken at once and all but the copy's
    // given back.
    const std::uintmax_t more = std::uintmax_t{1} << 20;
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "restoring");
        RestoreRoom room = RestoreRoom::Keep(
            db, {},
            [&](const fs::path&, std::uintmax_t bytes, bool) { return fails ? bytes + more : 0; });
        ASSERT_TRUE(room.held());
        EXPECT_EQ(room.project(), fs::absolute(file_));
        EXPECT_EQ(room.keptBytes(), kept.size());
        struct stat info {};
        ASSERT_EQ(::stat(scratch.c_str(), &info), 0);
        EXPECT_TRUE(ReadBytes(scratch) == kept);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // Its blocks are on the disk (512-byte units), not a hole to be filled later.
        EXPECT_GE(static_cast<std::size_t>(info.st_blocks) * 512, kept.size());
        EXPECT_LT(static_cast<std::uintmax_t>(info.st_blocks) * 512, kept.size() + more);
        RemoveCompactionLeftOvers(file_);
        EXPECT_TRUE(fs::exists(scratch));
        Exec(db, QStringLiteral("delete from 第1类截面参数 where 变宽点序号 > 100"));
        Exec(db, QStringLiteral("vacuum"));
        const auto changed = ReadBytes(file_);
        EXPECT_TRUE(ReadBytes(scratch) == kept);
        db = QSqlDatabase();
        ReplaceHooks hooks;
        if (fails)
            hooks.beforeStep = [](CompactionStep s) {
                if (s == CompactionStep::Replace)
                    throw ProjectFileError(QStringLiteral("disk gone"));
            };

        if (fails) {
            EXPECT_THROW(RestoreProjectFile(kConn, room, hooks), ProjectFileError);
            EXPECT_TRUE(ReadBytes(file_) == changed);
        } else {
            RestoreProjectFile(kConn, room, hooks);
            EXPECT_TRUE(ReadBytes(file_) == kept);
            struct stat now {};
            ASSERT_EQ(::stat(file_.c_str(), &now), 0);
            EXPECT_EQ(now.st_ino, info.st_ino);
            ExpectConnectionWorks();
        }
        EXPECT_FALSE(room.held());
        EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
        db = QSqlDatabase::database(kConn, false);
    }
    RestoreRoom room = RestoreRoom::Keep(db);
    room.release();
    EXPECT_FALSE(room.held());
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
}

// A disk without the room says so, with the room needed (the run's, or the project's size
// where the run names less, in KB rounded up) and the room left, and leaves nothing behind.
TEST_F(ProjectCompaction, ADiskWithoutTheRoomForARestoreSaysHowMuchIsNeeded) {
    const ProjectSnapshot snapshot = TakeProjectSnapshot(QSqlDatabase::database(kConn, false));
    const std::uintmax_t size = snapshot.bytes.size();
    for (const std::uintmax_t runRoom : {std::uintmax_t{0}, size - 1, size + 300000}) {
        SCOPED_TRACE(runRoom);
        const std::uintmax_t needed = std::max(runRoom, size);
        std::uintmax_t asked = 0;
        ReplaceHooks full;
        full.allocate = [&](int, const fs::path&, std::uintmax_t length) {
            asked = length;
            return ENOSPC;
        };
        try {
            RestoreRoom::Keep(QSqlDatabase::database(kConn, false), full,
                              [&](const fs::path&, std::uintmax_t, bool) { return runRoom; });
            ADD_FAILURE() << "a room on a full disk";
        } catch (const ProjectFileError& e) {
            EXPECT_EQ(asked, needed);
            const QString kb = QString::number((needed + 1023) / 1024);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("磁盘已满,无法计算:项目文件 ") +
                                               FromPath(file_) +
                                               QStringLiteral(" 所在的磁盘只剩 ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("计算至少需要 %1 KB(").arg(kb)))
                << e.message().toStdString();
        }
        EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
    }
}

// A disk without the room foreseen at the worst is asked for the room a closer look foresees,
// and only then: a disk of `free` bytes takes the room of the first figure it has room for
// and is refused naming the last one asked for. The closer look is taken only when the
// first figure finds no room.
TEST_F(ProjectCompaction, ADiskWithoutTheRoomAtTheWorstIsAskedForACloserFigure) {
    const ProjectSnapshot snapshot = TakeProjectSnapshot(QSqlDatabase::database(kConn, false));
    const std::uintmax_t size = snapshot.bytes.size();
    const std::uintmax_t worst = size + 400000;
    const std::uintmax_t closer = size + 100000;
    struct Case {
        std::uintmax_t free;
        std::vector<std::uintmax_t> asked;  // in turn
        bool reserved;
    };
    const Case cases[] = {
        {worst, {worst}, true},
        {worst - 1, {worst, closer}, true},
        {closer, {worst, closer}, true},
        {closer - 1, {worst, closer}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        std::vector<std::uintmax_t> asked;
        ReplaceHooks disk;
        disk.allocate = [&](int fd, const fs::path&, std::uintmax_t length) {
            asked.push_back(length);
            return length > c.free ? ENOSPC : ::posix_fallocate(fd, 0, static_cast<off_t>(length));
        };
        int looks = 0;
        const auto runRoom = [&](const fs::path& file, std::uintmax_t bytes, bool closerLook) {
            EXPECT_EQ(file, fs::absolute(file_));
            EXPECT_EQ(bytes, size);
            looks += closerLook ? 1 : 0;
            return closerLook ? closer : worst;
        };
        try {
            RestoreRoom room =
                RestoreRoom::Keep(QSqlDatabase::database(kConn, false), disk, runRoom);
            EXPECT_TRUE(c.reserved);
            EXPECT_EQ(fs::file_size(OwnScratch(file_)), size);
        } catch (const ProjectFileError& e) {
            EXPECT_FALSE(c.reserved);
            EXPECT_TRUE(e.message().contains(
                QStringLiteral("计算至少需要 %1 KB(").arg((closer + 1023) / 1024)))
                << e.message().toStdString();
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(looks, c.asked.size() > 1 ? 1 : 0);
        EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
    }
}

// An engine killed while it wrote into the project leaves its journal beside it: the restore
// settles it first, so that the journal is neither played into the restored file at the next
// open nor left beside it.
TEST_F(ProjectCompaction, ARestoreAfterAWriterKilledHalfWayGivesTheKeptBytes) {
    const ProjectSnapshot snapshot = TakeProjectSnapshot(QSqlDatabase::database(kConn, false));
    const fs::path journal = file_.string() + "-journal";
    {
        vantry::testing::ChildProcess writer({"write", file_.string()});
        ASSERT_EQ(writer.firstLine(), "writing");
    }
    ASSERT_TRUE(fs::exists(journal));
    ASSERT_NE(ReadBytes(file_), snapshot.bytes);

    RestoreProjectFile(kConn, snapshot);

    EXPECT_FALSE(fs::exists(journal));
    EXPECT_TRUE(ReadBytes(file_) == snapshot.bytes);
    ExpectConnectionWorks();
    EXPECT_TRUE(ReadBytes(file_) == snapshot.bytes);
    EXPECT_EQ(QueryText(file_, "pragma integrity_check"), "ok");
}

// A writer of another program in the middle of its transaction has its journal beside the
// project: a new file in the project's place would have that journal played into it should
// the writer die. Neither a compaction nor a restore replaces the project then; both leave it
// as it was, the connection open on it. Once the writer has died (before its first sync: the
// journal it leaves is never played back), both go ahead.
TEST_F(ProjectCompaction, OnlyAWriterAtWorkKeepsTheProjectFromBeingReplaced) {
    const ProjectSnapshot snapshot = TakeProjectSnapshot(QSqlDatabase::database(kConn, false));
    const fs::path journal = file_.string() + "-journal";
    const auto rows = Count(file_);
    const struct {
        const char* what;
        std::function<void()> replace;
    } cases[] = {
        {"compaction", [&] { CompactProjectFile(kConn, file_); }},
        {"restore", [&] { RestoreProjectFile(kConn, snapshot); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ino_t node = Inode(file_);
        const std::string bytes = ReadBytes(file_);
        {
            vantry::testing::ChildProcess writer({"hold", file_.string()});
            ASSERT_EQ(writer.firstLine(), "holding");
            ASSERT_TRUE(fs::exists(journal));

            try {
                c.replace();
                ADD_FAILURE() << "replaced under a writer at work";
            } catch (const ProjectFileError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("正被另一个程序写入")))
                    << e.message().toStdString();
            }
            EXPECT_EQ(Inode(file_), node);
            EXPECT_TRUE(ReadBytes(file_) == bytes);
            EXPECT_EQ(
                Listing(dir_.path()),
                (std::vector<std::string>{file_.filename().string(), journal.filename().string()}));
            ExpectConnectionWorks();
        }
        // The writer has died; its journal stays, blank, and is never played.
        ASSERT_TRUE(fs::exists(journal));
        c.replace();
        EXPECT_NE(Inode(file_), node);
        ExpectConnectionWorks();
        EXPECT_EQ(Count(file_), rows);
        EXPECT_EQ(QueryText(file_, "pragma integrity_check"), "ok");
        // The next writer's commit removes it.
        Exec(QSqlDatabase::database(kConn, false), QStringLiteral("create table t (x int)"));
        Exec(QSqlDatabase::database(kConn, false), QStringLiteral("drop table t"));
        EXPECT_FALSE(fs::exists(journal));
    }
}

TEST_F(ProjectCompaction, AScratchNameThatCannotBeFreedStopsBeforeAnythingIsWritten) {
    const auto bytes = ReadBytes(file_);
    const auto scratch = OwnScratch(file_);
    fs::create_directories(scratch / "keep");
    try {
        CompactProjectFile(kConn, file_);
        FAIL() << "compacted over an occupied scratch name";
    } catch (const ProjectFileError& e) {
        EXPECT_TRUE(e.message().contains(FromPath(scratch)));
        // The cause in the user's words, not the system's English.
        EXPECT_TRUE(e.message().contains(QStringLiteral("该名称是一个文件夹")))
            << e.message().toStdString();
    }
    EXPECT_EQ(ReadBytes(file_), bytes);
    EXPECT_TRUE(fs::exists(scratch / "keep"));
    ExpectConnectionWorks();
}

// Two projects of one folder finish their computations at the same moment: the second
// compacts while the first is writing its copy, and both end compacted and whole.
TEST_F(ProjectCompaction, TwoProjectsOfOneFolderCompactAtTheSameTime) {
    const QString otherConn = QStringLiteral("compaction-test-other");
    const auto other = dir_ / "other.vty";
    fs::copy_file(file_, other);
    OpenProjectDatabase(FromPath(other), otherConn);
    const auto rows = Count(file_);
    const auto sizeBefore = fs::file_size(file_);

    bool otherDone = false;
    CompactProjectFile(kConn, file_, [&](CompactionStep s) {
        if (s != CompactionStep::WriteCopy)
            return;
        // This project's scratch file is taken and locked; the other one compacts now.
        CompactProjectFile(otherConn, other);
        otherDone = true;
    });

    EXPECT_TRUE(otherDone);
    for (const auto& [project, connection] :
         {std::pair{file_, kConn}, std::pair{other, otherConn}}) {
        SCOPED_TRACE(project.string());
        EXPECT_LT(fs::file_size(project), sizeBefore);
        EXPECT_EQ(Count(project), rows);
        EXPECT_EQ(QueryText(project, "pragma integrity_check"), "ok");
        ExpectConnectionWorks(connection);
    }
    EXPECT_EQ(Listing(dir_.path()),
              (std::vector<std::string>{"other.vty", file_.filename().string()}));
    CloseProjectDatabase(otherConn);
}

TEST_F(ProjectCompaction, LeftOversGoUnlessTheirProcessRunsOrACompactionIsWritingThem) {
    // Left by this project's compactions in processes that were killed, and by older
    // versions.
    const auto stopped = CompactionScratchFile(file_, EndedProcessId());
    const auto journalOnly = CompactionScratchFile(file_, EndedProcessId());
    const auto older = dir_ / "_$$$.MDB";
    // Of a process that still runs (the one that started the tests), and one a compaction is
    // writing right now although its number's process is gone.
    const auto running = CompactionScratchFile(file_, static_cast<long>(::getppid()));
    const auto writing = CompactionScratchFile(file_, EndedProcessId());
    // Another project's, and names that only look alike.
    const auto otherProject = CompactionScratchFile(dir_ / "other.vty", EndedProcessId());
    const std::vector<std::string> kept = {"_$$$." + file_.filename().string() + ".12x.MDB",
                                           "_$$$." + file_.filename().string() + ".MDB",
                                           otherProject.filename().string(),
                                           running.filename().string(),
                                           running.filename().string() + "-journal",
                                           writing.filename().string(),
                                           file_.filename().string()};
    for (const auto& name : kept)
        if (!fs::exists(dir_ / name))
            std::ofstream(dir_ / name) << "x";
    for (const auto& file : {stopped, older}) {
        std::ofstream(file) << std::string(5000, 'x');
        std::ofstream(fs::path(file.string() + "-journal")) << "journal";
    }
    std::ofstream(fs::path(journalOnly.string() + "-journal")) << "journal";
    auto expected = kept;
    std::sort(expected.begin(), expected.end());
    const auto bytes = ReadBytes(file_);
    {
        auto busy = FileLock::TryLock(writing);
        ASSERT_TRUE(busy.has_value());
        RemoveCompactionLeftOvers(file_);
        EXPECT_EQ(Listing(dir_.path()), expected);
        EXPECT_EQ(ReadBytes(file_), bytes);
    }
    RemoveCompactionLeftOvers(file_);
    EXPECT_FALSE(fs::exists(writing));
    expected.erase(std::find(expected.begin(), expected.end(), writing.filename().string()));
    RemoveCompactionLeftOvers(file_);  // nothing left: nothing happens
    EXPECT_EQ(Listing(dir_.path()), expected);

    // The next compaction clears what a compaction killed since left, keeps the running
    // process's file, and clears a full scratch file and journal of its own too.
    for (const auto& file : {stopped, OwnScratch(file_)}) {
        std::ofstream(file) << std::string(5000, 'x');
        std::ofstream(fs::path(file.string() + "-journal")) << "journal";
    }
    CompactProjectFile(kConn, file_);
    EXPECT_EQ(Listing(dir_.path()), expected);
    EXPECT_EQ(QueryText(file_, "pragma integrity_check"), "ok");
    ExpectConnectionWorks();
}

// What each step may be handed instead of a good copy: the compaction stops with an error,
// and the project keeps its rows and its connection.
TEST_F(ProjectCompaction, ACopyThatIsNotTheProjectIsNeverPutInItsPlace) {
    const auto bytes = ReadBytes(file_);
    const auto scratch = OwnScratch(file_);
    const std::string garbageMessage =
        "无法打开数据库文件 " + scratch.string() + "：文件不是数据库";
    struct Case {
        const char* what;
        std::function<void()> spoil;  // what happens to the copy before it is checked
        const char* message;          // part of the error's text
    };
    const Case cases[] = {
        // Named as the copy: the project file itself is sound.
        {"garbage", [&] { std::ofstream(scratch) << std::string(8192, 'x'); },
         garbageMessage.c_str()},
        // What a VACUUM that wrote nothing leaves: SQLite's own check finds it "ok".
        {"empty", [&] { fs::resize_file(scratch, 0); }, "表或记录数"},
        {"rows lost",
         [&] {
             vantry::testing::ExecSql(scratch, "delete from 第1类截面参数 where 变宽点序号 > 150");
         },
         "表或记录数"},
        {"table lost", [&] { vantry::testing::ExecSql(scratch, "drop table 控制信息"); },
         "表或记录数"},
        // Every table and row there, but an index that disagrees with its table: its order
        // changed behind SQLite's back.
        {"index broken",
         [&] {
             vantry::testing::ExecSql(
                 scratch,
                 "create index 高度 on 第1类截面参数 (至下缘高度 desc); pragma writable_schema = "
                 "on; "
                 "update sqlite_master set sql = 'create index 高度 on 第1类截面参数 (至下缘高度)' "
                 "where name = '高度'");
         },
         "完整性检查"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            CompactProjectFile(kConn, file_, [&](CompactionStep s) {
                if (s == CompactionStep::CheckCopy)
                    c.spoil();
            });
            ADD_FAILURE() << "the copy took the project's place";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
        }
        EXPECT_EQ(ReadBytes(file_), bytes);
        EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
        ExpectConnectionWorks();
    }
}

// A copy asked for inside an open transaction: SQLite refuses it and writes nothing. The
// compaction stops with SQLite's own reason, not with the check of a file it never wrote.
TEST_F(ProjectCompaction, ACopyThatSQLiteRefusesToWriteStopsWithItsReason) {
    const auto bytes = ReadBytes(file_);
    QSqlDatabase db = QSqlDatabase::database(kConn, false);
    try {
        CompactProjectFile(kConn, file_, [&](CompactionStep s) {
            if (s == CompactionStep::WriteCopy) {
                ASSERT_TRUE(db.transaction());
            }
        });
        ADD_FAILURE() << "compacted inside a transaction";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.detail().contains(QStringLiteral("VACUUM")) &&
                    e.detail().contains(QStringLiteral("transaction")))
            << e.detail().toStdString();
    }
    db.rollback();
    EXPECT_EQ(ReadBytes(file_), bytes);
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{file_.filename().string()});
    ExpectConnectionWorks();
}

TEST(ProjectCompactionScratch, LiesBesideTheProjectNamedForItAndTheProcess) {
    EXPECT_EQ(CompactionScratchFile("/p/q/a.vty", 42), fs::path("/p/q/_$$$.a.vty.42.MDB"));
    EXPECT_EQ(CompactionScratchFile("a.vty", 7), fs::current_path() / "_$$$.a.vty.7.MDB");
    // A name too long to take the rest: one of the same length, told apart by its end.
    const std::string longName(240, 'x');
    const auto a = CompactionScratchFile("/p/" + longName + "a.vty", 4194304);
    const auto b = CompactionScratchFile("/p/" + longName + "b.vty", 4194304);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), fs::path("/p"));
    EXPECT_LE(a.filename().string().size() + std::string("-journal").size(), 255u);
    // The mark of a complete restore, behind the largest process number Linux gives.
    EXPECT_LE(CompleteRestoreFile("/p/" + longName + "a.vty", 4194304, "0123456789ab")
                  .filename()
                  .string()
                  .size(),
              255u);
    EXPECT_TRUE(a.filename().string().starts_with("_$$$."));
}
