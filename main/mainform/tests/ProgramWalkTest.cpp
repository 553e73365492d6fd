// A walk through the program as a new user takes it, on both example projects: every node of
// both trees, every enabled data command's dialog on each of its tabs closed every way, the
// nodes again and the computation. Nothing may crash, warn or show a box the program does
// not mean to show.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSplitter>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "main/forms/DataGrid.h"
#include "main/mainform/TFrm_Main.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/TestFiles.h"
#include "main/testsupport/TextFit.h"
#include "platform/ui/MessageBox.h"

namespace fs = std::filesystem;

namespace {

// Qt's warnings while a walk runs: a shortcut that two actions claim, a query on a closed
// connection and their like are faults of the program.
QStringList& QtWarnings() {
    static QStringList warnings;
    return warnings;
}

void RecordQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // The offscreen platform's remarks on what it cannot do for a window are no fault.
    if (type != QtDebugMsg && type != QtInfoMsg &&
        !text.startsWith(u"This plugin does not support"))
        QtWarnings() << text;
}

// Paints the widget as the screen would. With LARKSPAN_WALK_SHOTS naming a directory, the
// picture is kept there as name.png, for a person to look at.
void Paint(QWidget* widget, const QString& name) {
    const QPixmap picture = widget->grab();
    static const QString dir = qEnvironmentVariable("LARKSPAN_WALK_SHOTS");
    if (!dir.isEmpty())
        picture.save(QDir(dir).filePath(QString(name).replace(u'/', u'_') + ".png"));
}

enum class CloseBy { Ok, Cancel, Escape };

const char* Name(CloseBy how) {
    switch (how) {
        case CloseBy::Ok:
            return "OK";
        case CloseBy::Cancel:
            return "Cancel";
        case CloseBy::Escape:
            return "Escape";
    }
    return "";
}

