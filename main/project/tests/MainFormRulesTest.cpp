#include "main/project/MainFormRules.h"

#include <gtest/gtest.h>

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

TEST(MainFormRules, TendonDrawingAtOpenAndWhenTheEstimateTableIsRead) {
    const struct {
        const char* structureType;
        const char* calcInfo;
        const char* same;
        const char* estimate;
        TendonDrawing drawing;
        bool estimateRead;
    } cases[] = {
        {"钢筋混凝土结构", "预应力筋设计", "不同", "不同", TendonDrawing::None, false},
        {"预应力混凝土结构", "预应力筋验算", "不同", "不同", TendonDrawing::CheckEdge, false},
        {"预应力混凝土结构", "预应力筋设计", "相同", "不同", TendonDrawing::DesignEdge, false},
        {"预应力混凝土结构", "预应力筋设计", "不同", "不同", TendonDrawing::DesignMiddle, true},
        {"预应力混凝土结构", "预应力筋设计", "不同", "相同", TendonDrawing::DesignEdge, true},
        {"预应力混凝土结构", "预应力筋设计", "不同", "", TendonDrawing::DesignEdge, true},
    };
    for (const auto& c : cases) {
        bool read = false;
        const auto drawing =
            TendonDrawingForProject(QString::fromUtf8(c.structureType),
                                    QString::fromUtf8(c.calcInfo), QString::fromUtf8(c.same), [&] {
                                        read = true;
                                        return QString::fromUtf8(c.estimate);
                                    });
        EXPECT_EQ(drawing, c.drawing) << c.calcInfo << " " << c.same << " " << c.estimate;
        EXPECT_EQ(read, c.estimateRead);
    }
}
