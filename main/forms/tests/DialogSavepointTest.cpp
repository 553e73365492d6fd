// Every data dialog holds what it writes until it closes: 确定 keeps it, 取消 and Escape
// leave the project file byte for byte as it was (one row per data dialog with 取消). Also
// the typed row counts.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "DialogTestSupport.h"
#include "main/dialogs/CheckDB.h"
#include "main/dialogs/TableModel.h"
#include "main/forms/DataGrid.h"
#include "main/forms/TBeamSecLoc.h"
#include "main/forms/TFrm_JZLControl.h"
#include "main/forms/TFrm_JZLMaterial.h"
#include "main/forms/TFrm_Load.h"
#include "main/forms/TFrm_Notation.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/forms/TFrm_SpecialCar.h"
#include "main/forms/TFrm_Transverse.h"
#include "main/forms/TFrm_Twist.h"
#include "main/forms/TParaForm.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Press(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Types a count into a count edit and presses Enter, as a user does.
void TypeCount(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);  // a typed text marks the edit modified, setText would not
    Press(edit, Qt::Key_Return);
}

const char* kPrestressProject =
    "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计',"
    " 预应力工艺='后张法', 边中梁配筋是否相同='相同';"
    "update 普通钢筋信息 set 箍筋面积=1.5;"
    "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,0);"
    "create table 边梁第1层钢束信息 (本层钢束编号 int,左锚点至支点距离 double,"
    " 钢束面积 double,孔道面积 double);"
    "insert into 边梁第1层钢束信息 values (1,-0.5,0.0014,0.005);";

struct DialogCase {
    const char* name;
    const char* sql;
    std::function<std::unique_ptr<DataEntryDialog>(DialogHost&)> make;
    // Edits as a user does: typed counts, grid cells, fields.
    std::function<void(DataEntryDialog&)> edit;
    const char* okButton;
    const char* afterOk;  // a query on the project after 确定, and its answer
    const char* expected;
};