QPushButton* ButtonCaptioned(QDialog& dialog, const QString& caption) {
    for (auto* b : dialog.findChildren<QPushButton*>())
        if (b->text().remove(u'&') == caption && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

class ProgramWalk : public vantry::testing::MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        QtWarnings().clear();
        previousHandler_ = qInstallMessageHandler(RecordQtWarnings);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler_);
        MainFormTest::TearDown();
    }

    // An example project of the build, copied and opened from the command line.
    void OpenExample(const char* name) {
        const fs::path source = fs::path(LARKSPAN_BIN_DIR) / "examples" / name;
        ASSERT_TRUE(fs::exists(source)) << source;
        const fs::path project = dir_ / name;
        fs::copy_file(source, project);
        example_ = QString::fromLatin1(name);
        CreateForm();
        form_->show();
        ASSERT_TRUE(form_->OpenCommandLineProject(
            {QStringLiteral("Girdova"), QString::fromStdString(project.string())}));
        ASSERT_TRUE(form_->FProjectOpen);
        Paint(form_.get(), example_ + " opened");
        ExpectNoBoxes("opening");
    }

    void ExpectNoBoxes(const std::string& when) {
        EXPECT_TRUE(messages_.messages().empty())
            << when << ": " << messages_.texts().join('\n').toStdString();
        messages_.clear();
        EXPECT_TRUE(QtWarnings().isEmpty())
            << when << ": " << QtWarnings().join('\n').toStdString();
        QtWarnings().clear();
    }

    // A result node whose table the engines have not written (none before a computation,
    // the second engine's after a run with Forsel alone) shows the database error box, and
    // only then: one box naming a table that the project indeed lacks.
    void ExpectOnlyMissingTableBox(const std::string& when) {
        const QStringList texts = messages_.texts();
        EXPECT_LE(texts.size(), 1) << when << ": " << texts.join('\n').toStdString();
        if (texts.size() == 1) {
            static const QRegularExpression missing(QStringLiteral("no such table: (\\S+)"));
            const QRegularExpressionMatch m = missing.match(texts.front());
            EXPECT_TRUE(m.hasMatch()) << when << ": " << texts.front().toStdString();
            if (m.hasMatch()) {
                EXPECT_FALSE(form_->ADOConnection1().tables().contains(m.captured(1)))
                    << when << ": " << texts.front().toStdString();
            }
            messages_.clear();
        }
        ExpectNoBoxes(when);
    }

    // The texts of the page's grids show whole: list labels and values, column titles.
    void ExpectGridTextsFit(const std::string& when) {
        QTableWidget* list = form_->StringGrid1;
        if (list->isVisibleTo(form_.get())) {
            const QFontMetrics metrics(list->font());
            for (int r = 0; r < list->rowCount(); ++r)
                for (int c = 0; c < list->columnCount(); ++c)
                    if (const QTableWidgetItem* cell = list->item(r, c)) {
                        EXPECT_LE(metrics.horizontalAdvance(cell->text()) + 4, list->columnWidth(c))
                            << when << ": " << cell->text().toStdString();
                    }
        }
        for (QTableView* grid : {form_->DBGrid1, form_->DBGrid2}) {
            if (!grid->isVisibleTo(form_.get()) || !grid->model())
                continue;
            QHeaderView* header = grid->horizontalHeader();
            const QFontMetrics metrics(header->font());
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                if (grid->isColumnHidden(c))
                    continue;
                const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_LE(metrics.horizontalAdvance(title) + 4, header->sectionSize(c))
                    << when << ": " << title.toStdString();
            }
        }
    }

    // The buttons that open a dialog of their own ("...") open it; it shows its texts whole
    // and closes with Escape.
    void OpenNestedDialogs(QDialog& dialog, const std::string& what) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (!button->isVisible() || !button->isEnabled() || !button->text().endsWith("..."))
                continue;
            const std::string nested = what + " > " + button->text().toStdString();
            bool seen = false;
            QTimer::singleShot(0, [&] {
                auto* inner = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!inner || inner == &dialog)
                    return;
                seen = true;
                Paint(inner, example_ + " " + inner->windowTitle());
                ExpectDialogTextsFit(*inner, nested);
                QTest::keyClick(inner, Qt::Key_Escape);
                if (inner->isVisible()) {
                    ADD_FAILURE() << nested << ": the dialog stayed open";
                    inner->QDialog::done(QDialog::Rejected);
                }
            });
            button->click();
            EXPECT_TRUE(seen) << nested;
            ExpectNoBoxes(nested);
        }
    }

    // A dialog shows its labels, buttons, grid titles and cells whole, and its grids' columns
    // within the grid.
    static void ExpectDialogTextsFit(QDialog& dialog, const std::string& what) {
        dialog.grab();  // lays the dialog out
        EXPECT_EQ(vantry::testing::ClippedTexts(dialog).join('\n').toStdString(), "") << what;
        for (const vantry::DataGrid* grid : dialog.findChildren<vantry::DataGrid*>()) {
            if (grid->isVisible() && grid->model()) {
                EXPECT_LE(grid->widthForColumns(), grid->width() + 1) << what;
            }
        }
    }

    static std::vector<QTreeWidgetItem*> Nodes(QTreeWidget* tree) {
        std::vector<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            nodes.push_back(*it);
        return nodes;
    }

    // Clicks every node of the input tree, then of the result tree, as the mouse does.
    void ClickEveryNode(const std::string& when) {
        form_->PageControl1->setCurrentIndex(0);
        for (QTreeWidgetItem* node : Nodes(form_->TreeView1)) {
            form_->TreeView1->setCurrentItem(node);
            emit form_->TreeView1->itemClicked(node, 0);
            Paint(form_.get(), example_ + " input " + node->text(0));
            ExpectGridTextsFit(when + ", input node " + node->text(0).toStdString());
            ExpectNoBoxes(when + ", input node " + node->text(0).toStdString());
        }
        form_->PageControl1->setCurrentIndex(1);
        for (QTreeWidgetItem* node : Nodes(form_->TreeView2)) {
            form_->TreeView2->setCurrentItem(node);
            emit form_->TreeView2->itemClicked(node, 0);
            Paint(form_.get(), example_ + " result " + node->text(0));
            ExpectGridTextsFit(when + ", result node " + node->text(0).toStdString());
            ExpectOnlyMissingTableBox(when + ", result node " + node->text(0).toStdString());
        }
        form_->PageControl1->setCurrentIndex(0);
    }

    // The commands of the input and help menus that show a dialog of this program; the
    // section designer, the help file and the read-me are other programs.
    std::vector<QAction*> DialogCommands() const {
        std::vector<QAction*> commands;
        for (QMenu* menu : {form_->Pre, form_->Compute, form_->N16})
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isEnabled() && a->isVisible() &&
                    a != form_->ParameterDesign && a != form_->Y1 && a != form_->N19 &&
                    a != form_->Menu_Compute)
                    commands.push_back(a);
        return commands;
    }

    // Runs the command; its dialog shows each of its tabs and is closed the given way.
    void WalkDialog(QAction* command, CloseBy how) {
        const std::string what = command->text().toStdString() + " closed with " + Name(how);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << what;
            seen = true;
            for (auto* tabs : dialog->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    Paint(dialog, example_ + " " + dialog->windowTitle() + " " + tabs->tabText(i));
                }
            Paint(dialog, example_ + " " + dialog->windowTitle());
            ExpectDialogTextsFit(*dialog, what);
            OpenNestedDialogs(*dialog, what);
            QPushButton* ok = ButtonCaptioned(*dialog, QStringLiteral("确定"));
            QPushButton* cancel = ButtonCaptioned(*dialog, QStringLiteral("取消"));
            if (how == CloseBy::Ok && ok)
                ok->click();
            else if (how == CloseBy::Cancel && cancel)
                cancel->click();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
            if (dialog->isVisible()) {
                ADD_FAILURE() << what << ": the dialog stayed open: "
                              << messages_.texts().join('\n').toStdString();
                dialog->QDialog::done(QDialog::Rejected);
            }
        });
        command->trigger();
        EXPECT_TRUE(seen) << what;
        form_->grab();
        ExpectNoBoxes(what);
    }

    void Walk(const char* example) {
        OpenExample(example);
        if (HasFatalFailure())
            return;
        ClickEveryNode("first round");
        for (QAction* command : DialogCommands()) {
            for (CloseBy how : {CloseBy::Ok, CloseBy::Cancel, CloseBy::Escape}) {
                WalkDialog(command, how);
                // The node shown again uses what the dialog left behind.
                form_->PageControl1->setCurrentIndex(0);
                if (QTreeWidgetItem* node = form_->TreeView1->currentItem())
                    emit form_->TreeView1->itemClicked(node, 0);
                ExpectNoBoxes(std::string("node shown after ") + command->text().toStdString());
            }
            ClickEveryNode(std::string("after ") + command->text().toStdString());
        }
        OpenEveryMenu();
        RunFileCommandsCancelled();
        ClickEveryNode("second round");
        ComputeWithF5();
    }

    // Each menu of the menu bar drops down and closes again.
    void OpenEveryMenu() {
        for (QAction* top : form_->menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (!menu)
                continue;
            menu->popup(
                form_->menuBar()->mapToGlobal(form_->menuBar()->actionGeometry(top).bottomLeft()));
            Paint(menu, example_ + " menu " + top->text());
            menu->hide();
            ExpectNoBoxes("menu " + top->text().toStdString());
        }
    }

    // The file commands and toolbar buttons whose file dialog is cancelled leave the project
    // open and say nothing; the others run as they do.
    void RunFileCommandsCancelled() {
        for (QAction* command :
             {form_->CreateProject, form_->OpenProject, form_->SaveAsProject, form_->PrintSet,
              form_->Print, form_->N8, form_->N11, form_->ToolButton_New, form_->ToolButton_Open,
              form_->ToolButton_Save, form_->ToolButton_Cut, form_->ToolButton_Copy,
              form_->ToolButton_Paste}) {
            // The printer dialogs are cancelled as the file dialogs are.
            if (command == form_->PrintSet || command == form_->Print)
                QTimer::singleShot(0, [] {
                    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                        dialog->reject();
                });
            command->trigger();
            EXPECT_TRUE(form_->FProjectOpen) << command->objectName().toStdString();
            // Without an installed printer the page set-up says so and opens nothing.
            if (command == form_->PrintSet && messages_.texts().size() == 1 &&
                messages_.texts().front() == QStringLiteral("未安装打印机!"))
                messages_.clear();
            // The slab example has one section type: the section-profile aid's read of the
            // second type's node lines fails with the database error box, as the aid does
            // for any missing table.
            if (command == form_->ToolButton_Copy && example_ == QStringLiteral("slab10.vty")) {
                ASSERT_EQ(messages_.texts().size(), 1);
                EXPECT_TRUE(messages_.texts().front().contains(QStringLiteral("第2类截面参数")))
                    << messages_.texts().front().toStdString();
                messages_.clear();
            }
            ExpectNoBoxes(command->objectName().toStdString());
        }
    }

    // F5 runs the computation with the Forsel of the build; the second engine is not part
    // of the program yet, and the run stops at it with the box for a missing engine.
    void ComputeWithF5() {
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "Forsel.dll", programDir_ / "Forsel.dll");
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        QTest::keyClick(form_.get(), Qt::Key_F5);
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("计算模块未正确安装或运行错误.")});
        messages_.clear();
        EXPECT_FALSE(form_->FComputing);
        form_->grab();
        ExpectNoBoxes("F5");
        ClickEveryNode("after F5");
    }

    QtMessageHandler previousHandler_ = nullptr;
    QString example_;
};

