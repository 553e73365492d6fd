// The loads, longitudinal, torsion and materials commands of the main window on fixture
// projects: what the dialog stores, and what the input tree and browser then show.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "main/forms/TBeamSecLoc.h"
#include "main/forms/TFrm_JZLMaterial.h"
#include "main/forms/TFrm_Load.h"
#include "main/forms/TFrm_SpecialCar.h"
#include "main/forms/TFrm_Twist.h"
#include "main/mainform/CommandTable.h"
#include "main/mainform/TFrm_Main.h"
#include "main/mainform/tests/DialogPictures.h"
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

// A 30 m T-girder span whose section designer left section 1 with its torsion dimensions.
constexpr const char* kProject =
    "update 上构主跨纵向信息 set 主梁计算跨径=29.16, 相邻跨支座之间的距离=0.42;"
    "insert into 截面信息 (截面类型编号, 组合后节线数) values (1, 4);"
    "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,14,1);"
    "create table 截面类型 ([ID] LONG, 截面编号 long, 截面类型1 long, 截面类型2 long,"
    " 字段名称 NCHAR VARYING(50), 字段值 float);"
    "insert into 截面类型 values (1,1,2,1,'H',2.0);"
    "create table 第1类截面参数HBT (HBT double);"
    "insert into 第1类截面参数HBT values (1.9),(0.27),(0),(0),(0.2),(0.2),(0.5),(0);"
    "update 上构材料信息 set 预制梁容重=26, 现浇部分容重=25, 桥面铺装容重=24,"
    " 预制梁弹性模量=34500, 现浇部分弹性模量=32500;";

// Open runs after the base SetUp, so each test starts from the project that kProject builds: a
// 29.16 m span with change points at 0 and 14 m, section 1 holding eight torsion dimensions, and
// concrete moduli 34500 and 32500.
class DataDialogCommands : public vantry::testing::MainFormCommandTest {
  protected:
    void SetUp() override {
        MainFormCommandTest::SetUp();
        Open(kProject);
    }
};

// Choosing the second vehicle grade and a 7.5 handrail load must reach both the 荷载信息 table and the
// input tree. The tree must switch to page 0 with the load node current.
TEST_F(DataDialogCommands, LoadsAreStoredAndShown) {
    Run<TFrm_Load>(&TFrm_Main::LoadClick, [](TFrm_Load& d) {
        // The dialog offers four vehicle grades, so index 1 is a valid choice.
        EXPECT_EQ(d.CB_Car->count(), 4);
        d.CB_Car->setCurrentIndex(1);
        d.DBEdt_Handrail->setText(QStringLiteral("7.5"));
        d.Btn_OK->click();
    });
    // Joining the two columns with || in one query checks both stored values at once.
    EXPECT_EQ(Query("select 汽车荷载等级 || '/' || 栏杆恒载 from 荷载信息"), "公路II级/7.5");
    EXPECT_EQ(Driver().treePage(), 0);
    EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Load));
    EXPECT_EQ(Shown(QStringLiteral("汽车荷载等级")), QStringLiteral("公路II级"));
    EXPECT_EQ(Shown(QStringLiteral("栏杆恒载")), QStringLiteral("7.5"));
}

// The span is 29.16, so mid-span is 29.16 / 2 = 14.58. The fixture's last change point at 14 makes
// the first OK fail, and only the corrected layout is stored.
TEST_F(DataDialogCommands, LongitudinalLayoutIsRefusedUntilItEndsAtMidSpan) {
    Run<TBeamSecLoc>(&TFrm_Main::Menu_BeamSecLocClick, [](TBeamSecLoc& d) {
        EXPECT_EQ(d.DBEdt_ZSpan->text(), QStringLiteral("29.16"));
        d.Btn_OK->click();  // the last point at 14 m is not mid-span
        // The dialog staying visible is what shows that the first OK was refused.
        EXPECT_TRUE(d.isVisible());
        // Sets the last point's distance to 14.58, the mid-span value the second OK accepts.
        d.ADOQuery1->setCellText(1, 1, QStringLiteral("14.58"));
        d.Btn_OK->click();
    });
    // Exactly one message is expected, and it comes from the refused first OK. The accepted second
    // OK adds none.
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("主梁截面纵向变化信息输入到主梁跨中位置!")});
    EXPECT_EQ(Query("select 距左支点的距离 from 上构主跨边梁纵向信息 where 截面变化点序号=2"),
              "14.58");
    // The empty torsion array was refilled from section 1.
    EXPECT_EQ(Query("select 主梁截面形式 || '/' || HBT1 || '/' || HBT7 from 上构主跨抗扭刚度数组"),
              "T梁/1.9/0.5");
    EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Longitudinal));
    EXPECT_EQ(Shown(QStringLiteral("主梁计算跨径")), QStringLiteral("29.16"));
}

