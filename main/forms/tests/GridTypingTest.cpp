// The data grids as a user works them, with real clicks and keys on the shown dialogs: a
// value typed after clicking a cell twice lands in that cell whatever the timing, no typed
// value is shown cut, Escape on an empty new row drops only the row, and what Escape does
// to a cell still being typed into.
#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "main/dialogs/TableModel.h"
#include "main/forms/DataGrid.h"
#include "main/forms/TBeamSecLoc.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/forms/TFrm_Twist.h"
#include "main/forms/TParaForm.h"
#include "main/forms/TSectionForm.h"
#include "main/testsupport/KeyTyping.h"
#include "main/testsupport/TextFit.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

// Runs the event loop until `done`, each round waiting for the next event (a timer's
// included): bounded by rounds, not by the clock. False when it never came.
bool DriveUntil(const std::function<bool()>& done) {
    QTimer wake;  // a round ends even when nothing else comes
    wake.start(10);
    for (int round = 0; round < 200 && !done(); ++round)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

QPoint CellCentre(DataGrid* grid, int row, int column) {
    return grid->visualRect(grid->model()->index(row, column)).center();
}

void Type(const QString& text) {
    vantry::testing::TypeIntoFocus(text);
}

void Key(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}

// How the second click reaches the cell before the value is typed.
enum class Timing {
    OneClickThenType,       // no second click: the key opens the editor
    SecondClickThenType,    // typed while the click still waits to open the editor
    DoubleClickThenType,    // both clicks within the double-click interval
    TypeAfterEditorOpened,  // typed once the click's wait is over
};

const char* Name(Timing t) {
    switch (t) {
        case Timing::OneClickThenType:
            return "one click, then type";
        case Timing::SecondClickThenType:
            return "second click, then type";
        case Timing::DoubleClickThenType:
            return "double click, then type";
        case Timing::TypeAfterEditorOpened:
            return "type after the editor opened";
    }
    return "";
}

// Makes a dialog over the project and hands back its grid and rows.
using MakeDialog =
    std::function<std::unique_ptr<DataEntryDialog>(DialogHost&, DataGrid*&, TableModel*&)>;

// The dialog, its grid and rows handed back.
template <typename Dialog>
std::unique_ptr<DataEntryDialog> WithGrid(std::unique_ptr<Dialog> dialog, DataGrid*& grid,
                                          TableModel*& rows) {
    grid = dialog->DBGrid1;
    rows = dialog->ADOQuery1;
    return dialog;
}

// 上构截面节线设计 (the rows of 截面信息).
std::unique_ptr<DataEntryDialog> SectionForm(DialogHost& host, DataGrid*& grid, TableModel*& rows) {
    return WithGrid(std::make_unique<TSectionForm>(host, nullptr), grid, rows);
}

// 上构纵向信息 (the rows of 上构主跨边梁纵向信息).
std::unique_ptr<DataEntryDialog> BeamSecLoc(DialogHost& host, DataGrid*& grid, TableModel*& rows) {
    return WithGrid(std::make_unique<TBeamSecLoc>(host, nullptr), grid, rows);
}

// 钢束验算 (the edge girder's tendons).
std::unique_ptr<DataEntryDialog> PreStressCheck(DialogHost& host, DataGrid*& grid,
                                                TableModel*& rows) {
    return WithGrid(std::make_unique<TFrm_PreStressCheck>(host, nullptr), grid, rows);
}

// The child-table editor of `kind` for the row keyed 1, with `rowCount` rows.
MakeDialog ParaForm(const QString& kind, int rowCount) {
    return [kind, rowCount](DialogHost& host, DataGrid*& grid, TableModel*& rows) {
        return WithGrid(
            std::make_unique<TParaForm>(kind, 1, rowCount, 1, host.connection(), nullptr), grid,
            rows);
    };
}

struct TypingCase {
    const char* name;
    const char* sql;
    MakeDialog make;
    int row, column;  // the cell clicked
    const char* typed;
    const char* query;     // every row of the typed column, in key order
    const char* expected;  // ... after the value landed in the clicked cell
};

std::vector<TypingCase> TypingCases() {
    return {
        {"特载轴位个数",
         "drop table if exists 特载轴位个数;"
         "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
         "insert into 特载轴位个数 values (1,0,60),(2,1.4,120),(3,3,120);",
         ParaForm(QStringLiteral("特载轴位个数"), 3), 0, 1, "31.5",
         "select group_concat(坐标, ',') from (select 坐标 from 特载轴位个数 order by 编号)",
         "31.5,1.4,3.0"},
        {"第1类截面参数",
         "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
         "至下缘高度 double);"
         "insert into 第1类截面参数 values (1,0.8,0,0),(2,1.25,0,0.2),(3,2.5,0,1.6);",
         ParaForm(QStringLiteral("组合后节线数"), 3), 0, 1, "2.75",
         "select group_concat(初始宽度, ',') from (select 初始宽度 from 第1类截面参数 order by "
         "变宽点序号)",
         "2.75,1.25,2.5"},
        {"上构截面节线设计",
         "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'否',4,4,2.5,0.5,0.2),"
         "(3,'否',4,4,1.2,0.4,0.1);",
         SectionForm, 0, 4, "2.75",
         "select group_concat(上缘计算宽度, ',') from (select 上缘计算宽度 from 截面信息 order by "
         "截面类型编号)",
         "2.75,2.5,1.2"},
        {"上构纵向信息",
         "insert into 截面信息 (截面类型编号) values (1),(2);"
         "update 上构主跨纵向信息 set 主梁计算跨径=30;"
         "delete from 上构主跨边梁纵向信息;"
         "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,7.5,1),(3,14.6,2);",
         BeamSecLoc, 1, 1, "14.9",
         "select group_concat(距左支点的距离, ',') from (select 距左支点的距离 from "
         "上构主跨边梁纵向信息 order by 截面变化点序号)",
         "0.0,14.9,14.6"},
    };
}

class GridTyping : public ProjectTest {
  protected:
    void SetUp() override {
        interval_ = QApplication::doubleClickInterval();
        // The click's wait, short so that waiting it out costs no time; the keys typed
        // within it come before any event is handled, whatever its length.
        QApplication::setDoubleClickInterval(1);
    }
    void TearDown() override {
        QApplication::setDoubleClickInterval(interval_);
        ProjectTest::TearDown();
    }
    // The first value of a query on the dialog's own connection, which sees what the dialog
    // holds until it closes.
    QString Held(const char* sql) {
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QString::fromUtf8(sql)) && q.next()) << sql;
        return q.value(0).toString();
    }
    void Show(QWidget& dialog) {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // pickLists: whether the cases' columns are drop-down cells.
    void TypeIntoEach(const std::vector<TypingCase>& cases, std::initializer_list<Timing> timings,
                      bool pickLists = false);
    int interval_ = 0;
};

