// The named accessors of records 11, 12 and 13 against the deck's numbering: the tail below
// gives every position of the three records a value of its own, so that an accessor reading
// the wrong position shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/common/TendraDeck.h"
#include "engines/common/TendraDeckReader.h"
#include "engines/tendra/TendonArrangement.h"
#include "engines/tendra/TendraState.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using tendra::TendraDeck;

// Records 11 to 16 of a design-mode deck with one computed girder and two tendon layers
// (six tendons and their area line: value 2 of record 12 is the writer's 10). The layer
// table's first layer has a value of its own in every row. Values 3, 5 and 8 to 11 of record
// 11 are those the deck writer always writes (the reader refuses any other).
std::string Tail(const std::string& record12, const std::string& spacingLists = "") {
    return "1,35,0,4,0,6,2,\n"
           "0,0,400,1,\n" +
           record12 + "\n" + spacingLists +
           "32.4,50,32.5,22.4,22.5,2.65,2.66,2.67,2.68,1260,1395,15,390,1209,1860,\n"
           "1,\n"
           "120,250,\n4,2,\n3,0,\n1,2,\n1500,800,\n700,50,\n"
           "0.1,0.1,0.1,0.1,0.1,0.1,\n"
           "0.001,0.001,0.001,0.001,0.001,0.001,\n"
           "0,\n";
}

const std::string kRecord12 =
    "0.0061,10,195000,0.035,0.17,0.0015,0.006,0.45,0.08,0.3,0.25,2.2,"
    "0.00021,0.4,0.0016,0.055,280,0.0012,0.065,330,0.0002,195,6.08";

// The values of record 11 that the writer fixes, each set after the read to a value of its
// own, so that an accessor reading the wrong position still shows.
void MarkFixedControlValues(tendra::PrestressControlRecords& pc) {
    pc.value(3) = 9;
    pc.value(5) = 3;
    pc.value(8) = 5;
    pc.value(9) = 7;
    pc.value(10) = 450;
    pc.value(11) = 8;
}

TendraDeck ReadTail(std::string text, int girderKinds = 1) {
    TendraDeck d;
    // One girder, so one girder-kind value; a middle girder reinforced on its own needs three
    // girders, the middle one of kind 2.
    d.control.value(7) = girderKinds == 2 ? 3 : 1;
    d.control.value(8) = girderKinds;  // 2: the middle girder has tendon records of its own
    if (girderKinds == 2) {
        const std::string kinds = "1860,\n1,\n";
        text.replace(text.find(kinds), kinds.size(), "1860,\n1,2,1,\n");
    }
    engine::DeckReader deck(text, "input.dat");
    tendra::ReadDeckTail(deck, d);
    return d;
}

struct Case {
    const char* name;
    std::function<double()> read;
    double expected;
};