// The dialog opens on the T梁 shape taken from section 1. Entering 0.1 to 0.8 in cells 1 to 8 must
// store HBT1 and HBT8 and show the eighth dimension under 主梁HBT[8].
TEST_F(DataDialogCommands, TorsionDimensionsAreStoredAndShown) {
    Run<TFrm_Twist>(&TFrm_Main::TwistClick, [](TFrm_Twist& d) {
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("T梁"));
        // For r = 1 to 8, "0.%1" gives 0.1, 0.2 and so on up to 0.8.
        for (int r = 1; r <= 8; ++r)
            d.SetCell(1, r, QStringLiteral("0.%1").arg(r));
        d.Btn_OK->click();
    });
    EXPECT_EQ(Query("select HBT1 || '/' || HBT8 from 上构主跨抗扭刚度数组"), "0.1/0.8");
    EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Torsion));
    EXPECT_EQ(Shown(QStringLiteral("主梁HBT[8]")), QStringLiteral("0.8"));
}

// The dialog opens on grades C50 and C40. Picking entry 13 of the first list must store C80 with a
// modulus of 38000.0 in place of the fixture's 34500.
TEST_F(DataDialogCommands, MaterialGradeIsStoredAndShown) {
    Run<TFrm_JZLMaterial>(&TFrm_Main::MaterialClick, [](TFrm_JZLMaterial& d) {
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("C50"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("C40"));
        d.ComboBox1->setCurrentIndex(13);
        // The change handler is called directly after the index is set, so the modulus follows the
        // new grade before OK is pressed.
        d.ComboBox1Change();
        d.Btn_Ok->click();
    });
    EXPECT_EQ(Query("select 预制梁弹性模量 || '/' || 预制梁混凝土强度等级 from 上构材料信息"),
              "38000.0/C80");
    EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Material));
    EXPECT_EQ(Shown(QStringLiteral("预制梁混凝土强度等级")), QStringLiteral("C80"));
}

// Every command of the table that shows a dialog opens it on a project, without a message, and
// the dialog closes again.
TEST_F(DataDialogCommands, EveryDialogCommandOpensItsDialog) {
    // The node lines of section 1, which the section dialogs read.
    vantry::testing::ExecSql(
        file_,
        "create table 第1类截面参数 (变宽点序号 int, 初始宽度 double,"
        " 加浇宽度 double, 至下缘高度 double);"
        "insert into 第1类截面参数 values (1, 1.6, 0, 1.4), (2, 0.5, 0, 1.2);");
    // The loop walks the whole command table and skips rows that open no dialog. The extra 第1类截面参数
    // rows above give the section dialogs node lines to read.
    for (const vantry::CommandRow& row : TFrm_Main::CommandTable()) {
        if (!row.showsDialog)
            continue;
        SCOPED_TRACE(row.name);
        // Whatever QDialog the command shows is rejected at once. Any message it raised would then
        // fail the check below.
        Run<QDialog>(row.name, [](QDialog& d) { d.reject(); });
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('\n').toStdString();
        // Clearing after each command keeps one command's message from being blamed on the next.
        messages_.clear();
    }
}

// Pictures of the dialogs as a user sees them: each label, a text or a sketch, shows its ink
// where it stands (written to LARKSPAN_SCREENSHOT_DIR when set).
TEST_F(DataDialogCommands, DialogsDrawTheirSketchesAndTexts) {
    Run<TFrm_Load>(&TFrm_Main::LoadClick, [&](TFrm_Load& d) {
        ExpectLabelsInked(d, "loads");
        d.PageControl1->setCurrentIndex(0);
        ExpectLabelsInked(d, "loads_construction");
        d.CheckBox1->setChecked(true);
        // Replacing the hook lets the special-vehicle dialog be pictured and cancelled inside the
        // handler, rather than waiting for a user.
        d.ShowSpecialCar = [&](TFrm_SpecialCar& car) {
            car.show();
            car.FormActivate();
            ExpectLabelsInked(car, "special_vehicle");
            car.Btn_CancelClick();
        };
        d.Btn_SpecialCar->click();
        d.Btn_Cancel->click();
    });
    Run<TBeamSecLoc>(&TFrm_Main::Menu_BeamSecLocClick, [&](TBeamSecLoc& d) {
        // Simulates a click in the span field before the picture is taken.
        d.EditMouseDown(vantry::LongitudinalField::ZSpan);
        ExpectLabelsInked(d, "longitudinal");
        d.Btn_Cancel->click();
    });
    // Each of the four shape indices gets its own run and picture, named torsion_0 to torsion_3.
    for (int shape = 0; shape < 4; ++shape)
        Run<TFrm_Twist>(&TFrm_Main::TwistClick, [&](TFrm_Twist& d) {
            d.ComboBox1->setCurrentIndex(shape);
            // The temporary QByteArray lives only until the end of this full expression.
            // ExpectLabelsInked therefore must not keep the pointer.
            ExpectLabelsInked(d, QStringLiteral("torsion_%1").arg(shape).toUtf8().constData());
            d.Button2->click();
        });
    Run<TFrm_JZLMaterial>(&TFrm_Main::MaterialClick, [&](TFrm_JZLMaterial& d) {
        ExpectLabelsInked(d, "materials");
        d.Btn_Cancel->click();
    });
    // None of the pictured dialogs may have raised a message.
    EXPECT_TRUE(messages_.texts().isEmpty());
}

}  // namespace