// The editor open on the grid's current cell, once the events before it have come.
QWidget* OpenEditor(DataGrid* grid) {
    DriveUntil([&] { return grid->indexWidget(grid->currentIndex()) != nullptr; });
    return grid->indexWidget(grid->currentIndex());
}

// A click on the cell and a second one after the click's wait, as a user opens its editor:
// the editor, none when it did not open.
QWidget* EditCell(DataGrid* grid, int row, int column) {
    const QPoint at = CellCentre(grid, row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    return OpenEditor(grid);
}

// Clicks the case's cell (once, or twice at the timing) and types its value, and Enter.
void ClickAndType(const TypingCase& c, DataGrid* grid, Timing timing) {
    QWidget* cells = grid->viewport();
    const QPoint at = CellCentre(grid, c.row, c.column);
    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
    switch (timing) {
        case Timing::OneClickThenType:
            break;
        case Timing::SecondClickThenType:
            QTest::mouseClick(cells, Qt::LeftButton, {}, at);
            break;
        case Timing::DoubleClickThenType:
            // A double click: press, release, press, double click, release.
            QTest::mousePress(cells, Qt::LeftButton, {}, at);
            QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
            QTest::mouseRelease(cells, Qt::LeftButton, {}, at);
            break;
        case Timing::TypeAfterEditorOpened:
            QTest::mouseClick(cells, Qt::LeftButton, {}, at);
            EXPECT_NE(OpenEditor(grid), nullptr);
            break;
    }
    Type(QString::fromUtf8(c.typed));
    Key(Qt::Key_Return);  // the editor's text goes to its row
}

// Each case at each timing, on a project of its own: the value typed lands in the clicked
// cell and nothing else changes.
void GridTyping::TypeIntoEach(const std::vector<TypingCase>& cases,
                              std::initializer_list<Timing> timings, bool pickLists) {
    int serial = 0;
    for (const TypingCase& c : cases) {
        for (Timing timing : timings) {
            SCOPED_TRACE(std::string(c.name) + ", " + Name(timing));
            Open(c.sql, "t" + std::to_string(++serial) + ".vty");
            {
                RecordingHost host(db_);
                DataGrid* grid = nullptr;
                TableModel* rows = nullptr;
                auto dialog = c.make(host, grid, rows);
                Show(*dialog);
                ASSERT_EQ(!grid->pickList(c.column).isEmpty(), pickLists);
                ClickAndType(c, grid, timing);
                if (c.column < rows->fieldCount() - 1) {  // Enter in the last moves on
                    EXPECT_EQ(grid->currentIndex().row(), c.row);
                }
                rows->post();
                EXPECT_TRUE(messages_.texts().isEmpty())
                    << messages_.texts().join('|').toStdString();
                EXPECT_EQ(Held(c.query), QString::fromUtf8(c.expected));
                dialog->reject();
            }
            TearDown();
        }
    }
}

// 上构抗扭刚度's grid, no data grid: 确定 refuses an empty cell, the user clicks that cell
// (still the selected one) and types 0.07. The value goes into the cell and 确定 stores it,
// whether the keys come while the click waits to open the editor (they went nowhere, and
// the editor opened empty), after a double click or after the editor opened.
TEST_F(GridTyping, AValueTypedAfterAClickOnTheTorsionGridsSelectedCellLandsThere) {
    int serial = 0;
    for (Timing timing : {Timing::SecondClickThenType, Timing::DoubleClickThenType,
                          Timing::TypeAfterEditorOpened}) {
        SCOPED_TRACE(Name(timing));
        file_ = MakeProject(dir_.path(),
                            "update 上构主跨抗扭刚度数组 set 主梁截面形式='T梁', HBT1=1.6,"
                            " HBT2=0.2, HBT3=NULL, HBT4=0, HBT5=0.16, HBT6=0.18, HBT7=0.5,"
                            " HBT8=0;",
                            "twist" + std::to_string(++serial) + ".vty");
        db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
        {
            RecordingHost host(db_);
            TFrm_Twist dialog(host, nullptr);
            Show(dialog);
            QTableWidget* grid = dialog.StringGrid1;
            QWidget* cells = grid->viewport();
            const QPoint at = grid->visualRect(grid->model()->index(3, 1)).center();
            QTest::mouseClick(cells, Qt::LeftButton, {}, at);  // HBT[3], empty
            QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
            EXPECT_EQ(messages_.texts(), QStringList{"HBT[3]：“”不是有效的数值"});
            ASSERT_TRUE(dialog.isVisible());
            ASSERT_EQ(grid->currentIndex(), grid->model()->index(3, 1));
            // A while passes: a click right after an editor closed does not open it again.
            bool waited = false;
            QTimer::singleShot(5 * QApplication::doubleClickInterval(), [&] { waited = true; });
            ASSERT_TRUE(DriveUntil([&] { return waited; }));
            switch (timing) {
                case Timing::OneClickThenType:  // the cell is selected already
                    break;
                case Timing::SecondClickThenType:
                    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
                    break;
                case Timing::DoubleClickThenType:
                    QTest::mousePress(cells, Qt::LeftButton, {}, at);
                    QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
                    QTest::mouseRelease(cells, Qt::LeftButton, {}, at);
                    break;
                case Timing::TypeAfterEditorOpened:
                    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
                    EXPECT_TRUE(DriveUntil(
                        [&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
                    break;
            }
            Type(QStringLiteral("0.07"));
            QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
            EXPECT_EQ(messages_.texts(), QStringList{"HBT[3]：“”不是有效的数值"});  // nothing more
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.Cell(1, 3), QStringLiteral("0.07"));
        }
        EXPECT_EQ(Query("select HBT2 || ',' || HBT3 || ',' || HBT4 from 上构主跨抗扭刚度数组"),
                  "0.2,0.07,0.0");
        messages_.clear();
        ProjectTest::TearDown();  // the click's wait stays short
    }
}

// Click a cell, click it again and type: the value goes into that cell and nothing else
// changes, whether the keys come while the click waits to open the editor, after a double
// click or after the editor opened. The search of the view's keys moved them into the
// first row whose text began with the first key.
TEST_F(GridTyping, AValueTypedAfterTwoClicksLandsInTheClickedCellOnly) {
    TypeIntoEach(TypingCases(), {Timing::SecondClickThenType, Timing::DoubleClickThenType,
                                 Timing::TypeAfterEditorOpened});
}

// The drop-down cells of every grid with a pick list: a typed key replaces the value, as
// in every other cell, after one click and after two at each timing (a 截面类型 holding 2
// typed 1 became 21). A double click cycles the choice first; the typed value replaces that.
TEST_F(GridTyping, AKeyTypedIntoAPickListCellReplacesItsValue) {
    const char* estimate =
        "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计',"
        " 预应力工艺='后张法', 边中梁配筋是否相同='相同';"
        "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,0),(2,'相同',0.2,2,0);";
    const std::vector<TypingCase> cases = {
        {"上构纵向信息 截面类型",
         "insert into 截面信息 (截面类型编号) values (1),(2);"
         "update 上构主跨纵向信息 set 主梁计算跨径=30;"
         "delete from 上构主跨边梁纵向信息;"
         "insert into 上构主跨边梁纵向信息 values (1,0,2),(2,7.5,2),(3,15,2);",
         BeamSecLoc, 1, 2, "1",
         "select group_concat(截面类型号, ',') from (select 截面类型号 from "
         "上构主跨边梁纵向信息 order by 截面变化点序号)",
         "2,1,2"},
        {"截面信息 组合截面",
         "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'否',4,4,2.5,0.5,0.2);",
         SectionForm, 1, 1, "是",
         "select group_concat(组合截面, ',') from (select 组合截面 from 截面信息 order by "
         "截面类型编号)",
         "否,是"},
        {"预应力筋预估信息 本层钢束类型", estimate,
         [](DialogHost& host, DataGrid*& grid, TableModel*& rows) {
             auto d = std::make_unique<TFrm_PrestressDesign>(host, nullptr);
             d->show();
             d->PageControl1->setCurrentWidget(d->TabSheet3);
             return WithGrid(std::move(d), grid, rows);
         },
         1, 1, "不同",
         "select group_concat(本层钢束类型, ',') from (select 本层钢束类型 from "
         "后张法边梁钢束信息 order by 层数)",
         "相同,不同"},
    };
    TypeIntoEach(cases,
                 {Timing::OneClickThenType, Timing::SecondClickThenType,
                  Timing::DoubleClickThenType, Timing::TypeAfterEditorOpened},
                 true);
}

// The up and down keys in a drop-down cell step from the value the cell holds: in a
// 截面类型 cell holding 2, Down gave 2 again and Up 1 whatever the cell held, as the list
// began at its first item.
TEST_F(GridTyping, TheArrowKeysOfAPickListCellStepFromItsValue) {
    const struct {
        Qt::Key key;
        const char* expected;
    } cases[] = {{Qt::Key_Down, "1,3,3"}, {Qt::Key_Up, "1,1,3"}};
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        file_ = MakeProject(dir_.path(),
                            "insert into 截面信息 (截面类型编号) values (1),(2),(3);"
                            "update 上构主跨纵向信息 set 主梁计算跨径=30;"
                            "delete from 上构主跨边梁纵向信息;"
                            "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,7.5,2),(3,15,3);",
                            "k" + std::to_string(++serial) + ".vty");
        db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
        {
            RecordingHost host(db_);
            TBeamSecLoc dialog(host, nullptr);
            Show(dialog);
            DataGrid* grid = dialog.DBGrid1;
            ASSERT_NE(EditCell(grid, 1, 2), nullptr);
            Key(c.key);
            Key(Qt::Key_Return);
            dialog.ADOQuery1->post();
            EXPECT_EQ(Held("select group_concat(截面类型号, ',') from (select 截面类型号 from "
                           "上构主跨边梁纵向信息 order by 截面变化点序号)"),
                      QString::fromUtf8(c.expected));
            dialog.reject();
        }
        TearDown();
    }
}

// 上构纵向信息: a 截面类型 cell holding 2 clicked and typed 1, then 确定: 1 is stored.
TEST_F(GridTyping, ASectionTypeTypedOverAnotherIsStoredByOk) {
    Open(
        "insert into 截面信息 (截面类型编号) values (1),(2);"
        "update 上构主跨纵向信息 set 主梁计算跨径=30;"
        "delete from 上构主跨边梁纵向信息;"
        "insert into 上构主跨边梁纵向信息 values (1,0,2),(2,15,2);");
    {
        RecordingHost host(db_);
        TBeamSecLoc dialog(host, nullptr);
        Show(dialog);
        DataGrid* grid = dialog.DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 2));
        Type(QStringLiteral("1"));
        QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    }
    EXPECT_EQ(Query("select group_concat(截面类型号, ',') from (select 截面类型号 from "
                    "上构主跨边梁纵向信息 order by 截面变化点序号)"),
              "2,1");
}

