#include "main/engineio/ComputationRoom.h"

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "main/engineio/tests/DeckTestSupport.h"
#include "main/project/ProjectDb.h"
#include "main/project/StoredChoices.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using vantry::ControlRow;
using vantry::engineio::ComputationRoom;
using vantry::engineio::ForeseeComputationRoom;
using vantry::engineio::ForeseenTable;
using vantry::engineio::ForeseeResultTables;
using vantry::engineio::testing::ExampleSql;
using vantry::testing::ExecSql;
using vantry::testing::MakeProject;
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

ControlRow Prestressed() {
    ControlRow control;
    control.structureType = vantry::kPrestressed;
    control.calculation = vantry::kTendonDesign;
    control.reinforcementAlike = vantry::kAlike;
    return control;
}

// A connection of its own on a project file for the duration of f.
template <class F>
void WithProject(const std::filesystem::path& file, F&& f) {
    {
        QSqlDatabase db = vantry::OpenProjectDatabase(QString::fromStdString(file.string()),
                                                      QStringLiteral("room"));
        f(db);
    }
    vantry::CloseProjectDatabase(QStringLiteral("room"));
}

ComputationRoom Foresee(const TempDir& dir, const std::string& sql) {
    const auto file = dir / "p.vty";
    std::ofstream{file};  // an empty file is an empty database
    ExecSql(file, sql);
    ComputationRoom room;
    WithProject(file, [&](QSqlDatabase db) {
        room = ForeseeComputationRoom(db, file, std::filesystem::file_size(file), Prestressed());
    });
    return room;
}

std::map<std::string, ForeseenTable> Tables(const std::vector<ForeseenTable>& tables) {
    std::map<std::string, ForeseenTable> byName;
    for (const ForeseenTable& t : tables)
        byName[std::string(t.name)] = t;
    return byName;
}

}  // namespace

// A computed project whose last results (内力表, 31 pages) take more than a project without
// input foresees (17 tables of a page each and a page of the schema's rows): the last results
// foresee the next, which take the pages the drops free; the journal keeps every page the
// drops rewrite.
//   journal   4096 + (31 results + 1 schema + 1 notes) × (4096 + 8) = 139528 → 35 blocks
//   results   31 pages, all in the 31 freed: the file grows by nothing
//   compacted (33 − 31 freed + 31) × 4096 = 135168, and its journal's header, 4096
//   peak      0 + max(135168 + 143360, 139264) = 278528
TEST(ComputationRoom, AComputedProjectIsForeseenFromItsLastResultsWhereTheyTakeMore) {
    TempDir dir;
    const ComputationRoom room = Foresee(dir, Fill("内力表"));
    EXPECT_EQ(room.restoreCopy, 135168u);
    EXPECT_EQ(room.journal, 143360u);
    EXPECT_EQ(room.results, 0u);
    EXPECT_EQ(room.compactedCopy, 139264u);
    EXPECT_EQ(room.peak(), 278528u);
}