// The input page after the section types dialog was closed with Escape, twice: the dialog's
// reconnect left the page's grid on a connection that no longer exists.
TEST_F(ProgramWalk, NodeClicksAfterTheSectionTypesDialogClosedWithEscape) {
    OpenExample("tgirder30.vty");
    if (HasFatalFailure())
        return;
    const auto nodes = form_->TreeView1->findItems(QStringLiteral("第1类截面参数"),
                                                   Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1);
    form_->TreeView1->setCurrentItem(nodes[0]);
    emit form_->TreeView1->itemClicked(nodes[0], 0);
    for (int round = 0; round < 2; ++round) {
        WalkDialog(form_->Section, CloseBy::Escape);
        QTreeWidgetItem* node = form_->FControlNode;
        ASSERT_NE(node, nullptr);
        form_->TreeView1->setCurrentItem(node);
        emit form_->TreeView1->itemClicked(node, 0);
        EXPECT_EQ(form_->LabelPreOut->text(), node->text(0) + QStringLiteral("表"));
    }
    ExpectNoBoxes("clicks");
}

// A menu opened with the mouse and closed with Escape leaves the focus on the menu bar,
// where the menu items claim their keys as well: each press still runs its item once.
TEST_F(ProgramWalk, ShortcutKeysAfterAMenuClosedWithEscape) {
    CreateForm();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QMenuBar* bar = form_->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(form_->File->menuAction()).center());
    ASSERT_EQ(QApplication::activePopupWidget(), form_->File);
    QTest::keyClick(form_->File, Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
    for (int press = 1; press <= 3; ++press) {
        QTest::keyClick(focus, Qt::Key_F1, Qt::ControlModifier);
        EXPECT_EQ(messages_.texts(), QStringList(press, QStringLiteral("请先打开或新建数据库文件")))
            << "press " << press;
    }
    messages_.clear();
    ExpectNoBoxes("keys");
}

