// The section designer's windows over a fixture project and a small library with pictures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "main/testsupport/KeyTyping.h"
#include "main/testsupport/PictureProbes.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "section/DxfImport.h"
#include "section/SectionSession.h"
#include "section/app/SectionViews.h"
#include "section/tests/DesignerFixture.h"
#include "templates/TemplateMessages.h"

using namespace section;
using namespace section::app;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

namespace {

class SectionApp : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("VANTRY_CONFIG_DIR", dir.path().c_str(), 1);
        old = templates::SetMessageSink([](std::string_view caption, std::string_view text) {
            vantry::ui::Inform(nullptr, QString::fromUtf8(text.data(), qsizetype(text.size())),
                               QString::fromUtf8(caption.data(), qsizetype(caption.size())));
        });
        const char* key = "\\Software\\Vantry\\Current Database File";
        project = MakeProject(dir.path(), sql);
        vantry::Registry().write(key, "1", project.string());
        vantry::Registry().write(key, "DefaultCrossPath", WriteLibrary().string());
        ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
        frame = std::make_unique<CMainFrame>(doc, RegisteredProjectPath());
    }
    void TearDown() override {
        frame.reset();
        templates::SetMessageSink(old);
    }

    // The library the designer is started with.
    virtual std::filesystem::path WriteLibrary() {
        return section::testing::WriteDesignerLibrary(dir.path());
    }

    // Saves a picture of a window when SECTION_SCREENSHOTS names a directory.
    static void Shot(QWidget* w, const char* name) {
        if (const char* d = std::getenv("SECTION_SCREENSHOTS"))
            w->grab().save(QString::fromUtf8(d) + "/" + name + ".png");
    }

    std::string sql;
    TempDir dir;
    std::filesystem::path project;
    CSectionDoc doc;
    std::unique_ptr<CMainFrame> frame;
    vantry::ui::MessageRecorder messages;
    templates::MessageSink old;
};

// The picker starts on the library's selection; a category shows its templates with their
// thumbnails; an empty category shows none.
TEST_F(SectionApp, PickerShowsTheLibrary) {
    COrnavTabView& picker = *frame->m_picker;
    EXPECT_EQ(picker.m_tabCategory->count(), 4);
    EXPECT_EQ(picker.m_tabCategory->tabText(1), QStringLiteral("T形"));
    EXPECT_EQ(picker.m_tabCategory->currentIndex(), 1);
    ASSERT_EQ(picker.m_ctlTemplateList->count(), 1);
    EXPECT_EQ(picker.m_ctlTemplateList->item(0)->text(), QStringLiteral("T梁"));

    // The thumbnail of the T at its defaults (TW 160, H 150, BW 20): the scale is the
    // largest of 160/9, 20/9 and 150/6, so 25; the web's sides stand at ±20·10/25/2 = ±4
    // pixels from the centre column 50, the flange reaches ±32.
    const QImage thumb = picker.m_ctlTemplateList->item(0)->icon().pixmap(100, 66).toImage();
    const auto white = [&](int x, int y) { return qGray(thumb.pixel(x, y)) > 128; };
    bool webSide = false;
    for (int x = 53; x <= 55; ++x)
        webSide = webSide || white(x, 40);
    EXPECT_TRUE(webSide);
    EXPECT_FALSE(white(50, 40));
    EXPECT_FALSE(white(70, 40));

    picker.m_tabCategory->setCurrentIndex(2);
    EXPECT_EQ(picker.m_ctlTemplateList->count(), 0);
    EXPECT_EQ(doc.m_nCurType1, 3);
    picker.m_tabCategory->setCurrentIndex(0);
    ASSERT_EQ(picker.m_ctlTemplateList->count(), 1);
    EXPECT_EQ(doc.m_nCurType2, 1);
    // Browsing a template lists its parameter names without values.
    EXPECT_EQ(frame->m_gridView->m_grid_->item(1, 0)->text(), QStringLiteral("H"));
    EXPECT_EQ(frame->m_gridView->m_grid_->item(1, 1)->text(), QString());
    Shot(frame.get(), "picker");
}

// 新增 on the T template, a parameter typed, 保存, 预览, 退出: the project holds the section
// with the node lines of the new value.
TEST_F(SectionApp, NewSectionFromTheFormReachesTheProject) {
    CCrossCon& form = *frame->m_form;
    frame->m_picker->ShowTemplate(2, 1);
    form.OnAdd();
    EXPECT_EQ(form.m_editNumber->text(), QStringLiteral("1"));
    QTableWidget* grid = frame->m_gridView->m_grid_;
    ASSERT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("1.500"));
    grid->item(1, 1)->setText(QStringLiteral("1.8"));  // H, as typed into the cell
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("1.800"));
    grid->item(2, 1)->setText(QStringLiteral("x"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请输入一个数字。")});
    // The text waits in its cell's editor; Escape gives it up.
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(2, 1)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Escape);
    form.m_editTopWidth->setText(QStringLiteral("1.6"));
    form.OnSave();
    const COrnavObj* s = doc.FindSection(1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->m_listNodeLines.size(), 4u);
    EXPECT_NEAR(s->m_listNodeLines[3].m_dBottomDistance, 1.8, 1e-6);
    EXPECT_NEAR(s->m_listNodeLines[1].m_dBottomDistance, 1.65, 1e-6);
    EXPECT_DOUBLE_EQ(s->m_dTopCalcWidth, 1.6);
    EXPECT_FALSE(form.m_btnSave->isEnabled());

    form.OnPreview();
    form.OnPreview();
    ASSERT_EQ(frame->m_previews.size(), 2u);
    frame->m_previews[0]->show();
    Shot(frame->m_previews[0], "preview");
    frame->show();
    Shot(frame.get(), "saved");

    form.OnExit();
    EXPECT_EQ(QueryText(project, "select count(*) from [第1类截面参数]"), "4");
    EXPECT_EQ(QueryText(project, "select 上缘计算宽度 from 截面信息"), "1.6");
}