// A press on the selected cell that ends on another cell is no click on either: no editor
// opens once the wait is over, and the cell reached keeps its value.
TEST_F(GridTyping, APressDraggedOffTheSelectedCellOpensNoEditor) {
    Open();
    TParaForm editor(QStringLiteral("特载轴位个数"), 1, 2, 1, db_, nullptr);
    Show(editor);
    DataGrid* grid = editor.DBGrid1;
    QWidget* cells = grid->viewport();
    const QPoint from = CellCentre(grid, 0, 1), to = CellCentre(grid, 1, 1);
    QTest::mouseClick(cells, Qt::LeftButton, {}, from);
    QTest::mousePress(cells, Qt::LeftButton, {}, from);
    QTest::mouseMove(cells, to);
    QTest::mouseRelease(cells, Qt::LeftButton, {}, to);
    ASSERT_EQ(grid->currentIndex(), editor.ADOQuery1->index(1, 1));
    // A timer started after the click's wait and longer than it fires after it.
    bool waited = false;
    QTimer::singleShot(5 * QApplication::doubleClickInterval(), [&] { waited = true; });
    ASSERT_TRUE(DriveUntil([&] { return waited; }));
    for (int row : {0, 1})
        EXPECT_EQ(grid->indexWidget(editor.ADOQuery1->index(row, 1)), nullptr) << row;
    EXPECT_EQ(QApplication::focusWidget(), grid);
    editor.reject();
}

