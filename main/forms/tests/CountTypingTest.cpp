// The count boxes beside the grids, as a user types into them on the shown dialogs: a count
// typed and left (a click into the grid) applies nothing, Enter applies it, and in the
// dialogs without 取消 a lowered count that deletes rows holding values asks first, naming
// them. Escape after a typed count adds no rows.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "main/dialogs/TableModel.h"
#include "main/forms/DataGrid.h"
#include "main/forms/TBeamSecLoc.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/forms/TSectionForm.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

// A click into the count box, its text selected and a count typed over it.
void TypeCount(QLineEdit* edit, const char* count) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromLatin1(count));
}

struct Shown {
    std::unique_ptr<DataEntryDialog> dialog;
    QLineEdit* count = nullptr;
    DataGrid* grid = nullptr;
};

struct CountCase {
    const char* name;
    const char* sql;  // the count's table holds rows 1 and 2, both with values
    // The dialog, not yet shown, with its count box and grid.
    std::function<Shown(DialogHost&)> make;
    // After the dialog is shown: the page of the count box.
    std::function<void(DataEntryDialog&)> toPage;
    const char* keys;       // the keys of the count's table, in key order
    bool asks;              // no 取消: the rows are not deleted unasked
    QString question;       // ... the question that names them
    const char* typedLeft;  // the count box's text after 1 was typed and the grid clicked
};

const char* kSections =
    "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'否',4,4,2.5,0.5,0.2);";

const char* kStations =
    "insert into 截面信息 (截面类型编号) values (1),(2);"
    "update 控制信息 set 边中梁截面是否相同='不同';"
    "update 上构主跨纵向信息 set 主梁计算跨径=30;"
    "delete from 上构主跨边梁纵向信息; delete from 上构主跨中梁纵向信息;"
    "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,15,2);"
    "insert into 上构主跨中梁纵向信息 values (1,0,2),(2,15,1);";

const char* kEstimate =
    "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计',"
    " 预应力工艺='后张法', 边中梁配筋是否相同='不同';"
    "update 预应力筋设计 set 边中梁钢束预估信息='不同';"
    "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,0),(2,'相同',0.2,2,0);"
    "insert into 后张法中梁钢束信息 values (1,'相同',0.1,2,0),(2,'相同',0.2,2,0);";

const char* kCheck =
    "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋验算',"
    " 预应力工艺='后张法', 边中梁配筋是否相同='不同';"
    "insert into 后张法边梁钢束验算信息 (钢束编号,X1,Y1,X2,Y2,半径,钢束面积,孔道面积,根数,张拉批次)"
    " values (1,-0.3,1.2,5,0.1,20,0.001,0.005,1,1),(2,-0.3,1.4,6,0.2,20,0.001,0.005,1,2);"
    "insert into 后张法中梁钢束验算信息 (钢束编号,X1,Y1,X2,Y2,半径,钢束面积,孔道面积,根数,张拉批次)"
    " values (1,-0.3,1.2,5,0.1,20,0.001,0.005,1,1),(2,-0.3,1.4,6,0.2,20,0.001,0.005,1,2);";

void NoPage(DataEntryDialog&) {}

template <typename Form>
Shown Make(DialogHost& host, QLineEdit* Form::*count, DataGrid* Form::*grid) {
    auto form = std::make_unique<Form>(host, nullptr);
    Shown shown;
    shown.count = (*form).*count;
    shown.grid = (*form).*grid;
    shown.dialog = std::move(form);
    return shown;
}

QString Deletes(const char* count, const char* key) {
    return QStringLiteral("%1改为1将删除%2为2的行，行中的数据随之删除，不能恢复。是否删除？")
        .arg(QString::fromUtf8(count), QString::fromUtf8(key));
}

