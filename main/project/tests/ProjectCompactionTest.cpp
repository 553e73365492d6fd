#include "main/project/ProjectCompaction.h"
#include "main/testsupport/TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

// The copy is put on the disk before it replaces the project, and the folder after the
// rename: each sync announces its step itself, and what the folder holds at each step shows
// where in the run it came.
TEST_F(ProjectCompaction, TheCopyIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    const auto scratch = OwnScratch(file_);
    const auto sizeBefore = fs::file_size(file_);
    std::vector<CompactionStep> steps;
    std::vector<bool> copyPresent;
    std::vector<bool> projectReplaced;
    CompactProjectFile(kConn, file_, [&](CompactionStep s) {
        steps.push_back(s);
        copyPresent.push_back(fs::exists(scratch));
        projectReplaced.push_back(fs::file_size(file_) < sizeBefore);
    });
    EXPECT_EQ(steps, (std::vector<CompactionStep>{
                         CompactionStep::RemoveLeftOver, CompactionStep::WriteCopy,
                         CompactionStep::CheckCopy, CompactionStep::SyncCopy,
                         CompactionStep::CloseConnection, CompactionStep::Replace,
                         CompactionStep::SyncFolder}));
    ASSERT_EQ(steps.size(), 7u);
    // The copy is synced while it is the scratch file, the folder once the project is it.
    EXPECT_TRUE(copyPresent[3]);
    EXPECT_FALSE(projectReplaced[3]);
    EXPECT_TRUE(copyPresent[5]);
    EXPECT_FALSE(copyPresent[6]);
    EXPECT_TRUE(projectReplaced[6]);
    ExpectConnectionWorks();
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
        EXPECT_TRUE(e.message().contains(QStringLiteral("VACUUM")) &&
                    e.message().contains(QStringLiteral("transaction")))
            << e.message().toStdString();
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
    EXPECT_TRUE(a.filename().string().starts_with("_$$$."));
}
