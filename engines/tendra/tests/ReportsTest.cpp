// The report blocks of one small girder, written by the report stages into files of a
// temporary directory: fixed columns, the member-class variants, unit factors and the
// quantities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engines/forsel/tests/TestFiles.h"
#include "engines/tendra/Reports.h"
#include "engines/tendra/Stages.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using engine::Blanks;
using forsel::testfiles::GbkLines;

class Reports : public testing::Test {
  public:
    void SetUp() override {
        report_ = std::make_unique<engine::EngineTextFile>(dir_ / "report.txt");
        progress_ = std::make_unique<engine::ProgressFile>(dir_ / "process2.txt");
        fort18_ = std::make_unique<engine::EngineTextFile>(dir_ / "fort.18", true);
        fort36_ = std::make_unique<engine::EngineTextFile>(dir_ / "fort.36", true);
        files_ = std::make_unique<tendra::TendraFiles>(
            tendra::TendraFiles{*report_, *progress_, *fort18_, *fort36_});
        run_.files = files_.get();
        run_.deck.geometry.value(1) = 20;  // span, m
        run_.deck.material.value(1) = 25;  // γ precast, kN/m³
        run_.deck.material.value(2) = 24;  // γ cast in place
        run_.deck.control.value(8) = 1;
    }

    std::vector<std::string> Lines() {
        report_->close();
        return GbkLines(dir_ / "report.txt");
    }
    std::vector<std::string> Echo() {
        fort18_->close();
        return GbkLines(dir_ / "fort.18");
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // A section with three node lines (n = 1 plus the two centroid lines) and one tendon.
    tendra::SectionResult Section() {
        tendra::SectionResult s;
        s.section = 5;
        s.x = 10;
        s.properties[0] = {0.5f, 0.45f, 0.52f, 0.7f, 0.72f};
        s.tendonCentroid = 0.125f;
        s.resistance = 250.5f;
        s.designMoment = 100;
        s.compressionDepth = 0.2f;
        s.shortTermStress = -150;
        s.longTermStress = -100;
        s.prestressStress = 1200;
        s.inclinedPrincipalTension = {-20, -10, 5};
        s.serviceStress.assign(3, {800, 50, -3, 812.5f});
        s.transientStress.assign(3, {400, 0, 0, 400});
        s.stirrupSpacing = 12.5f;
        s.tendons = {{120000, 100000, 110000}};
        return s;
    }

    vantry::testing::TempDir dir_;
    std::unique_ptr<engine::EngineTextFile> report_, fort18_, fort36_;
    std::unique_ptr<engine::ProgressFile> progress_;
    std::unique_ptr<tendra::TendraFiles> files_;
    tendra::TendraRun run_;
};

TEST_F(Reports, SectionBlockOfAFullyPrestressedMember) {
    run_.deck.control.value(13) = 1;
    tendra::GirderKindResult r;
    r.controlStress = {139500};  // t/m²: 1395 MPa
    tendra::WriteSectionReport(run_, 1, r, Section());
    const auto lines = Lines();
    EXPECT_TRUE(Has(lines, Blanks(34) + "截面号=   5"));
    EXPECT_TRUE(Has(lines, Blanks(29) + "(截面至支点距离  10.000)"));
    EXPECT_TRUE(
        Has(lines, "  面积(m^2)   0.500000    0.450000    0.520000    0.700000    0.720000"));
    EXPECT_TRUE(Has(lines, Blanks(20) + "钢束重心 Yg=0.1250米"));
    EXPECT_TRUE(Has(lines, Blanks(20) + "结构抗力      2505.0000"));
    // σst −150 and σpc 1200 t/m² (compression positive): σst printed with its sign as
    // −150 × 0.01 = −1.5 MPa (a tension), 12 MPa of precompression and
    // −(−1.5 + 0.85·12) = −8.7.
    EXPECT_TRUE(Has(lines, Blanks(10) + "作用短期效应组合应力σst= -1.5000"));
    EXPECT_TRUE(Has(lines, Blanks(10) + "预加力产生应力σpc= 12.0000"));
    EXPECT_TRUE(Has(lines, Blanks(10) + "σst-0.85σpc= -8.7000"));
    EXPECT_FALSE(Has(lines, Blanks(10) + "σlt-σpc=-11.0000"));
    // Inclined check: 节线号 and F25.4.
    EXPECT_TRUE(Has(lines, Blanks(10) + "   1" + Blanks(18) + "-0.2000"));
    // Normal stresses at the top (n = 1), joint and bottom node lines: 8 MPa each.
    EXPECT_TRUE(Has(lines, Blanks(10) + "(1)砼压应力    8.00      8.00              8.00"));
    // Node listing: I3 and F28.3, the shear 0.5 MPa.
    EXPECT_TRUE(Has(lines, Blanks(10) + "  1" + Blanks(23) + "0.500"));
    EXPECT_TRUE(Has(lines, Blanks(10) + "箍筋间距(单位:厘米)    12.500"));
    // Tendon: I11 and four F16.2: control 139500 × 0.01 = 1395, then 1200, 1000, 1100 MPa.
    const std::string tendon =
        "          1         1395.00         1200.00         1000.00"
        "         1100.00";
    EXPECT_TRUE(Has(lines, tendon));
    // The echo carries the numbers alone, the tendon lines after the last tendon.
    const auto echo = Echo();
    EXPECT_TRUE(Has(echo, "   5"));
    EXPECT_TRUE(Has(echo, " -8.7000"));
    EXPECT_TRUE(Has(echo, tendon));
}

TEST_F(Reports, SectionBlockOfAnAClassMemberHasFiveLinesAndItsNodeHeading) {
    run_.deck.control.value(13) = 2;
    tendra::GirderKindResult r;
    r.controlStress = {139500};  // t/m²: 1395 MPa
    tendra::WriteSectionReport(run_, 1, r, Section());
    const auto lines = Lines();
    // σst and σlt printed with their signs (tensions of 1.5 and 1.0 MPa, compression
    // positive); each difference is the tension less 12 MPa of precompression:
    // −(−1.5 + 12) = −10.5, −(−1.0 + 12) = −11.
    EXPECT_TRUE(Has(lines, Blanks(10) + "作用短期效应组合应力σst= -1.5000"));
    EXPECT_TRUE(Has(lines, Blanks(10) + "预加力产生应力σpc= 12.0000"));
    EXPECT_TRUE(Has(lines, Blanks(10) + "作用长期效应组合应力σlt= -1.0000"));
    EXPECT_TRUE(Has(lines, Blanks(10) + "σst-σpc=-10.5000"));
    EXPECT_TRUE(Has(lines, Blanks(10) + "σlt-σpc=-11.0000"));
    EXPECT_TRUE(
        Has(lines, Blanks(12) + "节线点" + Blanks(2) + "作用短期组合和预加力产生的主拉应力"));
    EXPECT_TRUE(Has(lines, Blanks(10) + "   3" + Blanks(9) + "0.0500"));
}

TEST_F(Reports, ShearDeflectionAndQuantities) {
    tendra::GirderKindResult r;
    // 61.5 t prints as 615.00; a position with x + 1 > L/4 ends the list.
    r.shear = {{0.6f, 900, 61.5f, 10, 1.57f}, {4.2f, 800, 40, 15, 1.57f}};
    r.deflections = {0.0028417f, -0.002f, -0.003f, 0.001f,  0.0003f, 0.006f,
                     0.0006f,    0.0007f, 0,       0.0008f, -0.0012f};
    // A prismatic girder of 0.5 m² at 25 kN/m³ over 20 m: support shear 0.5·25·20/2 kN =
    // 12.5 t, so the precast concrete is A·L = 10 m³; an overhang of 0.3 m adds 2·0.5·0.3.
    r.sectionAt = [](float) { return tendra::SectionAtX{0.5f, 0.7f, 1.2f, 0.2f}; };
    r.precastSupportShear = 12.5f;
    r.castSupportShear = 0;
    r.tendonWeight = 1.5f;
    run_.overhang = 0.3f;
    tendra::WriteShearDeflectionReport(run_, 1, r);
    EXPECT_FLOAT_EQ(r.precastAreaAtSupport, 0.5f);
    EXPECT_FLOAT_EQ(r.fullAreaAtSupport, 0.7f);
    const auto lines = Lines();
    EXPECT_TRUE(
        Has(lines, "  截面位置   60.0  Q(hk+w)=  900.00  Q(max)=  615.00  DK=10.0  SK=1.570000"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("截面位置") != l.npos; }),
              1);
    EXPECT_TRUE(Has(lines,
                    " 0.003        -0.002        -0.003         0.001         0.000"
                    "         0.006"));
    EXPECT_TRUE(Has(lines, Blanks(24) + "10.300" + Blanks(4) + "立方米"));
    // Cast in place: no shear, 2·(0.7 − 0.5)·0.3 = 0.12.
    EXPECT_TRUE(Has(lines, Blanks(25) + "0.120" + Blanks(4) + "立方米"));
    EXPECT_TRUE(Has(lines, Blanks(25) + "1.500" + Blanks(4) + "吨"));
    // One girder kind: three empty lines close the block.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[lines.size() - 1].empty() && lines[lines.size() - 3].empty());
    EXPECT_NE(lines[lines.size() - 4], "");
}