// The rows the engines write into each table, foreseen from the T-girder example's counts:
// 5 girders on sidewalks alike (3 computed), one node across a T girder; edge and middle
// girders reinforced apart, each with 3 change points (1 inner) whose section types have 6
// node lines; a design whose layers hold 2 + 2 + 1 tendons (edge) and 2 + 2 (middle), one
// more each for a layer's count made even or odd.
//   Forsel   influence lines 5 × (2·5·1 + 1) = 55, coefficients 2 × 3 = 6, forces 15 × 3 = 45
//   Tendra   sections 5 + 1 = 6 a girder kind, node lines 6 + 2 = 8 a section:
//            node lines, inclined cracks, stresses 2 × 6 × 8 = 96; properties 2 × 3 × 6 = 36;
//            one a section 2 × 6 = 12; tendon stresses 6 × 6 + 6 × 5 = 66; guide points
//            6 + 5 = 11; shear at the first change point and the inner one 2 × 2 = 4; one a
//            kind 2
// Pages of 4096 bytes, a leaf holding 4088 bytes of cells (cell: pointer 2, length 1 or 2,
// rowid 1, record header a byte and one a column, a real 8, an integer 2, keys at their
// longest: "1号梁" 7, "边梁" 6, a section label 12, "剪力相应弯矩" 18, a node line's number 1):
//   内力表      17 columns, 7 + 12 + 18 + 14 × 8 = 149, record 167, cell 172: 23 a leaf,
//               45 rows 2 leaves and their interior page: 3
//   节线特性表  5 columns, 6 + 12 + 3 × 8 = 42, record 48, cell 52: 78 a leaf, 96 rows: 3
//   持久状况…   7 columns, 6 + 12 + 1 + 4 × 8 = 51, record 59, cell 63: 64 a leaf, 96 rows: 3
//   横向分配影响线  3 columns, 7 + 2 × 8 = 23, record 27, cell 31: 55 rows in a page
//   钢束应力表  7 columns, 6 + 12 + 1 + 4 × 8 = 51, record 59, cell 63: 66 rows: 3
TEST(ComputationRoom, TheResultsOfTheTGirderAreForeseenFromItsCounts) {
    TempDir dir;
    const auto file = MakeProject(dir.path(), ExampleSql("tgirder30"));
    WithProject(file, [&](QSqlDatabase db) {
        const auto tables = Tables(ForeseeResultTables(db, vantry::ReadControlRow(db), 4096));
        const std::map<std::string, std::uintmax_t> rows = {
            {"横向分配影响线", 55},
            {"横向分配系数", 6},
            {"内力表", 45},
            {"节线特性表", 96},
            {"截面特性表", 36},
            {"钢束重心表", 12},
            {"承载能力极限状态抗弯验算表", 12},
            {"正常使用极限状态正截面抗裂验算表", 12},
            {"正常使用极限状态斜截面抗裂验算表", 96},
            {"持久状况应力验算表", 96},
            {"箍筋间距表", 12},
            {"钢束应力表", 66},
            {"短暂状况应力验算表", 96},
            {"钢束导线点坐标表", 11},
            {"承载能力极限状态斜截面抗剪表", 4},
            {"主梁挠度表", 2},
            {"材料数量表", 2},
        };
        ASSERT_EQ(tables.size(), rows.size());
        for (const auto& [name, count] : rows) {
            SCOPED_TRACE(name);
            ASSERT_EQ(tables.count(name), 1u);
            EXPECT_EQ(tables.at(name).rows, count);
        }
        const std::map<std::string, std::uintmax_t> pages = {
            {"内力表", 3},         {"节线特性表", 3}, {"持久状况应力验算表", 3},
            {"横向分配影响线", 1}, {"钢束应力表", 3}, {"主梁挠度表", 1},
        };
        for (const auto& [name, count] : pages) {
            SCOPED_TRACE(name);
            EXPECT_EQ(tables.at(name).pages, count);
        }
    });
}

// The slab example: 8 girders on sidewalks alike (4 computed), two nodes across a hollow slab;
// Armaton's bent bars, one every h0 − overlap = 0.55 − 0.045 − 0 = 0.505 m from h0/2 on, up
// to mid-span of the 9.6 m span at the most: 4.8 / 0.505 = 9.5, 9 + 1 = 10 a girder.
//   横向分配影响线  8 × (2·8·2 + 1) = 264 rows, cell 2 + 1 + 2 + 27 = 32, 127 a leaf:
//                   3 leaves and their interior page, 4
//   正截面抗弯设计  4 sections × 4 = 16, 抗裂设计 4, 抗剪设计 10 × 4 = 40
// A check of given tendons takes them as the check tables count them (the 根数 of each row),
// without one more.
TEST(ComputationRoom, TheSlabsAndACheckOfGivenTendonsAreForeseenFromTheirCounts) {
    TempDir dir;
    const auto slab = MakeProject(dir.path() / "slab", ExampleSql("slab10"));
    WithProject(slab, [&](QSqlDatabase db) {
        const auto tables = Tables(ForeseeResultTables(db, vantry::ReadControlRow(db), 4096));
        ASSERT_EQ(tables.size(), 6u);
        EXPECT_EQ(tables.at("横向分配影响线").rows, 264u);
        EXPECT_EQ(tables.at("横向分配影响线").pages, 4u);
        EXPECT_EQ(tables.at("横向分配系数").rows, 8u);
        EXPECT_EQ(tables.at("内力表").rows, 60u);
        EXPECT_EQ(tables.at("正截面抗弯设计").rows, 16u);
        EXPECT_EQ(tables.at("抗裂设计").rows, 4u);
        EXPECT_EQ(tables.at("抗剪设计").rows, 40u);
    });
    // The T girder in check mode: its 5 rows of the edge girder's check table given 2 tendons
    // each, 10, and the middle girder's 4 of 1: guide points 10 + 4, tendon stresses 6 × 14.
    const auto check =
        MakeProject(dir.path() / "check", ExampleSql("tgirder30") +
                                              "update 控制信息 set 计算信息='预应力筋验算';"
                                              "update 后张法边梁钢束验算信息 set 根数=2;"
                                              "update 后张法中梁钢束验算信息 set 根数=1;");
    ASSERT_EQ(vantry::testing::QueryText(check, "select count(*) from 后张法边梁钢束验算信息"),
              "5");
    ASSERT_EQ(vantry::testing::QueryText(check, "select count(*) from 后张法中梁钢束验算信息"),
              "4");
    WithProject(check, [&](QSqlDatabase db) {
        const auto tables = Tables(ForeseeResultTables(db, vantry::ReadControlRow(db), 4096));
        EXPECT_EQ(tables.at("钢束导线点坐标表").rows, 14u);
        EXPECT_EQ(tables.at("钢束应力表").rows, 6u * 14u);
    });
}