std::vector<CountCase> CountCases() {
    const auto keysOf = [](const char* table, const char* key) {
        return std::string("select group_concat(k, ',') from (select ") + key + " as k from " +
               table + " order by " + key + ")";
    };
    static const std::string sections = keysOf("截面信息", "截面类型编号");
    static const std::string edgeStations = keysOf("上构主跨边梁纵向信息", "截面变化点序号");
    static const std::string middleStations = keysOf("上构主跨中梁纵向信息", "截面变化点序号");
    static const std::string edgeLayers = keysOf("后张法边梁钢束信息", "层数");
    static const std::string middleLayers = keysOf("后张法中梁钢束信息", "层数");
    static const std::string edgeTendons = keysOf("后张法边梁钢束验算信息", "钢束编号");
    static const std::string middleTendons = keysOf("后张法中梁钢束验算信息", "钢束编号");
    const auto estimatePage = [](int girder) {
        return [girder](DataEntryDialog& d) {
            auto& f = static_cast<TFrm_PrestressDesign&>(d);
            f.PageControl1->setCurrentWidget(f.TabSheet3);
            f.PageControl2->setCurrentIndex(girder);
        };
    };
    return {
        {"截面类型总数", kSections,
         [](DialogHost& h) { return Make(h, &TSectionForm::Edit1, &TSectionForm::DBGrid1); },
         NoPage, sections.c_str(), true, Deletes("截面类型总数", "截面类型编号"), "1"},
        {"边梁截面变化点总数",
         kStations,
         [](DialogHost& h) { return Make(h, &TBeamSecLoc::Edit1, &TBeamSecLoc::DBGrid1); },
         NoPage,
         edgeStations.c_str(),
         false,
         {},
         "1"},
        {"中梁截面变化点总数",
         kStations,
         [](DialogHost& h) { return Make(h, &TBeamSecLoc::Edit2, &TBeamSecLoc::DBGrid2); },
         NoPage,
         middleStations.c_str(),
         false,
         {},
         "1"},
        {"预估边梁层数",
         kEstimate,
         [](DialogHost& h) {
             return Make(h, &TFrm_PrestressDesign::Edt_Beam1, &TFrm_PrestressDesign::DBGrid1);
         },
         estimatePage(0),
         edgeLayers.c_str(),
         false,
         {},
         "1"},
        {"预估中梁层数",
         kEstimate,
         [](DialogHost& h) {
             return Make(h, &TFrm_PrestressDesign::Edt_Beam2, &TFrm_PrestressDesign::DBGrid2);
         },
         estimatePage(1),
         middleLayers.c_str(),
         false,
         {},
         "1"},
        // A click on a cell shows the row count again.
        {"边梁钢束类型总数", kCheck,
         [](DialogHost& h) {
             return Make(h, &TFrm_PreStressCheck::Edit1, &TFrm_PreStressCheck::DBGrid1);
         },
         NoPage, edgeTendons.c_str(), true, Deletes("边梁钢束类型总数", "钢束编号"), "2"},
        {"中梁钢束类型总数", kCheck,
         [](DialogHost& h) {
             return Make(h, &TFrm_PreStressCheck::Edit2, &TFrm_PreStressCheck::DBGrid2);
         },
         [](DataEntryDialog& d) {
             static_cast<TFrm_PreStressCheck&>(d).PageControl1->setCurrentIndex(1);
         },
         middleTendons.c_str(), true, Deletes("中梁钢束类型总数", "钢束编号"), "2"},
    };
}

class CountTyping : public ProjectTest {
  protected:
    // The first value of a query on the dialog's own connection, which sees what the dialog
    // holds until it closes.
    std::string Held(const char* sql) {
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QString::fromUtf8(sql)) && q.next()) << sql;
        return q.value(0).toString().toStdString();
    }
    void Show(QWidget& dialog) {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
};