// A section whose torsion dimensions come out negative (the flange typed narrower than the
// T's overhangs B1 + B2 = 0.7 on each side: HBT6 = TW − 2·B1 − 2·B2 = 0.25 − 1.4) is not
// written at 退出: the message names the section, the project stays as it was, and the
// designer stays open with the section; changed back, it is written on leaving.
TEST_F(SectionApp, LeavingWithANegativeTorsionDimensionKeepsTheDesigner) {
    const std::string before = vantry::testing::ReadBytes(project);
    CCrossCon& form = *frame->m_form;
    frame->m_picker->ShowTemplate(2, 1);
    form.OnAdd();
    QTableWidget* grid = frame->m_gridView->m_grid_;
    grid->item(2, 1)->setText(QStringLiteral("0.25"));  // TW
    form.OnSave();
    ASSERT_NE(doc.FindSection(1), nullptr);
    frame->show();
    // No to the question whether to leave without saving (the recorder's answer).
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].startsWith(
        QStringLiteral("截面 1 的抗扭尺寸 HBT6 为 -1.150000，不能为负值\n")))
        << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("截面未能保存。是否不保存而退出？")));
    EXPECT_EQ(vantry::testing::ReadBytes(project), before);

    form.OnModify();
    grid->item(2, 1)->setText(QStringLiteral("1.6"));
    form.OnSave();
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(QueryText(project, "select round(HBT, 6) from [第1类截面参数HBT] limit 1 offset 5"),
              "0.2");
}

// The main program is told that the designer holds unsaved work from the start of an edit
// (新增, 修改) on, until the edit is given up with nothing else changed, or what changed is
// written into the project.
TEST_F(SectionApp, UnsavedWorkIsToldFromTheStartOfAnEdit) {
    std::vector<bool> told;
    doc.m_fnUnsavedChanged = [&](bool unsaved) { told.push_back(unsaved); };
    CCrossCon& form = *frame->m_form;
    frame->m_picker->ShowTemplate(2, 1);
    form.OnAdd();
    EXPECT_EQ(told, std::vector<bool>{true});
    form.OnPrevious();  // the new section given up
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    form.OnAdd();
    frame->m_gridView->m_grid_->item(2, 1)->setText(QStringLiteral("1.6"));  // TW
    form.OnSave();
    ASSERT_NE(doc.FindSection(1), nullptr);
    form.OnModify();
    form.OnNext();  // the edit given up, the new section still unwritten
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back());
    ASSERT_TRUE(SaveProjectDatabase(doc, project.string()));
    EXPECT_FALSE(told.back());
}

// A section refused for its torsion dimensions does not hold the user in the designer: Yes
// to the question leaves it with the project as it was.
TEST_F(SectionApp, ASectionRefusedForItsTorsionDimensionsCanBeLeftUnsaved) {
    const std::string before = vantry::testing::ReadBytes(project);
    CCrossCon& form = *frame->m_form;
    frame->m_picker->ShowTemplate(2, 1);
    form.OnAdd();
    frame->m_gridView->m_grid_->item(2, 1)->setText(QStringLiteral("0.25"));  // TW
    form.OnSave();
    frame->show();
    messages.queueAnswer(QMessageBox::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(vantry::testing::ReadBytes(project), before);
}

// The keys step through the value cells only: Tab and Right run along the row and on to
// column 1 of the next row and stay in the last cell, Left goes back to the row above, Up and
// Down stay within rows 1 to the last. The caption row and the name column are never entered.
TEST_F(SectionApp, KeysStepThroughTheValueCells) {
    frame->m_picker->ShowTemplate(2, 1);
    frame->m_form->OnAdd();
    QTableWidget* grid = frame->m_gridView->m_grid_;
    ASSERT_EQ(grid->rowCount(), 10);
    ASSERT_EQ(grid->columnCount(), 2);
    const struct {
        Qt::Key key;
        int row, column;
    } toTheLast[] = {{Qt::Key_Tab, 7, 1}, {Qt::Key_Tab, 8, 1},  {Qt::Key_Right, 9, 1},
                     {Qt::Key_Tab, 9, 1}, {Qt::Key_Down, 9, 1}, {Qt::Key_Left, 8, 1}},
      toTheFirst[] = {{Qt::Key_Up, 2, 1},
                      {Qt::Key_Up, 1, 1},
                      {Qt::Key_Up, 1, 1},
                      {Qt::Key_Left, 1, 1},
                      {Qt::Key_Down, 2, 1}};
    grid->setCurrentCell(6, 1);
    for (const auto& step : toTheLast) {
        QTest::keyClick(grid, step.key);
        EXPECT_EQ(grid->currentRow(), step.row) << QTest::toString(step.key);
        EXPECT_EQ(grid->currentColumn(), step.column) << QTest::toString(step.key);
    }
    grid->setCurrentCell(3, 1);
    for (const auto& step : toTheFirst) {
        QTest::keyClick(grid, step.key);
        EXPECT_EQ(grid->currentRow(), step.row) << QTest::toString(step.key);
        EXPECT_EQ(grid->currentColumn(), step.column) << QTest::toString(step.key);
    }

    // Tab in the open editor keeps the typed value and opens the next value cell.
    grid->setCurrentCell(2, 1);
    grid->editItem(grid->item(2, 1));
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("0.25"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("0.250"));
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), 1);

    // In the open editor Right and Left leave the cell with its value and open the editor of
    // the next or previous value cell; Down and Up the cell below or above.
    const auto openEditor = [grid] {
        return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    };
    const struct {
        Qt::Key key;
        const char* typed;
        int row, column;  // the cell whose editor is open afterwards
    } inTheEditor[] = {{Qt::Key_Right, "0.5", 4, 1},
                       {Qt::Key_Down, "0.6", 5, 1},
                       {Qt::Key_Left, "0.7", 4, 1},
                       {Qt::Key_Up, "0.8", 3, 1}};
    for (const auto& step : inTheEditor) {
        SCOPED_TRACE(static_cast<int>(step.key));
        QLineEdit* open = openEditor();
        ASSERT_NE(open, nullptr);
        const int row = grid->currentRow();
        open->setText(QString::fromLatin1(step.typed));
        QTest::keyClick(open, step.key);
        EXPECT_EQ(grid->item(row, 1)->text(), QString::number(std::atof(step.typed), 'f', 3));
        EXPECT_EQ(grid->currentRow(), step.row);
        EXPECT_EQ(grid->currentColumn(), step.column);
        EXPECT_NE(openEditor(), nullptr);
    }
    // A text that is no number keeps the user in the cell with it, after the message, whatever
    // key would have left it; a number then leaves it.
    EXPECT_TRUE(messages.messages().empty());
    const QString before = grid->item(3, 1)->text();
    for (const Qt::Key key :
         {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
        SCOPED_TRACE(static_cast<int>(key));
        messages.clear();
        QLineEdit* open = openEditor();
        ASSERT_NE(open, nullptr);
        open->setText(QStringLiteral("abc"));
        QTest::keyClick(open, key);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请输入一个数字。")});
        EXPECT_EQ(grid->currentRow(), 3);
        ASSERT_EQ(openEditor(), open);
        EXPECT_EQ(open->text(), QStringLiteral("abc"));
        EXPECT_EQ(grid->item(3, 1)->text(), before);
    }
    messages.clear();
    openEditor()->setText(QStringLiteral("0.35"));
    QTest::keyClick(openEditor(), Qt::Key_Tab);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(grid->item(3, 1)->text(), QStringLiteral("0.350"));
    EXPECT_EQ(grid->currentRow(), 4);

    // On the node-line page of the saved section the row ends at column 3.
    frame->m_form->OnSave();
    ASSERT_NE(doc.FindSection(1), nullptr);
    frame->m_form->OnModify();
    frame->m_gridView->m_tabPage->setCurrentIndex(1);
    ASSERT_EQ(grid->columnCount(), 4);
    ASSERT_GE(grid->rowCount(), 3);
    grid->setCurrentCell(1, 3);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 1);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 3);
}

