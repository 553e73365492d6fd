// The three result tables against the catalogue: one girder of distinct results, each column
// read back by its name with its stored type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engines/common/ResultCatalogue.h"
#include "main/testsupport/ProjectFixture.h"
#include "rcengine/BeamDesignEngine.h"

namespace {

using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

// Saves hand-built results for one girder, then reads each column back as "type:value", so the
// stored type must match as well as the value.
TEST(ArmatonTables, EachColumnHoldsItsResultByName) {
    TempDir dir;
    ::setenv("VANTRY_CONFIG_DIR", dir.path().c_str(), 1);  // the default password
    const auto project = MakeProject(dir.path());
    armaton::CBeamDesignEngine e;
    e.m_projectPath = project.string();
    e.m_nGirders = 1;
    e.m_nBarDiameter = 25;  // one bar: π·2.5²/4 = 4.9087 cm²
    armaton::GirderResults r;
    r.upperArea[3] = 5.5f;   // 1/4截面: 5.5 / 4.9087 = 1.12, 2 bars
    r.lowerArea[3] = 20.5f;  // 4.18, 5 bars
    r.crackArea = 30.25f;    // 6.16, 7 bars
    r.crackRatio = 0.0125f;
    r.stirrupSpacing = 15.5f;
    r.bentPosition = {1.25f};
    r.bentArea = {12.75f};  // 2.60, 3 bars
    // One results entry, matching m_nGirders = 1, so every table holds a single row for girder 1.
    e.m_results = {r};
    e.SaveResultTables();

    const std::pair<std::string, std::vector<std::pair<std::string, std::string>>> tables[] = {
        {"正截面抗弯设计 where 截面='1/4截面'",
         {{"梁号", "integer:1"},
          {"截面", "text:1/4截面"},
          {"上缘钢筋面积", "real:5.5"},
          {"上缘钢筋根数", "integer:2"},
          {"下缘钢筋面积", "real:20.5"},
          {"下缘钢筋根数", "integer:5"}}},
        {"抗裂设计",
         {{"梁号", "integer:1"},
          {"下缘钢筋面积", "real:30.25"},
          {"下缘钢筋根数", "integer:7"},
          {"配筋率", "real:0.0125"}}},
        {"抗剪设计",
         {{"梁号", "integer:1"},
          {"箍筋间距", "real:15.5"},
          {"抗剪钢筋位置", "real:1.25"},
          {"抗剪钢筋面积", "real:12.75"},
          {"抗剪钢筋根数", "integer:3"}}},
    };
    // The flexure table holds one row per section, so its query is narrowed to the 1/4 section.
    for (const auto& [from, columns] : tables) {
        SCOPED_TRACE(from);
        // The table name is the text before the first space, so the where clause is dropped; a
        // plain name has no space, find gives npos, and substr keeps it whole.
        std::vector<std::string> expected,
            created = engine::results::ColumnNames(from.substr(0, from.find(' ')));
        for (const auto& [column, value] : columns) {
            expected.push_back(column);
            EXPECT_EQ(QueryText(project, "SELECT typeof([" + column + "]) || ':' || [" + column +
                                             "] FROM " + from),
                      value)
                << column;
        }
        // Sorting both lists makes the check ignore column order, while an extra or missing column
        // still fails.
        std::sort(expected.begin(), expected.end());
        std::sort(created.begin(), created.end());
        EXPECT_EQ(created, expected);
    }
    // The catalogue must list as many tables as are checked here, so a table left untested fails
    // this line.
    EXPECT_EQ(engine::results::ArmatonTables().size(), std::size(tables));
    ::unsetenv("VANTRY_CONFIG_DIR");
}

}  // namespace