std::vector<DialogCase> Cases() {
    return {
        {"纵向信息", kLongitudinalProject,
         [](DialogHost& h) { return std::make_unique<TBeamSecLoc>(h, nullptr); },
         [](DataEntryDialog& d) {
             auto& f = static_cast<TBeamSecLoc&>(d);
             TypeCount(f.Edit1, QStringLiteral("3"));
             ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
             f.ADOQuery1->setCellText(1, 1, QStringLiteral("7.5"));
             f.ADOQuery1->setCellText(1, 2, QStringLiteral("1"));
             f.ADOQuery1->setCellText(2, 1, QStringLiteral("15"));
             f.ADOQuery1->setCellText(2, 2, QStringLiteral("2"));
             f.ADOQuery1->post();
         },
         "Btn_OK",
         "select group_concat(截面变化点序号 || ':' || 距左支点的距离 || ':' || 截面类型号, ',') "
         "from (select * from 上构主跨边梁纵向信息 order by 截面变化点序号)",
         "1:0.0:1,2:7.5:1,3:15.0:2"},
        {"配筋信息", kPrestressProject,
         [](DialogHost& h) { return std::make_unique<TFrm_PrestressDesign>(h, nullptr); },
         [](DataEntryDialog& d) {
             auto& f = static_cast<TFrm_PrestressDesign&>(d);
             f.Edt_P_GJMJ->setText(QStringLiteral("2"));
             f.Edt_P_ZXJL->setText(QStringLiteral("0.1"));
             f.SetBoundText(QStringLiteral("预应力钢束每次起弯数"), QStringLiteral("2"));
             f.PageControl1->setCurrentWidget(f.TabSheet3);
             ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
             f.ADOQuery1->setCellText(0, 4, QStringLiteral("12"));  // 起弯角
             f.ADOQuery1->post();
         },
         "Button1",
         "select [起弯角°] || '|' || 预应力钢束每次起弯数 from 后张法边梁钢束信息, 预应力筋设计",
         "12.0|2"},
        {"控制信息", "",
         [](DialogHost& h) { return std::make_unique<TFrm_JZLControl>(h, nullptr); },
         [](DataEntryDialog& d) {
             static_cast<TFrm_JZLControl&>(d).Edt_zyxx->setText(QStringLiteral("1.1"));
         },
         "Button1", "select 结构重要性系数 from 控制信息", "1.1"},
        {"注释信息", "", [](DialogHost& h) { return std::make_unique<TFrm_Notation>(h, nullptr); },
         [](DataEntryDialog& d) {
             static_cast<TFrm_Notation&>(d).Edt_TrxName->setText(QStringLiteral("长江大桥"));
         },
         "Btn_OK", "select 桥梁名称 from 注释信息", "长江大桥"},
        {"上构横向整体布置", "",
         [](DialogHost& h) { return std::make_unique<TFrm_Transverse>(h, nullptr); },
         [](DataEntryDialog& d) {
             auto& f = static_cast<TFrm_Transverse&>(d);
             f.Edt_ZCarriageWay->setText(QStringLiteral("9"));
             f.Edt_ZH1->setText(QStringLiteral("0.08"));
             f.Edt_ZH2->setText(QStringLiteral("0.06"));
         },
         "Btn_OK", "select 车行道宽度 || '|' || 行车道数 from 上构主跨横向信息", "9.0|2"},
        {"荷载信息", "", [](DialogHost& h) { return std::make_unique<TFrm_Load>(h, nullptr); },
         [](DataEntryDialog& d) {
             static_cast<TFrm_Load&>(d).DBEdt_Person->setText(QStringLiteral("3.5"));
         },
         "Btn_OK", "select 人行道人群集度 from 荷载信息", "3.5"},
        // The axle rows, which its child-table editor writes, go with the rest.
        {"特载信息", "",
         [](DialogHost& h) { return std::make_unique<TFrm_SpecialCar>(h.connection(), nullptr); },
         [](DataEntryDialog& d) {
             auto& f = static_cast<TFrm_SpecialCar&>(d);
             f.Edt_GT1->setText(QStringLiteral("1.8"));
             f.Edt_Count->setText(QStringLiteral("2"));
             f.ShowChildEditor = [](TParaForm& axles) {
                 axles.show();
                 ASSERT_EQ(axles.ADOQuery1->recordCount(), 2);
                 const int load = axles.ADOQuery1->fieldIndex(QStringLiteral("轴重"));
                 axles.ADOQuery1->setCellText(0, load, QStringLiteral("140"));
                 axles.ADOQuery1->setCellText(1, load, QStringLiteral("120"));
                 axles.ADOQuery1->post();
                 axles.BitBtn1->click();
                 EXPECT_FALSE(axles.isVisible());
             };
             f.Btn_SpecialCarClick();
         },
         "Btn_ok",
         "select (select GT1 || '|' || 特载轴位个数 from 特载信息) || '|' || "
         "(select group_concat(编号 || ':' || 轴重, ',') from "
         "(select * from 特载轴位个数 order by 编号))",
         "1.8|2.0|1:140.0,2:120.0"},
        {"上构抗扭刚度", "", [](DialogHost& h) { return std::make_unique<TFrm_Twist>(h, nullptr); },
         [](DataEntryDialog& d) {
             static_cast<TFrm_Twist&>(d).SetCell(1, 5, QStringLiteral("0.18"));
         },
         "Btn_OK", "select HBT5 from 上构主跨抗扭刚度数组", "0.18"},
        {"材料信息", "",
         [](DialogHost& h) { return std::make_unique<TFrm_JZLMaterial>(h, nullptr); },
         [](DataEntryDialog& d) {
             auto& f = static_cast<TFrm_JZLMaterial&>(d);
             f.ComboBox1->setCurrentIndex(7);  // C50
             f.ComboBox1Change();
             f.ComboBox2->setCurrentIndex(3);  // C30
             f.ComboBox2Change();
         },
         "Btn_Ok", "select 预制梁弹性模量 || '|' || 现浇部分弹性模量 from 上构材料信息",
         "34500.0|30000.0"},
    };
}

class DialogSavepoints : public ProjectTest {};

TEST_F(DialogSavepoints, OkKeepsTheEditsCancelAndEscapeLeaveTheFileAsItWas) {
    enum class Close { Ok, Cancel, Escape };
    int serial = 0;
    for (const DialogCase& c : Cases()) {
        for (Close how : {Close::Cancel, Close::Escape, Close::Ok}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(how)));
            Open(c.sql, "p" + std::to_string(++serial) + ".vty");
            const std::string before = Bytes(file_);
            {
                RecordingHost host(db_);
                auto dialog = c.make(host);
                dialog->show();  // the savepoint is taken before the dialog loads
                c.edit(*dialog);
                switch (how) {
                    case Close::Ok:
                        dialog->findChild<QPushButton*>(QString::fromLatin1(c.okButton))->click();
                        break;
                    case Close::Cancel:
                        dialog->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))
                            ? dialog->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click()
                            : dialog->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
                        break;
                    case Close::Escape:
                        Press(dialog.get(), Qt::Key_Escape);
                        break;
                }
                EXPECT_FALSE(dialog->isVisible());
                EXPECT_EQ(dialog->result(),
                          how == Close::Ok ? QDialog::Accepted : QDialog::Rejected);
            }
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
            if (how == Close::Ok) {
                EXPECT_TRUE(Bytes(file_) != before);
                EXPECT_EQ(Query(c.afterOk), c.expected);
            } else {
                EXPECT_TRUE(Bytes(file_) == before);
            }
            TearDown();
        }
    }
}