// A value typed into the axle grid and into the tendon layer editor shows whole: the column
// grows to it (32.5 showed as "3…", 0.000973 as "0.…").
TEST_F(GridTyping, ATypedValueIsNeverShownCut) {
    struct Case {
        const char* kind;
        int column;
        const char* typed;
    };
    for (const Case& c : {Case{"特载轴位个数", 1, "32.5"}, Case{"本层钢束总数", 2, "0.000973"}}) {
        SCOPED_TRACE(c.kind);
        Open();
        {
            TParaForm editor(QString::fromUtf8(c.kind), 1, 2, 1, db_, nullptr);
            Show(editor);
            DataGrid* grid = editor.DBGrid1;
            const QPoint at = CellCentre(grid, 0, c.column);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            Type(QString::fromLatin1(c.typed));
            Key(Qt::Key_Return);
            EXPECT_EQ(editor.ADOQuery1->text(0, c.column), QString::fromLatin1(c.typed));
            editor.grab();
            EXPECT_EQ(ClippedTexts(editor).join('\n').toStdString(), "");
            // While it is typed too: the editor widens with its column, and the value's
            // first character stays in sight ("31.5" showed as "1.5" until Enter).
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, c.column));
            Type(QString::fromLatin1(c.typed) + QStringLiteral("25"));
            auto* typing = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            ASSERT_NE(typing, nullptr);
            typing->grab();  // lays out and scrolls the text as it is shown
            const QRect inside = typing->contentsRect().marginsRemoved(typing->textMargins());
            EXPECT_EQ(typing->cursorPositionAt(QPoint(inside.left() + 1, inside.center().y())), 0);
            EXPECT_EQ(typing->cursorPositionAt(QPoint(inside.right() - 1, inside.center().y())),
                      typing->text().size());
            Key(Qt::Key_Return);
            EXPECT_EQ(editor.ADOQuery1->text(1, c.column), QString::fromLatin1(c.typed) + "25");
            if (const char* d = std::getenv("LARKSPAN_WALK_SHOTS"))
                editor.grab().save(QString::fromUtf8(d) +
                                   QStringLiteral("/typed-%1.png").arg(c.column));
            editor.reject();
        }
        TearDown();
    }
}

// 配筋信息's estimate grid: Enter after the last row adds an empty row without an editor.
// Escape reverts a cell being typed into, then drops the row that holds nothing, keeping the
// dialog and the input of its other pages; only the Escape after those is 取消.
TEST_F(GridTyping, EscapeDropsAnEmptyNewRowBeforeItCancelsTheDialog) {
    Open(
        "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计',"
        " 预应力工艺='后张法', 边中梁配筋是否相同='相同';"
        "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,0);");
    RecordingHost host(db_);
    TFrm_PrestressDesign dialog(host, nullptr);
    Show(dialog);
    dialog.Edt_P_GJMJ->setText(QStringLiteral("2.5"));  // input on another page
    dialog.PageControl1->setCurrentWidget(dialog.TabSheet3);
    DataGrid* grid = dialog.DBGrid1;
    TableModel* rows = dialog.ADOQuery1;
    ASSERT_EQ(rows->recordCount(), 1);
    const int last = rows->fieldCount() - 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, last));
    Key(Qt::Key_Return);
    ASSERT_EQ(rows->recordCount(), 2);  // the new row, its key 2 and nothing else
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);  // no editor

    Key(Qt::Key_Right);
    Type(QStringLiteral("5"));  // an editor opens on the new row with the key
    ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr);
    Key(Qt::Key_Escape);  // the cell goes back to empty
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(rows->recordCount(), 2);

    Key(Qt::Key_Escape);  // the row goes
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(rows->state(), TableModel::State::Browse);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(dialog.Edt_P_GJMJ->text(), QStringLiteral("2.5"));

    Key(Qt::Key_Escape);  // 取消
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    EXPECT_EQ(Query("select count(*) from 后张法边梁钢束信息"), "1");
}

// A new row something was typed into is no empty row: Escape leaves it to the dialog, which
// closes as it would without the row (上构截面节线设计 keeps what was typed).
TEST_F(GridTyping, EscapeOnANewRowHoldingAValueIsTheDialogs) {
    Open("insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2);");
    RecordingHost host(db_);
    TSectionForm dialog(host, nullptr);
    Show(dialog);
    DataGrid* grid = dialog.DBGrid1;
    const int last = dialog.ADOQuery1->fieldCount() - 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, last));
    Key(Qt::Key_Return);
    ASSERT_EQ(dialog.ADOQuery1->recordCount(), 2);
    Key(Qt::Key_Right);  // 组合前节线数
    Type(QStringLiteral("4"));
    Key(Qt::Key_Return);  // the text goes to the row, the editor closes
    EXPECT_EQ(dialog.ADOQuery1->text(1, 2), QStringLiteral("4"));
    dialog.Edit1->setText(QStringLiteral("2"));  // the count the close compares
    Key(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    EXPECT_EQ(Query("select count(*) from 截面信息"), "2");
}

