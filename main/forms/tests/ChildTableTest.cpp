#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <string>

#include "DialogTestSupport.h"
#include "main/dialogs/ChildTable.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/DataGrid.h"
#include "main/forms/TParaForm.h"
#include "main/forms/TSectionForm.h"
#include "main/testsupport/TextFit.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

class ChildTables : public ProjectTest {
  protected:
    std::string Rows(const std::string& table, const std::string& key, const std::string& value) {
        return Query("select group_concat(k || ':' || ifnull(v, '-'), ' ') from (select [" + key +
                     "] k, [" + value + "] v from [" + table + "] order by [" + key + "])");
    }
    // Counts every statement that writes the table from now on.
    void LogWrites(const std::string& table) {
        ExecSql(file_,
                "create table 写入记录 (n int);"
                "create trigger w1 after insert on [" +
                    table +
                    "] begin insert into 写入记录 values (1); end;"
                    "create trigger w2 after update on [" +
                    table +
                    "] begin insert into 写入记录 values (1); end;"
                    "create trigger w3 after delete on [" +
                    table + "] begin insert into 写入记录 values (1); end;");
    }
};

TEST_F(ChildTables, MissingTableIsCreatedWithItsRowsAndShownInTheEditor) {
    Open();
    TParaForm editor(QStringLiteral("组合后节线数"), 3, 3, 1, db_, nullptr);
    EXPECT_EQ(editor.FTableName, QStringLiteral("第3类截面参数"));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("第3类截面参数"));
    EXPECT_EQ(Query("select group_concat(name || ' ' || lower(type), ',') from "
                    "pragma_table_info('第3类截面参数')"),
              "变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double");
    EXPECT_EQ(Rows("第3类截面参数", "变宽点序号", "初始宽度"), "1:- 2:- 3:-");

    editor.FormActivate();
    EXPECT_EQ(editor.Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(editor.ADOQuery1->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("节线宽度(m)"));
    EXPECT_EQ(editor.ADOQuery1->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("至截面下缘高度(m)"));
    EXPECT_TRUE(editor.DBGrid1->isColumnHidden(2));  // 加浇宽度 stays in the table
}