// The designer by keys alone, with Tab, Enter and Space (no F6): Tab from the template list
// reaches 新增 in the order of the screen; after 新增 the focus is on the first value, a value
// typed there is kept by Tab, which goes from value to value and past the last one on to the
// form's fields and buttons; Space on 保存 saves and Enter on 退出 leaves, writing the
// project. Shift+Tab goes back the same way and never stops on a caption cell.
TEST_F(SectionApp, ASectionIsMadeSavedAndLeftByKeysAlone) {
    CCrossCon& form = *frame->m_form;
    QTableWidget* grid = frame->m_gridView->m_grid_;
    frame->show();
    QApplication::setActiveWindow(frame.get());
    frame->m_picker->ShowTemplate(2, 1);
    frame->m_picker->m_ctlTemplateList->setFocus();
    const auto focus = [] { return QApplication::focusWidget(); };
    // The widgets Tab visits from the focus, up to `target` (at most `most` of them).
    const auto tabTo = [&](QWidget* target, int most, Qt::Key key = Qt::Key_Tab) {
        std::vector<QWidget*> visited;
        while (focus() != target && static_cast<int>(visited.size()) < most) {
            QTest::keyClick(focus(), key);
            visited.push_back(focus());
        }
        return visited;
    };
    // While browsing, the number and the widths are disabled and 保存 too: from the list Tab
    // goes by the picture, the grid's page tabs and its values (one stop: they are shown,
    // not edited) to 新增.
    std::vector<QWidget*> visited = tabTo(form.m_btnAdd, 30);
    ASSERT_EQ(focus(), form.m_btnAdd);
    const std::vector<QWidget*> browsing = {frame->m_bitmapView, frame->m_gridView->m_tabPage, grid,
                                            form.m_btnAdd};
    EXPECT_EQ(visited, browsing);

    QTest::keyClick(focus(), Qt::Key_Return);  // 新增
    ASSERT_TRUE(form.IsEditing());
    ASSERT_EQ(focus(), grid);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    vantry::testing::TypeIntoFocus(QStringLiteral("1.8"));  // H
    // Tab from value to value: the first leaves H with its value, the eighth reaches the last.
    for (int row = 2; row < grid->rowCount(); ++row) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(grid->currentRow(), row);
    }
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("1.800"));
    // Past the last value: the section's number, then its widths, 新增 and the others
    // disabled, then 保存.
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(focus(), form.m_editNumber);
    visited = tabTo(form.m_btnSave, 10);
    const std::vector<QWidget*> editing = {form.m_checkCopy,       form.m_editTopWidth,
                                           form.m_editBottomWidth, form.m_btnPrevious,
                                           form.m_btnNext,         form.m_btnSave};
    EXPECT_EQ(visited, editing);
    // Shift+Tab back from the number lands on the last value and goes up the values.
    form.m_editNumber->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focus(), Qt::Key_Backtab);
    EXPECT_EQ(focus(), grid);
    EXPECT_EQ(grid->currentRow(), grid->rowCount() - 1);
    QTest::keyClick(focus(), Qt::Key_Backtab);
    EXPECT_EQ(grid->currentRow(), grid->rowCount() - 2);
    tabTo(form.m_btnSave, 20);
    ASSERT_EQ(focus(), form.m_btnSave);

    QTest::keyClick(focus(), Qt::Key_Space);  // 保存
    EXPECT_FALSE(form.IsEditing());
    const COrnavObj* s = doc.FindSection(1);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->m_listNodeLines.back().m_dBottomDistance, 1.8, 1e-6);
    // After 保存, which is disabled now, Tab goes on from the focus Qt gives the next control:
    // the bottom row in the screen's order, 保存, 预览, 导入, 退出.
    form.m_btnPreview->setFocus(Qt::TabFocusReason);
    visited = tabTo(form.m_btnExit, 5);
    EXPECT_EQ(visited, (std::vector<QWidget*>{form.m_btnImport, form.m_btnExit}));
    QTest::keyClick(focus(), Qt::Key_Return);  // 退出
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(QueryText(project, "select max(至下缘高度) from [第1类截面参数]"), "1.8");
}