// 上构纵向信息's two grids each answer their own keys and titles: a title click sorts that
// grid's rows (ascending, then descending), Enter in the last cell of its last row adds a
// row to that grid alone.
TEST_F(GridTyping, EachGridOfTheLongitudinalDialogSortsAndAddsItsOwnRows) {
    Open(
        "insert into 截面信息 (截面类型编号) values (1),(2);"
        "update 控制信息 set 边中梁截面是否相同='不同';"
        "update 上构主跨纵向信息 set 主梁计算跨径=30;"
        "delete from 上构主跨边梁纵向信息; delete from 上构主跨中梁纵向信息;"
        "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,7.5,1),(3,14.6,2);"
        "insert into 上构主跨中梁纵向信息 values (1,0,2),(2,15,1);");
    RecordingHost host(db_);
    TBeamSecLoc dialog(host, nullptr);
    Show(dialog);
    const auto clickTitle = [](DataGrid* grid, int column) {
        QHeaderView* titles = grid->horizontalHeader();
        const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                        titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    };
    clickTitle(dialog.DBGrid2, 1);
    EXPECT_EQ(dialog.ADOQuery2->sortText(), QStringLiteral("距左支点的距离 ASC"));
    clickTitle(dialog.DBGrid2, 1);
    EXPECT_EQ(dialog.ADOQuery2->sortText(), QStringLiteral("距左支点的距离 DESC"));
    EXPECT_EQ(dialog.ADOQuery2->text(0, 1), QStringLiteral("15"));
    EXPECT_TRUE(dialog.ADOQuery1->sortText().isEmpty());

    DataGrid* edge = dialog.DBGrid1;
    QTest::mouseClick(edge->viewport(), Qt::LeftButton, {}, CellCentre(edge, 2, 2));
    Key(Qt::Key_Return);
    EXPECT_EQ(dialog.ADOQuery1->recordCount(), 4);
    EXPECT_EQ(dialog.ADOQuery1->text(3, 0), QStringLiteral("4"));
    EXPECT_EQ(edge->currentIndex(), dialog.ADOQuery1->index(3, 1));
    EXPECT_EQ(dialog.ADOQuery2->recordCount(), 2);
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    dialog.reject();
}

// 上构截面节线设计, the node-line editor and 钢束验算: the first Escape gives up the text of a
// cell still being typed into (the cell shows its value again) and the dialog stays; the
// next closes it, keeping what was posted and nothing of the text given up.
TEST_F(GridTyping, TheFirstEscapeRevertsACellBeingTypedIntoTheNextCloses) {
    struct Case {
        const char* name;
        const char* sql;
        MakeDialog make;
        const char* column;
        const char* query;  // the column's values in key order, as stored
    };
    const Case cases[] = {
        {"上构截面节线设计",
         "insert into 截面信息 values (1,'否',4,4,0.8,0.5,0.2),(2,'否',4,4,1.8,0.5,0.2);",
         SectionForm, "上缘计算宽度", "select group_concat(上缘计算宽度, ',') from 截面信息"},
        {"第1类截面参数",
         "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
         "至下缘高度 double);"
         "insert into 第1类截面参数 values (1,0.8,0,0),(2,1.8,0,0.2);",
         ParaForm(QStringLiteral("组合后节线数"), 2), "初始宽度",
         "select group_concat(初始宽度, ',') from 第1类截面参数"},
        {"钢束验算",
         "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='后张法';"
         "insert into 后张法边梁钢束验算信息 (钢束编号,X1,根数,张拉批次) values "
         "(1,0.8,1,1),(2,1.8,1,1);",
         PreStressCheck, "X1", "select group_concat(X1, ',') from 后张法边梁钢束验算信息"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.sql, "e" + std::to_string(++serial) + ".vty");
        {
            RecordingHost host(db_);
            DataGrid* grid = nullptr;
            TableModel* rows = nullptr;
            auto dialog = c.make(host, grid, rows);
            Show(*dialog);
            const int column = rows->fieldIndex(QString::fromUtf8(c.column));
            ASSERT_GE(column, 0);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, column));
            Type(QStringLiteral("2.2"));
            ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr);
            Key(Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(rows->text(1, column), QStringLiteral("1.8"));
            Key(Qt::Key_Escape);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        }
        EXPECT_EQ(Query(c.query), "0.8,1.8");
        TearDown();
    }
}

// The count columns' editors (截面信息's 组合后节线数, the estimate grid's 本层钢束总数) show a
// button with "…" at their right end as soon as they open; a click on it takes the count
// typed and opens the child editor with that many rows, as a double click does.
TEST_F(GridTyping, TheCountCellsButtonShowsItsMarkAndOpensTheChildEditor) {
    struct Case {
        const char* name;
        const char* sql;
        std::function<std::unique_ptr<DataEntryDialog>(DialogHost&, DataGrid*&, QStringList&)> make;
        const char* column;
        const char* opened;  // the child table and its rows
    };
    const auto record = [](QStringList& opened) {
        return [&opened](TParaForm& editor) {
            editor.FormActivate();
            opened << editor.FTableName + '/' + editor.Edit1->text();
        };
    };
    const Case cases[] = {
        {"截面信息",
         "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'否',4,4,2.5,0.5,0.2);",
         [&](DialogHost& host, DataGrid*& grid, QStringList& opened) {
             auto d = std::make_unique<TSectionForm>(host, nullptr);
             d->ShowChildEditor = record(opened);
             grid = d->DBGrid1;
             return std::unique_ptr<DataEntryDialog>(std::move(d));
         },
         "组合后节线数", "第2类截面参数/3"},
        {"预应力筋预估信息",
         "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计',"
         " 预应力工艺='后张法', 边中梁配筋是否相同='相同';"
         "insert into 后张法边梁钢束信息 values (1,'不同',0.1,2,0),(2,'不同',0.2,2,0);",
         [&](DialogHost& host, DataGrid*& grid, QStringList& opened) {
             auto d = std::make_unique<TFrm_PrestressDesign>(host, nullptr);
             d->ShowChildEditor = record(opened);
             d->show();
             d->PageControl1->setCurrentWidget(d->TabSheet3);
             grid = d->DBGrid1;
             return std::unique_ptr<DataEntryDialog>(std::move(d));
         },
         "本层钢束总数", "边梁第2层钢束信息/3"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.sql, "c" + std::to_string(++serial) + ".vty");
        {
            RecordingHost host(db_);
            DataGrid* grid = nullptr;
            QStringList opened;
            auto dialog = c.make(host, grid, opened);
            Show(*dialog);
            const int column = grid->tableModel()->fieldIndex(QString::fromUtf8(c.column));
            ASSERT_TRUE(grid->hasEllipsis(column));
            QWidget* editor = EditCell(grid, 1, column);
            ASSERT_NE(editor, nullptr);
            auto* button = editor->findChild<QToolButton*>();
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible());
            EXPECT_EQ(button->text(), QStringLiteral("…"));
            const QRect shown = button->geometry();
            EXPECT_EQ(shown.right(), editor->rect().right());
            EXPECT_GE(shown.width(), button->fontMetrics().horizontalAdvance(button->text()));
            // The mark is drawn: the button holds pixels of its text's colour.
            const QImage image = button->grab().toImage();
            const QColor ink = button->palette().color(QPalette::ButtonText);
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += std::abs(image.pixelColor(x, y).lightness() - ink.lightness()) < 60;
            EXPECT_GT(inked, 0);
            if (const char* d = std::getenv("LARKSPAN_WALK_SHOTS"))
                dialog->grab().save(QString::fromUtf8(d) +
                                    QStringLiteral("/ellipsis-%1.png").arg(serial));

            Type(QStringLiteral("3"));  // the editor opened with its text selected
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.opened)});
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
            dialog->reject();
        }
        TearDown();
    }
}