// After opening, the highlighted node is the one whose view the page shows.
TEST_F(ProgramWalk, OpenedProjectHighlightsTheNodeItShows) {
    for (const char* example : {"tgirder30.vty", "slab10.vty"}) {
        OpenExample(example);
        if (HasFatalFailure())
            return;
        QTreeWidgetItem* current = form_->TreeView1->currentItem();
        ASSERT_NE(current, nullptr) << example;
        EXPECT_EQ(form_->LabelPreOut->text(), current->text(0) + QStringLiteral("表")) << example;
        EXPECT_TRUE(current->isSelected()) << example;
        EXPECT_EQ(form_->FLastInputNode, current) << example;
    }
}

// Every node text of both trees shows whole in the tree pane, at the window's design size
// and full screen; the pane can be widened, and keeps a width the user gave it.
TEST_F(ProgramWalk, TreeTextsFitTheirPane) {
    for (const char* example : {"tgirder30.vty", "slab10.vty"}) {
        OpenExample(example);
        if (HasFatalFailure())
            return;
        for (const QSize size : {QSize(930, 637), QSize(1920, 1080)}) {
            form_->resize(size);
            Paint(form_.get(), example_ + QStringLiteral(" window %1").arg(size.width()));
            for (QTreeWidget* tree : {form_->TreeView1, form_->TreeView2}) {
                form_->PageControl1->setCurrentWidget(tree->parentWidget());
                form_->grab();
                // The column holds every node's indentation, icon and text, as the tree
                // sizes it to its contents; it must fit without scrolling sideways.
                EXPECT_LE(tree->header()->sectionSize(0), tree->viewport()->width())
                    << example << " " << size.width() << " " << tree->objectName().toStdString();
            }
        }
        const int total = form_->Splitter1->sizes().value(0) + form_->Splitter1->sizes().value(1);
        form_->Splitter1->setSizes({500, total - 500});
        form_->resize(1280, 800);
        form_->grab();
        EXPECT_EQ(form_->Splitter1->sizes().value(0), 500) << example;
    }
}