// Tab in a cell's editor: the last value's editor leaves the grid with its value, Shift+Tab
// in the first value's does the same backwards; a grid of captions only is passed by.
TEST_F(SectionApp, TabLeavesTheGridAtItsEnds) {
    CCrossCon& form = *frame->m_form;
    QTableWidget* grid = frame->m_gridView->m_grid_;
    frame->show();
    QApplication::setActiveWindow(frame.get());
    frame->m_picker->ShowTemplate(2, 1);
    form.OnAdd();
    const int last = grid->rowCount() - 1;
    grid->setCurrentCell(last, 1);
    grid->editItem(grid->item(last, 1));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("0.4"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.m_editNumber);
    EXPECT_EQ(grid->item(last, 1)->text(), QStringLiteral("0.400"));
    grid->setCurrentCell(1, 1);
    grid->editItem(grid->item(1, 1));
    editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("1.7"));
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), frame->m_gridView->m_tabPage);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("1.700"));

    // Values shown, not edited, are one stop; a grid of captions only (no template chosen) is
    // passed by, and when it has the focus Tab and Shift+Tab give it on. (The copy box is
    // enabled from the first 新增 on.)
    form.OnPrevious();  // gives the new section up (the question answered No)
    ASSERT_FALSE(form.IsEditing());
    frame->m_picker->ShowTemplate(1, 1);
    ASSERT_GT(grid->rowCount(), 1);
    const struct {
        QWidget* from;
        Qt::Key key;
        QWidget* to;
    } steps[] = {{frame->m_gridView->m_tabPage, Qt::Key_Tab, grid},
                 {grid, Qt::Key_Tab, form.m_checkCopy},
                 {grid, Qt::Key_Backtab, frame->m_gridView->m_tabPage}};
    for (const auto& step : steps) {
        step.from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(step.from, step.key,
                        step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), step.to);
    }
    doc.m_nCurType2 = 0;
    frame->m_gridView->ShowTemplateParams();
    ASSERT_EQ(grid->rowCount(), 1);
    frame->m_gridView->m_tabPage->setFocus(Qt::TabFocusReason);
    QTest::keyClick(frame->m_gridView->m_tabPage, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.m_checkCopy);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(),
                  key == Qt::Key_Tab ? static_cast<QWidget*>(form.m_checkCopy)
                                     : static_cast<QWidget*>(frame->m_gridView->m_tabPage));
    }
}

// A text that is no number left in a cell by 保存, 预览 or leaving, rather than by a key, is
// kept as the keys keep it: after the message its editor is open again with the text, and
// nothing is saved with the cell's former value; Escape gives it up.
TEST_F(SectionApp, ATextThatIsNoNumberWaitsInItsCellForSaveAndLeaving) {
    frame->m_picker->ShowTemplate(2, 1);
    frame->m_form->OnAdd();
    QTableWidget* grid = frame->m_gridView->m_grid_;
    const auto openEditor = [grid] {
        return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    };
    const QString before = grid->item(2, 1)->text();
    const std::vector<std::pair<const char*, std::function<bool()>>> ways = {
        {"保存",
         [&] {
             frame->m_form->OnSave();
             return doc.FindSection(1) == nullptr;
         }},
        {"预览",
         [&] {
             frame->m_form->OnPreview();
             return frame->m_previews.empty();
         }},
        {"退出", [&] { return !frame->m_form->ConfirmLeave(); }},
        {"page",
         [&] {
             frame->m_gridView->m_tabPage->setCurrentIndex(1);
             return frame->m_gridView->m_tabPage->currentIndex() == 0;
         }},
    };
    for (const auto& [what, leave] : ways) {
        SCOPED_TRACE(what);
        messages.clear();
        grid->setCurrentCell(2, 1);
        grid->editItem(grid->item(2, 1));
        ASSERT_NE(openEditor(), nullptr);
        openEditor()->setText(QStringLiteral("0.2x"));
        EXPECT_TRUE(leave()) << "went on with the cell's former value";
        QApplication::processEvents();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请输入一个数字。")});
        EXPECT_EQ(grid->item(2, 1)->text(), before);
        ASSERT_NE(openEditor(), nullptr);
        EXPECT_EQ(openEditor()->text(), QStringLiteral("0.2x"));
        EXPECT_EQ(grid->currentRow(), 2);
        QTest::keyClick(openEditor(), Qt::Key_Escape);
        EXPECT_EQ(openEditor(), nullptr);
    }
    // Given up by Escape, the text no longer holds anything back.
    messages.clear();
    frame->m_form->OnSave();
    EXPECT_NE(doc.FindSection(1), nullptr);
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();
}

// A key typed on a cell that opens no editor selects no row by its text: the cell stays the
// current one, whatever row's value begins with the key.
TEST_F(SectionApp, TypedKeysSearchNoRow) {
    frame->m_picker->ShowTemplate(2, 1);
    frame->m_form->OnAdd();
    frame->m_form->OnSave();  // the saved section is shown, its values read-only
    QTableWidget* grid = frame->m_gridView->m_grid_;
    ASSERT_GE(grid->rowCount(), 3);
    ASSERT_FALSE(grid->item(1, 1)->flags() & Qt::ItemIsEditable);
    for (int r = 2; r < grid->rowCount(); ++r) {
        const QString text = grid->item(r, 1)->text();
        ASSERT_FALSE(text.isEmpty());
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, text.at(0).toLatin1());
        EXPECT_EQ(grid->currentRow(), 1) << text.toStdString();
        EXPECT_EQ(grid->currentColumn(), 1);
    }
}

// Importing an outline from a drawing file adds a section and shows it.
TEST_F(SectionApp, ImportShowsTheNewSection) {
    const auto file = dir.path() / "t.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n截面\n90\n4\n70\n1\n"
                           "10\n0\n20\n0\n10\n2\n20\n0\n10\n2\n20\n1\n10\n0\n20\n1\n"
                           "0\nENDSEC\n0\nEOF\n";
    CCrossCon& form = *frame->m_form;
    form.m_chooseDxfFile = [&] { return QString::fromStdString(file.string()); };
    form.OnImport();
    EXPECT_EQ(doc.m_nCurSection, 1);
    EXPECT_EQ(form.m_editNumber->text(), QStringLiteral("1"));
    QTableWidget* grid = frame->m_gridView->m_grid_;
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("X坐标"));
    EXPECT_EQ(grid->rowCount(), 6);  // four points and the closing one
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("1.000"));
}

