// The named accessors of records 2, 3, 4 and 9 against the deck's numbering: the values of
// the hand-written lines below differ wherever the range rules allow, so that an accessor
// reading the wrong position shows. Record 2's flags can only be 0 or 1 and repeat there;
// the last test gives every position of record 2 a value of its own.
#include "engines/common/GeneralRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Gbk.h"

namespace {

using engine::DeckReader;

const char* const kRecords =
    // Record 2: values 1 to 16, then the importance factor × 100.
    "2,6,25,1,0,3,5,2,4,7,8,7,1,9,0,11,110\n"
    // Record 3; value 13 repeats value 8, as the deck writer writes it.
    "20.5,7.5,1.25,1.5,2.2,1.1,2.3,0.1,10.35,4.5,0.12,0.18,0.1,50,50,0.6,0.7,0.0123,\n"
    // Record 4.
    "26,25,24,34500,32500,0.85,\n"
    // Record 9.
    "1,80,50,3,3.5,4.5,1.5,12,10,100\n";

struct Case {
    const char* name;
    std::function<double()> read;
    double expected;
};

TEST(GeneralRecords, AccessorsReadTheValueTheirNameSays) {
    DeckReader deck(vantry::Utf8ToGbk(kRecords), "input.dat");
    engine::ControlRecord control = engine::deck::ReadControlRecord(deck);
    const engine::GeometryRecord geometry =
        engine::deck::ReadGeometryRecord(deck, control.girderCount());
    const engine::MaterialRecord material = engine::deck::ReadMaterialRecord(deck);
    const engine::LoadRecord load = engine::deck::ReadLoadRecord(deck);
    const engine::ControlRecord& c = control;
    const Case cases[] = {
        {"首计算阶段", [&] { return c.firstStage(); }, 2},
        {"末计算阶段", [&] { return c.lastStage(); }, 6},
        {"截面代号", [&] { return c.sectionCode(); }, 25},
        {"两侧人行道等宽标志", [&] { return c.equalSidewalkFlag(); }, 1},
        {"预应力筋验算标志", [&] { return c.checkModeFlag(); }, 0},
        {"行车道数", [&] { return c.laneCount(); }, 3},
        {"主梁片数", [&] { return c.girderCount(); }, 5},
        {"边中梁配筋组数", [&] { return c.reinforcementGroups(); }, 2},
        {"每片梁节点数", [&] { return c.girderNodeCount(); }, 4},
        {"边梁截面变化点数", [&] { return c.edgeStationCount(); }, 7},
        {"中梁截面变化点数", [&] { return c.middleStationCount(); }, 8},
        {"预应力构件类别标志", [&] { return c.memberClass(); }, 1},
        {"每片梁的中横隔板数", [&] { return c.diaphragmCount(); }, 9},
        {"城市桥梁标志", [&] { return c.vehicleFamilyFlag(); }, 0},
        {"特载轴位个数", [&] { return c.specialAxleCount(); }, 11},
        {"结构重要性系数×100", [&] { return c.importanceFactorTimes100(); }, 110},
        {"主梁计算跨径", [&] { return geometry.span(); }, 20.5f},
        {"车行道宽度", [&] { return geometry.carriagewayWidth(); }, 7.5f},
        {"左侧人行道宽度", [&] { return geometry.leftSidewalkWidth(); }, 1.25f},
        {"右侧人行道宽度", [&] { return geometry.rightSidewalkWidth(); }, 1.5f},
        {"中梁中轴线之间的距离", [&] { return geometry.middleGirderSpacing(); }, 2.2f},
        {"边梁中轴线至左边缘的距离", [&] { return geometry.edgeGirderToLeftEdge(); }, 1.1f},
        {"边中梁中轴线之间的距离", [&] { return geometry.edgeToMiddleSpacing(); }, 2.3f},
        {"左栏杆内侧坐标", [&] { return geometry.leftRailingCoordinate(); }, 0.1f},
        {"右栏杆坐标", [&] { return geometry.rightRailingCoordinate(); }, 10.35f},
        {"横向分配系数变化点到左支点距离", [&] { return geometry.coefficientChangeDistance(); },
         4.5f},
        {"路缘石处铺装层厚度", [&] { return geometry.kerbSurfacingThickness(); }, 0.12f},
        {"车行道中央处铺装层厚度", [&] { return geometry.centreSurfacingThickness(); }, 0.18f},
        {"左栏杆内侧坐标(第二次)", [&] { return geometry.leftRailingCoordinateAgain(); }, 0.1f},
        {"边梁现浇接缝宽", [&] { return geometry.edgeJointWidth(); }, 0.6f},
        {"中梁现浇接缝宽", [&] { return geometry.middleJointWidth(); }, 0.7f},
        {"横隔板刚度项", [&] { return geometry.diaphragmStiffness(); }, 0.0123f},
        {"预制梁容重", [&] { return material.precastUnitWeight(); }, 26},
        {"现浇部分容重", [&] { return material.castUnitWeight(); }, 25},
        {"桥面铺装容重", [&] { return material.surfacingUnitWeight(); }, 24},
        {"预制梁弹性模量", [&] { return material.precastModulus(); }, 34500},
        {"现浇部分弹性模量", [&] { return material.castModulus(); }, 32500},
        {"抗弯弹性模量折减系数", [&] { return material.flexuralModulusReduction(); }, 0.85f},
        {"汽车荷载等级代号", [&] { return load.vehicleClassCode(); }, 1},
        {"验算荷载等级代号", [&] { return load.checkLoadCode(); }, 80},
        {"履带车代号", [&] { return load.crawlerCode(); }, 50},
        {"人行道人群集度", [&] { return load.sidewalkCrowd(); }, 3},
        {"全桥满布人群集度", [&] { return load.fullDeckCrowd(); }, 3.5f},
        {"人行道恒载", [&] { return load.sidewalkDeadLoad(); }, 4.5f},
        {"栏杆恒载", [&] { return load.railingDeadLoad(); }, 1.5f},
        {"边主梁一块横隔板重", [&] { return load.edgeDiaphragmWeight(); }, 12},
        {"中主梁一块横隔板重", [&] { return load.middleDiaphragmWeight(); }, 10},
        {"安装方式或现浇重量", [&] { return load.installationOrCastWeight(); }, 100},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.read(), k.expected) << k.name;

    // The writable forms change the value the reading form then gives.
    control.girderNodeCount() = 1;
    control.diaphragmCount() = 1;
    control.specialAxleCount() = 1;
    EXPECT_EQ(control.value(9), 1);
    EXPECT_EQ(control.value(14), 1);
    EXPECT_EQ(control.value(16), 1);
    EXPECT_EQ(control.girderCount(), 5);
}

// A railing may stand left of the deck's left edge: a negative left railing is read, and the
// right railing still has to lie right of it.
TEST(GeneralRecords, LeftRailingLeftOfTheDeckEdgeIsRead) {
    const auto read = [](const std::string& left, const std::string& right) {
        const std::string records =
            "2,6,25,1,0,3,5,2,4,7,8,7,1,9,0,11,110\n"
            "20.5,7.5,1.25,1.5,2.2,1.1,2.3," +
            left + "," + right + ",4.5,0.12,0.18," + left + ",50,50,0.6,0.7,0.0123,\n";
        DeckReader deck(records, "input.dat");
        const engine::ControlRecord control = engine::deck::ReadControlRecord(deck);
        return engine::deck::ReadGeometryRecord(deck, control.girderCount());
    };
    const engine::GeometryRecord geometry = read("-0.25", "10");
    EXPECT_FLOAT_EQ(geometry.leftRailingCoordinate(), -0.25f);
    EXPECT_FLOAT_EQ(geometry.leftRailingCoordinateAgain(), -0.25f);
    EXPECT_FLOAT_EQ(geometry.rightRailingCoordinate(), 10.0f);
    // Beyond 300 m the range refuses it, and a right railing left of the left one is refused.
    EXPECT_THROW(read("-300.25", "10"), engine::DeckError);
    EXPECT_THROW(read("-0.25", "-0.5"), engine::DeckError);
}

// Every position of record 2 holds 100 + its number; the positions are those of the deck
// layout (the input deck's control record).
TEST(GeneralRecords, ControlAccessorsReadTheirOwnPosition) {
    engine::ControlRecord c;
    for (int i = 1; i <= engine::ControlRecord::count(); ++i)
        c.value(i) = 100 + i;
    c.importanceTimes100 = 117.0F;
    const struct {
        const char* name;
        int read;
        int position;
    } cases[] = {
        {"首计算阶段", c.firstStage(), 1},
        {"末计算阶段", c.lastStage(), 2},
        {"截面代号", c.sectionCode(), 3},
        {"两侧人行道等宽标志", c.equalSidewalkFlag(), 4},
        {"预应力筋验算标志", c.checkModeFlag(), 5},
        {"行车道数", c.laneCount(), 6},
        {"主梁片数", c.girderCount(), 7},
        {"边中梁配筋组数", c.reinforcementGroups(), 8},
        {"每片梁节点数", c.girderNodeCount(), 9},
        {"边梁截面变化点数", c.edgeStationCount(), 10},
        {"中梁截面变化点数", c.middleStationCount(), 11},
        {"预应力构件类别标志", c.memberClass(), 13},
        {"每片梁的中横隔板数", c.diaphragmCount(), 14},
        {"城市桥梁标志", c.vehicleFamilyFlag(), 15},
        {"特载轴位个数", c.specialAxleCount(), 16},
        {"结构重要性系数×100", static_cast<int>(c.importanceFactorTimes100()), 17},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.read, 100 + k.position) << k.name;
}

}  // namespace
