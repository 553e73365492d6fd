#include <gtest/gtest.h>
#include <QLineEdit>
#include <QMessageBox>

#include "DialogTestSupport.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/DataGrid.h"
#include "main/forms/TParaForm.h"
#include "main/forms/TSectionForm.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

class SectionForm : public HostedDialogTest<TSectionForm> {
  protected:
    // Child editors are not shown; their tables and counts are recorded.
    void BeforeActivate() override {
        form_->ShowChildEditor = [this](TParaForm& editor) {
            editor.FormActivate();
            opened_ << editor.FTableName + '/' + editor.Edit1->text();
        };
    }
    std::string Keys() {
        return Query(
            "select ifnull(group_concat(k, ','), '') from "
            "(select 截面类型编号 k from 截面信息 order by 截面类型编号)");
    }
    void Click(int delta) { form_->UpDown1->step(delta); }
    int Column(const char* name) { return form_->ADOQuery1->fieldIndex(QString::fromUtf8(name)); }

    QStringList opened_;
};

const char* kFourTypes =
    "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2),(2,'是',5,6,1.8,0.5,0.2),"
    "(3,'否',4,0,1.2,0.4,0.1),(4,'是',4,3,2.0,0.6,0.25);";

TEST_F(SectionForm, ArrowsAddRowsHoldingOnlyTheirKeyAndRemoveTheLargestKeys) {
    Start("insert into 截面信息 (截面类型编号, 组合截面) values (1,'否'),(2,'是');");
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("2"));
    Click(+1);
    Click(+1);
    EXPECT_EQ(Keys(), "1,2,3,4");
    EXPECT_EQ(Query("select count(*) from 截面信息 where 截面类型编号 > 2 and 组合截面 is null"),
              "2");
    EXPECT_EQ(form_->ADOQuery1->recordCount(), 4);
    // Rows holding only their key go unasked; the others after a question (no 取消 here).
    Click(-1);
    Click(-1);
    EXPECT_TRUE(messages_.texts().isEmpty());
    messages_.queueAnswer(QMessageBox::Yes);
    Click(-1);
    EXPECT_EQ(Keys(), "1");
    messages_.queueAnswer(QMessageBox::Yes);
    Click(-1);
    EXPECT_EQ(Keys(), "");
    EXPECT_EQ(messages_.texts(),
              (QStringList{RowsDeletedQuestion(QStringLiteral("截面类型总数"), 1,
                                               QStringLiteral("截面类型编号"), {"2"}),
                           RowsDeletedQuestion(QStringLiteral("截面类型总数"), 0,
                                               QStringLiteral("截面类型编号"), {"1"})}));
    Click(-1);  // the arrows stop at 0
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(form_->FormClose());
}

TEST_F(SectionForm, CountChangesAfterASortKeepKeysOneToN) {
    Start(kFourTypes);
    // Sorted so that the row keyed 2 is last and the row keyed 4 first.
    form_->DBGrid1TitleClick(Column("上缘计算宽度"));  // ASC
    form_->DBGrid1TitleClick(Column("组合前节线数"));  // DESC: 5, 4, 4, 4
    EXPECT_EQ(form_->ADOQuery1->sortText(), QStringLiteral("组合前节线数 DESC"));
    EXPECT_EQ(form_->ADOQuery1->text(0, 0), QStringLiteral("2"));
    form_->Edit1->setText(QStringLiteral("6"));
    form_->UpDown1Click();
    EXPECT_EQ(Keys(), "1,2,3,4,5,6");
    form_->DBGrid1TitleClick(Column("组合截面"));
    form_->Edit1->setText(QStringLiteral("2"));
    messages_.queueAnswer(QMessageBox::Yes);
    form_->UpDown1Click();
    EXPECT_EQ(messages_.texts(), QStringList{RowsDeletedQuestion(QStringLiteral("截面类型总数"), 2,
                                                                 QStringLiteral("截面类型编号"),
                                                                 {"3", "4", "5", "6"})});
    EXPECT_EQ(Keys(), "1,2");
    EXPECT_EQ(Query("select 组合后节线数 from 截面信息 where 截面类型编号=2"), "6");
    // The reopened grid is in key order again.
    EXPECT_TRUE(form_->ADOQuery1->sortText().isEmpty());
    EXPECT_EQ(form_->ADOQuery1->text(1, 0), QStringLiteral("2"));
}