// The preview of a section 12 m wide at the top, 6 m at the bottom and 2 m high, in a view of
// 340 × 300 pixels: m = 300, u = 0.08·m = 24, r = 12 / 24 = 0.5, so the top width spans
// 12·10 / 0.5 = 240 pixels, the bottom 120, the height 40. The dimension lines stand 15
// pixels beyond the outline, the figures centred on their points with their top edge there,
// the title centred at (−100, 140) from the centre.
TEST_F(SectionApp, PreviewScalesTheLargestDimensionToTenUnits) {
    COrnavObj& s = *doc.m_listSections.emplace_back(std::make_unique<COrnavObj>());
    s.m_nSectionNo = 7;
    s.m_nKind = kKindNodeLines;
    s.m_nNodeCountAfter = 2;
    s.m_listNodeLines = {{0.0, 0.0, 6.0, 1, 7}, {2.0, 0.0, 12.0, 2, 7}};
    s.m_dBottomWidth = 6.0;
    s.m_dTopWidth = 12.0;
    s.m_dHeight = 2.0;
    s.BuildNodeLinePolygon();
    CFormCrossPre1 view(doc, 7, nullptr);
    view.resize(340, 300);
    const CFormCrossPre1::Layout l = view.LayOut();
    EXPECT_DOUBLE_EQ(l.ratio, 0.5);
    EXPECT_EQ(l.centre, QPoint(170, 150));
    EXPECT_EQ(2 * l.halfTop, 240);
    EXPECT_EQ(2 * l.halfBottom, 120);
    EXPECT_EQ(2 * l.halfHeight, 40);
    ASSERT_EQ(l.texts.size(), 4u);
    const QString texts[] = {QStringLiteral("单元截面："), QStringLiteral("12.00"),
                             QStringLiteral("6.00"), QStringLiteral("2.00")};
    const QPoint tops[] = {{70, 10}, {170, 110}, {170, 180}, {305, 150}};  // centre of top edge
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(l.texts[i].first, texts[i]);
        EXPECT_EQ(l.texts[i].second.top(), tops[i].y()) << i;
        EXPECT_LE(std::abs(l.texts[i].second.center().x() - tops[i].x()), 1) << i;
    }

    const QImage picture = view.grab().toImage();
    const QColor black(0, 0, 0);
    // The top dimension line at 150 − (20 + 15) = 115 from x = 50 to 290, its ticks there.
    EXPECT_TRUE(vantry::testing::AnyColour(picture, QRect(52, 115, 1, 1), black));
    EXPECT_TRUE(vantry::testing::AnyColour(picture, QRect(288, 115, 1, 1), black));
    EXPECT_FALSE(vantry::testing::AnyColour(picture, QRect(40, 110, 9, 11), black));
    EXPECT_FALSE(vantry::testing::AnyColour(picture, QRect(292, 110, 9, 11), black));
    // The outline's top edge at 150 − 20 = 130, its bottom at 170 from x = 110 to 230.
    EXPECT_TRUE(vantry::testing::AnyColour(picture, QRect(100, 129, 1, 3), black));
    EXPECT_TRUE(vantry::testing::AnyColour(picture, QRect(120, 169, 1, 3), black));
    EXPECT_FALSE(vantry::testing::AnyColour(picture, QRect(100, 169, 5, 3), black));
    // Figures and title in red.
    for (const auto& [text, box] : l.texts)
        EXPECT_TRUE(vantry::testing::TextInk(picture, box, QColor(255, 0, 0)))
            << text.toStdString();
    Shot(&view, "preview-part-case");

    // Nothing to draw at all: scale 1, everything at the centre.
    s.m_dBottomWidth = s.m_dTopWidth = s.m_dHeight = 0.0;
    EXPECT_DOUBLE_EQ(view.LayOut().ratio, 1.0);
    EXPECT_EQ(view.LayOut().halfTop, 0);
}

class SectionAppNavigation : public SectionApp {
  protected:
    // A key with Ctrl, where the focus is.
    void Key(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame.get(), key, Qt::ControlModifier);
    }
    void SetUp() override {
        sql =
            "INSERT INTO 截面信息 VALUES(2,'否',0,2,1,1,0),(5,'否',0,2,2,2,0),"
            "(9,'否',0,2,3,3,0);";
        for (int n : {2, 5, 9})
            sql += "CREATE TABLE [第" + std::to_string(n) +
                   "类截面参数]([变宽点序号] LONG,初始宽度 double,加浇宽度 double,至下缘高度 "
                   "double);INSERT INTO [第" +
                   std::to_string(n) + "类截面参数] VALUES(1,1,0,0),(2,1,0,1);";
        SectionApp::SetUp();
    }
};

TEST_F(SectionAppNavigation, StepsThroughTheSections) {
    CCrossCon& form = *frame->m_form;
    ASSERT_EQ(doc.m_listSections.size(), 3u);
    EXPECT_EQ(doc.m_nCurSection, 2);
    const std::pair<void (CCrossCon::*)(), int> steps[] = {
        {&CCrossCon::OnNext, 5},     {&CCrossCon::OnNext, 9},     {&CCrossCon::OnNext, 9},
        {&CCrossCon::OnPrevious, 5}, {&CCrossCon::OnPrevious, 2}, {&CCrossCon::OnPrevious, 2}};
    for (const auto& [step, expected] : steps) {
        (form.*step)();
        EXPECT_EQ(doc.m_nCurSection, expected);
        EXPECT_EQ(form.m_editNumber->text(), QString::number(expected));
    }
    form.OnAdd();
    EXPECT_EQ(form.m_editNumber->text(), QStringLiteral("10"));
    form.OnNext();  // asks about the new section; No (the recorder's answer) gives it up
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("截面 10 正在编辑，尚未保存。是否保存？")});
    messages.clear();
    form.OnNext();
    EXPECT_EQ(doc.m_nCurSection, 9);
    form.OnDelete();  // the highest: no section current
    EXPECT_EQ(doc.m_nCurSection, 0);
    EXPECT_EQ(form.m_editNumber->text(), QStringLiteral("0"));
    // Closing the window writes once, without a question.
    frame->close();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(QueryText(project, "select count(*) from 截面信息"), "2");
}

