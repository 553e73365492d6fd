// Stage 3 on a run whose deck and stage-2 results are set by hand: the outputs of the stage
// (cjxs.out, the report tables, 内力表, DR) against hand calculations.
#include "engines/forsel/InternalForceStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engines/common/EngineError.h"
#include "engines/forsel/ForceReport.h"
#include "engines/forsel/Stages.h"
#include "engines/forsel/tests/TestFiles.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/Gbk.h"

namespace forsel {
namespace {

using forsel::testfiles::GbkLines;
using forsel::testfiles::ReadBytes;

using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

// A prismatic girder station: a 0.5 m wide, 1.0 m high rectangle (A = 0.5 m²,
// I = 0.5·1³/12 = 0.0416667 m⁴), all precast.
SectionStation Rectangle(float x) {
    SectionStation s;
    s.abscissa = x;
    s.nodeLineCount = 2;
    s.nodeLineCountBefore = 2;
    s.nodeHeight = engine::RealArray1(2);
    s.nodeHeight(2) = 1.0F;
    s.nodeWidth = engine::RealArray1(2);
    s.nodeWidth.fill(0.5F);
    return s;
}

// A box girder 1.0 m deep as its node lines give it (the two webs' widths summed), all
// precast: bottom slab 1.0 wide up to `slab`, webs `webs` wide up to 0.8, top flange 2.0 wide
// up to 1.0. Its bottom slab and webs meet at a step (two node lines at one height).
SectionStation Box(float x, float slab, float webs) {
    SectionStation s;
    s.abscissa = x;
    s.nodeLineCount = 6;
    s.nodeLineCountBefore = 6;
    s.nodeHeight = engine::RealArray1(6);
    s.nodeWidth = engine::RealArray1(6);
    const float heights[6] = {0.0F, slab, slab, 0.8F, 0.8F, 1.0F};
    const float widths[6] = {1.0F, 1.0F, webs, webs, 2.0F, 2.0F};
    for (int j = 1; j <= 6; ++j) {
        s.nodeHeight(j) = heights[j - 1];
        s.nodeWidth(j) = widths[j - 1];
    }
    return s;
}

class InternalForceStage : public testing::Test {
  protected:
    // n girders (n = 1 or a symmetric n = 4), span 20 m, a = 5 m, 公路I级 on a highway deck,
    // every distribution coefficient 1, γ = 25 kN/m³, E = 34500 MPa, no other load.
    void MakeRun(int girders, int computed, int diaphragmGirders, int diaphragmSections) {
        ForselDeck& d = run_.deck;
        d.control.value(1) = 1;
        d.control.value(2) = 6;
        d.control.value(3) = 20;
        d.control.value(7) = girders;
        d.control.value(9) = 1;
        d.control.value(14) = 1;
        d.control.value(15) = 0;
        d.control.value(16) = 1;
        d.control.importanceTimes100 = 100;
        d.geometry.value(1) = 20.0F;
        d.geometry.value(10) = 5.0F;
        d.geometry.value(18) = 0.5F;
        d.material.value(1) = 25.0F;
        d.material.value(2) = 25.0F;
        d.material.value(4) = 34500.0F;
        d.material.value(5) = 34500.0F;
        d.edgeSections.stations = {Rectangle(0.0F), Rectangle(10.0F)};
        d.middleSections.stations = {Rectangle(0.0F), Rectangle(10.0F)};
        d.load.value(1) = 1.0F;
        run_.counts.computedGirderCount = computed;
        run_.counts.diaphragmGirderCount = diaphragmGirders;
        run_.counts.diaphragmSectionCount = diaphragmSections;
        run_.counts.governingDiaphragmPosition = 10.0F;
        run_.pool.distributionCoefficient = engine::RealArray3(computed, 2, 13);
        run_.pool.distributionCoefficient.fill(1.0F);
        run_.pool.governingLaneCount = engine::IntArray1(computed);
        run_.pool.governingLaneCount.fill(2);
        run_.pool.diaphragmCoefficient = engine::RealArray4(1, diaphragmSections, 2, 13);
        for (int k = 1; k <= 13; ++k) {
            run_.loadKindLabel[static_cast<std::size_t>(k - 1)] = std::string(15, ' ');
        }
        project_ = MakeProject(dir_.path());
        engine::ConnectDatabase(db_, project_.string());
        run_.db = &db_;
        run_.files = &files_;
    }

