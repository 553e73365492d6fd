// The reinforcement, tendon check and data check commands of the main window on fixture
// projects: which dialog each opens, what it stores, and what the trees and browser then show.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "main/forms/TFrm_CheckDB.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/mainform/TFrm_Main.h"
#include "main/testsupport/MainFormCommandTest.h"

namespace {

using Node = vantry::testing::MainWindowDriver::Node;

// Each test opens a fixture project with Open, given the SQL changes it is made with, then drives
// a dialog through Run and checks the stored rows, the tree and the browser.
class ReinforcementCommands : public vantry::testing::MainFormCommandTest {
  protected:
    // Shows the input node of that caption in the browser, as a click on it does.
    void ShowNode(const QString& caption) {
        QTreeWidgetItem* found = Driver().inputNode(caption);
        // ASSERT_NE returns from ShowNode on failure, so a missing caption is reported by name and
        // never reaches the click.
        ASSERT_NE(found, nullptr) << caption.toStdString();
        Driver().clickInputNode(found);
    }
};

TEST_F(ReinforcementCommands, DesignModeStoresTheParametersAndSelectsTheReinforcementNode) {
    Open(
        "update 控制信息 set 计算信息='预应力筋设计', 预应力工艺='后张法', "
        "边中梁配筋是否相同='相同'; update 普通钢筋信息 set 箍筋面积=1.5");
    // In 预应力筋设计 mode the menu opens TFrm_PrestressDesign. Button1 stores what SetBoundText put
    // into that bound field.
    Run<TFrm_PrestressDesign>(&TFrm_Main::Menu_PreStressClick, [](TFrm_PrestressDesign& d) {
        d.SetBoundText(QStringLiteral("预应力钢束张拉控制应力"), QStringLiteral("1395"));
        d.Button1->click();
    });
    // The stored real reads back as "1395.0", while the browser shows the typed "1395".
    EXPECT_EQ(Query("select 预应力钢束张拉控制应力 from 预应力筋设计"), "1395.0");
    EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Reinforcement));
    ShowNode(QStringLiteral("预应力钢筋设计信息"));
    EXPECT_EQ(Shown(QStringLiteral("预应力钢束张拉控制应力")), QStringLiteral("1395"));
}

TEST_F(ReinforcementCommands, CheckModeOpensTheTendonCheckOrTheBasicInformation) {
    Open(
        "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='后张法';"
        "insert into 后张法边梁钢束验算信息 (钢束编号,X1,钢束面积,根数) values (1,-0.2,0.001,3);");
    // In 预应力筋验算 mode the same menu opens the tendon check instead. Its 关闭 (Button2) writes the
    // tendon counts, so the 3 inserted in 根数 becomes 1.
    Run<TFrm_PreStressCheck>(&TFrm_Main::Menu_PreStressClick,
                             [](TFrm_PreStressCheck& d) { d.Button2->click(); });
    EXPECT_EQ(Query("select 根数 from 后张法边梁钢束验算信息"), "1");
    Run<TFrm_PrestressDesign>(
        &TFrm_Main::Menu_PreStressInformationClick, [](TFrm_PrestressDesign& d) {
            // Only the Basic and Loss pages are shown, in that order.
            EXPECT_EQ(d.ShownPages(), (std::vector<vantry::DesignPage>{vantry::DesignPage::Basic,
                                                                       vantry::DesignPage::Loss}));
            d.Button2->click();
        });
}

TEST_F(ReinforcementCommands, ReinforcedConcreteBarsAreShownInTheBrowser) {
    Open(
        "update 控制信息 set 结构类型='钢筋混凝土结构';"
        "update 普通钢筋信息 set 重心至梁底的距离=0.05, 箍筋面积=1, 最大裂缝宽度=0.2,"
        " 混凝土箍筋承担剪力比=0.6;");
    Run<TFrm_PrestressDesign>(&TFrm_Main::Menu_PreStressClick, [](TFrm_PrestressDesign& d) {
        // In 钢筋混凝土结构 the menu opens the design dialog titled with the structure type. The 28 typed
        // into Edt_R_SLZJ later shows as 纵向受拉钢筋直径.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("钢筋混凝土结构"));
        d.Edt_R_SLZJ->setText(QStringLiteral("28"));
        d.Button1->click();
    });
    EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Reinforcement));
    EXPECT_EQ(CurrentNode(), QStringLiteral("普通钢筋信息"));
    // TreeView1Click shows the already selected 普通钢筋信息 in the browser, so no ShowNode is needed.
    form_->TreeView1Click();
    EXPECT_EQ(Shown(QStringLiteral("纵向受拉钢筋直径")), QStringLiteral("28"));
}

TEST_F(ReinforcementCommands, DataCheckShowsTheProjectAndItsLines) {
    Open("");
    Run<TFrm_CheckDB>(&TFrm_Main::Menu_DataCheckClick, [this](TFrm_CheckDB& d) {
        // Edit1 names the open project; Button2 runs the check, whose log must end with
        // kDataCheckDone.
        EXPECT_EQ(d.Edit1->text(), Driver().projectFile());
        d.Button2->click();
        EXPECT_TRUE(d.RichEdit1->toPlainText().endsWith(vantry::kDataCheckDone));
        d.reject();
    });
}

}  // namespace