TEST_F(ProgramWalk, TGirderExample) {
    Walk("tgirder30.vty");
}

TEST_F(ProgramWalk, SlabExample) {
    Walk("slab10.vty");
}

// The mistakes a new user makes: grid edits given up with 取消, keys in the trees, a file that
// is no project, and a computation that fails.
TEST_F(ProgramWalk, MistakesLeaveTheProjectAsItWas) {
    OpenExample("tgirder30.vty");
    if (HasFatalFailure())
        return;
    const fs::path project = dir_ / "tgirder30.vty";
    const std::string before = vantry::testing::ReadBytes(project);

    // 纵向信息 by its keys: a count typed, cells typed with Enter after each, then 取消.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // Whatever fails below, the dialog goes, given up.
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        auto* count = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* grid = dialog->findChild<vantry::DataGrid*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(count && grid);
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("4"));
        QTest::keyClick(count, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());  // Enter in the count presses no button
        ASSERT_EQ(grid->tableModel()->recordCount(), 4);
        for (int row = 0; row < 4; ++row)
            for (int column = 1; column < 3; ++column) {
                grid->selectCell(row, column);
                grid->tableModel()->setCellText(
                    row, column, column == 1 ? QString::number(row * 2.5) : QStringLiteral("1"));
                emit grid->KeyDown(Qt::Key_Return);  // Enter after each cell
            }
        EXPECT_EQ(grid->tableModel()->recordCount(), 5);  // Enter in the last cell: one row
        EXPECT_EQ(grid->tableModel()->text(4, 0), QStringLiteral("5"));
        Paint(dialog, example_ + " 纵向信息 typed");
        ButtonCaptioned(*dialog, QStringLiteral("取消"))->click();
        EXPECT_FALSE(dialog->isVisible());
    });
    form_->Menu_BeamSecLoc->trigger();
    EXPECT_TRUE(seen);
    ExpectNoBoxes("纵向信息 given up");
    EXPECT_TRUE(vantry::testing::ReadBytes(project) == before);

    // The input tree by the keyboard: every node reached is the one shown.
    form_->PageControl1->setCurrentIndex(0);
    form_->TreeView1->setCurrentItem(form_->TreeView1->topLevelItem(0));
    form_->TreeView1->setFocus();
    for (int i = 0; i < 40; ++i) {
        QTreeWidgetItem* was = form_->TreeView1->currentItem();
        QTest::keyClick(form_->TreeView1, Qt::Key_Down);
        if (form_->TreeView1->currentItem() == was)
            break;
        EXPECT_EQ(form_->FLastInputNode, form_->TreeView1->currentItem());
        ExpectNoBoxes("key to " + form_->TreeView1->currentItem()->text(0).toStdString());
    }

    // A file that is no project is refused; the project stays open and shown.
    const QString caption = form_->windowTitle();
    const fs::path text = dir_ / "readme.vty";
    std::ofstream(text) << "no project\n";
    files_.queueAnswer(QString::fromStdString(text.string()));
    form_->OpenProject->trigger();
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts().front().contains(QStringLiteral("不是本程序的项目数据库文件")));
    messages_.clear();
    EXPECT_EQ(form_->windowTitle(), caption);
    EXPECT_TRUE(form_->FProjectOpen);
    ClickEveryNode("after a refused open");

    // F5 stops at the missing second engine: no result node is left to fail.
    ComputeWithF5();
    EXPECT_EQ(form_->TreeView2->topLevelItemCount(), 0);
}

}  // namespace
