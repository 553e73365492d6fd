/*
 * Drives the notation dialog and the about box through their click handlers, then checks the
 * project database and the widgets. Each NotationDialog test passes SQL to Start, which runs it on
 * the notation table before form_ shows that table's contents. Query returns one value as text.
 * The date test changes the default locale for each case and restores it before asserting.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <cstdlib>

#include "DialogTestSupport.h"
#include "main/dialogs/Notation.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/forms/TAboutBox.h"
#include "main/forms/TFrm_Notation.h"
#include "main/project/ProjectDb.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

class NotationDialog : public HostedDialogTest<TFrm_Notation> {};

TEST_F(NotationDialog, EmptyTableOpensEmptyWithTheDateAndOkStoresOneRow) {
    // With the table emptied, the date field is still filled, so the form supplies the current
    // date itself.
    Start("delete from 注释信息;");
    for (QLineEdit* e :
         {form_->Edt_TrxName, form_->Edt_Design, form_->Edt_Compute, form_->Edt_Check})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_FALSE(form_->Edt_Date->text().isEmpty());
    const QString date = form_->Edt_Date->text();
    form_->Edt_TrxName->setText(QStringLiteral("长江大桥"));
    form_->Edt_Check->setText(QStringLiteral("李四"));
    form_->Btn_OKClick();
    EXPECT_EQ(Query("select count(*) from 注释信息"), "1");
    // Empty entries store their column's name, and show it before the dialog closes.
    EXPECT_EQ(
        Query("select 桥梁名称 || '|' || 设计单位 || '|' || 计算者 || '|' || 复核者 from 注释信息"),
        "长江大桥|设计单位|计算者|李四");
    // The stored date is exactly the text that was shown in the date field.
    EXPECT_EQ(Query("select 计算日期 from 注释信息"), date.toStdString());
    EXPECT_EQ(form_->Edt_Compute->text(), QStringLiteral("计算者"));
    EXPECT_TRUE(host_->steps.isEmpty());  // the main window is left alone
}

TEST_F(NotationDialog, SeveralRowsShowTheFirstAndBecomeOne) {
    Start(
        "update 注释信息 set 桥梁名称='甲桥', 计算日期='2001-01-01';"
        "insert into 注释信息 (桥梁名称) values ('乙桥');");
    EXPECT_EQ(form_->Edt_TrxName->text(), QStringLiteral("甲桥"));
    // The seeded date is not shown; a fresh date replaces it, and OK stores that fresh date.
    EXPECT_NE(form_->Edt_Date->text(), QStringLiteral("2001-01-01"));
    form_->Btn_OKClick();
    // The two seeded rows collapse into a single row built from the first one.
    EXPECT_EQ(Query("select count(*) || '|' || 桥梁名称 from 注释信息"), "1|甲桥");
    EXPECT_NE(Query("select 计算日期 from 注释信息"), "2001-01-01");
}

TEST_F(NotationDialog, CancelWritesNothing) {
    Start("update 注释信息 set 桥梁名称='甲桥';");
    form_->Edt_TrxName->setText(QStringLiteral("乙桥"));
    // Cancel leaves the seeded name in place even though the field was edited.
    form_->Btn_CancelClick();
    EXPECT_EQ(Query("select 桥梁名称 from 注释信息"), "甲桥");
}

// The date shown is the one the deck writer stores: the locale's short date and long time,
// without a time zone.
TEST_F(NotationDialog, DateShowsInTheLocalesShortDateAndLongTime) {
    // The expected texts keep 08:45:42, so the UTC moment is formatted without a shift to local
    // time.
    const QDateTime moment(QDate(2026, 12, 14), QTime(8, 45, 42), Qt::UTC);
    const QLocale before;
    const std::pair<const char*, const char*> cases[] = {{"zh_CN", "2026/12/14 08:45:42"},
                                                         {"de_DE", "14.12.26 08:45:42"},
                                                         {"en_US", "12/14/26 8:45:42 AM"},
                                                         {"C", "14 Dec 2026 08:45:42"}};
    for (const auto& [name, text] : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(DateTimeText(moment), QString::fromUtf8(text)) << name;
        // Both formatters must agree for every locale, or the dialog and the deck would store
        // different date texts.
        EXPECT_EQ(DateTimeText(moment), engineio::InputDeckWriter::ComputeDateText(moment));
    }
    // The C locale is the loop's last case, so the form builds its date under it.
    Start();  // under the C locale, set last
    const QLocale c = QLocale::c();
    // The C format is the short date followed by the long time, for example "14 Dec 2026
    // 08:45:42".
    const QDateTime shown =
        c.toDateTime(form_->Edt_Date->text(),
                     c.dateFormat(QLocale::ShortFormat) + QStringLiteral(" ") + LongTimeFormat(c));
    // The locale is restored before the ASSERT, which returns early if it fails.
    QLocale::setDefault(before);
    ASSERT_TRUE(shown.isValid()) << form_->Edt_Date->text().toStdString();
    EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTime())), 5);
}

TEST(AboutBox, TitleVersionAndLinksThatLeaveTheBoxOpen) {
    TAboutBox box(nullptr);
    std::vector<QUrl> opened;
    // Records each requested URL so the test can inspect them.
    box.OpenUrl = [&](const QUrl& url) { opened.push_back(url); };
    box.FormActivate();
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("简支梁计算程序Girdova3.4"));
    EXPECT_EQ(box.Version->text(), QStringLiteral("Morvel科技发展有限公司"));
    EXPECT_TRUE(box.Label1->text().startsWith(QStringLiteral("公司网站")));
    box.Label1Click();
    box.Label8Click();
    ASSERT_EQ(opened.size(), 2u);
    for (const QUrl& url : opened) {
        // Placeholders under the reserved example domain.
        EXPECT_TRUE(url.host() == QStringLiteral("example.com") ||
                    url.host().endsWith(QStringLiteral(".example.com")))
            << url.toString().toStdString();
    }
    EXPECT_NE(opened[0], opened[1]);
    // A result of 0 shows that the link clicks left the box open; only OK accepts it.
    EXPECT_EQ(box.result(), 0);
    box.OKButtonClick();
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

}  // namespace
