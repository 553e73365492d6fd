#include "main/project/MainFormRules.h"

#include <gtest/gtest.h>

#include "main/project/ProjectDb.h"
#include "main/testsupport/ProjectFixture.h"

using namespace vantry;

TEST(MainFormRules, UpperPanelTakesThreeQuartersAbove566PixelsElseThreeFifths) {
    const struct {
        int formHeight, panelHeight;
    } cases[] = {
        {566, 339},  // 3·566/5 = 339.6
        {567, 425},  // 3·567/4 = 425.25
        {637, 477},  // design height: 3·637/4 = 477.75
        {400, 240},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Panel1Height(c.formHeight), c.panelHeight) << c.formHeight;
}

TEST(MainFormRules, RunningTimeCountsOnPastMidnight) {
    EXPECT_EQ(RunTimeText(QTime(9, 0, 0), QTime(9, 0, 5)),
              QStringLiteral("程序运行时间：00:00:05"));
    EXPECT_EQ(RunTimeText(QTime(9, 0, 0), QTime(11, 2, 3)),
              QStringLiteral("程序运行时间：02:02:03"));
    EXPECT_EQ(RunTimeText(QTime(23, 59, 50), QTime(0, 0, 10)),
              QStringLiteral("程序运行时间：00:00:20"));
}

TEST(MainFormRules, ReinforcementMenusFollowStructureTypeAndMode) {
    const struct {
        const char* structureType;
        const char* calcInfo;
        ReinforcementMenus menus;
    } cases[] = {
        {"钢筋混凝土结构", "预应力筋设计", {"普通钢筋信息", false, false, true}},
        {"钢筋混凝土结构", "预应力筋验算", {"普通钢筋信息", false, false, true}},
        {"预应力混凝土结构", "预应力筋设计", {"预应力筋设计", false, true, false}},
        {"预应力混凝土结构", "预应力筋验算", {"预应力筋验算", true, true, false}},
        {"预应力混凝土结构", "", {"预应力筋验算", true, true, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            MenusForProject(QString::fromUtf8(c.structureType), QString::fromUtf8(c.calcInfo)),
            c.menus)
            << c.structureType << " " << c.calcInfo;
}

// A layer's groups: ⌈n / k⌉, at least one; a k below 1 bends the layer up as one group.
TEST(MainFormRules, BendUpGroups) {
    EXPECT_EQ(BendUpGroups(4, 2) + BendUpGroups(3, 2) + BendUpGroups(2, 2), 5);
    EXPECT_EQ(BendUpGroups(2, 3), 1);
    EXPECT_EQ(BendUpGroups(0, 2), 1);
    EXPECT_EQ(BendUpGroups(5, 0), 1);
}

// The anchor rows of a girder kind, from its post-tensioned layer table (the pretensioned one
// and the other kind's are not read): edge girder 4, 3 and 2 tendons bent up 2 at a time,
// 2 + 2 + 1 = 5; middle girder 7 and 0 tendons, 3 at a time, 3 + 1 = 4; a k of 0 one row a
// layer; a kind without layers none.
TEST(MainFormRules, AnchorRowsAreTheBendUpGroupsOfThePostTensionedLayers) {
    const QString connection = QStringLiteral("anchor-rows-test");
    vantry::testing::TempDir dir;
    const auto file = vantry::testing::MakeProject(dir.path(), R"sql(
INSERT INTO [后张法边梁钢束信息] VALUES (1, '相同', 0.1, 4, 8), (2, '相同', 0.2, 3, 8),
  (3, '不同', 0.3, 2, 10);
INSERT INTO [后张法中梁钢束信息] VALUES (2, '相同', 0.1, 7, 8), (1, '相同', 0.3, 0, 8);
INSERT INTO [先张法边梁钢束信息] VALUES (1, 0.1, 9, 0.00014);
)sql");
    {
        QSqlDatabase db = OpenProjectDatabase(QString::fromStdString(file.string()), connection);
        EXPECT_EQ(AnchorRowCount(db, 1, 2), 5);
        EXPECT_EQ(AnchorRowCount(db, 2, 3), 4);
        EXPECT_EQ(AnchorRowCount(db, 1, 0), 3);
        EXPECT_EQ(AnchorRowCount(db, 2, -1), 2);
        Exec(db, QStringLiteral("delete from [后张法中梁钢束信息]"));
        EXPECT_EQ(AnchorRowCount(db, 2, 2), 0);
        Exec(db, QStringLiteral("drop table [后张法边梁钢束信息]"));
        EXPECT_THROW(AnchorRowCount(db, 1, 2), DatabaseError);
    }
    CloseProjectDatabase(connection);
}
