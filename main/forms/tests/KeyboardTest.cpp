// The data dialogs worked by keys alone, on the shown dialogs: every one is edited, stored and
// left without the mouse, Enter presses 确定 or nothing (never a button that changes data), Tab
// leaves a grid past its last cell and follows the screen, Ctrl+Enter opens a count cell's
// child table, and Up and Down step a count.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "DialogTestSupport.h"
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
#include "main/forms/TSectionForm.h"
#include "main/testsupport/KeyTyping.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

// The widget with the keyboard focus or one of its parents within its window is named so.
bool FocusIn(const QString& name) {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->objectName() == name)
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// The names from the focus widget up to its window, for a failure's message.
std::string FocusPath() {
    std::string path;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        path += (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                           : w->objectName())
                    .toStdString() +
                " < ";
        if (w->isWindow())
            break;
    }
    return path;
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

void Type(const QString& text) {
    vantry::testing::TypeIntoFocus(text);
}

void Tab(bool back = false) {
    if (back)
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    else
        Press(Qt::Key_Tab);
}

// Tab (Shift+Tab) until the focus is in the widget named so; a failure names where the focus
// stayed.
void TabTo(const char* name, bool back = false) {
    for (int i = 0; i < 80 && !FocusIn(QString::fromLatin1(name)); ++i)
        Tab(back);
    ASSERT_TRUE(FocusIn(QString::fromLatin1(name)))
        << "Tab never reaches " << name << "; the focus is on " << FocusPath();
}

// Tab within a grid until its current cell is (row, column), then types text over the cell's
// value.
void TabToCellAndType(QAbstractItemView* grid, int row, int column, const QString& text) {
    for (int i = 0;
         i < 80 && (grid->currentIndex().row() != row || grid->currentIndex().column() != column);
         ++i)
        Tab();
    ASSERT_EQ(grid->currentIndex().row(), row) << FocusPath();
    ASSERT_EQ(grid->currentIndex().column(), column) << FocusPath();
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        editor->selectAll();
    Type(text);
}

// Replaces a field's text as a user does: Ctrl+A, then the keys.
void Retype(const char* field, const QString& text) {
    TabTo(field);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
}

void Show(QWidget& dialog) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

using Make = std::function<std::unique_ptr<DataEntryDialog>(DialogHost&)>;

template <typename Form>
Make Hosted() {
    return [](DialogHost& h) { return std::make_unique<Form>(h, nullptr); };
}

constexpr const char* kSections =
    "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'否',4,4,2.5,0.5,0.2),"
    "(3,'否',4,4,1.2,0.4,0.1);";

