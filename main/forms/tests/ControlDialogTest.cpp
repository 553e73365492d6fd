/*
 * Tests the control-settings dialog against the single row of 控制信息. Each test first seeds that row
 * through Start and then reads the widgets as the dialog shows them. It then drives the combo
 * boxes and calls Button1Click to save. Results are checked through Row, against the stored data,
 * and through host_, against the menu state and the ordered steps the recording host saw. Widgets
 * are only read after Start, and each structure-type change is followed by an explicit
 * CB_StructureStyleChange call so the dependent controls are re-arranged.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "DialogTestSupport.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/TFrm_JZLControl.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

class ControlDialog : public HostedDialogTest<TFrm_JZLControl> {
  protected:
    // The eight columns are joined with '|', and a NULL 计算信息 or 预应力构件 reads as '-'. One string
    // comparison then checks the whole row; a row with no member class reads "…|先张法|-|相同|…".
    std::string Row() {
        return Query(
            "select 采用规范 || '|' || 结构类型 || '|' || ifnull(计算信息, '-') || '|' || "
            "预应力工艺 || '|' || ifnull(预应力构件, '-') || '|' || 边中梁截面是否相同 || "
            "'|' || 边中梁配筋是否相同 || '|' || 结构重要性系数 from 控制信息");
    }
};

TEST_F(ControlDialog, ShowsTheStoredRow) {
    Start(
        "update 控制信息 set 采用规范='85桥梁规范', 结构类型='钢筋混凝土结构', "
        "计算信息='预应力筋验算', 预应力工艺='后张法', 预应力构件='全预应力构件', "
        "边中梁截面是否相同='不同', 边中梁配筋是否相同='不同', 结构重要性系数=1.1;");
    // The stored 85 code shows as the first entry with the code box locked.
    EXPECT_EQ(form_->CB_Code->currentIndex(), 0);
    EXPECT_FALSE(form_->CB_Code->isEnabled());
    EXPECT_EQ(form_->CB_StructureStyle->currentIndex(), 1);
    EXPECT_EQ(form_->CB_ComputeMethod->currentIndex(), 1);  // the stored mode, not reset
    EXPECT_EQ(form_->CB_PreStressMethod->currentIndex(), 1);
    // The stored '全预应力构件' checks RadioButton2 only.
    EXPECT_TRUE(form_->RadioButton2->isChecked());
    EXPECT_FALSE(form_->RadioButton1->isChecked());
    EXPECT_EQ(form_->CB_Section->currentIndex(), 1);
    EXPECT_EQ(form_->CB_Design->currentIndex(), 1);
    EXPECT_EQ(form_->Edt_zyxx->text(), QStringLiteral("1.1"));
    // With reinforced concrete (structure index 1), every prestress-only control is disabled; the
    // object name in the failure message tells which one was not.
    for (QWidget* w : std::initializer_list<QWidget*>{form_->CB_ComputeMethod, form_->CB_Design,
                                                      form_->CB_PreStressMethod,
                                                      form_->RadioButton1, form_->RadioButton2})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form_->CB_Section->isEnabled());
    EXPECT_TRUE(form_->Edt_zyxx->isEnabled());
}

TEST_F(ControlDialog, CheckModeSaveStoresTheRowThenArrangesMenusAndTrees) {
    Start("update 控制信息 set 采用规范='85桥梁规范', 预应力构件='B类';");
    // 'B类' matches neither radio button, so both stay unchecked and the saved row keeps it
    // unchanged.
    EXPECT_FALSE(form_->RadioButton1->isChecked());
    EXPECT_FALSE(form_->RadioButton2->isChecked());
    form_->CB_ComputeMethod->setCurrentIndex(1);
    form_->CB_PreStressMethod->setCurrentIndex(1);
    form_->CB_Design->setCurrentIndex(1);
    form_->Edt_zyxx->setText(QStringLiteral("1.0"));
    form_->Button1Click();
    // The older code stays; an unknown member class is left as it was.
    EXPECT_EQ(Row(), "85桥梁规范|预应力混凝土结构|预应力筋验算|后张法|B类|相同|不同|1.0");
    EXPECT_EQ(host_->menus,
              (ReinforcementMenus{QStringLiteral("预应力筋验算"), true, true, false}));
    // The host records its calls in order: the menus are set first, the trees are built after the
    // tendon step, and the result tree is expanded last.
    EXPECT_EQ(host_->steps, (QStringList{"menus", "show 1", "tendons 1", "input tree", "select 1",
                                         "result tree", "expand"}));
    EXPECT_EQ(form_->result(), QDialog::Accepted);
}

TEST_F(ControlDialog, ReinforcedConcreteKeepsTheStoredModeAndShowsTheDesignItems) {
    // 'A类构件' checks RadioButton1.
    Start("update 控制信息 set 计算信息='预应力筋验算', 预应力构件='A类构件';");
    EXPECT_TRUE(form_->RadioButton1->isChecked());
    form_->CB_StructureStyle->setCurrentIndex(1);
    form_->CB_StructureStyleChange();
    // Switching to reinforced concrete shows index 0 and locks the box, yet the saved row still
    // carries the stored 预应力筋验算 mode.
    EXPECT_EQ(form_->CB_ComputeMethod->currentIndex(), 0);
    EXPECT_FALSE(form_->CB_ComputeMethod->isEnabled());
    form_->RadioButton2->click();  // disabled: no change
    form_->Button1Click();
    EXPECT_EQ(Row(), "2004桥梁规范|钢筋混凝土结构|预应力筋验算|后张法|A类构件|相同|相同|1.0");
    EXPECT_EQ(host_->menus,
              (ReinforcementMenus{QStringLiteral("普通钢筋信息"), false, false, true}));

    // Back to prestressed in an open dialog: the five controls return with design selected.
    TFrm_JZLControl again(*host_, nullptr);
    again.FormActivate();
    EXPECT_EQ(again.CB_ComputeMethod->currentIndex(), 1);  // the stored check mode
    again.CB_StructureStyle->setCurrentIndex(1);
    again.CB_StructureStyleChange();
    // Returning to prestressed re-enables the box on index 0 (design), so saving then sets the
    // design menus.
    again.CB_StructureStyle->setCurrentIndex(0);
    again.CB_StructureStyleChange();
    EXPECT_TRUE(again.CB_ComputeMethod->isEnabled());
    EXPECT_EQ(again.CB_ComputeMethod->currentIndex(), 0);
    again.Button1Click();
    EXPECT_EQ(host_->menus,
              (ReinforcementMenus{QStringLiteral("预应力筋设计"), false, true, false}));
}

TEST_F(ControlDialog, FactorThatIsNoNumberWritesNothingAndLeavesTheMenus) {
    // Each text is one that TextToFloat refuses: letters, empty, and a comma under the C locale.
    for (const char* bad : {"abc", "", "1,5"}) {
        SCOPED_TRACE(bad);
        Start();
        const std::string before = Row();
        form_->CB_StructureStyle->setCurrentIndex(1);
        form_->CB_StructureStyleChange();
        form_->Edt_zyxx->setText(QString::fromUtf8(bad));
        // The refusal appears as one message naming the entry. Nothing is written, no host step
        // runs, the dialog is not accepted and the typed text stays.
        EXPECT_FALSE(RunDialogHandler(form_.get(), [&] { form_->Button1Click(); }));
        EXPECT_EQ(
            messages_.texts(),
            QStringList{
                QStringLiteral("结构重要性系数：“%1”不是有效的数值").arg(QString::fromUtf8(bad))});
        EXPECT_EQ(Row(), before);
        EXPECT_TRUE(host_->steps.isEmpty());
        EXPECT_NE(form_->result(), QDialog::Accepted);
        EXPECT_EQ(form_->Edt_zyxx->text(), QString::fromUtf8(bad));
        messages_.clear();
        // TearDown inside the loop gives every case a fresh Start.
        TearDown();
    }
}

// With no row, the dialog opens on its defaults (code index 1, structure index 0, a blank factor).
TEST_F(ControlDialog, EmptyTableOpensWithDefaultsAndGetsItsRow) {
    Start("delete from 控制信息;");
    EXPECT_EQ(form_->CB_Code->currentIndex(), 1);
    EXPECT_EQ(form_->CB_StructureStyle->currentIndex(), 0);
    EXPECT_EQ(form_->CB_PreStressMethod->currentIndex(), 0);
    EXPECT_TRUE(form_->Edt_zyxx->text().isEmpty());
    form_->Edt_zyxx->setText(QStringLiteral("1.0"));
    form_->Button1Click();
    // Saving inserts exactly one row.
    EXPECT_EQ(Query("select count(*) from 控制信息"), "1");
    EXPECT_EQ(Row(), "2004桥梁规范|预应力混凝土结构|预应力筋设计|先张法|-|相同|相同|1.0");
    TFrm_JZLControl again(*host_, nullptr);
    again.FormActivate();
    // The stored 1.0 reads back as "1".
    EXPECT_EQ(again.Edt_zyxx->text(), QStringLiteral("1"));
}

}  // namespace
