// Every row writer against the catalogue: one row of distinct values per table, each column
// read back by its name with its stored type. A writer that swaps two columns, or a catalogue
// column no writer fills, fails here.
#include "engines/forsel/ForselTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engines/common/tests/WrittenRowsCheck.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using vantry::testing::MakeProject;
using vantry::testing::TempDir;

using engine::testing::WrittenRow;

// Reals are whole at three (内力表: two) decimals, the cut the writers make.
std::vector<WrittenRow> Rows() {
    using namespace forsel;
    return {
        {kInfluenceLineTable,
         [](engine::Database& db) {
             InsertInfluenceLines(db, {{"2号梁", 4.75f, -0.125f}});
         },
         {{"梁号", "text:2号梁"}, {"横坐标", "real:4.75"}, {"影响线值", "real:-0.125"}}},
        {kDistributionTable,
         [](engine::Database& db) {
             InsertDistributionCoefficients(
                 db, {{"1号梁", "支点", {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}}});
         },
         {{"梁号", "text:1号梁"},
          {"位置", "text:支点"},
          {"汽车", "real:0.125"},
          {"特载", "real:0.25"},
          {"步道人群", "real:0.375"},
          {"全桥人群", "real:0.5"},
          {"步道恒重", "real:0.625"},
          {"栏杆恒重", "real:0.75"},
          {"铺装恒重", "real:0.875"}}},
        {kInternalForceTable,
         [](engine::Database& db) {
             InsertInternalForces(db, {{"3号梁",
                                        "3/8截面",
                                        "剪力相应弯矩",
                                        {1.25f, 2.5f, 3.75f, 4.5f, 5.25f, 6.5f, 7.75f, 8.25f, 9.5f,
                                         10.75f, 11.25f, 12.5f, 13.75f, 14.25f}}});
         },
         {{"梁号", "text:3号梁"},
          {"截面位置", "text:3/8截面"},
          {"内力种类", "text:剪力相应弯矩"},
          {"汽车", "real:1.25"},
          {"步道人群", "real:2.5"},
          {"满桥人群", "real:3.75"},
          {"桥面", "real:4.5"},
          {"特载", "real:5.25"},
          {"预制砼梁", "real:6.5"},
          {"现浇砼", "real:7.75"},
          {"特载组合", "real:8.25"},
          {"满人组合", "real:9.5"},
          {"全部恒载组合", "real:10.75"},
          {"基本组合", "real:11.25"},
          {"正常使用状态标准值组合", "real:12.5"},
          {"作用短期效应组合", "real:13.75"},
          {"作用长期效应组合", "real:14.25"}}},
    };
}

TEST(ForselTables, EveryWriterFillsEachColumnOfItsTableByName) {
    TempDir dir;
    engine::testing::ExpectWritersFillTheirCatalogue(
        MakeProject(dir.path()), Rows(), forsel::DefineResultTable, forsel::ForselCatalogue());
}

}  // namespace