struct KeysCase {
    const char* name;
    const char* sql;
    Make make;
    // The keys of a user, from the dialog as it opens to the key that leaves it.
    std::function<void(DataEntryDialog&)> keys;
    const char* query;  // on the project once the dialog has closed
    const char* expected;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<KeysCase> KeysCases() {
    return {
        {"控制信息", "", Hosted<TFrm_JZLControl>(),
         [](DataEntryDialog&) {
             Retype("Edt_zyxx", QStringLiteral("1.1"));
             Press(Qt::Key_Return);
         },
         "select 结构重要性系数 from 控制信息", "1.1"},
        {"注释信息", "", Hosted<TFrm_Notation>(),
         [](DataEntryDialog&) {
             Retype("Edt_TrxName", QStringLiteral("长江大桥"));
             Press(Qt::Key_Enter);
         },
         "select 桥梁名称 from 注释信息", "长江大桥"},
        {"上构横向整体布置", "", Hosted<TFrm_Transverse>(),
         [](DataEntryDialog&) {
             Retype("Edt_ZCarriageWay", QStringLiteral("9"));
             Retype("Edt_ZH1", QStringLiteral("0.08"));
             Retype("Edt_ZH2", QStringLiteral("0.06"));
             Press(Qt::Key_Return);
         },
         "select 车行道宽度 || '|' || 行车道数 from 上构主跨横向信息", "9.0|2"},
        {"荷载信息", "", Hosted<TFrm_Load>(),
         [](DataEntryDialog&) {
             Retype("DBEdt_Person", QStringLiteral("3.5"));
             Press(Qt::Key_Return);
         },
         "select 人行道人群集度 from 荷载信息", "3.5"},
        // Enter in a field presses 确定, not 详细... (which opens the axle editor).
        {"特载信息", "",
         [](DialogHost& h) { return std::make_unique<TFrm_SpecialCar>(h.connection(), nullptr); },
         [](DataEntryDialog& d) {
             auto& f = static_cast<TFrm_SpecialCar&>(d);
             f.ShowChildEditor = [](TParaForm&) { ADD_FAILURE() << "the axle editor opened"; };
             Retype("Edt_GT1", QStringLiteral("1.8"));
             Retype("Edt_Count", QStringLiteral("2"));
             Press(Qt::Key_Return);
         },
         "select GT1 || '|' || 特载轴位个数 || '|' || (select count(*) from 特载轴位个数) "
         "from 特载信息",
         "1.8|2.0|2"},
        // The child-table editor: typed, Tab on from cell to cell and out to 关闭, Space.
        {"特载轴位个数",
         "drop table if exists 特载轴位个数;"
         "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
         "insert into 特载轴位个数 values (1,0,60),(2,1.4,120);",
         [](DialogHost& h) {
             return std::make_unique<TParaForm>(QStringLiteral("特载轴位个数"), 1, 2, 1,
                                                h.connection(), nullptr);
         },
         [](DataEntryDialog& d) {
             auto& f = static_cast<TParaForm&>(d);
             TabTo("DBGrid1");
             TabToCellAndType(f.DBGrid1, 0, 2, QStringLiteral("140"));
             TabToCellAndType(f.DBGrid1, 1, 2, QStringLiteral("130"));
             TabTo("BitBtn1");
             Press(Qt::Key_Space);
         },
         "select group_concat(编号 || ':' || 轴重, ',') from "
         "(select * from 特载轴位个数 order by 编号)",
         "1:140.0,2:130.0"},
        {"上构抗扭刚度", "", Hosted<TFrm_Twist>(),
         [](DataEntryDialog& d) {
             auto& f = static_cast<TFrm_Twist&>(d);
             TabTo("StringGrid1");
             TabToCellAndType(f.StringGrid1, 5, 1, QStringLiteral("0.18"));
             TabTo("Btn_OK");
             Press(Qt::Key_Return);
         },
         "select HBT5 from 上构主跨抗扭刚度数组", "0.18"},
        {"材料信息", "", Hosted<TFrm_JZLMaterial>(),
         [](DataEntryDialog&) {
             Retype("Edt_CastGravity", QStringLiteral("25.5"));
             Press(Qt::Key_Return);
         },
         "select 现浇部分容重 from 上构材料信息", "25.5"},
        // The count by Enter, the rows by Tab from cell to cell, out of the grid on to 确定.
        {"上构纵向信息", kLongitudinalProject, Hosted<TBeamSecLoc>(),
         [](DataEntryDialog& d) {
             auto& f = static_cast<TBeamSecLoc&>(d);
             Retype("Edit1", QStringLiteral("3"));
             Press(Qt::Key_Return);
             ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
             TabTo("DBGrid1");
             TabToCellAndType(f.DBGrid1, 1, 1, QStringLiteral("7.5"));
             TabToCellAndType(f.DBGrid1, 1, 2, QStringLiteral("1"));
             TabToCellAndType(f.DBGrid1, 2, 1, QStringLiteral("15"));
             TabToCellAndType(f.DBGrid1, 2, 2, QStringLiteral("2"));
             TabTo("Btn_OK");
             Press(Qt::Key_Return);
         },
         "select group_concat(截面变化点序号 || ':' || 距左支点的距离 || ':' || 截面类型号, ',') "
         "from (select * from 上构主跨边梁纵向信息 order by 截面变化点序号)",
         "1:0.0:1,2:7.5:1,3:15.0:2"},
        // After Ctrl+Delete the count box is reached by Shift+Tab and the dialog left by
        // Escape.
        {"上构截面节线设计", kSections, Hosted<TSectionForm>(),
         [](DataEntryDialog& d) {
             auto& f = static_cast<TSectionForm&>(d);
             TabTo("DBGrid1");
             TabToCellAndType(f.DBGrid1, 1, 4, QStringLiteral("2.75"));
             TabToCellAndType(f.DBGrid1, 2, 0, QString());
             Press(Qt::Key_Delete, Qt::ControlModifier);  // asks; the recorder answers Yes
             ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
             TabTo("Edit1", true);
             Press(Qt::Key_A, Qt::ControlModifier);
             Type(QStringLiteral("2"));
             Press(Qt::Key_Return);
             Press(Qt::Key_Escape);
         },
         "select group_concat(截面类型编号 || ':' || 上缘计算宽度, ',') from "
         "(select * from 截面信息 order by 截面类型编号)",
         "1:1.6,2:2.75"},
    };
}

class Keyboard : public ProjectTest {
  protected:
    std::unique_ptr<DataEntryDialog> Start(const char* sql, const Make& make) {
        Open(sql);
        host_ = std::make_unique<RecordingHost>(db_);
        return make(*host_);
    }
    std::unique_ptr<RecordingHost> host_;
};

class KeysAlone : public Keyboard, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeysAlone, EditedStoredAndLeft) {
    const KeysCase& c = GetParam();
    messages_.queueAnswer(QMessageBox::Yes);
    std::unique_ptr<DataEntryDialog> dialog = Start(c.sql, c.make);
    Show(*dialog);
    c.keys(*dialog);
    EXPECT_FALSE(dialog->isVisible()) << FocusPath();
    dialog.reset();
    EXPECT_EQ(Query(c.query), c.expected)
        << messages_.texts().join(QStringLiteral(" / ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryDataDialog, KeysAlone, ::testing::ValuesIn(KeysCases()),
                         [](const ::testing::TestParamInfo<KeysCase>& param) {
                             return std::to_string(param.index);
                         });

// Every data dialog, as it opens on a new project.
std::vector<std::pair<const char*, Make>> EveryDialog() {
    return {
        {"控制信息", Hosted<TFrm_JZLControl>()},
        {"注释信息", Hosted<TFrm_Notation>()},
        {"上构横向整体布置", Hosted<TFrm_Transverse>()},
        {"荷载信息", Hosted<TFrm_Load>()},
        {"特载信息",
         [](DialogHost& h) { return std::make_unique<TFrm_SpecialCar>(h.connection(), nullptr); }},
        {"上构抗扭刚度", Hosted<TFrm_Twist>()},
        {"材料信息", Hosted<TFrm_JZLMaterial>()},
        {"上构纵向信息", Hosted<TBeamSecLoc>()},
        {"上构截面节线设计", Hosted<TSectionForm>()},
        {"配筋信息", Hosted<TFrm_PrestressDesign>()},

        {"特载轴位个数",
         [](DialogHost& h) {
             return std::make_unique<TParaForm>(QStringLiteral("特载轴位个数"), 1, 0, 1,
                                                h.connection(), nullptr);
         }},
    };
}

// The control a focus widget belongs to: a grid for its cell editors.
QWidget* Control(QWidget* focus) {
    for (QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return w;
    return focus;
}

QString Named(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The controls Tab visits from the focus widget, in order, until it comes round (grids once,
// whatever cells Tab passes in them).
QStringList TabWalk() {
    std::vector<QWidget*> order;
    for (int i = 0; i < 150; ++i) {
        QWidget* control = Control(QApplication::focusWidget());
        if (!control)
            break;
        if (order.empty() || order.back() != control) {
            if (std::find(order.begin(), order.end(), control) != order.end())
                break;
            order.push_back(control);
        }
        Tab();
    }
    QStringList names;
    for (QWidget* w : order)
        names << Named(w);
    return names;
}

// Tab goes as the screen reads: line by line, and down a column of fields.
TEST_F(Keyboard, TabFollowsTheScreen) {
    const std::pair<const char*, Make> cases[] = {
        {"CB_StructureStyle CB_ComputeMethod CB_Section CB_Design RadioButton1 RadioButton2 "
         "CB_PreStressMethod Edt_zyxx Button1 Button2",
         Hosted<TFrm_JZLControl>()},
        {"Edt_PrestressGravity ComboBox1 Edt_CastGravity ComboBox2 Edt_DeckGravity Btn_Ok "
         "Btn_Cancel",
         Hosted<TFrm_JZLMaterial>()},
        {"Edt_GT1 Edt_GT2 Edt_GT3 Edt_GT4 Edt_GT5 Edt_GT7 Edt_GT6 Edt_Count Btn_ok Btn_Cancel",
         [](DialogHost& h) { return std::make_unique<TFrm_SpecialCar>(h.connection(), nullptr); }},
        // The count, then its rows, then the buttons; the arrows take no focus.
        {"DBEdt_ZSpan DBEdt_ZBearing DBEdt_ZChange DBEdt_ZSlabHeight DBEdt_ZSlabThick "
         "DBEdt_ZSlabCount Edit1 DBGrid1 Btn_OK Btn_Cancel",
         Hosted<TBeamSecLoc>()},
    };
    for (const auto& [expected, make] : cases) {
        std::unique_ptr<DataEntryDialog> dialog = Start("", make);
        Show(*dialog);
        EXPECT_EQ(TabWalk().join(QLatin1Char(' ')), QString::fromUtf8(expected));
        dialog.reset();
        TearDown();
    }
}

// With 边中梁截面 不同, Enter in 主梁计算跨径 presses 确定, never 复制边梁数据: the middle
// girder's own stations are stored as they were.
TEST_F(Keyboard, EnterInTheSpanKeepsTheMiddleGirdersStations) {
    std::unique_ptr<DataEntryDialog> dialog = Start(
        "insert into 截面信息 (截面类型编号) values (1),(2);"
        "update 控制信息 set 边中梁截面是否相同='不同';"
        "update 上构主跨纵向信息 set 主梁计算跨径=29.2;"
        "delete from 上构主跨边梁纵向信息; delete from 上构主跨中梁纵向信息;"
        "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,3.6,1),(3,14.6,2);"
        "insert into 上构主跨中梁纵向信息 values (1,0,1),(2,3.9,1),(3,14.6,2);",
        Hosted<TBeamSecLoc>());
    auto& f = static_cast<TBeamSecLoc&>(*dialog);
    Show(f);
    int copies = 0;
    QObject::connect(f.Button1, &QPushButton::clicked, [&] { ++copies; });
    // Not on the button itself either, which Space presses.
    f.Button1->setFocus();
    Press(Qt::Key_Return);
    ASSERT_TRUE(f.isVisible());
    Retype("DBEdt_ZSpan", QStringLiteral("29.2"));
    Press(Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());  // 确定
    EXPECT_EQ(copies, 0);
    dialog.reset();
    EXPECT_EQ(Query("select group_concat(距左支点的距离, ',') from (select * from "
                    "上构主跨中梁纵向信息 order by 截面变化点序号)"),
              "0.0,3.9,14.6");
}

// Enter presses 确定 where the dialog has one, and on any other button nothing.
TEST_F(Keyboard, EnterPressesOnlyConfirm) {
    for (const auto& [name, make] : EveryDialog()) {
        SCOPED_TRACE(name);
        std::unique_ptr<DataEntryDialog> dialog = Start("", make);
        Show(*dialog);
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("确定")) {
                EXPECT_TRUE(b->isDefault()) << Named(b).toStdString();
                continue;
            }
            EXPECT_FALSE(b->isDefault()) << Named(b).toStdString();
            if (!b->isVisible() || !b->isEnabled())
                continue;
            int clicks = 0;
            QObject::connect(b, &QPushButton::clicked, [&] { ++clicks; });
            b->setFocus();
            Press(Qt::Key_Return);
            EXPECT_EQ(clicks, 0) << Named(b).toStdString();
            EXPECT_TRUE(dialog->isVisible()) << Named(b).toStdString();
        }
        dialog.reset();
        TearDown();
    }
}

// In a grid Tab goes from cell to cell and past the last cell (Shift+Tab before the first)
// out of the grid, taking a value still being typed and opening no editor on the first row's
// key; Ctrl+Enter on 组合后节线数 opens the node-line editor, plain Enter does not; Up and
// Down step the count.
TEST_F(Keyboard, GridsLetTabOutAndCountsStep) {
    const std::string sql =
        std::string(kSections) +
        "create table 第2类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        "至下缘高度 double);"
        "insert into 第2类截面参数 values (1,0.8,0,0),(2,1.25,0,0.2),(3,2.5,0,1.6),"
        "(4,2.5,0,1.8);";
    std::unique_ptr<DataEntryDialog> dialog = Start(sql.c_str(), Hosted<TSectionForm>());
    auto& f = static_cast<TSectionForm&>(*dialog);
    int opened = 0;
    f.ShowChildEditor = [&](TParaForm&) { ++opened; };
    Show(f);
    DataGrid* grid = f.DBGrid1;
    const int last = grid->model()->columnCount() - 1;
    TabTo("DBGrid1");
    TabToCellAndType(grid, 2, last, QStringLiteral("0.25"));
    Tab();
    EXPECT_FALSE(FocusIn(QStringLiteral("DBGrid1"))) << FocusPath();
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);  // no editor open
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(f.ADOQuery1->text(2, last), QStringLiteral("0.25"));

    grid->setFocus();
    grid->selectCell(0, 0);
    Tab(true);
    EXPECT_TRUE(FocusIn(QStringLiteral("Edit1"))) << FocusPath();

    grid->setFocus();
    const int count = f.ADOQuery1->fieldIndex(QStringLiteral("组合后节线数"));
    grid->selectCell(1, count);
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    // Plain Enter on the count cell opens nothing, whether its editor is open or not: it
    // takes a count typed there, as in any other cell.
    Press(Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    Type(QStringLiteral("5"));
    Press(Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.ADOQuery1->text(1, count), QStringLiteral("5"));

    TabTo("Edit1", true);
    Press(Qt::Key_Up);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 4);
    Press(Qt::Key_Down);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 3);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("3"));
}