TEST_F(ChildTables, ExistingTableIsBroughtToTheCountWithKeysOneToN) {
    struct Case {
        const char* rows;  // (key, width) rows on file
        int count;
        const char* expected;
    };
    const Case cases[] = {
        {"(1,1.0),(2,2.0),(3,3.0),(4,4.0),(5,5.0)", 3, "1:1.0 2:2.0 3:3.0"},
        // A gap and a repeat are closed up in key order before rows are added.
        {"(1,1.0),(5,5.0)", 4, "1:1.0 2:5.0 3:- 4:-"},
        {"(2,2.0),(2,2.5),(1,1.0)", 3, "1:1.0 2:2.0 3:2.5"},
        {"(1,1.0),(2,2.0)", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Open(std::string("create table 第2类截面参数 (变宽点序号 LONG,初始宽度 double,"
                         "加浇宽度 double,至下缘高度 double); insert into 第2类截面参数 "
                         "(变宽点序号, 初始宽度) values ") +
             c.rows + ";");
        PrepareChildTable(db_, ChildTableFor(QStringLiteral("组合后节线数"), 2, 1), c.count);
        EXPECT_EQ(Rows("第2类截面参数", "变宽点序号", "初始宽度"), c.expected);
        TearDown();
    }
}

TEST_F(ChildTables, MatchingTableIsNotWritten) {
    Open(
        "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
        "insert into 特载轴位个数 values (1, 0, 30), (2, 3, 120);");
    LogWrites("特载轴位个数");
    // Every special vehicle uses the one table, whatever key is passed.
    const ChildTableLayout layout = ChildTableFor(QStringLiteral("特载轴位个数"), 7, 1);
    EXPECT_EQ(layout.table, QStringLiteral("特载轴位个数"));
    PrepareChildTable(db_, layout, 2);
    EXPECT_EQ(Query("select count(*) from 写入记录"), "0");
}

TEST_F(ChildTables, BadKindsAndCountsOpenNothing) {
    Open();
    EXPECT_THROW(ChildTableFor(QStringLiteral("组合前节线数"), 1, 1), DialogError);
    EXPECT_THROW(ChildTableFor(QStringLiteral("本层钢束总数"), 1, 3), DialogError);
    EXPECT_THROW(ChildTableFor(QStringLiteral("组合后节线数"), 0, 1), DatabaseError);
    EXPECT_THROW(TParaForm(QStringLiteral("组合后节线数"), 1, -2, 1, db_, nullptr), DialogError);
    EXPECT_EQ(Query("select count(*) from sqlite_master where name='第1类截面参数'"), "0");
    EXPECT_EQ(ChildTableFor(QStringLiteral("本层钢束总数"), 2, 2).table,
              QStringLiteral("中梁第2层钢束信息"));
}

// A count mistyped by some zeros opens nothing and writes nothing: adding its rows would take
// minutes or never end. As many rows as an engine reads still open.
TEST_F(ChildTables, CountsBeyondWhatTheEnginesReadOpenNothing) {
    Open();
    struct Case {
        const char* kind;
        int girderMode;
        int largest;
        const char* table;
    };
    for (const Case& c : {Case{"组合后节线数", 1, 100, "第1类截面参数"},
                          Case{"本层钢束总数", 1, 40, "边梁第1层钢束信息"},
                          Case{"本层钢束总数", 2, 40, "中梁第1层钢束信息"},
                          Case{"特载轴位个数", 1, 100, "特载轴位个数"}}) {
        SCOPED_TRACE(c.table);
        const QString kind = QString::fromUtf8(c.kind);
        for (const int mistyped : {c.largest + 1, 2000000000}) {
            try {
                TParaForm(kind, 1, mistyped, c.girderMode, db_, nullptr);
                ADD_FAILURE() << "opened with " << mistyped << " rows";
            } catch (const DialogError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("%1的行数应在0到%2之间，而不是%3")
                                           .arg(QString::fromUtf8(c.table))
                                           .arg(c.largest)
                                           .arg(mistyped));
            }
            EXPECT_EQ(Query(std::string("select count(*) from sqlite_master where name='") +
                            c.table + "'"),
                      "0");
        }
        TParaForm editor(kind, 1, c.largest, c.girderMode, db_, nullptr);
        EXPECT_EQ(Query(std::string("select count(*) from ") + c.table), std::to_string(c.largest));
    }
}

TEST_F(ChildTables, CloseButtonRefusesAPositiveAnchorDistance) {
    Open();
    TParaForm editor(QStringLiteral("本层钢束总数"), 1, 2, 1, db_, nullptr);
    EXPECT_EQ(editor.FTableName, QStringLiteral("边梁第1层钢束信息"));
    editor.FormActivate();
    // The unit may stand on a second line of the title.
    EXPECT_EQ(editor.ADOQuery1->headerData(1, Qt::Horizontal, Qt::DisplayRole)
                  .toString()
                  .remove(QLatin1Char('\n')),
              QStringLiteral("左锚点至支点距离(m)"));

    editor.ADOQuery1->setCellText(0, 1, QStringLiteral("0"));
    EXPECT_TRUE(editor.BitBtn1Click());  // 0 and empty pass; the edit is posted first
    EXPECT_EQ(Query("select 左锚点至支点距离 from 边梁第1层钢束信息 where 本层钢束编号=1"), "0.0");
    EXPECT_TRUE(messages_.texts().isEmpty());

    editor.ADOQuery1->setCellText(1, 1, QStringLiteral("0.001"));
    EXPECT_FALSE(editor.BitBtn1Click());
    EXPECT_EQ(messages_.texts(), QStringList{kAnchorDistancePositive});
}