TEST_F(SectionForm, CountTextThatIsNoIntegerChangesNothing) {
    Start(kFourTypes);
    form_->Edit1->setText(QStringLiteral("3.5"));
    EXPECT_THROW(form_->UpDown1Click(), ConversionError);
    EXPECT_EQ(Keys(), "1,2,3,4");
}

TEST_F(SectionForm, DoubleClickOnTheCountOpensTheNodeLinesOfThatType) {
    Start(kFourTypes);
    const int count = Column("组合后节线数");
    EXPECT_TRUE(form_->DBGrid1->hasEllipsis(count));
    form_->DBGrid1->selectCell(1, count);
    form_->DBGrid1DblClick();
    form_->DBGrid1->selectCell(2, count);  // a count of 0 opens nothing
    form_->DBGrid1DblClick();
    form_->DBGrid1->selectCell(3, count);
    form_->DBGrid1EditButtonClick();
    EXPECT_EQ(opened_,
              (QStringList{QStringLiteral("第2类截面参数/6"), QStringLiteral("第4类截面参数/3")}));
    EXPECT_EQ(Query("select count(*) || '/' || max(变宽点序号) from 第2类截面参数"), "6/6");

    // A key changed by hand to one past the rows is refused before anything opens: the
    // types stay numbered 1 to n, and 第2类截面参数 stays the second type's.
    form_->ADOQuery1->setCellText(1, 0, QStringLiteral("5"));
    form_->DBGrid1->selectCell(1, count);
    try {
        form_->DBGrid1DblClick();
        ADD_FAILURE() << "the key 5 was posted";
    } catch (const DialogError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("上构截面节线设计第2行的截面类型编号应在1到4之间，而不是5。"));
    }
    EXPECT_EQ(opened_.size(), 2);
    form_->ADOQuery1->cancel();
    EXPECT_EQ(Query("select group_concat(截面类型编号, ',') from 截面信息"), "1,2,3,4");

    // A row without a key.
    form_->ADOQuery1->setCellText(3, 0, QString());
    form_->DBGrid1->selectCell(3, count);
    form_->DBGrid1DblClick();
    EXPECT_EQ(messages_.texts(), QStringList{kFirstColumnEmpty});
    EXPECT_EQ(opened_.size(), 2);
}