TEST(TendraRecords, AccessorsReadTheValueTheirNameSays) {
    TendraDeck d = ReadTail(Tail(kRecord12));
    MarkFixedControlValues(d.prestressControl);
    const tendra::PrestressControlRecords& pc = d.prestressControl;
    const tendra::PrestressMaterialRecord& pm = d.prestressMaterial;
    const tendra::StrengthRecord& sr = d.strength;
    const Case cases[] = {
        {"先张法标志", [&] { return pc.pretensioned() ? 1 : 0; }, 1},
        {"先张法钢束切断率", [&] { return pc.strandCutRate(); }, 35},
        {"分散弯起标志", [&] { return pc.spreadBendingFlag(); }, 9},
        {"先张法每次切断钢束的束数", [&] { return pc.strandsCutEachTime(); }, 4},
        {"第5个值", [&] { return pc.secondBendValue5(); }, 3},
        {"预应力钢束每次起弯数", [&] { return pc.tendonsBentTogether(); }, 6},
        {"钢束层数", [&] { return pc.layerCount(); }, 2},
        {"半径均衡标志", [&] { return pc.radiusEqualisationFlag(); }, 5},
        {"第9个值", [&] { return pc.secondBendValue9(); }, 7},
        {"最小弯曲半径×100", [&] { return pc.leastBendRadiusTimes100(); }, 450},
        {"每次增加钢束数", [&] { return pc.tendonsAddedPerTrial(); }, 8},
        {"平均孔道面积", [&] { return pm.meanDuctArea(); }, 0.0061f},
        {"钢束面积标志", [&] { return pm.meanTendonArea(); }, 10},
        {"预应力钢束弹性模量", [&] { return pm.tendonModulus(); }, 195000},
        {"预应力钢束松弛系数", [&] { return pm.relaxationCoefficient(); }, 0.035f},
        {"孔道摩阻系数", [&] { return pm.ductFriction(); }, 0.17f},
        {"孔道偏差系数", [&] { return pm.ductWobble(); }, 0.0015f},
        {"锚具变形", [&] { return pm.anchorSlip(); }, 0.006f},
        {"锚头至梁顶最小距离", [&] { return pm.leastAnchorToTop(); }, 0.45f},
        {"边梁锚头中心竖向最小间距", [&] { return pm.anchorSpacing(); }, 0.08f},
        {"第11个值", [&] { return pm.secondSpacingMark(); }, 0.25f},
        {"徐变系数终值", [&] { return pm.creepCoefficient(); }, 2.2f},
        {"收缩应变终值", [&] { return pm.shrinkageStrain(); }, 0.00021f},
        {"相对界限受压区高度", [&] { return pm.compressionDepthLimit(); }, 0.4f},
        {"纵向受拉钢筋面积", [&] { return pm.tensionBarArea(); }, 0.0016f},
        {"纵向钢筋重心至梁底的距离", [&] { return pm.tensionBarHeight(); }, 0.055f},
        {"纵向钢筋抗拉强度设计值", [&] { return pm.tensionBarStrength(); }, 280},
        {"受压钢筋面积", [&] { return pm.compressionBarArea(); }, 0.0012f},
        {"受压钢筋重心距离", [&] { return pm.compressionBarDepth(); }, 0.065f},
        {"受压钢筋抗压强度设计值", [&] { return pm.compressionBarStrength(); }, 330},
        {"箍筋面积", [&] { return pm.stirrupArea(); }, 0.0002f},
        {"箍筋抗拉强度设计值", [&] { return pm.stirrupStrength(); }, 195},
        {"钢筋弹性模量比", [&] { return pm.barModularRatio(); }, 6.08f},
        {"混凝土抗压强度标准值", [&] { return sr.concreteFck(); }, 32.4f},
        {"混凝土强度等级", [&] { return sr.concreteGradeNumber(); }, 50},
        {"混凝土抗压强度设计值", [&] { return sr.concreteFcd(); }, 22.4f},
        {"混凝土抗拉强度标准值", [&] { return sr.concreteFtk(); }, 2.65f},
        {"预应力钢束抗拉强度设计值", [&] { return sr.tendonDesignStrength(); }, 1260},
        {"预应力钢束张拉控制应力", [&] { return sr.controlStress(); }, 1395},
        {"台座温差", [&] { return sr.bedTemperatureDifference(); }, 15},
        {"受压区钢束强度", [&] { return sr.compressionTendonStrength(); }, 390},
        {"0.65fpk", [&] { return sr.tendonStressLimit(); }, 1209},
        {"预应力钢束抗拉强度标准值", [&] { return sr.tendonFpk(); }, 1860},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(static_cast<float>(c.read()), static_cast<float>(c.expected)) << c.name;
    // Value 2 of 10 announces the area line; 0.08 and 0.25 announce no spacing list.
    EXPECT_TRUE(pm.areaLinePresent());
    EXPECT_EQ(d.edgeTendons.area.size(), 6u);
    EXPECT_TRUE(d.firstSpacings.empty());
    EXPECT_TRUE(d.secondSpacings.empty());
    EXPECT_EQ(d.edgeTendons.tendonCount, 6);
}

// A value out of range on the record's second line is named by its place in the record
// (values 8 to 11) and by that line, not as the first values of the line.
TEST(TendraRecords, ABadValueOnTheSecondControlLineIsNamedByItsPlaceInTheRecord) {
    std::string text = Tail(kRecord12);
    const std::string good = "0,0,400,1,\n";
    text.replace(text.find(good), good.size(), "0,0,-450,1,\n");  // value 10: least radius
    try {
        ReadTail(text);
        FAIL() << "a negative least bend radius was read";
    } catch (const engine::DeckError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("第2行"), std::string::npos) << what;
        EXPECT_NE(what.find("预应力控制数据第10个值(最小弯曲半径(cm))为-450,应为400"),
                  std::string::npos)
            << what;
    }
}