// 关闭 makes no range test of its own: a typed value the engines would refuse is stored as
// typed and the editor closes; the data check names it with the table, the row as shown, the
// field and the range, and a computation refuses it in the same words.
TEST_F(ChildTables, CloseButtonStoresWhatTheDataCheckAndAComputationRefuse) {
    // A change point of section type 2, whose three node lines rise from the soffit; a layer
    // of one tendon; a special vehicle of one axle.
    const std::string project =
        "insert into 上构主跨边梁纵向信息 values (1,0,2);"
        "create table 第2类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        " 至下缘高度 double);"
        "insert into 第2类截面参数 values (1,0.2,0,0),(2,0.2,0,1.5),(3,0.2,0,1.8);"
        "insert into 后张法边梁钢束信息 values (1,'相同',0.1,1,5);"
        "create table 边梁第1层钢束信息 (本层钢束编号 int,左锚点至支点距离 double,"
        " 钢束面积 double,孔道面积 double);"
        "insert into 边梁第1层钢束信息 values (1,-0.4,0.001,0.004);"
        "create table 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,"
        " GT6 double,GT7 double,特载轴位个数 double);"
        "insert into 特载信息 values (1.8,2,0.6,1.3,0.5,0.5,1,1);"
        "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
        "insert into 特载轴位个数 values (1,0,100);";
    struct Case {
        const char* kind;
        int key, rows;
        int row, column;
        const char* text;
        const char* stored;  // select of the typed cell
        const char* line;    // the data check's line and the computation's refusal
    };
    const Case cases[] = {
        {"组合后节线数", 2, 3, 1, 1, "0", "select 初始宽度 from 第2类截面参数 where 变宽点序号=2",
         "第2类截面参数第2行的节线宽度(m)应大于0，而不是0"},
        {"组合后节线数", 2, 3, 1, 3, "-0.1",
         "select 至下缘高度 from 第2类截面参数 where 变宽点序号=2",
         "第2类截面参数第2行的至截面下缘高度(m)应在0到50之间，而不是-0.1"},
        {"组合后节线数", 2, 3, 2, 3, "1.2",
         "select 至下缘高度 from 第2类截面参数 where 变宽点序号=3",
         "第2类截面参数第3行的至截面下缘高度(m)不应小于第2行的1.5，而不是1.2"},
        {"组合后节线数", 2, 3, 0, 3, "1.8",
         "select 至下缘高度 from 第2类截面参数 where 变宽点序号=1",
         "第2类截面参数第3行（最后一行）的至截面下缘高度(m)应大于第1行的1.8，而不是1.8"},
        {"本层钢束总数", 1, 1, 0, 2, "1.5", "select 钢束面积 from 边梁第1层钢束信息",
         "边梁第1层钢束信息第1行的钢束面积(m2)应在0到1之间，而不是1.5"},
        {"特载轴位个数", 1, 1, 0, 2, "-5", "select 轴重 from 特载轴位个数",
         "特载轴位个数第1行的轴重(kN)应在0到100000之间，而不是-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Open(project);
        {
            TParaForm editor(Q(c.kind), c.key, c.rows, 1, db_, nullptr);
            editor.FormActivate();
            editor.ADOQuery1->setCellText(c.row, c.column, Q(c.text));
            EXPECT_TRUE(editor.BitBtn1Click());
        }
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        EXPECT_EQ(std::stod(Query(c.stored)), std::stod(c.text));  // the number typed
        EXPECT_EQ(DataCheckLines(db_, Q(c.line)), QStringList{Q(c.line)});
        EXPECT_TRUE(ComputationRefuses(db_, Q(c.line)));
        TearDown();
    }
}

// The tendon layer editor at its opening size shows its column titles with their units and
// its areas with every digit.
TEST_F(ChildTables, LayerEditorShowsTitlesAndValuesWhole) {
    Open();
    TParaForm editor(QStringLiteral("本层钢束总数"), 1, 3, 1, db_, nullptr);
    editor.FormActivate();
    for (int r = 0; r < 3; ++r) {
        editor.ADOQuery1->setCellText(r, 1, QStringLiteral("-0.35"));
        editor.ADOQuery1->setCellText(r, 2, QStringLiteral("0.0013900"));
        editor.ADOQuery1->setCellText(r, 3, QStringLiteral("0.0038485"));
        editor.ADOQuery1->post();
    }
    editor.ReopenChildTable();
    editor.show();
    editor.grab();
    EXPECT_EQ(vantry::testing::ClippedTexts(editor).join('\n').toStdString(), "");
    if (const char* d = std::getenv("LARKSPAN_WALK_SHOTS"))
        editor.grab().save(QString::fromUtf8(d) + QStringLiteral("/layer-editor.png"));
}

