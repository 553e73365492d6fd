/*
 * Tests the transverse-layout dialog TFrm_Transverse and its free helpers: the lane proposal from
 * the carriageway width, the schematic with its highlights and hints, and how the dialog loads,
 * checks and saves the row of 上构主跨横向信息. The fixture tests start the dialog through
 * HostedDialogTest, where Start may first run the SQL it is given. They then drive the entries
 * directly or by key events, and compare the stored row, the messages collected in messages_, and
 * the host's steps and hint. Text is checked only by 确定, and values out of range are saved, then
 * reported by the data check and the engines.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "DialogTestSupport.h"
#include "main/dialogs/CheckDB.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/TFrm_Transverse.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

TEST(LaneProposal, OneLanePerBandOfThreeAndAHalfMetresUpToEight) {
    struct Case {
        double width;  // carriageway, m
        int lanes;
    };
    // Bands: below 7 m one lane, then one more lane per 3.5 m, each bound in the upper band.
    const Case cases[] = {{0, 1},    {6.9, 1}, {7, 2},    {10.49, 2}, {10.5, 3}, {14, 4},
                          {17.5, 5}, {21, 6},  {24.5, 7}, {27.9, 7},  {28, 8},   {40, 8}};
    // The width is streamed on failure, so a wrong band names the case that broke it.
    for (const Case& c : cases)
        EXPECT_EQ(LaneCountFromWidth(c.width), c.lanes) << c.width;
}

// Fill and Row share one order: the thirteen entries of Edits() and the stored columns, plus three
// columns with no entry.
class TransverseDialog : public HostedDialogTest<TFrm_Transverse> {
  protected:
    // Writes texts[i] into the i-th entry of Edits(), so kLayout and every field index in the
    // cases below follow that entry order.
    void Fill(const std::array<const char*, kTransverseFieldCount>& texts) {
        const auto edits = form_->Edits();
        for (int i = 0; i < kTransverseFieldCount; ++i)
            edits[i]->setText(QString::fromUtf8(texts[i]));
    }
    // Joins the columns with '|' into one comparable string; ifnull turns a NULL in the three
    // columns with no entry into '-', so a missing value shows.
    std::string Row() {
        return Query(
            "select 车行道宽度 || '|' || 左侧人行道宽度 || '|' || 右侧人行道宽度 || '|' || "
            "行车道数 || '|' || 主梁片数 || '|' || 左栏杆内侧坐标 || '|' || "
            "边梁中轴线至左边缘的距离 || '|' || 边中梁中轴线之间的距离 || '|' || "
            "中梁中轴线之间的距离 || '|' || 车行道中央处铺装层厚度 || '|' || "
            "路缘石处铺装层厚度 || '|' || 边梁现浇接缝宽 || '|' || 中梁现浇接缝宽 || '|' || "
            "ifnull(左边梁至盖梁左端点距离, '-') || '|' || ifnull(边梁是否对称, '-') || "
            "'|' || ifnull(边中梁是否相同, '-') from 上构主跨横向信息");
    }
};

// A layout that passes every check; the save test expects it back with 9 stored as 9.0.
const std::array<const char*, kTransverseFieldCount> kLayout = {
    "9", "1.5", "1.5", "2", "5", "-0.25", "1.1", "2.2", "2.2", "0.08", "0.06", "0.02", "0.01"};

// Setting the width proposes the lanes at once, with the same bands as LaneCountFromWidth.
TEST_F(TransverseDialog, TypingTheCarriagewayProposesTheLanes) {
    Start();
    const std::pair<const char*, const char*> cases[] = {{"6.9", "1"},  {"7", "2"},  {"10.5", "3"},
                                                         {"27.9", "7"}, {"28", "8"}, {"40", "8"}};
    for (auto [width, lanes] : cases) {
        form_->Edt_ZCarriageWay->setText(QString::fromUtf8(width));
        EXPECT_EQ(form_->Edt_ZLaneCount->text(), QString::fromUtf8(lanes)) << width;
    }
    // An empty width gives no proposal, so the lane count keeps the 8 from the last case.
    form_->Edt_ZCarriageWay->clear();
    EXPECT_EQ(form_->Edt_ZLaneCount->text(), QStringLiteral("8"));
    // A first keystroke that is no number yet: no message, the lanes kept.
    form_->Edt_ZCarriageWay->setText(QStringLiteral("-"));
    EXPECT_TRUE(messages_.texts().isEmpty());
    EXPECT_EQ(form_->Edt_ZLaneCount->text(), QStringLiteral("8"));
}

// Typing as a user types: one key event per character into the entry that has the focus.
class TransverseTyping : public TransverseDialog {
  protected:
    // Focus changes and key events only reach an entry as in use once the window is shown and
    // active and the pending events are processed.
    void ShowActive() {
        Start();
        form_->show();
        form_->activateWindow();
        QApplication::setActiveWindow(form_.get());
        QCoreApplication::processEvents();
    }
    // Sends one KeyPress per character, so the entry's own input handling sees every partial text,
    // such as "-" and "-3.", before the whole.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->clear();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
    }
    // Moves the focus to another entry and lets the check that follows run.
    static void Leave(QLineEdit* to) {
        // Moves the focus as the keyboard would; processEvents then delivers whatever the focus
        // change queued.
        to->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

// "-3.5" must pass keystroke by keystroke with no message; as a number below 7 m it proposes one
// lane, and leaving the entry keeps the focus where it was sent.
TEST_F(TransverseTyping, EveryKeyReachesTheEntryAndANegativeWidthIsTypedWithoutAMessage) {
    ShowActive();
    Type(form_->Edt_ZCarriageWay, QStringLiteral("-3.5"));
    EXPECT_EQ(form_->Edt_ZCarriageWay->text(), QStringLiteral("-3.5"));
    EXPECT_TRUE(messages_.texts().isEmpty());
    EXPECT_EQ(form_->Edt_ZLaneCount->text(), QStringLiteral("1"));  // below 7 m: one lane
    Leave(form_->Edt_ZLeftSidewalk);
    EXPECT_TRUE(messages_.texts().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form_->Edt_ZLeftSidewalk);
}

// Numbers are checked by 确定, not when an entry is left: leaving an entry with letters asks
// nothing, and 确定 names the first text that is no number, keeps every entry and writes
// nothing.
TEST_F(TransverseTyping, LettersAreLeftWithoutAMessageAndReportedByOk) {
    ShowActive();
    struct Case {
        // A pointer to member, so each case picks its entry from whichever form is current.
        QLineEdit* TFrm_Transverse::*edit;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {&TFrm_Transverse::Edt_ZCarriageWay, "abc", "车行道宽度(m)：“abc”不是有效的数值"},
        {&TFrm_Transverse::Edt_ZL1, "1,5", "边梁中轴线至左边缘距离(m)：“1,5”不是有效的数值"},
        {&TFrm_Transverse::Edt_ZBeamCount, "5.5", "主梁片数：“5.5”不是有效的整数"},
    };
    // The row before any 確定 is the reference: a refused 确定 must leave it unchanged.
    const std::string before = Row();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        QLineEdit* edit = form_.get()->*c.edit;
        Type(edit, QString::fromUtf8(c.typed));
        Leave(form_->Edt_ZH1);
        // Extra rounds give any check posted after the focus change time to show a message, which
        // must not appear.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(messages_.texts().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), form_->Edt_ZH1);
        // click() goes through the button's signal, as a user's press does, unlike the direct
        // Btn_OKClick calls elsewhere.
        form_->Btn_OK->click();
        EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(Row(), before);
        // A valid "1" replaces the bad text, so the next case's 确定 reports only its own entry.
        edit->setText(QStringLiteral("1"));
    }
}

// A width of 10 would propose 2 lanes, yet the stored 4 is shown: loading does not run the
// proposal; an unset column opens as 0.
TEST_F(TransverseDialog, OpensWithTheStoredLaneCountNotTheProposal) {
    Start("update 上构主跨横向信息 set 车行道宽度=10, 行车道数=4, 中梁中轴线之间的距离=2.25;");
    EXPECT_EQ(form_->Edt_ZCarriageWay->text(), QStringLiteral("10"));
    EXPECT_EQ(form_->Edt_ZLaneCount->text(), QStringLiteral("4"));
    EXPECT_EQ(form_->Edt_ZL3->text(), QStringLiteral("2.25"));
    EXPECT_EQ(form_->Edt_ZH1->text(), QStringLiteral("0"));
}

// The start data hold two rows and the columns with no entry. One save leaves a single row that
// keeps 0.75 and 是, while 'x' comes back as 否; the host records "show 5" and the dialog is
// accepted.
TEST_F(TransverseDialog, SaveReplacesEveryRowAndCarriesTheHiddenColumns) {
    Start(
        "update 上构主跨横向信息 set 左边梁至盖梁左端点距离=0.75, 边梁是否对称='x', "
        "边中梁是否相同='是';"
        "insert into 上构主跨横向信息 (车行道宽度) values (99);");
    Fill(kLayout);
    form_->Btn_OKClick();
    EXPECT_EQ(Row(), "9.0|1.5|1.5|2|5|-0.25|1.1|2.2|2.2|0.08|0.06|0.02|0.01|0.75|否|是");
    EXPECT_EQ(host_->steps, QStringList{"show 5"});
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    // A second save leaves one row.
    TFrm_Transverse again(*host_, nullptr);
    again.FormActivate();
    again.Btn_OKClick();
    EXPECT_EQ(Query("select count(*) from 上构主跨横向信息"), "1");
}

// With no row every entry shows 0, and the save inserts a row whose columns with no entry get 0.0,
// 否 and 否.
TEST_F(TransverseDialog, EmptyTableShowsZerosAndASaveCreatesTheRow) {
    Start("delete from 上构主跨横向信息;");
    for (QLineEdit* e : form_->Edits())
        EXPECT_EQ(e->text(), QStringLiteral("0")) << e->objectName().toStdString();
    Fill(kLayout);
    form_->Btn_OKClick();
    EXPECT_EQ(Row(), "9.0|1.5|1.5|2|5|-0.25|1.1|2.2|2.2|0.08|0.06|0.02|0.01|0.0|否|否");
}

// Each case spoils one entry of the valid layout: empty or non-numeric text, a fractional lane
// count, or a zero pavement thickness written as 0, 0.0 or 0.00.
TEST_F(TransverseDialog, BadEntriesAndZeroPavementWriteNothing) {
    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {0, "", "车行道宽度(m)：“”不是有效的数值"},
        {3, "2.5", "行车道数：“2.5”不是有效的整数"},
        {12, "x", "中梁现浇接缝宽(m)：“x”不是有效的数值"},
        {9, "0", "桥面铺装层厚度不能为0!"},
        {10, "0.0", "桥面铺装层厚度不能为0!"},
        {9, "0.00", "桥面铺装层厚度不能为0!"},
    };
    Start("update 上构主跨横向信息 set 车行道宽度=12;");
    const std::string before = Row();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fill(kLayout);
        form_->Edits()[c.field]->setText(QString::fromUtf8(c.text));
        messages_.clear();
        RunDialogHandler(form_.get(), [&] { form_->Btn_OKClick(); });
        EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(Row(), before);
        // No host step and a result other than Accepted: the dialog stays open, and the entry
        // keeps the text as typed.
        EXPECT_TRUE(host_->steps.isEmpty());
        EXPECT_NE(form_->result(), QDialog::Accepted);
        EXPECT_EQ(form_->Edits()[c.field]->text(), QString::fromUtf8(c.text));
    }
}

// Values an engine would refuse are stored by 确定 as typed; the data check names each with
// its range, and a computation refuses it in the same words.
TEST_F(TransverseDialog, ValuesTheEnginesRefuseAreStoredAndNamedByTheDataCheck) {
    struct Case {
        int field;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {0, "400", "车行道宽度(m)应在0.5到100之间，而不是400"},
        {4, "0", "主梁片数应在1到60之间，而不是0"},
        {8, "0", "中梁中轴线之间的距离(m)应在0.05到100之间，而不是0（主梁为三片及以上时须给出）"},
        {5, "-301", "左栏杆内侧坐标(m)应在-300到300之间，而不是-301"},
    };
    // Each case starts from a fresh database and form, so a value saved by the previous case
    // cannot meet the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form_.reset();
        host_.reset();
        TearDown();
        Start();
        Fill(kLayout);
        form_->Edits()[c.field]->setText(QString::fromUtf8(c.text));
        messages_.clear();
        RunDialogHandler(form_.get(), [&] { form_->Btn_OKClick(); });
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        EXPECT_EQ(form_->result(), QDialog::Accepted);
        const QString line = QString::fromUtf8(c.line);
        QStringList red;
        // Only error lines holding the expected words are kept; exactly one means the range is
        // reported once.
        RunDataCheck(db_, [&](CheckState state, const QString& text) {
            if (state == CheckState::Error && text.contains(line))
                red << text.trimmed();
        });
        EXPECT_EQ(red, QStringList{line});
        // The engines must refuse the value in the same words as the data check.
        const auto refusals = EngineRefusals(db_);
        EXPECT_TRUE(std::find(refusals.begin(), refusals.end(), line) != refusals.end());
    }
}

// Pixels at fixed points check the plain drawing: black outlines, a red leader, green joint marks
// and white-filled circles.
TEST(TransverseSchematic, FixedDrawingAndTheHighlightOfAnEntry) {
    QImage image(kSchematicWidth, kSchematicHeight, QImage::Format_RGB32);
    DrawTransverseSchematic(image);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), red = qRgb(255, 0, 0),
               green = qRgb(0, 255, 0);
    EXPECT_EQ(image.pixel(22, 30), black);   // left railing post
    EXPECT_EQ(image.pixel(175, 80), black);  // third web
    EXPECT_EQ(image.pixel(200, 30), white);
    EXPECT_EQ(image.pixel(350, 65), red);    // leader to the joint detail
    EXPECT_EQ(image.pixel(430, 70), green);  // joint detail marks
    EXPECT_EQ(image.pixel(430, 90), white);  // circles are filled white

    DrawTransverseSchematic(image, TransverseField::CarriageWay);
    EXPECT_EQ(image.pixel(200, 30), red);
    EXPECT_EQ(image.pixel(333, 25), green);
    EXPECT_EQ(image.pixel(67, 25), green);

    // Each call starts again from the plain schematic, so the red carriageway highlight at
    // (200,30) is gone once L2 is highlighted.
    DrawTransverseSchematic(image, TransverseField::L2);  // redrawn from the plain schematic
    EXPECT_EQ(image.pixel(200, 30), white);
    EXPECT_EQ(image.pixel(100, 80), red);

    // The carriageway entry has no hint, so its hint is empty.
    EXPECT_EQ(TransverseStatusHint(TransverseField::RightSidewalk),
              QStringLiteral("右侧人行道净宽度(不包括栏杆宽度))"));
    EXPECT_TRUE(TransverseStatusHint(TransverseField::CarriageWay).isEmpty());
}

// A mouse-down redraws FSchematic with the entry highlighted and passes its hint to the host; the
// lane count has no highlight at (33,30), so that point returns to white.
TEST_F(TransverseDialog, MouseDownOnAnEntryHighlightsItAndSetsTheHint) {
    Start();
    form_->EditMouseDown(TransverseField::Handrail);
    EXPECT_EQ(form_->FSchematic.pixel(33, 30), qRgb(255, 0, 0));
    EXPECT_EQ(host_->hint,
              QStringLiteral("坐标原点定在左边梁左翼缘的端点，左栏杆在原点的左边填负值，"
                             "反之填正值。"));
    form_->EditMouseDown(TransverseField::LaneCount);
    EXPECT_EQ(form_->FSchematic.pixel(33, 30), qRgb(255, 255, 255));  // plain schematic
}

}  // namespace