// The estimate page goes down the screen from the pages' tab row: the count, its rows, then the
// buttons. Its page controls take no focus (Ctrl+Tab changes their pages): with its tab row
// hidden (alike estimates) a page control took the focus for the hidden row, and Tab stopped.
TEST_F(Keyboard, TheEstimatePageFollowsTheScreen) {
    const std::string project =
        "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计',"
        " 预应力工艺='后张法', 边中梁配筋是否相同='相同', 边中梁截面是否相同='不同';"
        "update 普通钢筋信息 set 箍筋面积=1.5;"
        "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,0);"
        "create table 边梁第1层钢束信息 (本层钢束编号 int,左锚点至支点距离 double,"
        " 钢束面积 double,孔道面积 double);"
        "insert into 边梁第1层钢束信息 values (1,-0.5,0.0014,0.005);";
    const std::pair<const char*, const char*> cases[] = {
        {"", "qt_tabwidget_tabbar Edt_Beam1 DBGrid1 Button1 Button2"},
        {"update 控制信息 set 边中梁配筋是否相同='不同';"
         "update 预应力筋设计 set 边中梁钢束预估信息='不同';",
         "qt_tabwidget_tabbar Edt_Beam1 CheckBox1 DBGrid1 Button1 Button2"},
    };
    for (const auto& [estimates, expected] : cases) {
        SCOPED_TRACE(estimates);
        std::unique_ptr<DataEntryDialog> dialog =
            Start((project + estimates).c_str(), Hosted<TFrm_PrestressDesign>());
        auto& f = static_cast<TFrm_PrestressDesign&>(*dialog);
        Show(f);
        f.PageControl1->setCurrentWidget(f.TabSheet3);
        f.PageControl1->tabBar()->setFocus();
        EXPECT_EQ(TabWalk().join(QLatin1Char(' ')), QString::fromUtf8(expected));
        dialog.reset();
        TearDown();
    }
}