TEST_F(ChildTables, EnterInTheLastCellAddsOneRowWithTheNextKeyAndNoRowLacksItsKey) {
    Open();
    TParaForm editor(QStringLiteral("组合后节线数"), 1, 0, 1, db_, nullptr);
    editor.FormActivate();
    editor.DBGrid1->selectColumn(1);
    editor.DBGrid1KeyDown(Qt::Key_Return);  // not the last column: left to the grid
    EXPECT_EQ(editor.ADOQuery1->recordCount(), 0);

    editor.DBGrid1->selectColumn(3);
    editor.DBGrid1KeyDown(Qt::Key_Tab);  // another key: no row
    EXPECT_EQ(editor.ADOQuery1->recordCount(), 0);
    editor.DBGrid1KeyDown(Qt::Key_Return);  // an empty grid gets a row keyed 1
    ASSERT_EQ(editor.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(editor.ADOQuery1->text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(editor.DBGrid1->selectedColumn(), 1);  // typing starts after the key
    editor.ADOQuery1->setCellText(0, 1, QStringLiteral("1.6"));
    editor.DBGrid1->selectCell(0, 3);
    editor.DBGrid1KeyDown(Qt::Key_Enter);
    ASSERT_EQ(editor.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(editor.ADOQuery1->text(1, 0), QStringLiteral("2"));
    EXPECT_EQ(Query("select count(*) from 第1类截面参数"), "1");  // the first row was posted
    editor.ADOQuery1->setCellText(1, 3, QStringLiteral("0.2"));
    // Enter in the last cell of a row that is not the last moves down and adds nothing.
    editor.DBGrid1->selectCell(0, 3);
    EXPECT_EQ(Query("select group_concat(变宽点序号 || ':' || ifnull(至下缘高度, '-'), ',') "
                    "from 第1类截面参数"),
              "1:-,2:0.2");
    editor.DBGrid1KeyDown(Qt::Key_Return);
    EXPECT_EQ(editor.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(editor.DBGrid1->selectedRow(), 1);

    // A key cleared by the user is refused at the post, naming the table, row and column.
    editor.ADOQuery1->setCellText(1, 0, QString());
    EXPECT_THROW(editor.ADOQuery1->post(), DialogError);
    EXPECT_EQ(Query("select count(*) from 第1类截面参数 where 变宽点序号 is null"), "0");
    editor.ADOQuery1->cancel();
    // Closing drops an untouched new row.
    editor.DBGrid1->selectCell(1, 3);
    editor.DBGrid1KeyDown(Qt::Key_Return);
    EXPECT_EQ(editor.ADOQuery1->recordCount(), 3);
    EXPECT_TRUE(editor.BitBtn1Click());
    EXPECT_EQ(Query("select group_concat(变宽点序号, ',') from 第1类截面参数"), "1,2");
}

// 关闭 posts a new row that holds a typed value, as the close box does, the value still in
// its cell's editor too, and drops one that nothing was typed into.
TEST_F(ChildTables, CloseButtonPostsATypedNewRow) {
    enum class Typed { Posted, InEditor, Nothing };
    for (const Typed typed : {Typed::Posted, Typed::InEditor, Typed::Nothing}) {
        SCOPED_TRACE(static_cast<int>(typed));
        Open();
        {
            TParaForm editor(QStringLiteral("组合后节线数"), 1, 2, 1, db_, nullptr);
            editor.show();
            editor.activateWindow();
            const int added = editor.ADOQuery1->appendRow();  // the navigator's 插入记录
            EXPECT_EQ(editor.ADOQuery1->text(added, 0), QStringLiteral("3"));
            const QModelIndex cell = editor.ADOQuery1->index(added, 1);
            if (typed == Typed::Posted)
                editor.ADOQuery1->setCellText(added, 1, QStringLiteral("1.6"));
            if (typed == Typed::InEditor) {
                editor.DBGrid1->setCurrentIndex(cell);
                editor.DBGrid1->edit(cell);
                auto* line = qobject_cast<QLineEdit*>(editor.DBGrid1->indexWidget(cell));
                ASSERT_NE(line, nullptr);
                line->setFocus();
                line->setText(QStringLiteral("1.6"));
            }
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            EXPECT_FALSE(editor.isVisible());
        }
        EXPECT_EQ(Rows("第1类截面参数", "变宽点序号", "初始宽度"),
                  typed == Typed::Nothing ? "1:- 2:-" : "1:- 2:- 3:1.6");
        TearDown();
    }
}

// Enter in a cell editor: the grid takes the typed text and closes the editor once, and the
// view is not asked later to take it again from the editor it has closed.
QStringList* viewWarnings = nullptr;
void RecordViewWarnings(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (viewWarnings && text.contains(QStringLiteral("QAbstractItemView")))
        *viewWarnings << text;
}

TEST_F(ChildTables, EnterInACellEditorStoresTheTypedValue) {
    Open();
    QStringList warnings;
    viewWarnings = &warnings;
    const QtMessageHandler before = qInstallMessageHandler(RecordViewWarnings);
    {
        TParaForm editor(QStringLiteral("特载轴位个数"), 2, 2, 1, db_, nullptr);
        editor.show();
        DataGrid* grid = editor.DBGrid1;
        const auto typeAndEnter = [&](int row, const char* column, const char* text) {
            const QModelIndex at =
                grid->model()->index(row, editor.ADOQuery1->fieldIndex(QString::fromUtf8(column)));
            grid->setCurrentIndex(at);
            grid->edit(at);
            auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(at));
            ASSERT_NE(cell, nullptr);
            cell->setText(QString::fromUtf8(text));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(cell, &enter);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(grid->indexWidget(at), nullptr);  // the editor is closed
        };
        typeAndEnter(0, "坐标", "1.4");  // not the last column: taken into the row
        EXPECT_EQ(editor.ADOQuery1->text(0, 1), QStringLiteral("1.4"));
        typeAndEnter(0, "轴重", "140");  // the last column: on to the next row, this one posted
        EXPECT_EQ(grid->selectedRow(), 1);
        EXPECT_EQ(editor.ADOQuery1->state(), TableModel::State::Browse);
        EXPECT_TRUE(editor.BitBtn1Click());  // 关闭 keeps what was posted
    }
    EXPECT_EQ(Rows("特载轴位个数", "编号", "轴重"), "1:140.0 2:-");
    EXPECT_EQ(Rows("特载轴位个数", "编号", "坐标"), "1:1.4 2:-");
    qInstallMessageHandler(before);
    viewWarnings = nullptr;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The node-line editor opened from 上构截面节线设计 is centred over the main window, as the
// dialog it comes from is: centred over that dialog with a frame guessed at each level, it
// sat 20 pixels left of the main window's centre and 80 above it.
TEST_F(ChildTables, TheEditorIsCentredOverTheMainWindow) {
    Open("insert into 截面信息 values (1,'否',4,3,1.6,0.5,0.2);");
    QWidget main;                         // the main window
    main.setGeometry(100, 80, 731, 477);  // centred at (465, 318)
    main.show();
    RecordingHost host(db_);
    TSectionForm sections(host, &main);
    QPoint editorCentre;
    sections.ShowChildEditor = [&](TParaForm& editor) {
        editor.show();
        editorCentre = editor.geometry().center();
        editor.reject();
    };
    sections.show();
    EXPECT_EQ(sections.geometry().center(), main.geometry().center());
    sections.DBGrid1->selectCell(0, sections.ADOQuery1->fieldIndex(QStringLiteral("组合后节线数")));
    sections.DBGrid1DblClick();
    EXPECT_EQ(editorCentre, QPoint(465, 318));
    EXPECT_EQ(editorCentre, main.geometry().center());
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    sections.reject();
}

}  // namespace