// 1 typed over a count of 2 and a click into the grid: nothing deleted. Enter then applies
// it: at once where 取消 can still give it up, else after a question naming row 2, whose No
// keeps the row and shows the count again. 4 typed and Escape: no row added, whether the
// dialog stays (上构截面节线设计 names the count that differs from the rows) or closes.
TEST_F(CountTyping, ATypedCountAppliesOnlyOnEnterAndAsksBeforeRowsGoForGood) {
    int serial = 0;
    for (const CountCase& c : CountCases()) {
        SCOPED_TRACE(c.name);
        Open(c.sql, "c" + std::to_string(++serial) + ".vty");
        {
            RecordingHost host(db_);
            Shown shown = c.make(host);
            Show(*shown.dialog);
            c.toPage(*shown.dialog);
            QLineEdit* count = shown.count;
            DataGrid* grid = shown.grid;
            ASSERT_TRUE(count->isVisible() && grid->isVisible());
            ASSERT_EQ(count->text(), QStringLiteral("2"));
            ASSERT_EQ(Held(c.keys), "1,2");

            TypeCount(count, "1");
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, 1)).center());
            EXPECT_NE(QApplication::focusWidget(), count);
            EXPECT_EQ(Held(c.keys), "1,2");
            EXPECT_EQ(count->text(), QString::fromLatin1(c.typedLeft));
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();

            TypeCount(count, "1");
            QTest::keyClick(count, Qt::Key_Return);
            if (c.asks) {
                const QString& question = c.question;
                ASSERT_EQ(messages_.messages().size(), 1u);
                EXPECT_EQ(messages_.messages().front().kind, ui::MessageKind::Question);
                EXPECT_EQ(messages_.texts().front(), question);
                messages_.clear();
                EXPECT_EQ(Held(c.keys), "1,2");  // answered No
                EXPECT_EQ(count->text(), QStringLiteral("2"));
                TypeCount(count, "1");
                messages_.queueAnswer(QMessageBox::Yes);
                QTest::keyClick(count, Qt::Key_Return);
                EXPECT_EQ(messages_.texts(), QStringList{question});
                messages_.clear();
            }
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
            EXPECT_EQ(Held(c.keys), "1");
            EXPECT_EQ(count->text(), QStringLiteral("1"));
            EXPECT_TRUE(shown.dialog->isVisible());  // Enter pressed no button

            TypeCount(count, "4");
            QTest::keyClick(count, Qt::Key_Escape);
            if (shown.dialog->isVisible()) {
                EXPECT_EQ(messages_.texts(), QStringList{kSectionCountMismatch});
                EXPECT_EQ(Held(c.keys), "1");
                messages_.clear();
            }
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        }
        // Closed: what 取消 gave up is gone, what a dialog without it deleted stays deleted,
        // and nothing was added.
        EXPECT_EQ(Query(c.keys), c.asks ? "1" : "1,2");
        TearDown();
    }
}

