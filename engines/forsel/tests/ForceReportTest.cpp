#include "engines/forsel/ForceReport.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    AppendGirderForceTables(out, OneSection(), 1, DynamicFactor{4.6934F, 1.2581F}, nullptr);
    // Heading of the girder, its frequency and impact factor, then per force kind: heading,
    // blank, column heads, blank, 14 rows.
    EXPECT_EQ(out.report[1], std::string(35, ' ') + "主梁梁号" + std::string(4, ' ') + "  1");
    EXPECT_EQ(out.report[3], "     基频f=4.693Hz，冲击系数1+μ=1.258");
    EXPECT_EQ(out.report[5], std::string(36, ' ') + "***弯矩***(KNm)");
    // Column heads: 支点 ends in column 35 and 1/8跨 in column 44, over their fields.
    const std::string heads = out.report[7];
    EXPECT_EQ(engine::GbkWidth(heads.substr(0, heads.find("支点"))) + 4U, 35U);
    EXPECT_EQ(engine::GbkWidth(heads.substr(0, heads.find("1/8跨"))) + 5U, 44U);
    const std::string vehicle = out.report[9];
    EXPECT_EQ(engine::GbkWidth(vehicle), 71U);
    EXPECT_EQ(vehicle, "     " + LoadCaseLabel(1) + "   -7.50     0.00     0.00     0.00   100.00");
    // fort.26: blank, girder number, blank, then 14 rows of 49 characters per kind.
    ASSERT_EQ(out.fort26.size(), 3U + 3U * 14U);
    EXPECT_EQ(out.fort26[1], std::string(35, ' ') + "  1");
    EXPECT_EQ(out.fort26[3], "        -7.50     0.00     0.00     0.00   100.00");
    // Row 11 of the order (基本组合) shows the array's own value.
    EXPECT_EQ(out.fort26[3 + 10].substr(40), "   999.00");

    // An urban girder has no frequency: its impact factor alone.
    ReportLines urban;
    AppendGirderForceTables(urban, OneSection(), 1, DynamicFactor{0.0F, 1.1818F}, nullptr);
    EXPECT_EQ(urban.report[3], "     冲击系数1+μ=1.182");
}

TEST(ForceReportTest, SpecialVehicleRowsAreTheDesignRowsWithANoteWhereItGoverns) {
    // Mid-span moment: r8 = 50, r16 = 300; the code's 基本组合 999 stands against
    // 1.4·50 + 1.2·300 = 430, the other design rows (0 in the arrays) take the special
    // vehicle's 350, 335 and 320.
    GirderForces f = OneSection();
    const SpecialGovernance governance = ApplySpecialVehicleToDesignRows(f, 1.0F);
    ReportLines out;
    AppendGirderForceTables(out, f, 1, DynamicFactor{0.0F, 1.2F}, &governance);
    EXPECT_EQ(out.fort26[3 + 10].substr(40), "   999.00");
    EXPECT_EQ(out.fort26[3 + 11].substr(40), "   350.00");
    EXPECT_EQ(out.fort26[3 + 12].substr(40), "   335.00");
    EXPECT_EQ(out.fort26[3 + 13].substr(40), "   320.00");
    // Under the moment table, after its 14 rows, the rows and sections the special vehicle
    // governs; the shear tables (all 0) have none.
    EXPECT_EQ(out.report[9 + 14], "     特载控制：正常使用状态标准值组合（跨中）");
    EXPECT_EQ(out.report[9 + 15], std::string(15, ' ') + "作用短期效应组合（跨中）");
    EXPECT_EQ(out.report[9 + 16], std::string(15, ' ') + "作用长期效应组合（跨中）");
    EXPECT_EQ(out.report[9 + 17], "");
    EXPECT_EQ(out.report[9 + 18], std::string(36, ' ') + "***剪力***(KN)");
    EXPECT_EQ(std::count_if(out.report.begin(), out.report.end(),
                            [](const std::string& l) { return l.find("特载控制") != l.npos; }),
              1);
    // 内力表 carries the same values as the report.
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
    EXPECT_FLOAT_EQ(midMoment.value[11], 350.0F);  // 正常使用状态标准值组合
    EXPECT_EQ(rows[1].section, "支点截面");
    EXPECT_EQ(rows[1].forceKind, "剪力");
    EXPECT_EQ(rows[5].forceKind, "剪力相应弯矩");
    EXPECT_EQ(rows[5].section, "1/8截面");
}

TEST(ForceReportTest, SpecialVehicleHeadingSaysWhatItsRowsStandFor) {
    TrainSource traffic;
    traffic.specialAxleCount = 4;
    traffic.specialAxleLoads = {250.0F, 250.0F, 250.0F, 250.0F};
    traffic.specialAxlePositions = {0.0F, 1.2F, 7.2F, 8.4F};
    const auto joined = [](const ReportLines& out) {
        std::string text;
        for (const std::string& line : out.report) {
            text += line + "\n";
        }
        return text;
    };
    // Highway deck: the vehicle defined is the one computed; the heading says how the design
    // rows take it.
    ReportLines highway;
    AppendSpecialVehicleHeading(highway, traffic);
    const std::string h = joined(highway);
    EXPECT_NE(h.find("各取汽车与特载两者组合的较大值"), std::string::npos) << h;
    EXPECT_NE(h.find("γ0×(1.4×特载+1.2×全部恒载)"), std::string::npos) << h;
    EXPECT_EQ(h.find("城市"), std::string::npos) << h;
    // Urban decks compute the class's standard vehicle in its place: 城市-A级 700 kN,
    // 城市-B级 300 kN; the vehicle defined (4 × 250 = 1000 kN) only places the wheels.
    struct Case {
        float classCode;
        const char* computed;
        const char* defined;
    } cases[] = {
        {1.0F, "城市桥梁的特载按城市-A级标准车辆计算（5轴，轴重60、140、140、200、160kN，\n",
         "共700kN），不按特载信息中定义的车辆（4轴，共1000kN）；"},
        {2.0F, "城市桥梁的特载按城市-B级标准车辆计算（3轴，轴重60、120、120kN，\n",
         "共300kN），不按特载信息中定义的车辆（4轴，共1000kN）；"},
        {20.0F, "此汽车荷载等级没有城市桥梁标准车辆，特载为0，\n",
         "特载信息中定义的车辆（4轴，共1000kN）不计；"},
    };
    traffic.vehicleFamilyFlag = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classCode);
        traffic.vehicleClassCode = c.classCode;
        ReportLines urban;
        AppendSpecialVehicleHeading(urban, traffic);
        const std::string u = joined(urban);
        EXPECT_NE(u.find(c.computed), std::string::npos) << u;
        EXPECT_NE(u.find(c.defined), std::string::npos) << u;
        EXPECT_NE(u.find("只用于横向分配系数"), std::string::npos) << u;
    }
    // Without a special vehicle, nothing.
    traffic.specialAxleCount = 1;
    ReportLines none;
    AppendSpecialVehicleHeading(none, traffic);
    EXPECT_TRUE(none.report.empty());
}

}  // namespace
}  // namespace forsel