// <<, >> and 导入 during an edit ask as 退出 does, the button pressed by the keyboard or
// clicked: Cancel keeps the edit with what was typed, No gives it up, Yes saves it first. A
// 修改 that changes nothing is left without a question.
TEST_F(SectionAppNavigation, LeavingAnEditByAButtonAsksFirst) {
    CCrossCon& form = *frame->m_form;
    QTableWidget* grid = frame->m_gridView->m_grid_;
    const auto dxf = dir.path() / "t.dxf";
    std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n截面\n90\n4\n70\n1\n"
                          "10\n0\n20\n0\n10\n2\n20\n0\n10\n2\n20\n1\n10\n0\n20\n1\n"
                          "0\nENDSEC\n0\nEOF\n";
    form.m_chooseDxfFile = [&] { return QString::fromStdString(dxf.string()); };
    frame->show();
    QApplication::setActiveWindow(frame.get());
    const struct {
        const char* way;
        QPushButton* button;
        Qt::Key key;  // pressed with the button focused; none: clicked
    } ways[] = {{"<<", form.m_btnPrevious, Qt::Key_Space},
                {">>", form.m_btnNext, Qt::Key_Return},
                {"导入", form.m_btnImport, Qt::Key_unknown}};
    const QString question = QStringLiteral("截面 10 正在编辑，尚未保存。是否保存？");
    for (const auto& [way, button, key] : ways)
        for (const QMessageBox::StandardButton answer :
             {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
            SCOPED_TRACE(std::string(way) + " " + std::to_string(answer));
            while (doc.m_listSections.size() > 3)
                doc.m_listSections.pop_back();  // the sections saved or imported before
            frame->m_picker->ShowTemplate(2, 1);
            form.OnAdd();
            grid->item(1, 1)->setText(QStringLiteral("2.5"));  // H
            messages.clear();
            messages.queueAnswer(answer);
            if (key == Qt::Key_unknown) {
                button->click();
            } else {
                button->setFocus();
                QTest::keyClick(button, key);
            }
            EXPECT_EQ(messages.texts(), QStringList{question});
            const COrnavObj* saved = doc.FindSection(10);
            if (saved && saved->m_nKind != kKindTemplate)
                saved = nullptr;  // the outline imported under the number
            if (answer == QMessageBox::Cancel) {
                EXPECT_TRUE(form.IsEditing());
                EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("2.500"));
                EXPECT_EQ(saved, nullptr);
                form.OnPrevious();  // No: given up
                EXPECT_FALSE(form.IsEditing());
                continue;
            }
            EXPECT_FALSE(form.IsEditing());
            if (answer == QMessageBox::No) {
                EXPECT_EQ(saved, nullptr);
            } else {
                ASSERT_NE(saved, nullptr);
                EXPECT_NEAR(saved->m_listNodeLines.back().m_dBottomDistance, 2.5, 1e-6);
            }
            // 导入 adds the outline after the section saved (or given up).
            const bool imported = std::string(way) == "导入";
            EXPECT_EQ(doc.m_listSections.size(),
                      3u + (answer == QMessageBox::Yes ? 1u : 0u) + (imported ? 1u : 0u));
        }
    // 修改 with nothing changed, then <<: no question.
    while (doc.m_listSections.size() > 3)
        doc.m_listSections.pop_back();
    form.OnPrevious();
    ASSERT_EQ(doc.m_nCurSection, 9);
    messages.clear();
    form.OnModify();
    form.OnPrevious();
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('|').toStdString();
    EXPECT_FALSE(form.IsEditing());
}

// After 删除 the form shows the next section with its own calculation widths (those of the
// deleted one would be saved into it by 修改 and 保存); after the last, 0. 修改 and 保存
// with nothing typed leave the section as it was read.
TEST_F(SectionAppNavigation, DeleteShowsTheNextSectionsOwnWidths) {
    CCrossCon& form = *frame->m_form;
    EXPECT_EQ(form.m_editTopWidth->text(), QStringLiteral("1"));
    form.OnDelete();  // section 2
    EXPECT_EQ(doc.m_nCurSection, 5);
    EXPECT_EQ(form.m_editTopWidth->text(), QStringLiteral("2"));
    EXPECT_EQ(form.m_editBottomWidth->text(), QStringLiteral("2"));
    form.OnModify();
    form.OnSave();
    EXPECT_TRUE(doc.IsAsStored(*doc.FindSection(5)));
    form.OnNext();
    form.OnDelete();  // section 9, the last
    EXPECT_EQ(form.m_editTopWidth->text(), QStringLiteral("0"));
    frame->close();
    EXPECT_EQ(QueryText(project,
                        "select group_concat(上缘计算宽度 || '/' || 下缘计算宽度) from 截面信息"),
              "2.0/2.0");
}

// An edit left unsaved by <<, by << after a refused 保存, or by 导入 is given up whole: a
// new section saved next is added under its own number, and the section that was being
// modified keeps its number and rows (the number it had was kept, and that 保存 moved it
// to the new number too: two sections 10, and the project would not open again).
TEST_F(SectionAppNavigation, AnEditLeftUnsavedIsGivenUpWhole) {
    CCrossCon& form = *frame->m_form;
    const auto dxf = dir.path() / "t.dxf";
    std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n截面\n90\n4\n70\n1\n"
                          "10\n0\n20\n0\n10\n2\n20\n0\n10\n2\n20\n1\n10\n0\n20\n1\n"
                          "0\nENDSEC\n0\nEOF\n";
    form.m_chooseDxfFile = [&] { return QString::fromStdString(dxf.string()); };
    QTableWidget* grid = frame->m_gridView->m_grid_;
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"<<", [&] { form.OnPrevious(); }},
        {"refused 保存, <<",
         [&] {
             grid->item(1, 1)->setText(QStringLiteral("0"));  // no width: refused
             form.OnSave();
             EXPECT_TRUE(form.IsEditing());
             form.OnPrevious();
         }},
        {"导入", [&] { form.OnImport(); }},
    };
    std::size_t count = doc.m_listSections.size();
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        for (int i = 0; i < 10 && doc.m_nCurSection != 5; ++i)
            doc.m_nCurSection < 5 ? form.OnNext() : form.OnPrevious();
        ASSERT_EQ(doc.m_nCurSection, 5);
        form.OnModify();
        ASSERT_TRUE(form.IsEditing());
        leave();
        EXPECT_FALSE(form.IsEditing());
        count = doc.m_listSections.size();
        frame->m_picker->ShowTemplate(2, 1);
        form.OnAdd();
        const int added = form.m_editNumber->text().toInt();
        form.OnSave();
        EXPECT_FALSE(form.IsEditing());
        EXPECT_EQ(doc.m_listSections.size(), count + 1);
        ASSERT_NE(doc.FindSection(added), nullptr);
        EXPECT_EQ(doc.FindSection(added)->m_nKind, kKindTemplate);
        const COrnavObj* five = doc.FindSection(5);
        ASSERT_NE(five, nullptr);
        EXPECT_TRUE(doc.IsAsStored(*five));
    }
    messages.clear();
    frame->close();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(QueryText(project, "select group_concat(初始宽度) from [第5类截面参数]"), "1.0,1.0");
    EXPECT_EQ(QueryText(project, "select count(*) from 截面信息"), "7");
    CSectionDoc again;
    EXPECT_TRUE(OpenSectionDocument(again, project.string()));
    EXPECT_EQ(again.m_listSections.size(), 7u);
}

