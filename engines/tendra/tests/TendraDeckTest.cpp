// Tendra's whole deck read, on the deck writer's byte-exact example decks of both
// prestressing methods and both modes, and on decks that do not fit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/common/TendraDeckReader.h"
#include "engines/tendra/Losses.h"
#include "engines/tendra/PrestressedBeamMain.h"

namespace {

using tendra::TendraDeck;

const std::filesystem::path kDecks = DECK_TEST_DATA;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Reads a whole deck; the forces are not read (the DR reader has its own tests).
TendraDeck Read(const std::string& text, int* forcesAtLine = nullptr) {
    engine::DeckReader deck(text, "input.dat");
    return tendra::ReadTendraDeck(deck, [&](const TendraDeck&) {
        if (forcesAtLine != nullptr)
            *forcesAtLine = static_cast<int>(deck.nextLine());
    });
}

TendraDeck ReadFile(const char* name) {
    return Read(ReadBytes(kDecks / name));
}

std::string ErrorOf(const std::string& text) {
    try {
        Read(text);
    } catch (const engine::DeckError& e) {
        return e.what();
    }
    return "";
}

TEST(TendraDeck, DesignModePostTensionedWithMiddleGirder) {
    int forcesAt = 0;
    const TendraDeck d = Read(ReadBytes(kDecks / "tgirder30.dat"), &forcesAt);
    // DR is read right after the load record, line 45 of this deck.
    EXPECT_EQ(forcesAt, 46);
    EXPECT_FALSE(d.checkMode());
    EXPECT_FLOAT_EQ(d.control.importanceFactorTimes100(), 100.0f);
    // Five girders, equal sidewalks: NB = (5 − 1) / 2 + 1 = 3.
    EXPECT_EQ(d.computedGirderCount(), 3);
    EXPECT_EQ(d.girderKind, (std::vector<int>{1, 2, 2}));
    EXPECT_FALSE(d.specialVehicle.has_value());
    EXPECT_FALSE(d.prestressControl.pretensioned());
    EXPECT_EQ(d.prestressControl.value(6), 2);
    EXPECT_EQ(d.prestressControl.layerCount(), 3);
    EXPECT_EQ(d.prestressControl.value(10), 400);
    EXPECT_FLOAT_EQ(d.prestressMaterial.value(1), 0.00385f);
    EXPECT_FLOAT_EQ(d.prestressMaterial.value(23), 6.08f);
    EXPECT_FLOAT_EQ(d.strength.value(11), 1395.0f);
    // Layer table: heights in mm, counts, bent counts, parity, angles in 0.01°.
    const tendra::TendonBlock& e = d.edgeTendons;
    ASSERT_EQ(e.layerCount, 3);
    EXPECT_FLOAT_EQ(e.layers(1, 3), 380.0f);
    EXPECT_FLOAT_EQ(e.layers(2, 1), 2.0f);
    EXPECT_FLOAT_EQ(e.layers(5, 2), 900.0f);
    EXPECT_EQ(e.tendonCount, 5);  // 2 + 2 + 1
    EXPECT_FLOAT_EQ(e.anchor(5), -0.4f);
    EXPECT_FLOAT_EQ(e.area(1), 0.000973f);
    EXPECT_FLOAT_EQ(d.spanGap, -0.4f);
    EXPECT_FALSE(d.edgeGeometry.has_value());
    ASSERT_TRUE(d.middle.has_value());
    EXPECT_EQ(d.middle->header.firstSpacings, (std::vector<float>{0.35f}));
    EXPECT_EQ(d.middle->header.secondSpacings, (std::vector<float>{0.0f}));
    EXPECT_EQ(d.middle->header.layerCount, 2);
    EXPECT_EQ(d.middle->block.layerCount, 2);
    EXPECT_EQ(d.middle->block.tendonCount, 4);
    EXPECT_FLOAT_EQ(d.middle->block.layers(5, 2), 1000.0f);
    EXPECT_FALSE(d.middle->geometry.has_value());
}

TEST(TendraDeck, CheckModePostTensionedReadsBothGeometryBlocks) {
    const TendraDeck d = ReadFile("tgirder30_check.dat");
    EXPECT_TRUE(d.checkMode());
    // Heights in mm and angles in 0.01° with their fractions, one per Y2 level.
    EXPECT_FLOAT_EQ(d.edgeTendons.layers(1, 1), 120.0f);
    EXPECT_FLOAT_EQ(d.edgeTendons.layers(5, 1), 299.228f);
    ASSERT_TRUE(d.edgeGeometry.has_value());
    const tendra::TendonGeometryBlock& g = *d.edgeGeometry;
    EXPECT_EQ(g.tendonCount, 5);
    EXPECT_FLOAT_EQ(g.levelHeight(3), 0.38f);
    EXPECT_EQ(g.levelCount(1), 2);
    EXPECT_EQ(g.levelBent(3), 1);
    EXPECT_FLOAT_EQ(g.angle(5), 9.26311f);
    EXPECT_FLOAT_EQ(g.radius(3), 30.0f);
    // Tendon 2's line of x values and of y values.
    EXPECT_FLOAT_EQ(g.x(1, 2), -0.4f);
    EXPECT_FLOAT_EQ(g.x(5, 2), 5.0f);
    EXPECT_FLOAT_EQ(g.y(2, 2), 0.34875f);
    ASSERT_EQ(g.checkSection.extent(1), 5);
    EXPECT_FLOAT_EQ(g.checkSection(5), 14.6f);
    ASSERT_EQ(g.shearPosition.extent(1), 2);
    EXPECT_FLOAT_EQ(g.shearPosition(1), 1.0f);
    EXPECT_FLOAT_EQ(g.shearPosition(2), 3.6f);
    EXPECT_EQ(g.strandCount, 0);
    ASSERT_TRUE(d.middle.has_value());
    ASSERT_TRUE(d.middle->geometry.has_value());
    EXPECT_EQ(d.middle->geometry->tendonCount, 4);
    EXPECT_FLOAT_EQ(d.middle->geometry->y(1, 4), 1.4f);
}

TEST(TendraDeck, CheckModePretensionedTakesTheRepeatedEdgeBlockAndTheMiddleLevels) {
    const TendraDeck d = ReadFile("pretensioned_check.dat");
    EXPECT_TRUE(d.prestressControl.pretensioned());
    EXPECT_EQ(d.prestressControl.value(2), 25);
    EXPECT_FLOAT_EQ(d.control.importanceFactorTimes100(), 110.0f);
    EXPECT_FLOAT_EQ(d.strength.value(12), 15.0f);  // bed temperature difference
    ASSERT_TRUE(d.edgeGeometry.has_value());
    EXPECT_EQ(d.edgeGeometry->strandCount, 6);
    EXPECT_FLOAT_EQ(d.edgeGeometry->strandArea, 0.000139167f);
    // One station row: no inner stations, only H/2.
    EXPECT_EQ(d.edgeGeometry->shearPosition.extent(1), 1);
    EXPECT_FLOAT_EQ(d.edgeGeometry->shearPosition(1), 0.675f);
    ASSERT_TRUE(d.middle.has_value());
    // The header counts the middle girder's one level; record 19 repeats the edge girder's
    // two levels and six tendons.
    EXPECT_EQ(d.middle->header.layerCount, 1);
    EXPECT_EQ(d.middle->block.layerCount, 2);
    EXPECT_EQ(d.middle->block.tendonCount, 6);
    ASSERT_TRUE(d.middle->geometry.has_value());
    EXPECT_EQ(d.middle->geometry->tendonCount, 4);
    EXPECT_FLOAT_EQ(d.middle->geometry->levelHeight(1), 0.05f);
    EXPECT_EQ(d.middle->geometry->strandCount, 4);
}

// tgirder30.dat made pre-tensioned in design mode by hand, as the writer lays it out: record
// 11 line 1 "1,切断率,0,每次切断束数,0,起弯数,层数,", anchors 0, one area per tendon.
TEST(TendraDeck, DesignModePretensioned) {
    std::vector<std::string> lines = Lines(ReadBytes(kDecks / "tgirder30.dat"));
    ASSERT_EQ(lines[45], "0,0,0,0,0,2,3,");
    lines[45] = "1,20,0,2,0,2,3,";
    ASSERT_EQ(lines[51], "2,2,1,");
    lines[52] = "0,0,0,";  // bent tendons
    lines[54] = "0,0,0,";  // angles
    lines[56] = "0,0,0,0,0,";
    lines[57] = "0.000139,0.000139,0.000139,0.000139,0.000139,";
    const TendraDeck d = Read(Join(lines));
    EXPECT_TRUE(d.prestressControl.pretensioned());
    EXPECT_EQ(d.prestressControl.value(2), 20);
    EXPECT_EQ(d.prestressControl.value(4), 2);
    EXPECT_EQ(d.edgeTendons.tendonCount, 5);
    EXPECT_FLOAT_EQ(d.edgeTendons.anchor(3), 0.0f);
    EXPECT_FLOAT_EQ(d.edgeTendons.area(5), 0.000139f);
}

TEST(TendraDeck, PrepareRunConvertsUnitsOnceAndTakesTheOverhang) {
    std::vector<std::string> lines = Lines(ReadBytes(kDecks / "tgirder30.dat"));
    // The edge block's first station 0.35 m before the support.
    ASSERT_EQ(lines[8], "0,3.6,14.6,");
    lines[8] = "-0.35,3.6,14.6,";
    // A cast-in-place part of 31000 MPa beside the precast 34500, and a value 14 that is not
    // 0.65 × fpk (the engine computes its own).
    ASSERT_EQ(lines[7], "26,25,24,34500,34500,1,");
    lines[7] = "26,25,24,34500,31000,1,";
    ASSERT_EQ(lines[48], "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,390,1209,1860,");
    lines[48] = "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,390,1000,1860,";
    TendraDeck d = Read(Join(lines));
    engine::GirderForces forces(3);
    forces.moment(2, 12, 5) = 1234.5f;
    forces.shear(3, 9, 1) = -80.0f;
    const tendra::TendraRun run = tendra::PrepareRun(d, forces);
    // The deck and the forces keep the units they were read in.
    EXPECT_FLOAT_EQ(run.deck.strength.controlStress(), 1395.0f);
    EXPECT_FLOAT_EQ(run.deck.strength.tendonFpk(), 1860.0f);
    EXPECT_FLOAT_EQ(run.deck.prestressMaterial.tendonModulus(), 195000.0f);
    EXPECT_FLOAT_EQ(run.deck.material.precastModulus(), 34500.0f);
    EXPECT_FLOAT_EQ(run.deck.prestressMaterial.meanTendonArea(), 10.0f);
    EXPECT_FLOAT_EQ(forces.moment(2, 12, 5), 1234.5f);
    EXPECT_FLOAT_EQ(run.overhang, 0.35f);
    EXPECT_TRUE(run.overhangFlag);
    EXPECT_FLOAT_EQ(run.deck.edgeSections.station(1).abscissa, 0.0f);
    EXPECT_EQ(run.computedGirderCount, 3);
    EXPECT_EQ(run.girderKindCount, 2);
    // Forces × 0.1: kN·m to t·m, kN to t.
    EXPECT_FLOAT_EQ(run.forces.moment(2, 12, 5), 123.45f);
    EXPECT_FLOAT_EQ(run.forces.shear(3, 9, 1), -8.0f);
    // Strengths in t/m²: fpk 1860 MPa → 186000; σcon 1395 MPa → 139500; fcd 22.4 → 2240;
    // ftk 2.65 → 265; fpd 1260 → 126000; f'pd 390 → 39000; Ep 195000 MPa → 19500000;
    // Ec 34500 and 31000 MPa → 3450000 and 3100000; the pedestal's Δt 0 °C → 0.
    EXPECT_FLOAT_EQ(run.strengths.tendonFpk, 186000.0f);
    EXPECT_FLOAT_EQ(run.strengths.controlStress, 139500.0f);
    EXPECT_FLOAT_EQ(run.strengths.concreteFcd, 2240.0f);
    EXPECT_FLOAT_EQ(run.strengths.concreteFtk, 265.0f);
    EXPECT_FLOAT_EQ(run.strengths.tendonDesignStrength, 126000.0f);
    EXPECT_FLOAT_EQ(run.strengths.compressionTendonStrength, 39000.0f);
    EXPECT_FLOAT_EQ(run.strengths.tendonModulus, 19500000.0f);
    EXPECT_FLOAT_EQ(run.strengths.precastModulus, 3450000.0f);
    EXPECT_FLOAT_EQ(run.strengths.castModulus, 3100000.0f);
    EXPECT_FLOAT_EQ(run.deck.material.castModulus(), 31000.0f);
    EXPECT_FLOAT_EQ(run.strengths.halfTemperatureLoss, 0.0f);
    // Five areas of 0.000973: their mean is the tendons' mean area.
    EXPECT_FLOAT_EQ(run.meanTendonArea, 0.000973f);
    EXPECT_FLOAT_EQ(run.tendonArea(4), 0.000973f);
    // 700 hundredths of a degree = 7° = 0.122173 rad.
    EXPECT_NEAR(run.layerAngle(1, 1), 7.0 * 3.1415926 / 180.0, 1e-6);
}

TEST(TendraDeck, ThePretensionedDecksMaterialsReachTheLossesInTonnesPerSquareMetre) {
    // pretensioned_check.dat: Ep 195000 MPa, Ec 34500 MPa, fpk 1860 MPa, ftk 2.65 MPa, a
    // pedestal 15 °C warmer than the girder, five strands of 0.000139 m² and one of 0.00014.
    const TendraDeck d = ReadFile("pretensioned_check.dat");
    const tendra::TendraRun run =
        tendra::PrepareRun(d, engine::GirderForces(d.computedGirderCount()));
    const tendra::LossMaterial m = tendra::LossMaterialFrom(run);
    EXPECT_FLOAT_EQ(m.Ep, 19500000.0f);
    EXPECT_NEAR(m.alphaEp, 195000.0 / 34500.0, 1e-5);  // 5.65217
    EXPECT_FLOAT_EQ(m.fpk, 186000.0f);
    EXPECT_FLOAT_EQ(m.ftk, 265.0f);
    // σl3 = 2·Δt = 30 MPa = 3000 t/m², of which the losses hold half.
    EXPECT_FLOAT_EQ(m.deltaT, 1500.0f);
    EXPECT_NEAR(run.meanTendonArea, (5 * 0.000139 + 0.00014) / 6, 1e-10);  // 0.000139167
    // The deck is left as read.
    EXPECT_FLOAT_EQ(run.deck.strength.bedTemperatureDifference(), 15.0f);
    EXPECT_FLOAT_EQ(run.deck.strength.concreteFtk(), 2.65f);
}

// tgirder30.dat with value 2 of the prestress material record an area of 5 or less: the edge
// girder's block has no area line, so the span gap follows its anchors; the middle girder's
// block keeps its own area line.
std::vector<std::string> WithoutTheEdgeAreaLine(const char* value2) {
    std::vector<std::string> lines = Lines(ReadBytes(kDecks / "tgirder30.dat"));
    const std::string material = lines[47];
    EXPECT_EQ(material.substr(0, 11), "0.00385,10,");
    lines[47] = "0.00385," + std::string(value2) + material.substr(10);
    EXPECT_EQ(lines[57], "0.000973,0.000973,0.000973,0.000973,0.000973,");
    lines.erase(lines.begin() + 57);
    return lines;
}

TEST(TendraDeck, WithoutTheAreaLineEveryTendonTakesValueTwo) {
    const TendraDeck d = Read(Join(WithoutTheEdgeAreaLine("0.0012")));
    EXPECT_FALSE(d.prestressMaterial.areaLinePresent());
    EXPECT_FLOAT_EQ(d.prestressMaterial.meanTendonArea(), 0.0012f);
    EXPECT_EQ(d.edgeTendons.tendonCount, 5);
    EXPECT_EQ(d.edgeTendons.area.size(), 0u);
    EXPECT_FLOAT_EQ(d.edgeTendons.anchor(5), -0.4f);
    EXPECT_FLOAT_EQ(d.spanGap, -0.4f);  // the line after the anchors
    ASSERT_TRUE(d.middle.has_value());
    ASSERT_EQ(d.middle->block.area.size(), 4u);
    EXPECT_FLOAT_EQ(d.middle->block.area(4), 0.000973f);
    const tendra::TendraRun run = tendra::PrepareRun(d, engine::GirderForces(3));
    ASSERT_EQ(run.tendonArea.size(), 5u);
    for (int t = 1; t <= 5; ++t)
        EXPECT_FLOAT_EQ(run.tendonArea(t), 0.0012f) << t;
    EXPECT_FLOAT_EQ(run.meanTendonArea, 0.0012f);

    // Value 2 above 5 is the mark of the area line, which the deck writer writes as 10; at 5
    // or less (5 itself included) it is an area, within the areas' range and above 0.
    const struct {
        const char* value2;
        const char* message;
    } refused[] = {
        {"7", "预应力材料数据第2个值(钢束面积标志)为7,应为10,此值由程序写入,不应改动"},
        {"5", "预应力材料数据第2个值(钢束面积(m2))为5,应在0与1之间"},
        {"3", "预应力材料数据第2个值(钢束面积(m2))为3,应在0与1之间"},
        {"0", "预应力材料数据第2个值(钢束面积(m2))为0,应大于0"},
        {"-1", "预应力材料数据第2个值(钢束面积(m2))为-1,应在0与1之间"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(ErrorOf(Join(WithoutTheEdgeAreaLine(c.value2))),
                  std::string("input.dat 第48行: ") + c.message)
            << c.value2;
}

TEST(TendraDeck, BlankTitleLinesAndARealImportanceFactorDoNotShiftReading) {
    std::vector<std::string> lines = Lines(ReadBytes(kDecks / "tgirder30.dat"));
    lines[1] = "";
    lines[2] = "    ";
    lines[5] = "1,6,20,1,0,2,5,2,1,3,3,2,0,3,0,0,105.5";
    const TendraDeck d = Read(Join(lines));
    EXPECT_FLOAT_EQ(d.control.importanceFactorTimes100(), 105.5f);
    EXPECT_EQ(d.edgeTendons.tendonCount, 5);
}

TEST(TendraDeck, DecksThatDoNotFitNameTheRecordAndTheLine) {
    const std::vector<std::string> base = Lines(ReadBytes(kDecks / "tgirder30.dat"));
    struct Case {
        const char* what;
        std::size_t line;     // 0-based line to change
        const char* text;     // its new text; nullptr cuts the deck before it
        const char* message;  // expected in the error
    };
    const Case cases[] = {
        {"ends in the tendon block", 54, nullptr, "边梁钢束数据的起弯角"},
        {"text for a number", 56, "0,0,x,", "第57行"},
        {"a layer line missing a value", 51, "2,2,", "第52行"},
        {"a girder kind of 3", 49, "1,2,3,", "梁类型"},
        {"41 tendons", 51, "20,20,1,", "超过40"},
        {"a cut-off rate over 100", 45, "1,120,0,2,0,2,3,", "先张法钢束切断率"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = base;
        if (c.text == nullptr)
            lines.resize(c.line);
        else
            lines[c.line] = c.text;
        const std::string error = ErrorOf(Join(lines));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(TendraDeck, ValuesNoGirderCanHaveAreRefusedNamingRecordValueAndLine) {
    // Each value lies within its range, but no girder has it; the engine would compute with
    // it to numbers that mean nothing. The span of every example is 29.2 m but that of
    // pretensioned_check.dat, 20 m.
    struct Case {
        const char* deck;
        std::size_t line;     // 1-based line to change
        const char* text;     // its new text
        const char* message;  // the whole message after the line
    };
    const Case cases[] = {
        {"tgirder30.dat", 49, "0,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,390,1209,1860,",
         "强度数据第1个值(混凝土抗压强度标准值(MPa))为0,应大于0"},
        {"tgirder30.dat", 49, "32.4,50,32.4,22.4,22.4,0,2.65,2.65,2.65,1260,1395,0,390,1209,1860,",
         "强度数据第6个值(混凝土抗拉强度标准值(MPa))为0,应大于0"},
        {"tgirder30.dat", 49, "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,0,1395,0,390,1209,1860,",
         "强度数据第10个值(预应力钢束抗拉强度设计值(MPa))为0,应大于0"},
        {"tgirder30.dat", 49, "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,390,1209,0,",
         "强度数据第15个值(预应力钢束抗拉强度标准值(MPa))为0,应大于0"},
        // f'pd is the writer's 390: 1e-30 ended in "钢束根数不够", 1e6 in success.
        {"tgirder30.dat", 49, "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,0,1209,1860,",
         "强度数据第13个值(受压区预应力钢束抗压强度设计值(MPa))为0,应为390,此值由程序写入,"
         "不应改动"},
        {"tgirder30.dat", 49,
         "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,1e-30,1209,1860,",
         "强度数据第13个值(受压区预应力钢束抗压强度设计值(MPa))为1e-30,应为390,此值由程序写入,"
         "不应改动"},
        {"tgirder30.dat", 49,
         "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,1e6,1209,1860,",
         "强度数据第13个值(受压区预应力钢束抗压强度设计值(MPa))为1e+06,应为390,此值由程序写入,"
         "不应改动"},
        // The other values the writer fixes, and a stirrup area no girder has (m²).
        {"tgirder30.dat", 46, "0,0,1,0,0,2,3,",
         "预应力控制数据第3个值(分散弯起标志)为1,应为0,此值由程序写入,不应改动"},
        {"tgirder30.dat", 47, "0,0,4000,1,",
         "预应力控制数据第10个值(最小弯曲半径(cm))为4000,应为400,此值由程序写入,不应改动"},
        {"tgirder30.dat", 47, "0,0,400,-1,",
         "预应力控制数据第11个值(每次增加钢束数)为-1,应为1,此值由程序写入,不应改动"},
        {"tgirder30.dat", 48,
         "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,1e6,0.25,2,0.00025,"
         "0.4,0.001608,0.05,280,0.001608,0.05,280,0.0001571,195,6.08",
         "预应力材料数据第10个值为1e+06,应为0.3,此值由程序写入,不应改动"},
        {"tgirder30.dat", 48,
         "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,-1,2,0.00025,"
         "0.4,0.001608,0.05,280,0.001608,0.05,280,0.0001571,195,6.08",
         "预应力材料数据第11个值为-1,应为0.25,此值由程序写入,不应改动"},
        {"tgirder30.dat", 48,
         "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,0.25,2,0.00025,"
         "0.4,0.001608,0.05,280,0.001608,0.05,280,0.0001571,195,1e6",
         "预应力材料数据第23个值(钢筋弹性模量比)为1e+06,应为6.08,此值由程序写入,不应改动"},
        {"tgirder30.dat", 48,
         "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,0.25,2,0.00025,"
         "0.4,0.001608,0.05,280,0.001608,0.05,280,0.1005,195,6.08",
         "预应力材料数据第21个值(箍筋面积)为0.1005,应在0与0.01之间"},
        // Tendons bent down towards their anchor.
        {"tgirder30.dat", 55, "700,-100,1200,",
         "边梁钢束数据的起弯角第2个值(起弯角(0.01°))为-100,应在0与9000之间"},
        {"tgirder30_check.dat", 65, "-2.99228,6.13049,7.12502,8.83341,9.26311,",
         "边梁钢束验算数据的起弯角第1个值(起弯角(°))为-2.99228,应在0与90之间"},
        // The middle girder's spacing list: the writer writes no count below 0.
        {"tgirder30.dat", 62, "-1",
         "中梁钢束说明的锚头间距表1个数第1个值(间距个数)为-1,应在0与40之间"},
        {"tgirder30.dat", 48,
         "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,0.25,2,0.00025,"
         "0.4,0.001608,0.05,0,0.001608,0.05,280,0.0001571,195,6.08",
         "预应力材料数据第17个值(纵向钢筋抗拉强度设计值(MPa))为0,应大于0"},
        {"tgirder30.dat", 48,
         "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,0.25,2,0.00025,"
         "0.4,0.001608,0.05,280,0.001608,0.05,0,0.0001571,195,6.08",
         "预应力材料数据第20个值(纵向钢筋抗拉强度设计值(MPa))为0,应大于0"},
        {"tgirder30.dat", 48,
         "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,0.25,2,"
         "0.00025,0.4,0.001608,0.05,280,0.001608,0.05,280,0,195,6.08",
         "预应力材料数据第21个值(箍筋面积)为0,应大于0"},
        {"tgirder30.dat", 48,
         "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,0.25,2,0.00025,"
         "0.4,0.001608,0.05,280,0.001608,0.05,280,0.0001571,0,6.08",
         "预应力材料数据第22个值(箍筋抗拉强度设计值(MPa))为0,应大于0"},
        // The calculation widths enter the shear and stirrup checks.
        {"tgirder30.dat", 15, "2.2,0,",
         "边梁截面数据的计算宽度第4个值(下缘计算宽度(m))为0,应大于0"},
        {"tgirder30.dat", 31, "0,0.5,",
         "中梁截面数据的计算宽度第1个值(上缘计算宽度(m))为0,应大于0"},
        {"tgirder30.dat", 48,
         "0,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,0.25,2,0.00025,0.4,0.001608,0.05,280,"
         "0.001608,0.05,280,0.0001571,195,6.08",
         "预应力材料数据第1个值(平均钢束面积(m2))为0,应大于0"},
        {"tgirder30.dat", 58, "0.000973,0,0.000973,0.000973,0.000973,",
         "边梁钢束数据的钢束面积第2个值(钢束面积(m2))为0,应大于0"},
        {"tgirder30.dat", 22, "0.5,0,0.5,0.5,1.6,1.6,",
         "边梁截面数据的第1截面初始宽度第2个值(初始宽度(m))为0,应大于0"},
        {"tgirder30.dat", 19, "0,0.37,0.22,1.75,1.84,2,",
         "边梁截面数据的第2截面至下缘高度第3个值(至下缘高度(m))为0.22,小于前一个值0.37,"
         "应由下往上排列"},
        {"tgirder30.dat", 20, "0,0,0,0,0,0,",
         "边梁截面数据的第3截面至下缘高度第6个值(至下缘高度(m))为0,不高于第一个值0,"
         "截面应有高度"},
        {"tgirder30.dat", 9, "0,3.6,35,",
         "边梁截面数据的截面变化点位置第3个值(距左支点的距离(m))为35,超出主梁计算跨径29.2"},
        {"tgirder30.dat", 9, "0,14.6,3.6,",
         "边梁截面数据的截面变化点位置第3个值(距左支点的距离(m))为3.6,不大于前一个值14.6,"
         "应依次增大"},
        {"tgirder30.dat", 9, "0,3.6,3.6,",
         "边梁截面数据的截面变化点位置第3个值(距左支点的距离(m))为3.6,不大于前一个值3.6,"
         "应依次增大"},
        {"tgirder30_check.dat", 73, "0.35,0.174537,-0.12,0.12,0.12,",
         "边梁钢束验算数据的导线点纵坐标第3个值(导线点纵坐标(m))为-0.12,不能小于0"},
        {"tgirder30_check.dat", 80, "-1,3.65,7.3,10.95,14.6,",
         "边梁钢束验算数据的验算截面位置第1个值(距左支点的距离(m))为-1,不能小于0"},
        {"tgirder30_check.dat", 80, "0,3.65,7.3,10.95,40,",
         "边梁钢束验算数据的验算截面位置第5个值(距左支点的距离(m))为40,超出主梁计算跨径29.2"},
        {"tgirder30_check.dat", 82, "-1,3.6,",
         "边梁钢束验算数据的斜截面验算位置第1个值(距左支点的距离(m))为-1,不能小于0"},
        {"pretensioned_check.dat", 78, "0,",
         "边梁钢束验算数据的钢绞线平均面积第1个值(钢绞线平均面积(m2))为0,应大于0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deck) + " line " + std::to_string(c.line) + ": " + c.text);
        std::vector<std::string> lines = Lines(ReadBytes(kDecks / c.deck));
        ASSERT_LT(c.line, lines.size());
        lines[c.line - 1] = c.text;
        EXPECT_EQ(ErrorOf(Join(lines)),
                  "input.dat 第" + std::to_string(c.line) + "行: " + std::string(c.message));
    }
    // A post-tensioned check table writes no strands and a strand area of 0.
    EXPECT_EQ(ReadFile("tgirder30_check.dat").edgeGeometry->strandArea, 0.0f);
}

// Edge and middle girders reinforced apart (control value 8 of 2) on a deck of two girders:
// no middle girder is computed, and its design ran on an empty girder to "简支梁钢束面积不够".
TEST(TendraDeck, DifferentReinforcementWithoutAMiddleGirderIsRefused) {
    const struct {
        const char* control;
        const char* kinds;
    } cases[] = {
        {"1,6,20,1,0,2,2,2,1,3,3,2,0,3,0,0,100", "1,"},    // symmetric: the edge girder only
        {"1,6,20,0,0,2,2,2,1,3,3,2,0,3,0,0,100", "1,1,"},  // both edge girders
        {"1,6,20,0,0,2,1,2,1,3,3,2,0,3,0,0,100", "1,"},    // one girder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        std::vector<std::string> lines = Lines(ReadBytes(kDecks / "tgirder30.dat"));
        lines[5] = c.control;
        lines[49] = c.kinds;
        const std::string girders = std::string(c.control).substr(13, 1);
        EXPECT_EQ(
            ErrorOf(Join(lines)),
            "input.dat 第50行: 梁类型数据中没有中梁(梁类型2),而控制数据第8个值(边中梁配筋组数)"
            "为2: 主梁片数为" +
                girders + ",没有中梁,边中梁配筋不同须有三片及以上主梁");
    }
}

TEST(TendraDeck, ACheckTableWithoutTendonsIsRefused) {
    std::vector<std::string> lines = Lines(ReadBytes(kDecks / "tgirder30_check.dat"));
    // The writer's empty check table: an empty height line, "0," on the count lines, an
    // empty angle line (post-tensioned), and empty anchor and area lines.
    ASSERT_EQ(lines[50], "120,250,380,");
    lines[50] = "";
    lines[51] = "0,";
    lines[52] = "0,";
    lines[53] = "0,";
    lines[54] = "";
    lines[55] = "0,";
    lines[56] = "";
    lines[57] = "";
    const std::string error = ErrorOf(Join(lines));
    EXPECT_NE(error.find("第51行"), std::string::npos) << error;
    EXPECT_NE(error.find("没有钢束"), std::string::npos) << error;
}

}  // namespace