// A new row nothing was typed into is dropped when the focus leaves the grid for the count
// box, as when the user moves to another row; a row holding a typed value stays.
TEST_F(GridTyping, AnUntouchedNewRowGoesWhenTheFocusLeavesTheGrid) {
    Open("insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2);");
    RecordingHost host(db_);
    TSectionForm dialog(host, nullptr);
    Show(dialog);
    DataGrid* grid = dialog.DBGrid1;
    TableModel* rows = dialog.ADOQuery1;
    const int last = rows->fieldCount() - 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, last));
    Key(Qt::Key_Return);
    ASSERT_EQ(rows->recordCount(), 2);
    QTest::mouseClick(dialog.Edit1, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit1);
    EXPECT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(rows->state(), TableModel::State::Browse);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, last));
    Key(Qt::Key_Return);
    Key(Qt::Key_Right);  // 组合前节线数
    Type(QStringLiteral("4"));
    QTest::mouseClick(dialog.Edit1, Qt::LeftButton);
    EXPECT_EQ(rows->recordCount(), 2);
    EXPECT_EQ(rows->text(1, 2), QStringLiteral("4"));
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    dialog.Edit1->setText(QStringLiteral("2"));
    dialog.accept();
}

// The row indicator marks the current row while browsing (a triangle), a row being edited
// "I" and a new row "*"; the mark follows the current row.
TEST_F(GridTyping, TheRowIndicatorMarksTheCurrentRow) {
    Open("insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'否',4,4,2.5,0.5,0.2);");
    RecordingHost host(db_);
    TSectionForm dialog(host, nullptr);
    Show(dialog);
    DataGrid* grid = dialog.DBGrid1;
    QHeaderView* indicator = grid->verticalHeader();
    // The dark pixels of a row's section of the indicator.
    const auto inked = [&](int row) {
        const QImage image = indicator->grab().toImage();
        const int top = indicator->sectionViewportPosition(row);
        int n = 0;
        for (int y = top + 2; y < top + indicator->sectionSize(row) - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                n += image.pixelColor(x, y).lightness() < 100;
        return n;
    };
    EXPECT_EQ(grid->rowIndicator(0), DataGrid::kCurrentRowMark);
    EXPECT_EQ(grid->rowIndicator(1), QString());
    EXPECT_GT(inked(0), 0);
    EXPECT_EQ(inked(1), 0);
    if (const char* d = std::getenv("LARKSPAN_WALK_SHOTS"))
        dialog.grab().save(QString::fromUtf8(d) + QStringLiteral("/indicator.png"));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 4));
    EXPECT_EQ(grid->rowIndicator(0), QString());
    EXPECT_EQ(grid->rowIndicator(1), DataGrid::kCurrentRowMark);
    EXPECT_EQ(inked(0), 0);
    EXPECT_GT(inked(1), 0);
    Type(QStringLiteral("2.2"));
    Key(Qt::Key_Tab);  // the text goes to the row, which is being edited
    EXPECT_EQ(grid->rowIndicator(1), QStringLiteral("I"));
    const int last = dialog.ADOQuery1->fieldCount() - 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, last));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->rowIndicator(1), QString());
    EXPECT_EQ(grid->rowIndicator(2), QStringLiteral("*"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->rowIndicator(1), DataGrid::kCurrentRowMark);
    dialog.reject();
}

// The grid keeps a current row, marked, when the count box adds rows or takes them away
// (the grid reopens its rows): it showed no mark and no row took a typed key.
TEST_F(GridTyping, TheRowIndicatorMarksARowAfterTheCountChanges) {
    // Rows that hold only their keys: a lowered count deletes them without a question.
    Open("insert into 截面信息 (截面类型编号) values (1),(2);");
    RecordingHost host(db_);
    TSectionForm dialog(host, nullptr);
    Show(dialog);
    DataGrid* grid = dialog.DBGrid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 4));
    for (const int step : {+1, -1, -1}) {
        SCOPED_TRACE(step);
        dialog.UpDown1->step(step);
        ASSERT_TRUE(grid->currentIndex().isValid());
        EXPECT_EQ(grid->rowIndicator(grid->currentIndex().row()), DataGrid::kCurrentRowMark);
    }
    EXPECT_EQ(dialog.ADOQuery1->recordCount(), 1);
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    dialog.reject();
}