class TypedCounts : public HostedDialogTest<TBeamSecLoc> {};

TEST_F(TypedCounts, ApplyOnEnterNotOnLeavingTheFieldAndRefuseWhatIsNoCount) {
    Start(kLongitudinalProject);
    TypeCount(form_->Edit1, QStringLiteral("4"));
    EXPECT_EQ(form_->ADOQuery1->recordCount(), 4);
    EXPECT_EQ(Query("select group_concat(截面变化点序号, ',') from 上构主跨边梁纵向信息"),
              "1,2,3,4");
    EXPECT_EQ(form_->UpDown1->position(), 4);

    // Leaving the field applies nothing; the arrows count on from the number it shows.
    form_->Edit1->selectAll();
    form_->Edit1->insert(QStringLiteral("1"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(form_->Edit1, &out);
    EXPECT_EQ(form_->ADOQuery1->recordCount(), 4);
    form_->UpDown1->step(+1);
    EXPECT_EQ(form_->ADOQuery1->recordCount(), 2);

    // Not a whole number, or out of the arrows' bounds: a message, the count as it was.
    for (const char* typed : {"2.5", "abc", "101", "-1"}) {
        SCOPED_TRACE(typed);
        messages_.clear();
        TypeCount(form_->Edit1, QString::fromUtf8(typed));
        EXPECT_EQ(messages_.texts().size(), 1);
        EXPECT_EQ(form_->Edit1->text(), QStringLiteral("2"));
        EXPECT_EQ(form_->ADOQuery1->recordCount(), 2);
    }
}

// A dialog opened from another holds its writes inside its parent's: its 确定 keeps them for
// the parent's 确定, and the parent's 取消 takes them back with its own, except the special
// vehicle, which is saved whatever the loads dialog does afterwards.
TEST_F(DialogSavepoints, ANestedDialogsEditsFollowItsParent) {
    const char* sql = vantry::testing::kSpecialVehicleSql;
    int serial = 0;
    for (const bool childOk : {true, false}) {
        for (const bool parentOk : {false, true}) {
            SCOPED_TRACE(std::string("child ") + (childOk ? "确定" : "取消") + ", parent " +
                         (parentOk ? "确定" : "取消"));
            file_ = MakeProject(dir_.path(), sql, "n" + std::to_string(++serial) + ".vty");
            db_ = OpenProjectDatabase(QString::fromStdString(file_.string()), connectionName());
            const std::string before = Bytes(file_);
            {
                RecordingHost host(db_);
                TFrm_Load load(host, nullptr);
                load.show();
                load.ShowSpecialCar = [childOk](TFrm_SpecialCar& car) {
                    car.show();
                    car.Edt_GT1->setText(QStringLiteral("2.5"));
                    car.findChild<QPushButton*>(
                           QString::fromLatin1(childOk ? "Btn_ok" : "Btn_Cancel"))
                        ->click();
                    EXPECT_FALSE(car.isVisible());
                };
                load.Btn_SpecialCarClick();
                load.findChild<QPushButton*>(
                        QString::fromLatin1(parentOk ? "Btn_OK" : "Btn_Cancel"))
                    ->click();
                EXPECT_FALSE(load.isVisible());
            }
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
            if (parentOk) {
                EXPECT_EQ(Query("select GT1 from 特载信息"), childOk ? "2.5" : "1.8");
            } else if (childOk) {
                // The special vehicle saved in between stays saved, with its axles; the
                // loads dialog's own row is as it was.
                EXPECT_EQ(Query("select GT1 || '|' || 特载轴位个数 from 特载信息"), "2.5|3.0");
                EXPECT_EQ(Query("select group_concat(编号 || ':' || 轴重, ',') from "
                                "(select * from 特载轴位个数 order by 编号)"),
                          "1:140.0,2:140.0,3:140.0");
                EXPECT_EQ(Query("select 特载轴位个数 from 荷载信息"), "3");
            } else {
                EXPECT_TRUE(Bytes(file_) == before);
            }
            // No transaction is left open: a write now is on the file at once.
            Exec(db_, QStringLiteral("update 荷载信息 set 特载轴位个数=4"));
            EXPECT_FALSE(Bytes(file_) == before);
            TearDown();
        }
    }
}

}  // namespace

namespace {

// The dialogs whose only button is 关闭: Escape and the close box close without its steps.
struct CloseOnlyCase {
    const char* name;
    const char* sql;
    std::function<std::unique_ptr<QDialog>(DialogHost&, QSqlDatabase)> make;
    std::function<void(QDialog&)> edit;
    const char* closeButton;
    const char* afterClose;  // a query on the project after closing, and its answer
    const char* expected;
    const char* withoutSteps;  // its answer after Escape or the close box
};

std::vector<CloseOnlyCase> CloseOnlyCases() {
    return {
        {"钢束验算",
         "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='后张法', "
         "边中梁配筋是否相同='相同';"
         "insert into 后张法边梁钢束验算信息 (钢束编号,X1,钢束面积,根数,张拉批次) values "
         "(1,-0.3,0.001,4,1);",
         [](DialogHost& h, QSqlDatabase) {
             return std::make_unique<TFrm_PreStressCheck>(h, nullptr);
         },
         [](QDialog& d) {
             auto& f = static_cast<TFrm_PreStressCheck&>(d);
             ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
             f.ADOQuery1->setCellText(0, f.ADOQuery1->fieldIndex(QStringLiteral("Y2")),
                                      QStringLiteral("0.15"));
         },
         // 关闭 sets 根数 to 1; the close box leaves it.
         "Button2", "select Y2 || '|' || 根数 from 后张法边梁钢束验算信息", "0.15|1", "0.15|4"},
        {"子表编辑", "",
         [](DialogHost&, QSqlDatabase db) {
             return std::make_unique<TParaForm>(QStringLiteral("特载轴位个数"), 1, 2, 1, db,
                                                nullptr);
         },
         [](QDialog& d) {
             auto& f = static_cast<TParaForm&>(d);
             ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
             f.ADOQuery1->setCellText(1, f.ADOQuery1->fieldIndex(QStringLiteral("轴重")),
                                      QStringLiteral("140"));
         },
         "BitBtn1", "select group_concat(ifnull(轴重, '-'), ',') from 特载轴位个数", "-,140.0",
         "-,140.0"},
    };
}

}  // namespace

// Escape and the close box keep what was typed and posted, without the steps of 关闭.
TEST_F(DialogSavepoints, EveryWayOfClosingADialogWithOnlyCloseKeepsTheEdits) {
    enum class Close { Button, Escape, CloseBox };
    int serial = 0;
    for (const CloseOnlyCase& c : CloseOnlyCases()) {
        for (Close how : {Close::Button, Close::Escape, Close::CloseBox}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(how)));
            Open(c.sql, "c" + std::to_string(++serial) + ".vty");
            {
                RecordingHost host(db_);
                auto dialog = c.make(host, db_);
                dialog->show();
                c.edit(*dialog);
                switch (how) {
                    case Close::Button:
                        dialog->findChild<QPushButton*>(QString::fromLatin1(c.closeButton))
                            ->click();
                        break;
                    case Close::Escape:
                        Press(dialog.get(), Qt::Key_Escape);
                        break;
                    case Close::CloseBox:
                        dialog->close();  // the close event of the title bar's box
                        break;
                }
                EXPECT_FALSE(dialog->isVisible());
            }
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
            EXPECT_EQ(Query(c.afterClose), how == Close::Button ? c.expected : c.withoutSteps);
            // No transaction is left open.
            const std::string bytes = Bytes(file_);
            Exec(db_, QStringLiteral("update 荷载信息 set 特载轴位个数=4"));
            EXPECT_FALSE(Bytes(file_) == bytes);
            TearDown();
        }
    }
}