// 上构抗扭刚度: Tab from the first value goes from value to value, along each row's girders and
// down the rows, then on to 确定, and every value typed on the way is stored: the title row and
// the labels HBT[k] take no key. Reaching a value opens no editor; in an editor opened by
// typing, Left and Right move the caret. Tab stopped on the titles and labels, where digits
// typed were dropped, and it opened an editor on every value, in which the arrows then stayed.
TEST_F(Keyboard, TheTorsionGridTabsFromValueToValue) {
    const struct {
        const char* sections;
        int girders;  // value columns
        const char* stored;
    } cases[] = {
        {"相同", 1, "1.1,4.1,8.1,-,-"},
        {"不同", 2, "1.1,4.1,8.1,1.2,8.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        const std::string sql =
            std::string("update 控制信息 set 边中梁截面是否相同='") + c.sections + "';";
        std::unique_ptr<DataEntryDialog> dialog = Start(sql.c_str(), Hosted<TFrm_Twist>());
        auto& f = static_cast<TFrm_Twist&>(*dialog);
        Show(f);
        TabTo("StringGrid1");
        QStringList visited, expected;
        for (int row = 1; row <= 8; ++row)
            for (int column = 1; column <= c.girders; ++column)
                expected << QStringLiteral("%1,%2").arg(row).arg(column);
        for (int i = 0; i < 40 && FocusIn(QStringLiteral("StringGrid1")); ++i) {
            const QModelIndex at = f.StringGrid1->currentIndex();
            visited << QStringLiteral("%1,%2").arg(at.row()).arg(at.column());
            EXPECT_EQ(f.StringGrid1->indexWidget(at), nullptr) << i;  // no editor open
            Type(QStringLiteral("%1.%2").arg(at.row()).arg(at.column()));
            Tab();
        }
        EXPECT_EQ(visited, expected);
        EXPECT_TRUE(FocusIn(QStringLiteral("Btn_OK"))) << FocusPath();

        // Back in the grid: the arrows go from value to value without an editor, and never to
        // a label; in a value's editor Left moves the caret.
        f.StringGrid1->setFocus();
        f.StringGrid1->setCurrentCell(4, 1);
        Press(Qt::Key_Left);
        Press(Qt::Key_Up);
        EXPECT_EQ(f.StringGrid1->currentIndex().row(), 3);
        EXPECT_EQ(f.StringGrid1->currentIndex().column(), 1);
        EXPECT_EQ(f.StringGrid1->indexWidget(f.StringGrid1->currentIndex()), nullptr);
        Press(Qt::Key_Down);
        Type(QStringLiteral("4.1"));
        Press(Qt::Key_Left);
        Type(QStringLiteral("0"));  // 4.01 typed as 4.1, mended
        Press(Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor hands its text over after the key
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Cell(1, 4), QStringLiteral("4.01"));
        f.SetCell(1, 4, QStringLiteral("4.1"));
        TabTo("Btn_OK");
        Press(Qt::Key_Return);
        EXPECT_FALSE(f.isVisible()) << messages_.texts().join('|').toStdString();
        dialog.reset();
        EXPECT_EQ(Query("select HBT1 || ',' || HBT4 || ',' || HBT8 || ',' || ifnull(ZHBT1, '-') || "
                        "',' || ifnull(ZHBT8, '-') from 上构主跨抗扭刚度数组"),
                  c.stored);
        TearDown();
    }
}

// The page keys of 配筋信息: Ctrl+Tab and Ctrl+Shift+Tab go through the pages whose tabs show,
// the estimate page's girders among them, and never to a page of the other prestressing method;
// from a girder's grid Ctrl+PgDn and Ctrl+PgUp reach the outer pages. The focus is in each page
// reached. Ctrl+Tab showed the hidden 先张法 page of a post-tensioned girder (a value typed there
// was stored), and on the estimate page it only switched 边梁 and 中梁.
TEST_F(Keyboard, PageKeysGoThroughThePagesShown) {
    const auto design = [](const char* method, const char* estimates) {
        return std::string(
                   "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计',"
                   " 预应力工艺='") +
               method + "', 边中梁配筋是否相同='不同';" +
               "update 预应力筋设计 set 边中梁钢束预估信息='" + estimates + "';";
    };
    const struct {
        std::string sql;
        const char* forward;  // the pages Ctrl+Tab shows from 基本信息 until it is back
    } cases[] = {
        {design("后张法", "不同"),
         "后张法设计信息 预应力筋预估信息/边梁 预应力筋预估信息/中梁 基本信息"},
        {design("先张法", "不同"),
         "先张法设计信息 预应力筋预估信息/边梁 预应力筋预估信息/中梁 基本信息"},
        {design("后张法", "相同"), "后张法设计信息 预应力筋预估信息 基本信息"},
        {"update 控制信息 set 计算信息='预应力筋验算', 边中梁配筋是否相同='不同';",
         "后张法预应力损失计算参数 基本信息"},
        // No tab row: the one page stays.
        {"update 控制信息 set 结构类型='钢筋混凝土结构';", "普通钢筋信息"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        std::unique_ptr<DataEntryDialog> dialog =
            Start(c.sql.c_str(), Hosted<TFrm_PrestressDesign>());
        auto& f = static_cast<TFrm_PrestressDesign&>(*dialog);
        Show(f);
        const auto shown = [&f] {
            QWidget* page = f.PageControl1->currentWidget();
            QString name = page == f.TabSheet1 ? QStringLiteral("后张法设计信息")
                           : page == f.TabSheet7
                               ? QStringLiteral("先张法设计信息")
                               : f.PageControl1->tabText(f.PageControl1->currentIndex());
            if (page == f.TabSheet3 && f.EstimateTabsShown())
                name += QLatin1Char('/') + f.PageControl2->tabText(f.PageControl2->currentIndex());
            return name;
        };
        const auto focusOnPage = [&f] {
            QWidget* focus = QApplication::focusWidget();
            return focus && f.PageControl1->currentWidget()->isAncestorOf(focus);
        };
        f.activateWindow();
        const QString first = shown();
        QStringList forward{first};
        do {
            Press(Qt::Key_Tab, Qt::ControlModifier);
            forward << shown();
            EXPECT_TRUE(focusOnPage()) << FocusPath();
        } while (forward.back() != first && forward.size() < 10);
        EXPECT_EQ(forward.mid(1).join(QLatin1Char(' ')), QString::fromUtf8(c.forward));
        // Ctrl+Shift+Tab: the same pages backwards.
        QStringList backward{first};
        do {
            Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            backward << shown();
        } while (backward.back() != first && backward.size() < 10);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward);
        dialog.reset();
        TearDown();
    }

    // From the middle girder's grid to the outer pages and back, by Ctrl+PgDn and Ctrl+PgUp;
    // the estimate page comes back on the girder it showed.
    std::unique_ptr<DataEntryDialog> dialog = Start(
        (design("后张法", "不同") + "insert into 后张法中梁钢束信息 values (1,'相同',0.1,2,5);")
            .c_str(),
        Hosted<TFrm_PrestressDesign>());
    auto& f = static_cast<TFrm_PrestressDesign&>(*dialog);
    Show(f);
    f.PageControl1->setCurrentWidget(f.TabSheet3);
    f.PageControl2->setCurrentWidget(f.TabSheet5);
    f.DBGrid2->setFocus();
    f.DBGrid2->selectCell(0, 2);
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet2);  // 基本信息
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);
    EXPECT_EQ(f.PageControl2->currentWidget(), f.TabSheet5);
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet1);  // 设计信息, post-tensioned
    EXPECT_TRUE(FocusIn(QStringLiteral("DBEdt_GSQWS"))) << FocusPath();
}

// The tendon check dialog of girders reinforced alike shows the edge girder alone: Ctrl+Tab
// keeps it there, where it showed the middle girder's page, whose tab is hidden.
TEST_F(Keyboard, CtrlTabKeepsTheOneGirderOfAnAlikeCheck) {
    std::unique_ptr<DataEntryDialog> dialog =
        Start("update 控制信息 set 计算信息='预应力筋验算', 边中梁配筋是否相同='相同';",
              [](DialogHost& h) { return std::make_unique<TFrm_PreStressCheck>(h, nullptr); });
    auto& f = static_cast<TFrm_PreStressCheck&>(*dialog);
    Show(f);
    TabTo("DBGrid1");
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
}

}  // namespace
