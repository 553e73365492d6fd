#include "main/engineio/ComputationRoom.h"

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <cstdio>
#include <fstream>
#include <string>

#include "main/testsupport/ProjectFixture.h"

namespace {

using vantry::engineio::ComputationRoom;
using vantry::engineio::ForeseeComputationRoom;
using vantry::testing::ExecSql;
using vantry::testing::TempDir;

// Rows of 3000 bytes, one to a leaf page of 4096 bytes: 30 of them take 30 leaves and an
// interior page, 31 pages. With the schema's page and the notes' page the file has 33 pages
// (135168 bytes).
constexpr const char* kThirtyPages =
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 30) "
    "insert into %s select i, zeroblob(3000) from n;";

std::string Fill(const char* table) {
    char sql[256];
    std::snprintf(sql, sizeof sql, kThirtyPages, table);
    return std::string(
               "create table 注释信息 (计算日期 text); insert into 注释信息 values ('x'); "
               "create table ") +
           table + " (a int, b blob); " + sql;
}

ComputationRoom Foresee(const TempDir& dir, const std::string& sql) {
    const auto file = dir / "p.vty";
    std::ofstream{file};  // an empty file is an empty database
    ExecSql(file, sql);
    ComputationRoom room;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("room"));
        db.setDatabaseName(QString::fromStdString(file.string()));
        EXPECT_TRUE(db.open());
        room = ForeseeComputationRoom(db, std::filesystem::file_size(file), true);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("room"));
    return room;
}

}  // namespace

// A computed project: its last results (内力表, 31 pages) foresee the next, which take the
// pages the drops free; the journal keeps every page the drops rewrite.
//   journal   4096 + (31 results + 1 schema + 1 notes) × (4096 + 8) = 139528 → 35 blocks
//   results   31 pages, all in the 31 freed: the file grows by nothing
//   compacted (33 − 31 freed + 31) × 4096 = 135168
//   peak      0 + max(135168 + 143360, 135168) = 278528
TEST(ComputationRoom, AComputedProjectIsForeseenFromItsLastResults) {
    TempDir dir;
    const ComputationRoom room = Foresee(dir, Fill("内力表"));
    EXPECT_EQ(room.restoreCopy, 135168u);
    EXPECT_EQ(room.journal, 143360u);
    EXPECT_EQ(room.results, 0u);
    EXPECT_EQ(room.compactedCopy, 135168u);
    EXPECT_EQ(room.peak(), 278528u);
}

// A project never computed: its results are foreseen as large as its input (33 pages, more
// than the 17 tables of Forsel and Tendra take), added to the file.
//   journal   4096 + (1 schema + 1 notes) × 4104 = 12304 → 4 blocks = 16384
//   results   33 × 4096 = 135168
//   compacted (33 + 33) × 4096 = 270336
//   peak      135168 + max(135168 + 16384, 270336) = 405504
// With the input's pages free (a table dropped and not compacted), the results take them
// first and only the pages in use are foreseen: 2 pages in use, at least a page for each of
// the 17 tables.
TEST(ComputationRoom, AProjectNeverComputedIsForeseenFromItsInput) {
    {
        TempDir dir;
        const ComputationRoom room = Foresee(dir, Fill("第1类截面参数"));
        EXPECT_EQ(room.restoreCopy, 135168u);
        EXPECT_EQ(room.journal, 16384u);
        EXPECT_EQ(room.results, 135168u);
        EXPECT_EQ(room.compactedCopy, 270336u);
        EXPECT_EQ(room.peak(), 405504u);
    }
    {
        TempDir dir;
        const ComputationRoom room =
            Foresee(dir, Fill("第1类截面参数") + "drop table 第1类截面参数;");
        // 31 pages free: the results fit in them.
        EXPECT_EQ(room.results, 0u);
        EXPECT_GE(room.compactedCopy, (2u + 17u) * 4096u);
        EXPECT_LT(room.compactedCopy, 135168u);
        // The journal: schema, notes and the free pages' trunk, 4096 + 3 × 4104 → 5 blocks.
        EXPECT_EQ(room.journal, 20480u);
    }
}