TEST_F(Reports, TendonListingHalfLengthsAndSteelWeight) {
    // Post-tensioned, span 20: 21 stations. Tendon 1 bent (R 30, θ 0.1), tendon 2 straight.
    tendra::GirderKindResult r;
    tendra::TendonGuide bent;
    bent.px = {0, 3, 6, 10, 4.5f};
    bent.py = {1.0f, 0.7f, 0.1f, 0.1f, 0.1f};
    bent.radius = 30;
    bent.angle = 0.1f;
    bent.area = 0.001f;
    tendra::TendonGuide straight;
    straight.px = {0, 10, 10, 10, 10};
    straight.py = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    straight.area = 0.001f;
    r.tendons = {bent, straight};
    r.tendonAt = [](int t, float x) {
        return x < 0 ? tendra::TendonPoint{} : tendra::TendonPoint{t == 1 ? 0.5f : 0.2f, 0};
    };
    tendra::WriteTendonReport(run_, 1, r);
    // Half lengths: √(3² + 0.3²) + 30·0.1 + 10 − 6 = 10.01494; straight: 10.
    EXPECT_NEAR(tendra::TendonHalfLength(0, 1, 3, 0.7f, 6, 10, 30, 0.1f), 10.01494, 1e-4);
    EXPECT_NEAR(r.tendonWeight, (10.01494 + 10) * 2 * 0.001 * 7.85, 1e-5);
    EXPECT_EQ(tendra::CoordinateStations(false, 30), 31);
    EXPECT_EQ(tendra::CoordinateStations(true, 30), 2);
    const auto lines = Lines();
    // Row 1 at mid-span, the support row at 10 m, then 0.5 m beyond it (no overhang: outside
    // the tendons, 0.000); tendons 3 and 4 of the group show 0.000.
    EXPECT_TRUE(Has(lines,
                    "          0.000          0.500          0.200          0.000"
                    "          0.000"));
    EXPECT_TRUE(Has(lines,
                    "         10.000          0.500          0.200          0.000"
                    "          0.000"));
    EXPECT_TRUE(Has(lines,
                    "         10.500          0.000          0.000          0.000"
                    "          0.000"));
    EXPECT_TRUE(Has(lines, Blanks(11) + "束长         10.015         10.000          0.000"
                                        "          0.000"));
    EXPECT_TRUE(Has(lines, Blanks(9) + "弯起角          5.730          0.000          0.000"
                                       "          0.000"));
    EXPECT_TRUE(Has(lines, Blanks(12) + "Y1  " +
                               "         1.000         0.200         0.000"
                               "         0.000"));
}

}  // namespace