// A section of node lines, composite or not (the main program's), stays one under 修改: the
// node-line page is shown and changed, the picker's template takes no part, and its
// composite flag, its count before composition and its added widths stay.
class SectionAppNodeLines : public SectionApp {
  protected:
    void SetUp() override {
        sql =
            "INSERT INTO 截面信息 VALUES(1,'否',0,2,1,1,0.1),(2,'是',2,3,1.5,0.5,0.1);"
            "CREATE TABLE [第1类截面参数]([变宽点序号] LONG,初始宽度 double,加浇宽度 double,"
            "至下缘高度 double);INSERT INTO [第1类截面参数] VALUES(1,1,0,0),(2,1,0,1);"
            "CREATE TABLE [第2类截面参数]([变宽点序号] LONG,初始宽度 double,加浇宽度 double,"
            "至下缘高度 double);"
            "INSERT INTO [第2类截面参数] VALUES(1,0.5,0,0),(2,0.5,0,1),(3,1.2,0.3,1.2);";
        SectionApp::SetUp();
    }
};

TEST_F(SectionAppNodeLines, ModifyEditsTheNodeLinesOnly) {
    CCrossCon& form = *frame->m_form;
    frame->m_picker->ShowTemplate(2, 1);
    for (const int number : {1, 2}) {
        SCOPED_TRACE(number);
        for (int i = 0; i < 10 && doc.m_nCurSection != number; ++i)
            form.OnNext();
        ASSERT_EQ(doc.m_nCurSection, number);
        frame->m_gridView->m_tabPage->setCurrentIndex(0);
        form.OnModify();
        EXPECT_EQ(frame->m_gridView->m_tabPage->currentIndex(), 1);
        QTableWidget* grid = frame->m_gridView->m_grid_;
        ASSERT_EQ(grid->rowCount(), number == 1 ? 3 : 4);
        grid->item(1, 1)->setText(QStringLiteral("0.8"));
        form.OnSave();
        EXPECT_FALSE(form.IsEditing());
        const COrnavObj* s = doc.FindSection(number);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_nKind, kKindNodeLines);
        EXPECT_TRUE(s->m_listParam.empty());
        EXPECT_DOUBLE_EQ(s->m_listNodeLines.front().m_dWidth, 0.8);
    }
    frame->close();
    EXPECT_EQ(QueryText(project, "select count(*) from 截面类型"), "0");
    EXPECT_EQ(QueryText(project,
                        "select 组合截面 || ',' || 组合前节线数 || ',' || 组合后节线数 "
                        "from 截面信息 where 截面类型编号=2"),
              "是,2,3");
    EXPECT_EQ(QueryText(project, "select group_concat(加浇宽度) from [第2类截面参数]"),
              "0.0,0.0,0.3");
}

// A section of node lines under 修改 is never made anew from the template the picker shows,
// whatever page 保存 finds shown: its node lines typed, the parameter page shown and typed
// into (it has no parameters; the picker's template was not chosen during the edit), 保存
// keeps it a section of node lines with the node lines typed.
TEST_F(SectionAppNodeLines, ModifySavedOnTheParameterPageKeepsTheNodeLines) {
    CCrossCon& form = *frame->m_form;
    QTableWidget* grid = frame->m_gridView->m_grid_;
    frame->m_picker->ShowTemplate(2, 1);  // the picker shows the T while section 1 is shown
    ASSERT_EQ(doc.m_nCurSection, 1);
    form.OnModify();
    ASSERT_EQ(frame->m_gridView->m_tabPage->currentIndex(), 1);
    grid->item(2, 1)->setText(QStringLiteral("0.9"));
    frame->m_gridView->m_tabPage->setCurrentIndex(0);
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 1; c < grid->columnCount(); ++c)
            if (grid->item(r, c) && (grid->item(r, c)->flags() & Qt::ItemIsEditable))
                grid->item(r, c)->setText(QStringLiteral("1.5"));
    form.OnSave();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_FALSE(form.IsEditing());
    const COrnavObj* s = doc.FindSection(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_nKind, kKindNodeLines);
    EXPECT_TRUE(s->m_listParam.empty());
    ASSERT_EQ(s->m_listNodeLines.size(), 2u);
    EXPECT_DOUBLE_EQ(s->m_listNodeLines[0].m_dWidth, 1.0);
    EXPECT_DOUBLE_EQ(s->m_listNodeLines[1].m_dWidth, 0.9);
    frame->close();
    EXPECT_EQ(QueryText(project, "select count(*) from 截面类型"), "0");
    EXPECT_EQ(QueryText(project, "select group_concat(初始宽度) from [第1类截面参数]"), "1.0,0.9");
}

// A library whose template, parameters and polygon are named in Chinese (GBK in the file):
// 其它 1 "实心板甲", a slab 板宽 wide and 板高 high whose right-hand x is 板宽·系数/系数/2.
class SectionAppChineseNames : public SectionApp {
  protected:
    static templates::COrnavObj Slab() {
        using section::testing::LibraryParam;
        templates::COrnavObj t;
        t.m_strName = vantry::Utf8ToGbk("实心板甲");
        t.m_nType1 = 4;
        t.m_nType2 = 1;
        for (auto p :
             {LibraryParam("板高", 35), LibraryParam("板宽", 99), LibraryParam("系数", 100)}) {
            p.m_strName = vantry::Utf8ToGbk(p.m_strName);
            t.m_listParam.push_back(p);
        }
        t.m_strTopWidth = t.m_strBottomWidth = vantry::Utf8ToGbk("#板宽#");
        t.m_strHeight = vantry::Utf8ToGbk("#板高#");
        templates::CCrossPolygon outline;
        outline.m_strName = vantry::Utf8ToGbk("外轮廓");
        for (const auto& [x, y] : std::vector<std::pair<const char*, const char*>>{
                 {"0-#板宽#/2", "0-#板高#/2"},
                 {"#板宽#*#系数#/#系数#/2", "0-#板高#/2"},
                 {"#板宽#*#系数#/#系数#/2", "#板高#/2"},
                 {"0-#板宽#/2", "#板高#/2"},
                 {"0-#板宽#/2", "0-#板高#/2"}})
            outline.m_listFormula.push_back({vantry::Utf8ToGbk(x), vantry::Utf8ToGbk(y)});
        outline.m_nPointCount = 5;
        t.m_listPolygon.push_back(outline);
        section::testing::AddPicture(t, 120);
        return t;
    }
    void SetUp() override {
        // Section 1 of the slab: 1.0 × 0.35 by its values, node lines stored 0.9 wide (typed
        // by hand in the main program).
        sql =
            "INSERT INTO 截面信息 VALUES(1,'否',0,2,1,1,0.3);"
            "CREATE TABLE 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
            "字段名称 NCHAR VARYING(50),字段值 float);"
            "INSERT INTO 截面类型 VALUES(1,1,4,1,'板高',0.35),(2,1,4,1,'板宽',1.0),"
            "(3,1,4,1,'系数',1.0);"
            "CREATE TABLE [第1类截面参数]([变宽点序号] LONG,初始宽度 double,加浇宽度 double,"
            "至下缘高度 double);INSERT INTO [第1类截面参数] VALUES(1,0.9,0,0),(2,0.9,0,0.35);";
        SectionApp::SetUp();
    }
    std::filesystem::path WriteLibrary() override {
        templates::CTemplateLibrary library;
        library.m_nCurType1 = 4;
        library.m_nCurType2 = 1;
        library.m_listTemplates.push_back(Slab());
        const auto path = dir.path() / "names.cst";
        templates::SaveTemplateLibraryFile(path, library);
        return path;
    }
};

