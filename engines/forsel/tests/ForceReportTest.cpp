#include "engines/forsel/ForceReport.h"

#include <gtest/gtest.h>

#include "engines/common/ReportText.h"

namespace forsel {
namespace {

TEST(ForceReportTest, LabelsAreTwentyTwoBytes) {
    for (int r = 1; r <= kLoadCaseRows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(engine::GbkWidth(LoadCaseLabel(r)), 22U);
    }
    // "汽    车": 2 + 4 + 2 bytes, then 14 blanks.
    EXPECT_EQ(LoadCaseLabel(1), "汽    车" + std::string(14, ' '));
    EXPECT_EQ(LoadCaseLabel(11), "正常使用状态标准值组合");
}

GirderForces OneSection() {
    // Girder 1, mid-span: r1 = 100, r8 = 50, r16 = 300, r12 (code basic combination) = 999.
    GirderForces f(1);
    f.moment(1, row::Vehicle, 5) = 100.0F;
    f.moment(1, row::SpecialLoad, 5) = 50.0F;
    f.moment(1, row::AllDeadLoad, 5) = 300.0F;
    f.moment(1, row::UltimateBasic, 5) = 999.0F;
    f.moment(1, row::Vehicle, 1) = -7.5F;
    return f;
}

TEST(ForceReportTest, TablesOfAGirder) {
    ReportLines out;
    AppendGirderForceTables(out, OneSection(), 1, 1);
    // Heading of the girder, then per force kind: heading, blank, column heads, blank, 14 rows.
    EXPECT_EQ(out.report[1], std::string(35, ' ') + "主梁梁号" + std::string(4, ' ') + "  1");
    EXPECT_EQ(out.report[3], std::string(36, ' ') + "***弯矩***(KNm)");
    // Column heads: 支点 ends in column 35 and 1/8跨 in column 44, over their fields.
    const std::string heads = out.report[5];
    EXPECT_EQ(engine::GbkWidth(heads.substr(0, heads.find("支点"))) + 4U, 35U);
    EXPECT_EQ(engine::GbkWidth(heads.substr(0, heads.find("1/8跨"))) + 5U, 44U);
    const std::string vehicle = out.report[7];
    EXPECT_EQ(engine::GbkWidth(vehicle), 71U);
    EXPECT_EQ(vehicle, "     " + LoadCaseLabel(1) + "   -7.50     0.00     0.00     0.00   100.00");
    // fort.26: blank, girder number, blank, then 14 rows of 49 characters per kind.
    ASSERT_EQ(out.fort26.size(), 3U + 3U * 14U);
    EXPECT_EQ(out.fort26[1], std::string(35, ' ') + "  1");
    EXPECT_EQ(out.fort26[3], "        -7.50     0.00     0.00     0.00   100.00");
    // Row 11 of the order (基本组合) shows the array's own value without a special vehicle.
    EXPECT_EQ(out.fort26[3 + 10].substr(40), "   999.00");
}

TEST(ForceReportTest, SpecialVehicleChangesOnlyThePrintedCombinations) {
    const GirderForces f = OneSection();
    ReportLines out;
    AppendGirderForceTables(out, f, 1, 3);
    // 基本组合 printed as 1.4·50 + 1.2·300 = 430; 正常使用 350; 短期 335; 长期 320.
    EXPECT_EQ(out.fort26[3 + 10].substr(40), "   430.00");
    EXPECT_EQ(out.fort26[3 + 11].substr(40), "   350.00");
    EXPECT_EQ(out.fort26[3 + 12].substr(40), "   335.00");
    EXPECT_EQ(out.fort26[3 + 13].substr(40), "   320.00");
    // 内力表 keeps the code combination.
    const std::vector<InternalForceRow> rows = InternalForceRows(f, 1);
    ASSERT_EQ(rows.size(), 15U);
    const InternalForceRow& midMoment = rows[12];
    EXPECT_EQ(midMoment.girderKey, "1号梁");
    EXPECT_EQ(midMoment.section, "跨中截面");
    EXPECT_EQ(midMoment.forceKind, "弯矩");
    EXPECT_FLOAT_EQ(midMoment.value[0], 100.0F);   // 汽车
    EXPECT_FLOAT_EQ(midMoment.value[4], 50.0F);    // 特载
    EXPECT_FLOAT_EQ(midMoment.value[9], 300.0F);   // 全部恒载组合
    EXPECT_FLOAT_EQ(midMoment.value[10], 999.0F);  // 基本组合
    EXPECT_EQ(rows[1].section, "支点截面");
    EXPECT_EQ(rows[1].forceKind, "剪力");
    EXPECT_EQ(rows[5].forceKind, "剪力相应弯矩");
    EXPECT_EQ(rows[5].section, "1/8截面");
}

}  // namespace
}  // namespace forsel