TEST_F(SectionForm, DoubleClickCyclesTheCompositeChoice) {
    Start("insert into 截面信息 (截面类型编号, 组合截面) values (1,'否'),(2,'是'),(3,'部分');");
    const int choice = Column("组合截面");
    EXPECT_EQ(form_->DBGrid1->pickList(choice),
              (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
    for (int row = 0; row < 3; ++row) {
        form_->DBGrid1->selectCell(row, choice);
        form_->DBGrid1DblClick();
    }
    EXPECT_EQ(Query("select group_concat(组合截面, ',') from (select 组合截面 from 截面信息 "
                    "order by 截面类型编号)"),
              "是,否,部分");
}

TEST_F(SectionForm, ClosingWithACountThatDiffersFromTheRowsIsRefused) {
    Start("insert into 截面信息 (截面类型编号) values (1);");
    // A row appended with Enter and typed into is not counted by the edit.
    form_->DBGrid1->selectCell(0, form_->ADOQuery1->fieldCount() - 1);
    form_->DBGrid1KeyDown(Qt::Key_Return);
    form_->ADOQuery1->setCellText(1, 0, QStringLiteral("2"));
    EXPECT_FALSE(form_->FormClose());
    EXPECT_EQ(messages_.texts(), QStringList{kSectionCountMismatch});
    EXPECT_EQ(Keys(), "1,2");  // the pending row was posted
    // The up arrow reaches the row count and inserts nothing.
    Click(+1);
    EXPECT_EQ(Keys(), "1,2");
    EXPECT_TRUE(form_->FormClose());
}

// Closing is the dialog's only way out: the close box keeps a cell still being typed into,
// also when the count then keeps the dialog open.
TEST_F(SectionForm, TheCloseBoxKeepsACellStillBeingTypedInto) {
    Start("insert into 截面信息 values (1,'否',6,6,2.2,0.5,0.2);");
    form_->show();
    const auto typeInto = [this](int column, const char* text) {
        const QModelIndex at = form_->DBGrid1->model()->index(0, column);
        form_->DBGrid1->setCurrentIndex(at);
        form_->DBGrid1->edit(at);
        auto* editor = qobject_cast<QLineEdit*>(form_->DBGrid1->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(text));
    };
    form_->Edit1->setText(QStringLiteral("2"));
    typeInto(Column("上缘计算宽度"), "3.3");
    form_->close();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(messages_.texts(), QStringList{kSectionCountMismatch});
    EXPECT_EQ(Query("select 上缘计算宽度 from 截面信息"), "3.3");

    form_->Edit1->setText(QStringLiteral("1"));
    typeInto(Column("下缘计算宽度"), "0.45");
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(Query("select 上缘计算宽度 || '|' || 下缘计算宽度 from 截面信息"), "3.3|0.45");
}

// 组合后节线数 lowered from 6 to 4 on a type whose node lines 5 and 6 hold values: the double
// click asks first, naming them (the editor would delete them, and nothing brings them back);
// No deletes nothing, opens nothing and puts the count back; Yes opens the editor on 4 lines.
// Lines that hold only their key go without a question.
TEST_F(SectionForm, ALoweredNodeLineCountAsksBeforeTheEditorDeletesLines) {
    Start(
        "insert into 截面信息 values (1,'否',6,6,2.2,0.5,0.2),(2,'否',3,3,2.2,0.5,0.2);"
        "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        "至下缘高度 double);"
        "insert into 第1类截面参数 values (1,0.2,0,0),(2,0.2,0,1.2),(3,0.5,0,1.3),(4,0.5,0,1.5),"
        "(5,2.2,0,1.5),(6,2.2,0,1.7);"
        "create table 第2类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        "至下缘高度 double);"
        "insert into 第2类截面参数 (变宽点序号) values (1),(2),(3);");
    const int count = Column("组合后节线数");
    const QString question = QStringLiteral(
        "截面类型1的组合后节线数改为4将删除第1类截面参数中变宽点序号为5、6的行，"
        "行中的数据随之删除，不能恢复。是否删除？");
    const std::string lines = "select group_concat(变宽点序号, ',') from 第1类截面参数";

    form_->ADOQuery1->setCellText(0, count, QStringLiteral("4"));
    form_->DBGrid1->selectCell(0, count);
    messages_.queueAnswer(QMessageBox::No);
    form_->DBGrid1DblClick();
    EXPECT_EQ(messages_.texts(), QStringList{question});
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(Query(lines), "1,2,3,4,5,6");
    EXPECT_EQ(form_->ADOQuery1->text(0, count), QStringLiteral("6"));
    EXPECT_EQ(Query("select 组合后节线数 from 截面信息 where 截面类型编号=1"), "6");

    messages_.clear();
    form_->ADOQuery1->setCellText(0, count, QStringLiteral("4"));
    messages_.queueAnswer(QMessageBox::Yes);
    form_->DBGrid1DblClick();
    EXPECT_EQ(messages_.texts(), QStringList{question});
    EXPECT_EQ(opened_, QStringList{QStringLiteral("第1类截面参数/4")});
    EXPECT_EQ(Query(lines), "1,2,3,4");

    messages_.clear();
    form_->ADOQuery1->setCellText(1, count, QStringLiteral("1"));
    form_->DBGrid1->selectCell(1, count);
    form_->DBGrid1DblClick();
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    EXPECT_EQ(opened_.last(), QStringLiteral("第2类截面参数/1"));
}