// Escape on a row being edited gives up the row's edits and keeps the dialog open; the next
// Escape is the dialog's. In 截面信息 a cleared key could not be left: leaving the row and
// Escape both said the key may not be empty.
TEST_F(GridTyping, EscapeGivesUpTheEditsOfTheCurrentRowInEveryGrid) {
    struct Case {
        const char* name;
        const char* sql;
        MakeDialog make;
        const char* column;
        const char* typed;  // over the selected text; empty: the text deleted
        const char* shown;  // the cell once the edits were given up
        const char* query;  // the column's values in key order, as stored after the close
        const char* stored;
    };
    const Case cases[] = {
        {"截面信息",
         "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'否',4,4,2.5,0.5,0.2),"
         "(3,'否',4,4,1.2,0.4,0.1);",
         SectionForm, "截面类型编号", "", "3",
         "select group_concat(截面类型编号, ',') from 截面信息", "1,2,3"},
        {"第1类截面参数",
         "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
         "至下缘高度 double);"
         "insert into 第1类截面参数 values (1,0.8,0,0),(2,1.8,0,0.2),(3,2.5,0,1.6);",
         ParaForm(QStringLiteral("组合后节线数"), 3), "初始宽度", "2.2", "2.5",
         "select group_concat(初始宽度, ',') from 第1类截面参数", "0.8,1.8,2.5"},
        {"上构纵向信息",
         "insert into 截面信息 (截面类型编号) values (1),(2);"
         "delete from 上构主跨边梁纵向信息;"
         "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,7.5,1),(3,15,2);",
         BeamSecLoc, "距左支点的距离", "", "15",
         "select group_concat(距左支点的距离, ',') from 上构主跨边梁纵向信息", "0.0,7.5,15.0"},
        {"钢束验算",
         "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='后张法';"
         "insert into 后张法边梁钢束验算信息 (钢束编号,X1,根数,张拉批次) values "
         "(1,0.8,1,1),(2,1.8,1,1),(3,2.4,1,1);",
         PreStressCheck, "X1", "3", "2.4",
         "select group_concat(X1, ',') from 后张法边梁钢束验算信息", "0.8,1.8,2.4"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.sql, "x" + std::to_string(++serial) + ".vty");
        {
            RecordingHost host(db_);
            DataGrid* grid = nullptr;
            TableModel* rows = nullptr;
            auto dialog = c.make(host, grid, rows);
            Show(*dialog);
            const int column = rows->fieldIndex(QString::fromUtf8(c.column));
            ASSERT_GE(column, 0);
            ASSERT_NE(EditCell(grid, 2, column), nullptr);
            if (*c.typed)
                Type(QString::fromUtf8(c.typed));
            else
                Key(Qt::Key_Backspace);
            Key(Qt::Key_Tab);  // the text goes to the row, the next cell is selected
            ASSERT_EQ(rows->state(), TableModel::State::Edit);
            Key(Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(rows->state(), TableModel::State::Browse);
            EXPECT_EQ(rows->text(2, column), QString::fromUtf8(c.shown));
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
            Key(Qt::Key_Escape);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        }
        EXPECT_EQ(Query(c.query), c.stored);
        TearDown();
    }
}

// A new row whose key was cleared takes its key again with Escape, keeping what was typed;
// the next Escape is the dialog's, which keeps the row (截面信息 has no 取消).
TEST_F(GridTyping, EscapeBringsBackTheKeyOfANewRow) {
    Open("insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2);");
    RecordingHost host(db_);
    TSectionForm dialog(host, nullptr);
    Show(dialog);
    DataGrid* grid = dialog.DBGrid1;
    TableModel* rows = dialog.ADOQuery1;
    const int last = rows->fieldCount() - 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, last));
    Key(Qt::Key_Return);
    Key(Qt::Key_Right);  // 组合前节线数
    Type(QStringLiteral("4"));
    Key(Qt::Key_Tab);
    grid->selectColumn(0);
    Key(Qt::Key_F2);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Tab);
    ASSERT_EQ(rows->text(1, 0), QString());
    Key(Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rows->text(1, 0), QStringLiteral("2"));
    EXPECT_EQ(rows->text(1, 2), QStringLiteral("4"));
    dialog.Edit1->setText(QStringLiteral("2"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    EXPECT_EQ(Query("select group_concat(截面类型编号 || ':' || 组合前节线数, ',') from 截面信息"),
              "1:4,2:4");
}

// The close box of the dialogs that keep what was typed (上构截面节线设计, the node-line
// editor, 钢束验算): a cell's text that is no number is refused, and the dialog stays open
// with the text in the cell's editor, as 关闭 keeps it; the text mended, the close box closes
// and stores it. The close box closed the dialog after the refusal and dropped the text.
TEST_F(GridTyping, TheCloseBoxKeepsACellsTextItRefused) {
    struct Case {
        const char* name;
        const char* sql;
        MakeDialog make;
        const char* column;
        const char* refusal;
        const char* query;  // the column's values in key order, as stored after the close
    };
    const Case cases[] = {
        {"上构截面节线设计", "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2);", SectionForm,
         "组合前节线数", "上构截面节线设计第1行的组合前节线数：“x”不是有效的整数",
         "select group_concat(组合前节线数, ',') from 截面信息"},
        {"第1类截面参数",
         "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
         "至下缘高度 double);"
         "insert into 第1类截面参数 values (1,0.8,0,0),(2,1.8,0,0.2);",
         ParaForm(QStringLiteral("组合后节线数"), 2), "初始宽度",
         "第1类截面参数第1行的节线宽度(m)：“x”不是有效的数值",
         "select group_concat(初始宽度, ',') from 第1类截面参数"},
        {"钢束验算",
         "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='后张法';"
         "insert into 后张法边梁钢束验算信息 (钢束编号,X1,根数,张拉批次) values "
         "(1,0.8,1,1),(2,1.8,1,1);",
         PreStressCheck, "X1", "预应力钢筋验算信息第1行的X1(m)：“x”不是有效的数值",
         "select group_concat(X1, ',') from 后张法边梁钢束验算信息"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.sql, "b" + std::to_string(++serial) + ".vty");
        {
            RecordingHost host(db_);
            DataGrid* grid = nullptr;
            TableModel* rows = nullptr;
            auto dialog = c.make(host, grid, rows);
            Show(*dialog);
            const int column = rows->fieldIndex(QString::fromUtf8(c.column));
            ASSERT_GE(column, 0);
            ASSERT_NE(EditCell(grid, 0, column), nullptr);
            Type(QStringLiteral("x"));
            dialog->close();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(c.refusal)});
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), QStringLiteral("x"));
            messages_.clear();
            editor->selectAll();
            Type(QStringLiteral("3"));
            dialog->close();
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        }
        EXPECT_EQ(Query(c.query).substr(0, 1), "3");
        TearDown();
    }
}