    void Finish() {
        report_.close();
        fort26_.close();
        engine::DisconnectDatabase(db_);
    }

    TempDir dir_;
    std::filesystem::path project_;
    engine::Database db_;
    engine::EngineTextFile report_{dir_ / "report.txt"};
    engine::EngineTextFile fort26_{dir_ / "fort.26", true};
    engine::EngineTextFile cjxs_{dir_ / "cjxs.out"};
    ForselFiles files_{report_, fort26_, cjxs_};
    ForselRun run_;
};

TEST_F(InternalForceStage, SingleGirderOutputsAgreeWithHandCalculations) {
    MakeRun(1, 1, 1, 0);
    ComputeInternalForces(run_);
    Finish();

    // f = 3.14159/(2·20²)·√(34500·1000·0.0416667·9.81/(0.5·25)) = 4.171 Hz;
    // 1 + μ = 1 + 0.1767·ln 4.171 − 0.0157 = 1.237.
    EXPECT_EQ(ReadBytes(dir_ / "cjxs.out"), "   4.171 1.237\r\n");

    const std::vector<std::string> dr = GbkLines(dir_ / "DR");
    ASSERT_EQ(dr.size(), 51U);
    // Vehicle moment (lane load qk = 10.5, Pk = 240): 0; 229.6875 + 525; 393.75 + 900;
    // 492.1875 + 1125; 525 + 1200.
    EXPECT_EQ(dr[0], "         0.00   754.69  1293.75  1617.19  1725.00");
    // Precast girder moment, 12.5 kN/m: 12.5·x(20 − x)/2 at x = 0, 2.5, 5, 7.5, 10.
    EXPECT_EQ(dr[8], "         0.00   273.44   468.75   585.94   625.00");
    // Vehicle shear: 105 + 288; 80.390625 + 252; 59.0625 + 216; 41.015625 + 180; 26.25 + 144.
    EXPECT_EQ(dr[17], "       393.00   332.39   275.06   221.02   170.25");
    // Precast girder shear 12.5·(10 − x).
    EXPECT_EQ(dr[17 + 8], "       125.00    93.75    62.50    31.25     0.00");
    // 基本组合 of the moment at mid-span: 1.4·1.2366563·1725 + 1.2·625 = 2986.5248 + 750 =
    // 3736.5248.
    EXPECT_EQ(dr[11].substr(40), "  3736.52");
    for (const std::string& line : dr) {
        EXPECT_EQ(line.size(), 49U);
    }

    // 内力表: fifteen rows, cut (not rounded) to two decimals: 754.6875 → 754.68.
    EXPECT_EQ(QueryText(project_, "SELECT count(*) FROM [内力表]"), "15");
    EXPECT_EQ(QueryText(project_,
                        "SELECT [汽车] FROM [内力表] WHERE [截面位置]='1/8截面' AND "
                        "[内力种类]='弯矩' AND [梁号]='1号梁'"),
              "754.68");
    EXPECT_EQ(QueryText(project_,
                        "SELECT [全部恒载组合] FROM [内力表] WHERE [截面位置]='跨中截面' AND "
                        "[内力种类]='弯矩'"),
              "625.0");

    // The report carries the force heading and the girder's three tables; the single girder
    // has no joint, so the diaphragm block is its heading alone.
    const std::vector<std::string> report = GbkLines(dir_ / "report.txt");
    const auto has = [&](const std::string& text) {
        return std::find(report.begin(), report.end(), text) != report.end();
    };
    EXPECT_TRUE(has(std::string(25, ' ') + "******主梁内力******* (KN.M)"));
    EXPECT_TRUE(has(std::string(36, ' ') + "***相应弯矩***(KNm)"));
    EXPECT_TRUE(has(std::string(25, ' ') + "*****横隔弯矩*****"));
    // 公路I级: the vehicle rows are the 车辆荷载's, with the run's 1 + μ = 1.2366563.
    EXPECT_TRUE(has(std::string(12, ' ') +
                    "汽车：车辆荷载550kN（轴重30、120、120、140、140kN，轴距3、1.4、7、1.4m），"
                    "冲击系数取1号梁的1+μ=1.237"));
    // The girder's own tables begin with its frequency and impact factor.
    EXPECT_TRUE(has(std::string(5, ' ') + "基频f=4.171Hz，冲击系数1+μ=1.237"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "fort.26"));
}

TEST_F(InternalForceStage, SpecialVehicleGovernsTheDesignRowsOfReportTableAndDrAlike) {
    MakeRun(1, 1, 1, 0);
    run_.deck.control.importanceTimes100 = 110;  // γ0 = 1.1
    // Two 1000 kN axles 1.4 m apart.
    run_.deck.control.value(16) = 2;
    run_.deck.specialVehicle.axleLoad = engine::RealArray1(2);
    run_.deck.specialVehicle.axleLoad.fill(1000.0F);
    run_.deck.specialVehicle.axlePosition = engine::RealArray1(2);
    run_.deck.specialVehicle.axlePosition(2) = 1.4F;
    ComputeInternalForces(run_);
    Finish();

    // Mid-span: one axle over the section (ordinate 5), the other 1.4 m away (4.3):
    // r8 = 1000·(5 + 4.3) = 9300; r16 = 625. The special vehicle's 基本组合
    // 1.1·(1.4·9300 + 1.2·625) = 1.1·13770 = 15147 exceeds the code's
    // 1.1·3736.5248 = 4110.177 (the single-girder case above).
    const std::vector<std::string> dr = GbkLines(dir_ / "DR");
    ASSERT_EQ(dr.size(), 51U);
    EXPECT_EQ(dr[7].substr(40), "  9300.00");
    EXPECT_EQ(dr[11].substr(40), " 15147.00");
    // 正常使用: 9300 + 625 = 9925 against the code's 1.2366563·1725 + 625 = 2758.23.
    EXPECT_EQ(dr[10].substr(40), "  9925.00");
    // 内力表 holds the same, cut to two decimals.
    EXPECT_EQ(QueryText(project_,
                        "SELECT [基本组合] FROM [内力表] WHERE [截面位置]='跨中截面' AND "
                        "[内力种类]='弯矩'"),
              "15147.0");
    // The report's three 基本组合 rows (moment, shear, moment with the shear) are DR's row 12
    // of each array, section by section; notes under the tables say where the special
    // vehicle governs.
    const std::vector<std::string> report = GbkLines(dir_ / "report.txt");
    const std::string basic = std::string(5, ' ') + LoadCaseLabel(row::UltimateBasic);
    std::vector<std::string> printed;
    for (const std::string& l : report) {
        if (l.rfind(basic, 0) == 0) {
            printed.push_back(l.substr(basic.size()));
        }
    }
    ASSERT_EQ(printed.size(), 3U);
    for (std::size_t kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::istringstream reportValues(printed[kind]);
        std::istringstream drValues(dr[17 * kind + 11]);
        for (int s = 1; s <= 5; ++s) {
            double inReport = 0;
            double inDr = 0;
            reportValues >> inReport;
            drValues >> inDr;
            EXPECT_EQ(inReport, inDr) << "section " << s;
        }
    }
    EXPECT_EQ(printed[0].substr(printed[0].size() - 9), " 15147.00");
    const std::string text = vantry::GbkToUtf8(ReadBytes(dir_ / "report.txt"));
    // Every moment section but the support's (0 in both) takes the special vehicle's.
    EXPECT_NE(text.find("特载控制：基本组合（1/8跨、1/4跨、3/8跨、跨中）"), std::string::npos)
        << text;
    EXPECT_NE(text.find("各取汽车与特载两者组合的较大值"), std::string::npos);
}

TEST_F(InternalForceStage, PrecastSelfWeightIsTheIntegralOfTheStationsOwnSections) {
    MakeRun(1, 1, 1, 0);
    // Support section at 0 (bottom slab 0.25, webs 0.5: 0.25 + 0.55·0.5 + 0.4 = 0.925 m²),
    // mid-span section from 4 m (0.15 and 0.3: 0.15 + 0.65·0.3 + 0.4 = 0.745 m²), tapering
    // linearly between; L = 20 m, γ = 25 kN/m³, no diaphragm weight.
    run_.deck.edgeSections.stations = {Box(0.0F, 0.25F, 0.5F), Box(4.0F, 0.15F, 0.3F),
                                       Box(10.0F, 0.15F, 0.3F)};
    ComputeInternalForces(run_);
    Finish();
    // Half the girder: (0.925 + 0.745)/2·4 + 0.745·6 = 3.34 + 4.47 = 7.81 m³, so the support
    // shear is 25·7.81 = 195.25 kN. Mid-span moment: R·L/2 less the half's moment about
    // mid-span, ∫₀⁴ (0.925 − 0.045ξ)(10 − ξ)dξ = 37 − 11 + 0.96 = 26.96 and 4.47·3 = 13.41:
    // 25·(78.1 − 40.37) = 943.25 kN·m.
    const std::vector<std::string> dr = GbkLines(dir_ / "DR");
    ASSERT_EQ(dr.size(), 51U);
    EXPECT_EQ(dr[17 + 8].substr(0, 13), "       195.25");
    EXPECT_EQ(dr[8].substr(40), "   943.25");
}

TEST_F(InternalForceStage, SymmetricFourGirderDeckComputesTwoGirders) {
    // Four girders with equal sidewalks: girders 1 and 2 computed, three diaphragm girders.
    MakeRun(4, 2, 3, 6);
    run_.deck.geometry.value(18) = 1.0F;  // hinged joints: no diaphragm table
    ComputeInternalForces(run_);
    Finish();
    EXPECT_EQ(QueryText(project_, "SELECT count(*) FROM [内力表]"), "30");
    EXPECT_EQ(QueryText(project_, "SELECT count(*) FROM [内力表] WHERE [梁号]='2号梁'"), "15");
    const std::vector<std::string> dr = GbkLines(dir_ / "DR");
    ASSERT_EQ(dr.size(), 102U);
    // Line 18 is girder 2's vehicle moment row, the same lane load as girder 1's.
    EXPECT_EQ(dr[17], dr[0]);
    const std::string report = vantry::GbkToUtf8(ReadBytes(dir_ / "report.txt"));
    EXPECT_EQ(report.find("横隔弯矩"), std::string::npos);
    EXPECT_EQ(run_.pool.diaphragmMoment.extent(1), 6);
}

TEST_F(InternalForceStage, ZeroTransitionLengthStopsBeforeAnyOutput) {
    MakeRun(1, 1, 1, 0);
    // a = 0 divides by zero for the diaphragm over the support.
    run_.deck.geometry.value(10) = 0.0F;
    run_.deck.load.value(8) = 10.0F;
    EXPECT_THROW(ComputeInternalForces(run_), engine::EngineError);
    Finish();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "DR"));
    EXPECT_EQ(ReadBytes(dir_ / "cjxs.out"), "");
    EXPECT_EQ(QueryText(project_, "SELECT count(*) FROM sqlite_master WHERE name='内力表'"), "0");
}

}  // namespace
}  // namespace forsel
