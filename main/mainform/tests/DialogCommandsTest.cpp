// The dialogs opened from their commands in the main window, on fixture projects: what is
// typed is stored, and the input tree and browser show it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "main/forms/DataGrid.h"
#include "main/forms/TAboutBox.h"
#include "main/forms/TFrm_JZLControl.h"
#include "main/forms/TFrm_Notation.h"
#include "main/forms/TFrm_Transverse.h"
#include "main/forms/TSectionForm.h"
#include "main/mainform/TFrm_Main.h"
#include "main/mainform/tests/DialogPictures.h"
#include "main/project/ProjectDb.h"
#include "main/testsupport/MainFormCommandTest.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ProgramDir.h"
#include "platform/ui/MessageBox.h"

namespace {

using vantry::testing::ExpectLabelsInked;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;
using Node = vantry::testing::MainWindowDriver::Node;

// Adds nothing of its own. Open, Run, Query, Shown, CurrentNode, Driver and messages_, used by
// every test here, come from MainFormCommandTest.
class DialogCommands : public vantry::testing::MainFormCommandTest {};

TEST_F(DialogCommands, TransverseLayoutIsStoredAndShownInTheBrowser) {
    Open(
        "update 上构主跨横向信息 set 车行道宽度=9, 主梁片数=5, 车行道中央处铺装层厚度=0.1,"
        " 路缘石处铺装层厚度=0.08, 边梁中轴线至左边缘的距离=1.1, 边中梁中轴线之间的距离=2.2,"
        " 中梁中轴线之间的距离=2.2;");
    // The body is handed the dialog that the Transverse command opens. Clicking OK inside it
    // stores the width before the checks below read the database and the window.
    Run<TFrm_Transverse>(&TFrm_Main::TransverseClick, [](TFrm_Transverse& d) {
        EXPECT_EQ(d.Edt_ZCarriageWay->text(), QStringLiteral("9"));
        d.Edt_ZCarriageWay->setText(QStringLiteral("10.5"));
        d.Btn_OK->click();
    });
    // The typed 10.5 and the lane count are read in one query joined by '/', so one comparison
    // covers both. The test expects 3 lanes to be stored with that width.
    EXPECT_EQ(Query("select 车行道宽度 || '/' || 行车道数 from 上构主跨横向信息"), "10.5/3");
    // After the save the input tree page is shown with the transverse node current, and the
    // browser's caption and rows show the new values.
    EXPECT_EQ(Driver().treePage(), 0);
    EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Transverse));
    EXPECT_EQ(Driver().inputCaption(), QStringLiteral("横向布置表"));
    EXPECT_EQ(Shown(QStringLiteral("车行道宽度")), QStringLiteral("10.5"));
    EXPECT_EQ(Shown(QStringLiteral("行车道数")), QStringLiteral("3"));
}

TEST_F(DialogCommands, BadNumberKeepsTheTransverseDialogOpen) {
    Open(
        "update 上构主跨横向信息 set 车行道宽度=9, 车行道中央处铺装层厚度=0.1,"
        " 路缘石处铺装层厚度=0.08;");
    Run<TFrm_Transverse>(&TFrm_Main::TransverseClick, [](TFrm_Transverse& d) {
        // A text with two decimal points is not a number. OK must leave the dialog open, so Cancel
        // is needed to close it.
        d.Edt_ZL1->setText(QStringLiteral("1..2"));
        d.Btn_OK->click();
        EXPECT_TRUE(d.isVisible());
        d.Btn_Cancel->click();
    });
    // Exactly one box is shown. It names the field by its label and unit and quotes the rejected
    // text.
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("边梁中轴线至左边缘距离(m)：“1..2”不是有效的数值")});
    // The width is still the 9.0 that Open set, so the refused OK wrote nothing.
    EXPECT_EQ(Query("select 车行道宽度 from 上构主跨横向信息"), "9.0");
}

TEST_F(DialogCommands, ControlSaveRearrangesMenusAndTrees) {
    Open("");
    // In the fixture's starting mode NN1 is shown; the switch to reinforced concrete below must
    // hide it.
    EXPECT_TRUE(Driver().isVisible("NN1"));
    Run<TFrm_JZLControl>(&TFrm_Main::ControlClick, [](TFrm_JZLControl& d) {
        EXPECT_EQ(d.CB_StructureStyle->currentIndex(), 0);
        d.CB_StructureStyle->setCurrentIndex(1);
        // The change handler is called directly after setCurrentIndex, so the dialog updates its
        // other controls as it would for a user's choice before Button1 saves.
        d.CB_StructureStyleChange();
        d.Button1->click();
    });
    EXPECT_EQ(Query("select 结构类型 from 控制信息"), "钢筋混凝土结构");
    EXPECT_EQ(Driver().text("Menu_PreStress"), QStringLiteral("普通钢筋信息"));
    EXPECT_FALSE(Driver().isVisible("NN1"));
    EXPECT_TRUE(Driver().isVisible("Menu_JZLKW"));
    EXPECT_NE(Driver().inputNode(QStringLiteral("普通钢筋信息")), nullptr);
    EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Control));
    EXPECT_EQ(Driver().inputCaption(), QStringLiteral("主控信息表"));
    EXPECT_EQ(Shown(QStringLiteral("结构类型")), QStringLiteral("钢筋混凝土结构"));

    // Back to index 0 with the second computation method, the menus return to the prestressed
    // check layout: 预应力筋验算 on Menu_PreStress, its information item and NN6 shown, Menu_JZLKJ
    // hidden.
    Run<TFrm_JZLControl>(&TFrm_Main::ControlClick, [](TFrm_JZLControl& d) {
        d.CB_StructureStyle->setCurrentIndex(0);
        d.CB_StructureStyleChange();
        d.CB_ComputeMethod->setCurrentIndex(1);
        d.Button1->click();
    });
    EXPECT_EQ(Driver().text("Menu_PreStress"), QStringLiteral("预应力筋验算"));
    EXPECT_TRUE(Driver().isVisible("Menu_PreStressInformation"));
    EXPECT_TRUE(Driver().isVisible("NN6"));
    EXPECT_FALSE(Driver().isVisible("Menu_JZLKJ"));
}

