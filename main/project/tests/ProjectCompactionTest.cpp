#include "main/project/ProjectCompaction.h"
#include "main/testsupport/TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/FileLock.h"

namespace fs = std::filesystem;
using namespace vantry;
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

TEST_F(ProjectCompaction, AFailureAtAnyStepLeavesTheProjectAsItWasAndOpen) {
    const auto bytes = ReadBytes(file_);
    for (auto failing :
         {CompactionStep::RemoveLeftOver, CompactionStep::WriteCopy, CompactionStep::CheckCopy,
          CompactionStep::CloseConnection, CompactionStep::Replace}) {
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

TEST_F(ProjectCompaction, LeftOversGoUnlessACompactionIsWritingThem) {
    // Left by this project's compactions in stopped processes, and by older versions.
    const auto stopped = CompactionScratchFile(file_, 4242);
    const auto journalOnly = CompactionScratchFile(file_, 77);
    const auto older = dir_ / "_$$$.MDB";
    const auto writing = CompactionScratchFile(file_, 999);
    // Another project's, and names that only look alike.
    const auto otherProject = CompactionScratchFile(dir_ / "other.vty", 4242);
    const std::vector<std::string> kept = {"_$$$." + file_.filename().string() + ".12x.MDB",
                                           "_$$$." + file_.filename().string() + ".MDB",
                                           otherProject.filename().string(),
                                           writing.filename().string(), file_.filename().string()};
    for (const auto& name : kept)
        if (!fs::exists(dir_ / name))
            std::ofstream(dir_ / name) << "x";
    for (const auto& file : {stopped, older}) {
        std::ofstream(file) << std::string(5000, 'x');
        std::ofstream(fs::path(file.string() + "-journal")) << "journal";
    }
    std::ofstream(fs::path(journalOnly.string() + "-journal")) << "journal";
    const auto bytes = ReadBytes(file_);
    {
        // A compaction of this project is writing right now (in a process of that number).
        auto busy = FileLock::TryLock(writing);
        ASSERT_TRUE(busy.has_value());
        RemoveCompactionLeftOvers(file_);
        auto expected = kept;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(dir_.path()), expected);
        EXPECT_EQ(ReadBytes(file_), bytes);
    }
    RemoveCompactionLeftOvers(file_);
    EXPECT_FALSE(fs::exists(writing));
    RemoveCompactionLeftOvers(file_);  // nothing left: nothing happens
    EXPECT_EQ(Listing(dir_.path()).size(), kept.size() - 1);

    // A compaction clears a left-over journal of its own too, and a full scratch file.
    const auto own = OwnScratch(file_);
    std::ofstream(own) << std::string(5000, 'x');
    std::ofstream(fs::path(own.string() + "-journal")) << "journal";
    CompactProjectFile(kConn, file_);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(fs::exists(own.string() + "-journal"));
    EXPECT_EQ(QueryText(file_, "pragma integrity_check"), "ok");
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
