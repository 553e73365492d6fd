#include "main/project/ProjectCompaction.h"
#include "main/testsupport/TestFiles.h"

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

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
void ExpectConnectionWorks() {
    ASSERT_TRUE(QSqlDatabase::contains(kConn));
    QSqlDatabase db = QSqlDatabase::database(kConn, false);
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(SelectAll(db, QStringLiteral("select * from 第1类截面参数")).size(), 300u);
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
    // A scratch file left by an earlier run is removed first.
    std::ofstream(dir_ / "_$$$.MDB") << "left over";

    CompactProjectFile(kConn, file_);

    EXPECT_FALSE(fs::exists(dir_ / "_$$$.MDB"));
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
        EXPECT_FALSE(fs::exists(dir_ / "_$$$.MDB"));
        ExpectConnectionWorks();
    }
}

TEST_F(ProjectCompaction, AScratchNameThatCannotBeFreedStopsBeforeAnythingIsWritten) {
    const auto bytes = ReadBytes(file_);
    fs::create_directories(dir_ / "_$$$.MDB" / "keep");
    try {
        CompactProjectFile(kConn, file_);
        FAIL() << "compacted over an occupied scratch name";
    } catch (const ProjectFileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("_$$$.MDB")));
    }
    EXPECT_EQ(ReadBytes(file_), bytes);
    EXPECT_TRUE(fs::exists(dir_ / "_$$$.MDB" / "keep"));
    ExpectConnectionWorks();
}

TEST_F(ProjectCompaction, LeftOversGoUnlessACompactionIsWritingThem) {
    const auto scratch = dir_ / "_$$$.MDB";
    const auto journal = dir_ / "_$$$.MDB-journal";
    const auto bytes = ReadBytes(file_);
    std::ofstream(scratch) << std::string(5000, 'x');
    std::ofstream(journal) << "journal";
    {
        // Another project of the directory is being compacted right now.
        auto busy = FileLock::TryLock(scratch);
        ASSERT_TRUE(busy.has_value());
        RemoveCompactionLeftOvers(file_);
        EXPECT_TRUE(fs::exists(scratch));
        EXPECT_TRUE(fs::exists(journal));
        EXPECT_THROW(CompactProjectFile(kConn, file_), ProjectFileError);
        EXPECT_EQ(ReadBytes(file_), bytes);
        EXPECT_TRUE(fs::exists(scratch));
        ExpectConnectionWorks();
    }
    RemoveCompactionLeftOvers(file_);
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(fs::exists(journal));
    RemoveCompactionLeftOvers(file_);  // nothing left: nothing happens
    EXPECT_FALSE(fs::exists(scratch));

    // A compaction clears a left-over journal too, and a full scratch file.
    std::ofstream(scratch) << std::string(5000, 'x');
    std::ofstream(journal) << "journal";
    CompactProjectFile(kConn, file_);
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(QueryText(file_, "pragma integrity_check"), "ok");
    ExpectConnectionWorks();
}

TEST(ProjectCompactionScratch, LiesBesideTheProjectOrInTheCurrentDirectory) {
    EXPECT_EQ(CompactionScratchFile("/p/q/a.vty"), fs::path("/p/q/_$$$.MDB"));
    EXPECT_EQ(CompactionScratchFile("a.vty"), fs::current_path() / "_$$$.MDB");
}