// A count typed and not yet applied when 确定 or 关闭 is pressed is what the user wants
// saved: it is applied as Enter applies it before the dialog saves, in 钢束验算 (no 取消)
// after the question naming the rows that go, whose No keeps the dialog open with the count
// back. 上构截面节线设计 applies nothing and names the count that differs from the rows.
TEST_F(CountTyping, ConfirmingTheDialogAppliesATypedCountFirst) {
    struct Case {
        const char* name;
        const char* sql;  // the count's table holds rows 1 to 3 (1 and 2 for 截面类型总数)
        std::function<Shown(DialogHost&)> make;
        std::function<void(DataEntryDialog&)> toPage;
        std::function<QPushButton*(DataEntryDialog&)> confirm;
        const char* keys;
        const char* typed;
        const char* applied;  // the keys after 确定 or 关闭
        QString question;     // asked before rows holding values go
    };
    const std::string stations =
        std::string(kStations) + "insert into 上构主跨边梁纵向信息 values (3,20,1);";
    const std::string estimate =
        std::string(kEstimate) + "insert into 后张法中梁钢束信息 values (3,'相同',0.3,2,0);" + [] {
            // Each layer's tendons, so that 确定 finds the layers whole.
            std::string sql;
            for (const char* girder : {"边梁", "中梁"})
                for (const char* layer : {"1", "2"})
                    sql += std::string("create table ") + girder + "第" + layer +
                           "层钢束信息 (本层钢束编号 int,左锚点至支点距离 double,钢束面积 "
                           "double,孔道面积 double); insert into " +
                           girder + "第" + layer + "层钢束信息 values (1,0.5,0.001,0.005);";
            return sql;
        }();
    const std::string check =
        std::string(kCheck) +
        "insert into 后张法边梁钢束验算信息 (钢束编号,X1,Y1,X2,Y2,半径,钢束面积,"
        "孔道面积,根数,张拉批次) values (3,-0.3,1.6,7,0.3,20,0.001,0.005,1,1);";
    const std::string edgeStations =
        "select group_concat(截面变化点序号, ',') from (select "
        "截面变化点序号 from 上构主跨边梁纵向信息 order by 1)";
    const std::string middleStations =
        std::string(kStations) + "insert into 上构主跨中梁纵向信息 values (3,20,1);";
    const std::string middleStationKeys =
        "select group_concat(截面变化点序号, ',') from (select "
        "截面变化点序号 from 上构主跨中梁纵向信息 order by 1)";
    const std::string middleLayers =
        "select group_concat(层数, ',') from (select 层数 from 后张法中梁钢束信息 order by 1)";
    const std::string edgeTendons =
        "select group_concat(钢束编号, ',') from (select 钢束编号 "
        "from 后张法边梁钢束验算信息 order by 1)";
    const std::string sectionKeys =
        "select group_concat(截面类型编号, ',') from (select "
        "截面类型编号 from 截面信息 order by 1)";
    const Case cases[] = {
        {"截面变化点总数",
         stations.c_str(),
         [](DialogHost& h) { return Make(h, &TBeamSecLoc::Edit1, &TBeamSecLoc::DBGrid1); },
         NoPage,
         [](DataEntryDialog& d) { return static_cast<TBeamSecLoc&>(d).Btn_OK; },
         edgeStations.c_str(),
         "2",
         "1,2",
         {}},
        // The middle girder's count too, when the edge girder's is left as it was.
        {"中梁截面变化点总数",
         middleStations.c_str(),
         [](DialogHost& h) { return Make(h, &TBeamSecLoc::Edit2, &TBeamSecLoc::DBGrid2); },
         NoPage,
         [](DataEntryDialog& d) { return static_cast<TBeamSecLoc&>(d).Btn_OK; },
         middleStationKeys.c_str(),
         "2",
         "1,2",
         {}},
        {"预估中梁层数",
         estimate.c_str(),
         [](DialogHost& h) {
             return Make(h, &TFrm_PrestressDesign::Edt_Beam2, &TFrm_PrestressDesign::DBGrid2);
         },
         [](DataEntryDialog& d) {
             auto& f = static_cast<TFrm_PrestressDesign&>(d);
             f.PageControl1->setCurrentWidget(f.TabSheet3);
             f.PageControl2->setCurrentIndex(1);
         },
         [](DataEntryDialog& d) { return static_cast<TFrm_PrestressDesign&>(d).Button1; },
         middleLayers.c_str(),
         "2",
         "1,2",
         {}},
        {"钢束类型总数", check.c_str(),
         [](DialogHost& h) {
             return Make(h, &TFrm_PreStressCheck::Edit1, &TFrm_PreStressCheck::DBGrid1);
         },
         NoPage, [](DataEntryDialog& d) { return static_cast<TFrm_PreStressCheck&>(d).Button2; },
         edgeTendons.c_str(), "1", "1",
         QStringLiteral(
             "边梁钢束类型总数改为1将删除钢束编号为2、3的行，行中的数据随之删除，不能恢复。"
             "是否删除？")},
        {"截面类型总数", kSections,
         [](DialogHost& h) { return Make(h, &TSectionForm::Edit1, &TSectionForm::DBGrid1); },
         NoPage, [](DataEntryDialog&) { return nullptr; }, sectionKeys.c_str(), "1", "1,2",
         kSectionCountMismatch},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.sql, "d" + std::to_string(++serial) + ".vty");
        {
            RecordingHost host(db_);
            Shown shown = c.make(host);
            Show(*shown.dialog);
            c.toPage(*shown.dialog);
            const std::string before = Held(c.keys);
            const QString count = QString::fromLatin1(
                std::to_string(std::count(before.begin(), before.end(), ',') + 1).c_str());
            ASSERT_EQ(shown.count->text(), count);

            // 确定 or 关闭 (上构截面节线设计 has only its close box).
            const auto confirm = [&] {
                if (QPushButton* button = c.confirm(*shown.dialog))
                    QTest::mouseClick(button, Qt::LeftButton);
                else
                    shown.dialog->close();
            };
            TypeCount(shown.count, c.typed);
            confirm();
            const bool closeBoxOnly = c.confirm(*shown.dialog) == nullptr;
            if (!c.question.isEmpty()) {
                // Answered No, or told that the count differs: the rows stay, the dialog open.
                EXPECT_EQ(messages_.texts(), QStringList{c.question});
                messages_.clear();
                EXPECT_TRUE(shown.dialog->isVisible());
                EXPECT_EQ(Held(c.keys), before);
                EXPECT_EQ(shown.count->text(), closeBoxOnly ? QString::fromLatin1(c.typed) : count);
            }
            if (!c.question.isEmpty() && !closeBoxOnly) {
                TypeCount(shown.count, c.typed);
                messages_.queueAnswer(QMessageBox::Yes);
                confirm();
                EXPECT_EQ(messages_.texts(), QStringList{c.question});
                messages_.clear();
            }
            EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
            EXPECT_EQ(shown.dialog->isVisible(), closeBoxOnly);
        }
        EXPECT_EQ(Query(c.keys), c.applied);
        messages_.clear();
        TearDown();
    }
}

}  // namespace