// The section designer writes 截面信息 while the dialog is open (on its own connection): a row
// the user then edits goes over the designer's only when the user says so, with the cells
// typed alone; a row it deleted is told of and leaves the grid, nothing written in its place;
// the arrows and the node-line editor first read the table again, naming the rows changed.
TEST_F(SectionForm, WhatTheDesignerWroteMeanwhileIsNotUndoneUnasked) {
    Start(kFourTypes);
    TableModel& grid = *form_->ADOQuery1;
    const int bottom = Column("下缘计算宽度");
    const auto row = [&](int key) {
        return Query(
            "select 组合前节线数||'|'||上缘计算宽度||'|'||下缘计算宽度 from 截面信息 "
            "where 截面类型编号=" +
            std::to_string(key));
    };
    ExecSql(file_, "update 截面信息 set 上缘计算宽度=2.6 where 截面类型编号=1;");
    messages_.queueAnswer(QMessageBox::No);
    grid.setCellText(0, bottom, QStringLiteral("0.45"));
    grid.post();
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts()[0].startsWith(
        QStringLiteral("截面信息中截面类型编号为1的行在本对话框读入后已被其他程序")))
        << messages_.texts()[0].toStdString();
    EXPECT_TRUE(messages_.texts()[0].contains(QStringLiteral("上缘计算宽度 1.6 → 2.6")));
    EXPECT_EQ(row(1), "4|2.6|0.5");
    EXPECT_EQ(grid.text(0, Column("上缘计算宽度")), QStringLiteral("2.6"));

    ExecSql(file_, "update 截面信息 set 组合前节线数=5 where 截面类型编号=1;");
    messages_.queueAnswer(QMessageBox::Yes);
    grid.setCellText(0, bottom, QStringLiteral("0.45"));
    grid.post();
    EXPECT_EQ(row(1), "5|2.6|0.45");

    messages_.clear();
    ExecSql(file_, "delete from 截面信息 where 截面类型编号=2;");
    grid.setCellText(1, bottom, QStringLiteral("0.7"));
    grid.post();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(Keys(), "1,3,4");
    EXPECT_EQ(grid.recordCount(), 3);
    EXPECT_EQ(Query("select count(*) from 截面信息 where 下缘计算宽度=0.7"), "0");

    messages_.clear();
    ExecSql(file_, "insert into 截面信息 values (5,'否',4,4,1.0,0.5,0.2);");
    Click(+1);
    EXPECT_EQ(messages_.texts(),
              QStringList{kSectionsChangedElsewhere.arg(QStringLiteral("截面类型编号 5"))});
    EXPECT_EQ(Keys(), "1,3,4,5");
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("4"));

    messages_.clear();
    ExecSql(file_, "update 截面信息 set 组合后节线数=6 where 截面类型编号=4;");
    form_->DBGrid1->selectCell(2, Column("组合后节线数"));
    form_->DBGrid1DblClick();
    EXPECT_EQ(messages_.texts(),
              QStringList{kSectionsChangedElsewhere.arg(QStringLiteral("截面类型编号 4"))});
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(grid.text(2, Column("组合后节线数")), QStringLiteral("6"));
}

TEST_F(SectionForm, WithoutTheTableTheGridStaysEmptyAndTheDialogCloses) {
    Start("drop table 截面信息;");
    EXPECT_FALSE(form_->ADOQuery1->isOpen());
    Click(+1);
    EXPECT_TRUE(form_->FormClose());
}

}  // namespace