TEST(TendraRecords, LayerRowsReadTheRowTheirNameSays) {
    const tendra::TendonBlock& b = ReadTail(Tail(kRecord12)).edgeTendons;
    const Case cases[] = {
        {"钢束重心高度", [&] { return b.layerHeightMm(1); }, 120},
        {"钢束根数", [&] { return b.layerTendons(1); }, 4},
        {"弯起钢束数", [&] { return b.layerBent(1); }, 3},
        {"奇偶规则", [&] { return b.layerParityRule(1); }, 1},
        {"起弯角", [&] { return b.bendAngle(1); }, 1500},
        {"第二起弯角", [&] { return b.secondBendAngle(1); }, 700},
        {"第2层钢束重心高度", [&] { return b.layerHeightMm(2); }, 250},
        {"第2层第二起弯角", [&] { return b.secondBendAngle(2); }, 50},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(static_cast<float>(c.read()), static_cast<float>(c.expected)) << c.name;
    // The layer table the arrangement works with names the same rows, as whole numbers.
    tendra::LayerTable l;
    l.rows = b.layers;
    EXPECT_EQ(l.heightMm(1), 120);
    EXPECT_EQ(l.tendons(1), 4);
    EXPECT_EQ(l.bent(1), 3);
    EXPECT_EQ(l.parityRule(1), 1);
}

TEST(TendraRecords, HundredInValueNineAnnouncesTheSpacingList) {
    std::string record12 = kRecord12;
    record12.replace(record12.find("0.08,0.3,0.25"), 13, "100,0.3,0.25");
    const TendraDeck d = ReadTail(Tail(record12, "2,\n0.3,0.2,\n"));
    EXPECT_TRUE(d.prestressMaterial.firstSpacingListPresent());
    EXPECT_FALSE(d.prestressMaterial.secondSpacingListPresent());
    EXPECT_EQ(d.firstSpacings, (std::vector<float>{0.3f, 0.2f}));
    EXPECT_TRUE(d.secondSpacings.empty());
    EXPECT_EQ(d.strength.tendonFpk(), 1860.0f);  // read on after the list
}

// The middle girder's records overwrite values of records 11 and 12 by name: value 7 (the
// layers), value 2 (the mean area) and values 9 and 11 (100: the spacings come from the
// middle girder's first list). Every other value keeps what the deck gave.
TEST(TendraRecords, TheMiddleGirdersTendonsOverwriteTheirValuesOnly) {
    std::string tail = Tail(kRecord12);
    tail +=
        "2\n0.2,0.25,\n1\n0\n1,\n"       // header: two spacings, one layer
        "150,\n3,\n3,\n0,\n1200,\n0,\n"  // the layer table
        "0.1,0.2,0.3,\n"                 // anchors
        "0.001,0.002,0.006,\n";          // areas: mean 0.003
    vantry::testing::TempDir dir;
    engine::EngineTextFile report(dir / "report.txt");
    engine::ProgressFile progress(dir / "process2.txt");
    engine::EngineTextFile fort18(dir / "fort.18", true);
    engine::EngineTextFile fort36(dir / "fort.36", true);
    tendra::TendraFiles files{report, progress, fort18, fort36};
    tendra::TendraRun run;
    run.files = &files;
    run.deck = ReadTail(tail, 2);
    MarkFixedControlValues(run.deck.prestressControl);
    ASSERT_TRUE(run.deck.middle.has_value());
    ASSERT_EQ(run.deck.prestressControl.layerCount(), 2);

    const tendra::LayerTable l = tendra::MiddleLayerTable(run);
    const tendra::PrestressControlRecords& pc = run.deck.prestressControl;
    const tendra::PrestressMaterialRecord& pm = run.deck.prestressMaterial;
    EXPECT_EQ(pc.layerCount(), 1);
    EXPECT_EQ(l.tendons(1), 3);
    EXPECT_FLOAT_EQ(run.meanTendonArea, 0.003f);
    EXPECT_FLOAT_EQ(l.meanArea, 0.003f);
    EXPECT_FLOAT_EQ(pm.meanTendonArea(), 10.0f);  // the deck's mark of the area line, as read
    EXPECT_TRUE(pm.firstSpacingListPresent());
    EXPECT_TRUE(pm.secondSpacingListPresent());
    EXPECT_EQ(run.deck.firstSpacings, (std::vector<float>{0.2f, 0.25f}));
    EXPECT_NEAR(l.angle(1, 1), 12.0 * 3.1415926 / 180.0, 1e-6);
    // The neighbours of the overwritten values are untouched.
    EXPECT_EQ(pc.tendonsBentTogether(), 6);
    EXPECT_EQ(pc.radiusEqualisationFlag(), 5);
    EXPECT_FLOAT_EQ(pm.meanDuctArea(), 0.0061f);
    EXPECT_FLOAT_EQ(pm.tendonModulus(), 195000.0f);
    EXPECT_FLOAT_EQ(pm.leastAnchorToTop(), 0.45f);
    EXPECT_FLOAT_EQ(pm.creepCoefficient(), 2.2f);
}

}  // namespace
