// Every row writer against the catalogue: one row of distinct values per table, each column
// read back by its name with its stored type. A writer that swaps two columns of the same
// type, or a catalogue column no writer fills, fails here.
#include "engines/tendra/TendraTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engines/common/tests/WrittenRowsCheck.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using vantry::testing::MakeProject;
using vantry::testing::TempDir;

using engine::testing::WrittenRow;

// Reals are whole at three (材料数量表: four) decimals, the cut the writers make.
std::vector<WrittenRow> Rows() {
    using namespace tendra;
    StressCheckRow service{"边梁", "1/4截面", 3, 1.25f, -2.5f, -0.75f, 4.125f};
    StressCheckRow transient{"中梁", "跨中截面", 7, 5.5f, -6.25f, -0.125f, 8.75f};
    auto stressColumns = [](const char* key, const char* section, const char* line,
                            const char* normal, const char* shear, const char* tension,
                            const char* compression) {
        return std::vector<std::pair<std::string, std::string>>{
            {"梁号", std::string("text:") + key},
            {"截面", std::string("text:") + section},
            {"节线", std::string("text:") + line},
            {"砼正应力", normal},
            {"砼剪应力", shear},
            {"砼主拉应力", tension},
            {"砼主压应力", compression}};
    };
    return {
        {kNodeLineTable,
         [](engine::Database& db) {
             InsertNodeLines(db, {{"边梁", "支点截面", 4, 1.5f, 0.25f}});
         },
         {{"梁号", "text:边梁"},
          {"截面位置", "text:支点截面"},
          {"节线号", "real:4.0"},
          {"节线高", "real:1.5"},
          {"节线宽", "real:0.25"}}},
        {kSectionPropertyTable,
         [](engine::Database& db) {
             InsertSectionProperties(
                 db, {{"中梁", "3/8截面", "惯矩", {0.125f, 0.25f, 0.375f, 0.5f, 0.625f}}});
         },
         {{"梁号", "text:中梁"},
          {"截面位置", "text:3/8截面"},
          {"截面特性类别", "text:惯矩"},
          {"毛截面", "real:0.125"},
          {"净截面", "real:0.25"},
          {"换算截面", "real:0.375"},
          {"全净截面", "real:0.5"},
          {"全换算截面", "real:0.625"}}},
        {kTendonCentroidTable,
         [](engine::Database& db) {
             InsertTendonCentroids(db, {{"边梁", "1/8截面", 0.375f}});
         },
         {{"梁号", "text:边梁"}, {"截面位置", "text:1/8截面"}, {"钢束重心", "real:0.375"}}},
        {kBendingCheckTable,
         [](engine::Database& db) {
             InsertBendingCheck(db, {{"边梁", "跨中截面", 8000.5f, 6000.25f, 0.125f}});
         },
         {{"梁号", "text:边梁"},
          {"截面", "text:跨中截面"},
          {"结构抗力", "real:8000.5"},
          {"作用效应", "real:6000.25"},
          {"受压区高度", "real:0.125"}}},
        {kNormalCrackTable,
         [](engine::Database& db) {
             InsertNormalCrackCheck(db, {{"中梁", "1/4截面", 9.5f, 10.25f, 12.75f}});
         },
         {{"梁号", "text:中梁"},
          {"截面", "text:1/4截面"},
          {"作用短期效应组合应力", "real:9.5"},
          {"作用长期效应组合应力", "real:10.25"},
          {"预加力产生应力", "real:12.75"}}},
        {kInclinedCrackTable,
         [](engine::Database& db) {
             InsertInclinedCrackCheck(db, {{"边梁", "变截面1", 6, -0.625f}});
         },
         {{"梁号", "text:边梁"},
          {"截面", "text:变截面1"},
          {"节线号", "integer:6"},
          {"主拉应力", "real:-0.625"}}},
        {kServiceStressTable,
         [service](engine::Database& db) { InsertServiceStressCheck(db, {service}); },
         stressColumns("边梁", "1/4截面", "3", "real:1.25", "real:-2.5", "real:-0.75",
                       "real:4.125")},
        {kTransientStressTable,
         [transient](engine::Database& db) { InsertTransientStressCheck(db, {transient}); },
         stressColumns("中梁", "跨中截面", "7", "real:5.5", "real:-6.25", "real:-0.125",
                       "real:8.75")},
        {kStirrupSpacingTable,
         [](engine::Database& db) {
             InsertStirrupSpacing(db, {{"中梁", "支点截面", 12.5f}});
         },
         {{"梁号", "text:中梁"}, {"截面", "text:支点截面"}, {"箍筋间距", "real:12.5"}}},
        {kTendonStressTable,
         [](engine::Database& db) {
             InsertTendonStresses(
                 db, {{"边梁", "跨中截面", 2, 1395.5f, 1300.25f, 1100.75f, 1209.125f}});
         },
         {{"梁号", "text:边梁"},
          {"截面", "text:跨中截面"},
          {"束号", "text:2"},
          {"控制应力", "real:1395.5"},
          {"锚固应力", "real:1300.25"},
          {"永存应力", "real:1100.75"},
          {"最大应力", "real:1209.125"}}},
        {kGuidePointTable,
         [](engine::Database& db) {
             InsertTendonGuidePoints(
                 db, {{"中梁",
                       3,
                       {0.5f, 1.25f, 2.5f, 0.125f, 8.75f, 0.25f, 29.5f, 1.75f, 45.0f, 7.5f}}});
         },
         {{"梁号", "text:中梁"},
          {"束号", "text:3"},
          {"X1", "real:0.5"},
          {"Y1", "real:1.25"},
          {"X2", "real:2.5"},
          {"Y2", "real:0.125"},
          {"X3", "real:8.75"},
          {"Y3", "real:0.25"},
          {"X4", "real:29.5"},
          {"Y4", "real:1.75"},
          {"X5", "real:45.0"},
          {"Y5", "real:7.5"}}},
        {kShearCheckTable,
         [](engine::Database& db) {
             InsertShearCheck(db, {{"边梁", 1.25f, 1053.5f, 868.25f, 12.5f, 1.625f}});
         },
         {{"梁号", "text:边梁"},
          {"截面位置", "real:1.25"},
          {"抗剪承载力", "real:1053.5"},
          {"剪力设计值", "real:868.25"},
          {"箍筋间距", "real:12.5"},
          {"箍筋面积", "real:1.625"}}},
        {kDeflectionTable,
         [](engine::Database& db) {
             InsertDeflections(db, {{"边梁",
                                     {0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.006f, 0.007f,
                                      0.008f, 0.009f, 0.01f, 0.011f}}});
         },
         {{"梁号", "text:边梁"},
          {"预制梁自重", "real:0.001"},
          {"初始预应力", "real:0.002"},
          {"有效预应力", "real:0.003"},
          {"现浇砼部分", "real:0.004"},
          {"桥面系", "real:0.005"},
          {"徐变", "real:0.006"},
          {"作用短期组合", "real:0.007"},
          {"作用长期组合", "real:0.008"},
          {"特载", "real:0.009"},
          {"预制梁及初始应力", "real:0.01"},
          {"全部恒载及有效应力", "real:0.011"}}},
        {kMaterialTable,
         [](engine::Database& db) {
             InsertMaterialQuantities(db, {{"中梁", 23.1438f, 3.3832f, 0.673f}});
         },
         {{"梁号", "text:中梁"},
          {"预制梁砼", "real:23.1438"},
          {"现浇砼", "real:3.3832"},
          {"预应力钢束重", "real:0.673"}}},
    };
}

TEST(TendraTables, EveryWriterFillsEachColumnOfItsTableByName) {
    TempDir dir;
    engine::testing::ExpectWritersFillTheirCatalogue(
        MakeProject(dir.path()), Rows(), tendra::DefineResultTable, tendra::TendraCatalogue());
}

}  // namespace