TEST_F(DialogCommands, NotesAreStoredAndTheBrowserLeftAlone) {
    Open("");
    Run<TFrm_Notation>(&TFrm_Main::NotationClick, [](TFrm_Notation& d) {
        d.Edt_TrxName->setText(QStringLiteral("黄河大桥"));
        d.Btn_OK->click();
    });
    // Only the bridge name is typed, so the second half checks that 计算者 keeps the fixture's value.
    EXPECT_EQ(Query("select 桥梁名称 || '/' || 计算者 from 注释信息"), "黄河大桥/计算者");
}

// The new types have no node lines yet: showing the last one gives the database's error,
// naming its table (the menu's handler shows it in the error box).
TEST_F(DialogCommands, SectionTypesAddedInTheDialogAppearInTheTree) {
    // One section type with 2 node lines. The up-down control below steps the type count from 1 to
    // 3.
    Open("insert into 截面信息 (截面类型编号, 组合后节线数) values (1, 2);");
    // Run is expected to throw DatabaseError. Reaching ADD_FAILURE means the absent table caused
    // no error.
    try {
        Run<TSectionForm>(&TFrm_Main::SectionClick, [](TSectionForm& d) {
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("1"));
            d.UpDown1->step(+1);
            d.UpDown1->step(+1);
            d.close();
        });
        ADD_FAILURE() << "the missing node-line table was read without an error";
    } catch (const vantry::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("第3类截面参数")))
            << e.message().toStdString();
    }
    // The types are stored even though the error came: three rows, the highest numbered 3.
    EXPECT_EQ(Query("select count(*) || '/' || max(截面类型编号) from 截面信息"), "3/3");
    ASSERT_NE(Driver().currentInputNode(), nullptr);
    EXPECT_EQ(CurrentNode(), QStringLiteral("第3类截面参数"));
}

TEST_F(DialogCommands, AboutBoxNeedsNoProject) {
    // N17 is enabled before any project is opened; this test never calls Open.
    EXPECT_TRUE(Driver().isEnabled("N17"));
    Run<TAboutBox>(&TFrm_Main::N17Click, [](TAboutBox& d) {
        EXPECT_EQ(d.ProductName->text(), QStringLiteral("简支梁计算程序Girdova3.4"));
        d.OKButton->click();
    });
    EXPECT_TRUE(messages_.texts().isEmpty());
}

// Pictures of the dialogs as a user sees them: each label, a text or a sketch, shows its ink
// where it stands (written to LARKSPAN_SCREENSHOT_DIR when set).
TEST_F(DialogCommands, DialogsDrawTheirControlsAndTexts) {
    // Enough data for every dialog to fill its controls: transverse widths, two section types, and
    // an empty table for type 2's parameters.
    Open(
        "update 上构主跨横向信息 set 车行道宽度=9, 主梁片数=5;"
        "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'是',5,6,1.8,0.5,0.2);"
        "create table 第2类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        "至下缘高度 double);");
    Run<TFrm_JZLControl>(&TFrm_Main::ControlClick, [&](TFrm_JZLControl& d) {
        ExpectLabelsInked(d, "control");
        d.Button2->click();
    });
    Run<TFrm_Transverse>(&TFrm_Main::TransverseClick, [&](TFrm_Transverse& d) {
        // The carriage-way field is pressed before the grab, so the picture shows the state that
        // press leaves.
        d.EditMouseDown(vantry::TransverseField::CarriageWay);
        ExpectLabelsInked(d, "transverse");
        d.Btn_Cancel->click();
    });
    Run<TSectionForm>(&TFrm_Main::SectionClick, [&](TSectionForm& d) {
        // A fixed size before the grab, so the label rectangles probed do not depend on the
        // platform's default dialog size.
        d.resize(578, 250);
        ExpectLabelsInked(d, "sections");
        d.close();
    });
    Run<TFrm_Notation>(&TFrm_Main::NotationClick, [&](TFrm_Notation& d) {
        ExpectLabelsInked(d, "notes");
        d.Btn_Cancel->click();
    });
    Run<TAboutBox>(&TFrm_Main::N17Click, [&](TAboutBox& d) {
        ExpectLabelsInked(d, "about");
        d.OKButton->click();
    });
}

}  // namespace