// A key typed over that its post refuses (cleared, or another row's) when another row is
// clicked: the error is said once, and one Escape gives the key back, as before the post;
// the next Escape closes the dialog with the keys as they were. The Escape said the error
// again.
TEST_F(GridTyping, EscapeGivesBackAKeyWhosePostWasRefused) {
    const struct {
        const char* typed;  // over row 3's key; empty: the key deleted
        const char* refusal;
    } cases[] = {
        {"", "上构截面节线设计第3行的截面类型编号不可为空值。"},
        {"1", "上构截面节线设计第3行的截面类型编号1与第1行重复。"},
        {"7", "上构截面节线设计第3行的截面类型编号应在1到3之间，而不是7。"},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        file_ = MakeProject(dir_.path(),
                            "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),"
                            "(2,'否',4,4,2.5,0.5,0.2),(3,'否',4,4,1.2,0.4,0.1);",
                            "r" + std::to_string(++serial) + ".vty");
        db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
        {
            RecordingHost host(db_);
            TSectionForm dialog(host, nullptr);
            Show(dialog);
            DataGrid* grid = dialog.DBGrid1;
            ASSERT_NE(EditCell(grid, 2, 0), nullptr);
            if (*c.typed)
                Type(QString::fromUtf8(c.typed));
            else
                Key(Qt::Key_Backspace);
            Key(Qt::Key_Return);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 4));
            EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(c.refusal)});
            messages_.clear();
            Key(Qt::Key_Escape);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
            EXPECT_EQ(dialog.ADOQuery1->text(2, 0), QStringLiteral("3"));
            EXPECT_EQ(dialog.ADOQuery1->state(), TableModel::State::Browse);
            Key(Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        }
        EXPECT_EQ(Query("select group_concat(截面类型编号, ',') from 截面信息"), "1,2,3");
        TearDown();
    }
}

// Escape on a grid with no editor open, on a row being edited: the row's edits are given up
// and the dialog stays open (上构截面节线设计 would close keeping them, the node-line editor
// post them). The value is typed and taken with Enter, which closes the editor.
TEST_F(GridTyping, EscapeWithoutAnEditorGivesUpTheRowsEdits) {
    struct Case {
        const char* name;
        const char* sql;
        MakeDialog make;
        const char* column;
        const char* query;
        const char* stored;
    };
    const Case cases[] = {
        {"上构截面节线设计",
         "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'否',4,4,2.5,0.5,0.2);",
         SectionForm, "上缘计算宽度", "select group_concat(上缘计算宽度, ',') from 截面信息",
         "1.6,2.5"},
        {"第1类截面参数",
         "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
         "至下缘高度 double);"
         "insert into 第1类截面参数 values (1,0.8,0,0),(2,1.8,0,0.2);",
         ParaForm(QStringLiteral("组合后节线数"), 2), "初始宽度",
         "select group_concat(初始宽度, ',') from 第1类截面参数", "0.8,1.8"},
        {"上构纵向信息",
         "insert into 截面信息 (截面类型编号) values (1),(2);"
         "delete from 上构主跨边梁纵向信息;"
         "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,15,2);",
         BeamSecLoc, "距左支点的距离",
         "select group_concat(距左支点的距离, ',') from 上构主跨边梁纵向信息", "0.0,15.0"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.sql, "n" + std::to_string(++serial) + ".vty");
        {
            RecordingHost host(db_);
            DataGrid* grid = nullptr;
            TableModel* rows = nullptr;
            auto dialog = c.make(host, grid, rows);
            Show(*dialog);
            const int column = rows->fieldIndex(QString::fromUtf8(c.column));
            ASSERT_GE(column, 0);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, column));
            Type(QStringLiteral("7.5"));
            Key(Qt::Key_Return);
            ASSERT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
            ASSERT_EQ(rows->state(), TableModel::State::Edit);
            Key(Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(rows->state(), TableModel::State::Browse);
            EXPECT_NE(rows->text(1, column), QStringLiteral("7.5"));
            Key(Qt::Key_Escape);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        }
        EXPECT_EQ(Query(c.query), c.stored);
        TearDown();
    }
}

// 上构纵向信息's 截面类型 with two section types: 3 typed is refused when the row is posted
// (the click on another row), as the data check refuses it, and nothing is stored; Escape
// gives the type back.
TEST_F(GridTyping, APickListValueNoneOfItsItemsIsRefusedAtThePost) {
    Open(
        "insert into 截面信息 (截面类型编号) values (1),(2);"
        "update 上构主跨纵向信息 set 主梁计算跨径=30;"
        "delete from 上构主跨边梁纵向信息;"
        "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,7.5,2),(3,15,2);");
    {
        RecordingHost host(db_);
        TBeamSecLoc dialog(host, nullptr);
        Show(dialog);
        DataGrid* grid = dialog.DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 2));
        Type(QStringLiteral("3"));
        Key(Qt::Key_Return);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 1));
        EXPECT_EQ(messages_.texts(),
                  QStringList{"主梁截面纵向变化信息第2行的截面类型应为1、2之一，而不是3。"});
        EXPECT_EQ(Held("select group_concat(截面类型号, ',') from (select 截面类型号 from "
                       "上构主跨边梁纵向信息 order by 截面变化点序号)"),
                  QStringLiteral("1,2,2"));
        Key(Qt::Key_Escape);
        EXPECT_EQ(dialog.ADOQuery1->text(1, 2), QStringLiteral("2"));
        dialog.reject();
    }
}

// Up and Down in a drop-down cell after a value was typed step from the typed value: in a
// 截面类型 cell holding 3, 1 typed and Down gives 2 (it stayed 1, stepping from the 3 the
// list stood on); in one holding 1, 3 typed and Up gives 2.
TEST_F(GridTyping, TheArrowKeysOfAPickListCellStepFromTheValueTyped) {
    const struct {
        int row;  // holding 1, 2 and 3
        const char* typed;
        Qt::Key key;
        const char* expected;
    } cases[] = {{2, "1", Qt::Key_Down, "1,2,2"}, {0, "3", Qt::Key_Up, "2,2,3"}};
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        file_ = MakeProject(dir_.path(),
                            "insert into 截面信息 (截面类型编号) values (1),(2),(3);"
                            "update 上构主跨纵向信息 set 主梁计算跨径=30;"
                            "delete from 上构主跨边梁纵向信息;"
                            "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,7.5,2),(3,15,3);",
                            "u" + std::to_string(++serial) + ".vty");
        db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
        {
            RecordingHost host(db_);
            TBeamSecLoc dialog(host, nullptr);
            Show(dialog);
            DataGrid* grid = dialog.DBGrid1;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, c.row, 2));
            Type(QString::fromUtf8(c.typed));
            Key(c.key);
            Key(Qt::Key_Return);
            dialog.ADOQuery1->post();
            EXPECT_EQ(Held("select group_concat(截面类型号, ',') from (select 截面类型号 from "
                           "上构主跨边梁纵向信息 order by 截面变化点序号)"),
                      QString::fromUtf8(c.expected));
            dialog.reject();
        }
        TearDown();
    }
}

}  // namespace