// Every message of the designer that names something of the library names it readably, as
// the library's GBK decoded: the template of the 修改 question, and in the refusals of 保存
// the template, its polygon, its formulas and its parameters; no character is lost.
TEST_F(SectionAppChineseNames, MessagesNameTheLibraryReadably) {
    CCrossCon& form = *frame->m_form;
    QTableWidget* grid = frame->m_gridView->m_grid_;
    ASSERT_EQ(doc.m_nCurSection, 1);
    const auto type = [&](const char* parameter, const char* value) {
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QString::fromUtf8(parameter))
                grid->item(r, 1)->setText(QString::fromUtf8(value));
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList parts;
    };
    const Case cases[] = {
        {"修改 of a section whose node lines were typed",
         [&] { form.OnModify(); },
         {QStringLiteral("截面 1 存储的节线与其模板 实心板甲 按所存参数画出的不同")}},
        {"a negative height",
         [&] {
             type("板高", "-0.1");
             form.OnSave();
         },
         {QStringLiteral("截面模板“实心板甲”的整体高度（公式“#板高#”）为 -0.100 m"),
          QStringLiteral("请检查参数 板高（取缺省值 0.350 m 时截面成立）")}},
        {"a division by zero",
         [&] {
             type("板高", "0.35");
             type("系数", "0");
             form.OnSave();
         },
         {QStringLiteral("截面模板“实心板甲”的公式“#板宽#*#系数#/#系数#/2”按所填参数无法计算"),
          QStringLiteral("请检查参数 系数（现为 0.000 m")}},
        {"a parameter the library lost",
         [&] {
             type("系数", "1");
             doc.FindTemplate(4, 1)->m_listParam[1].m_strName = vantry::Utf8ToGbk("宽度");
             form.OnSave();
         },
         {QStringLiteral("中模板 实心板甲 的公式 \"#板宽#\" 引用了模板中没有的参数 板宽")}},
    };
    messages.queueAnswer(QMessageBox::Yes);  // 修改 the section
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        c.act();
        ASSERT_EQ(messages.texts().size(), 1);
        const QString text = messages.texts().front();
        for (const QString& part : c.parts)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << text.toStdString();
    }
}

// At opening, a section whose stored parameters are not its template's is refused naming the
// template and the parameter readably.
TEST_F(SectionAppChineseNames, AnOpeningRefusalNamesTheLibraryReadably) {
    vantry::testing::ExecSql(project, "UPDATE 截面类型 SET 字段名称='板厚' WHERE [ID]=1;");
    CSectionDoc again;
    messages.clear();
    EXPECT_FALSE(OpenSectionDocument(again, project.string()));
    const QString all = messages.texts().join('\n');
    EXPECT_TRUE(
        all.contains(QStringLiteral("截面 1 的字段名称 \"板厚\" 不是其模板 实心板甲 的参数")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QChar(0xFFFD))) << all.toStdString();
}

// The T-girder example opened in the window, looked through (修改 given up by <<) and left
// with 退出: the project file is as it was.
class SectionAppExample : public SectionApp {
  protected:
    void SetUp() override {
        sql = vantry::testing::ReadBytes(std::filesystem::path(LARKSPAN_SOURCE_DIR) / "examples" /
                                         "tgirder30.sql");
        SectionApp::SetUp();
    }
};

TEST_F(SectionAppExample, LeavingWithoutAnEditWritesNothing) {
    const std::string bytes = vantry::testing::ReadBytes(project);
    CCrossCon& form = *frame->m_form;
    form.OnNext();
    form.OnModify();
    form.OnPrevious();
    form.OnModify();
    form.OnSave();
    frame->m_gridView->m_tabPage->setCurrentIndex(1);
    form.OnExit();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(vantry::testing::ReadBytes(project), bytes);
}

// The designer works on the one project it was started on: Ctrl+N and Ctrl+O are no
// commands of it (a new document kept every section, an open read the same project again
// whatever file was chosen). The keys change nothing and ask nothing.
TEST_F(SectionAppNavigation, NewAndOpenKeysDoNothing) {
    frame->show();
    QApplication::setActiveWindow(frame.get());
    frame->m_picker->m_ctlTemplateList->setFocus();
    const std::string bytes = vantry::testing::ReadBytes(project);
    const QString title = frame->windowTitle();
    frame->m_form->OnDelete();  // section 2, held until leaving
    frame->m_picker->ShowTemplate(2, 1);
    for (const Qt::Key key : {Qt::Key_N, Qt::Key_O}) {
        Key(key);
        EXPECT_TRUE(messages.messages().empty());
        EXPECT_EQ(doc.m_listSections.size(), 2u);
        EXPECT_EQ(doc.m_nCurType1, 2);
        EXPECT_EQ(frame->windowTitle(), title);
        EXPECT_EQ(vantry::testing::ReadBytes(project), bytes);
    }
    frame->close();
    EXPECT_EQ(QueryText(project, "select group_concat(截面类型编号) from 截面信息"), "5,9");
}

}  // namespace