// A check of 关闭 that fails keeps the dialog open; Escape and the close box leave it
// without the checks, the rows as they were posted.
TEST_F(DialogSavepoints, OnlyCloseRunsItsChecksEscapeLeaves) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        Open(
            "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='后张法';"
            "insert into 后张法边梁钢束验算信息 (钢束编号,X1,根数,张拉批次) values (7,0.5,4,1);");
        RecordingHost host(db_);
        TFrm_PreStressCheck dialog(host, nullptr);
        dialog.show();
        dialog.Button2->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("第1号钢束没有通过支点!")});
        messages_.clear();
        if (escape)
            Press(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(messages_.texts().isEmpty());
        EXPECT_EQ(Query("select 钢束编号 || '|' || X1 || '|' || 根数 from 后张法边梁钢束验算信息"),
                  "7|0.5|4");
        TearDown();
    }
}

// The close box takes what is still being typed into a cell; a row that cannot be posted
// (no key) is named and keeps the dialog open with what was typed, by the close box and by
// 关闭 alike, and the navigator's cancel then lets it be left. Both grid dialogs whose only
// button is 关闭.
TEST_F(DialogSavepoints, TheCloseBoxKeepsATypedCellAndNeverDropsARowUnasked) {
    const auto typeInto = [](DataGrid* grid, int row, int column, const char* text) {
        const QModelIndex at = grid->model()->index(row, column);
        grid->setCurrentIndex(at);
        grid->edit(at);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(text));
    };
    for (const bool tendons : {false, true}) {
        SCOPED_TRACE(tendons ? "钢束验算" : "child table");
        Open(
            "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='后张法';"
            "insert into 后张法边梁钢束验算信息 (钢束编号,X1,根数,张拉批次) values (1,-0.5,1,1);");
        RecordingHost host(db_);
        std::unique_ptr<DataEntryDialog> dialog;
        DataGrid* grid = nullptr;
        TableModel* rows = nullptr;
        const auto make = [&] {
            dialog.reset();
            if (tendons) {
                auto d = std::make_unique<TFrm_PreStressCheck>(host, nullptr);
                grid = d->DBGrid1;
                rows = d->ADOQuery1;
                dialog = std::move(d);
            } else {
                auto d = std::make_unique<TParaForm>(QStringLiteral("特载轴位个数"), 1, 1, 1, db_,
                                                     nullptr);
                grid = d->DBGrid1;
                rows = d->ADOQuery1;
                dialog = std::move(d);
            }
            dialog->show();
        };
        const char* table = tendons ? "后张法边梁钢束验算信息" : "特载轴位个数";
        const int column = 1;  // X1, 坐标

        // A cell still open: the close box posts its text.
        make();
        typeInto(grid, 0, column, "-0.25");
        dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        EXPECT_EQ(Query(std::string("select ") + (tendons ? "X1" : "坐标") + " from " + table),
                  "-0.25");

        // A new row without its key: named, the dialog stays with the typed value.
        make();
        const int added = rows->appendRow();
        rows->setCellText(added, column, QStringLiteral("-0.75"));
        rows->setCellText(added, 0, QString());  // its number erased
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages_.texts().size(), 1);
        messages_.clear();
        EXPECT_EQ(rows->data(rows->index(added, column), Qt::DisplayRole).toString(),
                  QStringLiteral("-0.75"));
        // 关闭 alike: the refused row is named, and the dialog stays with it.
        (tendons ? static_cast<TFrm_PreStressCheck&>(*dialog).Button2
                 : static_cast<TParaForm&>(*dialog).BitBtn1)
            ->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages_.texts().size(), 1) << messages_.texts().join('|').toStdString();
        messages_.clear();
        EXPECT_EQ(rows->data(rows->index(added, column), Qt::DisplayRole).toString(),
                  QStringLiteral("-0.75"));
        rows->cancel();  // the navigator's 取消修改
        Press(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(messages_.texts().isEmpty());
        EXPECT_EQ(Query(std::string("select count(*) from ") + table), "1");
        dialog.reset();
        TearDown();
    }
}

// The trap of a pretensioned check without tendons: 关闭 names what is missing and stays,
// Escape leaves; the data check and a computation then name the missing tendons.
TEST_F(DialogSavepoints, APretensionedCheckWithoutTendonsCanBeLeftAndIsNamedAfterwards) {
    Open(
        "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋验算',"
        " 预应力工艺='先张法', 边中梁配筋是否相同='相同';");
    {
        RecordingHost host(db_);
        TFrm_PreStressCheck dialog(host, nullptr);
        dialog.show();
        dialog.Button2->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages_.texts(),
                  QStringList{QStringLiteral("先张法桥必须至少有一根钢束通过支点!")});
        messages_.clear();
        Press(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    }
    const QString missing = QStringLiteral("没有定义先张法边梁钢束验算信息!");
    QStringList red;
    RunDataCheck(db_, [&](CheckState state, const QString& text) {
        if (state == CheckState::Error && text.endsWith('\n'))
            red << text.trimmed();
    });
    EXPECT_TRUE(red.contains(missing)) << red.join('|').toStdString();
    const auto refusals = EngineRefusals(db_);
    EXPECT_TRUE(std::find(refusals.begin(), refusals.end(), missing) != refusals.end());
}
