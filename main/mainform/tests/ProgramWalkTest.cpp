// A walk through the program as a new user takes it, on both example projects: every node of
// both trees, every enabled data command's dialog on each of its tabs closed every way, the
// nodes again and the computation. Nothing may crash, warn or show a box the program does
// not mean to show.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/dialogs/CheckDB.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/DataGrid.h"
#include "main/forms/ImageCanvas.h"
#include "main/forms/TBeamSecLoc.h"
#include "main/forms/TFrm_CheckDB.h"
#include "main/forms/TFrm_JZLMaterial.h"
#include "main/forms/TFrm_Load.h"
#include "main/forms/TFrm_Notation.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/forms/TFrm_Transverse.h"
#include "main/forms/TFrm_Twist.h"
#include "main/forms/TParaForm.h"
#include "main/mainform/CommandTable.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/TestFiles.h"
#include "main/testsupport/TextFit.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "section/SectionGrid.h"
#include "section/SectionSession.h"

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

// With LARKSPAN_WALK_SHOTS naming a directory, the picture is kept there as name.png, for a
// person to look at.
void Keep(const QImage& picture, const QString& name) {
    static const QString dir = qEnvironmentVariable("LARKSPAN_WALK_SHOTS");
    if (!dir.isEmpty())
        picture.save(QDir(dir).filePath(QString(name).replace(u'/', u'_') + ".png"));
}

// Paints the widget as the screen would, and keeps the picture.
void Paint(QWidget* widget, const QString& name) {
    Keep(widget->grab().toImage(), name);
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
    using Node = vantry::testing::MainWindowDriver::Node;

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
        ASSERT_TRUE(Driver().projectOpen());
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

    // The texts of the page's grids show whole: list labels and values, column titles.
    void ExpectGridTextsFit(const std::string& when) {
        for (const auto& [text, width, room] : Driver().gridTexts()) {
            EXPECT_LE(width + 4, room) << when << ": " << text.toStdString();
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

    // Clicks every node of the input tree, then of the result tree, as the mouse does.
    void ClickEveryNode(const std::string& when) {
        Driver().showTreePage(0);
        for (QTreeWidgetItem* node : Driver().inputNodes()) {
            Driver().mouseClickInputNode(node);
            Paint(form_.get(), example_ + " input " + node->text(0));
            ExpectGridTextsFit(when + ", input node " + node->text(0).toStdString());
            ExpectNoBoxes(when + ", input node " + node->text(0).toStdString());
        }
        Driver().showTreePage(1);
        for (QTreeWidgetItem* node : Driver().resultNodes()) {
            Driver().mouseClickResultNode(node);
            Paint(form_.get(), example_ + " result " + node->text(0));
            ExpectGridTextsFit(when + ", result node " + node->text(0).toStdString());
            ExpectNoBoxes(when + ", result node " + node->text(0).toStdString());
        }
        Driver().showTreePage(0);
    }

    // The commands of the table that show a dialog of this program, as far as the project
    // offers them.
    std::vector<std::string> DialogCommands() const {
        std::vector<std::string> commands;
        for (const vantry::CommandRow& row : TFrm_Main::CommandTable())
            if (row.showsDialog && Driver().isEnabled(row.name) && Driver().isVisible(row.name))
                commands.push_back(row.name);
        return commands;
    }

    // Runs the command; its dialog shows each of its tabs and is closed the given way.
    void WalkDialog(const std::string& command, CloseBy how) {
        const std::string what = Driver().text(command).toStdString() + " closed with " + Name(how);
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
        Driver().trigger(command);
        EXPECT_TRUE(seen) << what;
        form_->grab();
        ExpectNoBoxes(what);
    }

    void Walk(const char* example) {
        OpenExample(example);
        if (HasFatalFailure())
            return;
        ClickEveryNode("first round");
        for (const std::string& command : DialogCommands()) {
            const std::string caption = Driver().text(command).toStdString();
            for (CloseBy how : {CloseBy::Ok, CloseBy::Cancel, CloseBy::Escape}) {
                WalkDialog(command, how);
                // The node shown again uses what the dialog left behind.
                Driver().showTreePage(0);
                if (QTreeWidgetItem* node = Driver().currentInputNode())
                    Driver().mouseClickInputNode(node);
                ExpectNoBoxes("node shown after " + caption);
            }
            ClickEveryNode("after " + caption);
        }
        OpenEveryMenu();
        RunFileCommandsCancelled();
        ClickEveryNode("second round");
        ComputeWithF5();
    }

    // Each menu of the menu bar drops down and closes again.
    void OpenEveryMenu() {
        for (const QString& menu : Driver().menuBarMenus()) {
            Keep(Driver().dropDownMenu(menu.toStdString()), example_ + " menu " + menu);
            ExpectNoBoxes("menu " + menu.toStdString());
        }
    }

    // The file commands and toolbar buttons whose file dialog is cancelled leave the project
    // open and say nothing; the others run as they do.
    void RunFileCommandsCancelled() {
        // The deck buttons: show the deck, append the section profiles, export the deck.
        for (const std::string_view command :
             {"CreateProject", "OpenProject", "SaveAsProject", "PrintSet", "Print", "N8", "N11",
              "ToolButton_New", "ToolButton_Open", "ToolButton_Save", "ToolButton_Cut",
              "ToolButton_Copy", "ToolButton_Paste"}) {
            // The printer dialogs are cancelled as the file dialogs are.
            if (command == "PrintSet" || command == "Print")
                QTimer::singleShot(0, [] {
                    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                        dialog->reject();
                });
            Driver().trigger(command);
            EXPECT_TRUE(Driver().projectOpen()) << command;
            // Without an installed printer the page set-up says so and opens nothing.
            if (command == "PrintSet" && messages_.texts().size() == 1 &&
                messages_.texts().front() == QStringLiteral("未安装打印机!"))
                messages_.clear();
            // The slab example has one section type: the section-profile aid's read of the
            // second type's node lines fails with the database error box, as the aid does
            // for any missing table.
            if (command == "ToolButton_Copy" && example_ == QStringLiteral("slab10.vty")) {
                ASSERT_EQ(messages_.texts().size(), 1);
                EXPECT_TRUE(messages_.texts().front().contains(QStringLiteral("第2类截面参数")))
                    << messages_.texts().front().toStdString();
                messages_.clear();
            }
            ExpectNoBoxes(std::string(command));
        }
    }

    // F5 runs the computation with the Forsel of the build; the second engine is not part
    // of the program yet, and the run stops at it with the box for a missing engine. The
    // stopped run puts the never computed project back as it was: the window shows the
    // control row's input, with no second box.
    void ComputeWithF5() {
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "Forsel.dll", programDir_ / "Forsel.dll");
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        QTest::keyClick(form_.get(), Qt::Key_F5);
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("计算模块未正确安装或运行错误.")});
        messages_.clear();
        EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Control));
        EXPECT_EQ(Driver().workPage(), 0);
        EXPECT_FALSE(Driver().computing());
        form_->grab();
        ExpectNoBoxes("F5");
        ClickEveryNode("after F5");
    }

    // Goes down the result tree by the keyboard from its first node to its last, every group
    // opened: each node reached is the one shown, a node without children shows its table or
    // its diagram under a caption of its own, and no box appears.
    void VisitResultNodesByKeyboard(const std::string& when) {
        Driver().showTreePage(1);
        Driver().expandResultTree();
        const QList<QTreeWidgetItem*> nodes = Driver().resultNodes();
        ASSERT_GT(nodes.size(), 1) << when;
        Driver().selectResultNode(nodes.front());
        QList<QTreeWidgetItem*> visited = {nodes.front()};
        while (true) {
            QTreeWidgetItem* was = Driver().currentResultNode();
            Driver().keyOnResultTree(Qt::Key_Down);
            QTreeWidgetItem* node = Driver().currentResultNode();
            if (node == was)
                break;
            visited.push_back(node);
            const std::string what =
                when + ", result node " +
                (node->parent() ? node->parent()->text(0) + "/" : QString()).toStdString() +
                node->text(0).toStdString();
            Paint(form_.get(), example_ + " key " + node->text(0));
            EXPECT_EQ(Driver().lastResultNode(), node) << what;
            if (node->childCount() == 0) {
                // The caption names the node, and the girder of a girder's forces.
                const QString caption = Driver().resultCaption();
                EXPECT_TRUE(caption.contains(node->text(0)))
                    << what << ": " << caption.toStdString();
                if (node->parent() && node->parent()->text(0).endsWith(QStringLiteral("号梁"))) {
                    EXPECT_TRUE(caption.startsWith(node->parent()->text(0)))
                        << what << ": " << caption.toStdString();
                }
                const bool table = Driver().resultGridShown() && Driver().tableRows() > 0;
                const QImage picture = Driver().diagram();
                bool drawn = false;
                for (int y = 0; y < picture.height() && !drawn; y += 2)
                    for (int x = 0; x < picture.width() && !drawn; x += 2)
                        drawn = picture.pixelColor(x, y) != QColor(Qt::white);
                EXPECT_TRUE(table || drawn) << what << ": " << caption.toStdString();
            }
            ExpectNoBoxes(what);
        }
        EXPECT_EQ(visited, nodes) << when;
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
    QList<QTreeWidgetItem*> nodes = Driver().inputNodes();
    nodes.removeIf(
        [](const QTreeWidgetItem* n) { return n->text(0) != QStringLiteral("第1类截面参数"); });
    ASSERT_EQ(nodes.size(), 1);
    Driver().mouseClickInputNode(nodes[0]);
    for (int round = 0; round < 2; ++round) {
        WalkDialog("Section", CloseBy::Escape);
        QTreeWidgetItem* node = Driver().node(Node::Control);
        ASSERT_NE(node, nullptr);
        Driver().mouseClickInputNode(node);
        EXPECT_EQ(Driver().inputCaption(), node->text(0) + QStringLiteral("表"));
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
    Driver().clickMenuTitle("File");
    ASSERT_EQ(Driver().droppedMenu(), QStringLiteral("File"));
    Driver().keyOnDroppedMenu(Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    for (int press = 1; press <= 3; ++press) {
        Driver().keyOnFocus(Qt::Key_F1, Qt::ControlModifier);
        EXPECT_EQ(messages_.texts(), QStringList(press, QStringLiteral("请先打开或新建数据库文件")))
            << "press " << press;
    }
    messages_.clear();
    ExpectNoBoxes("keys");
}

// After opening, the reinforcement node is highlighted and the page shows it.
TEST_F(ProgramWalk, OpenedProjectHighlightsTheReinforcementNodeAndShowsIt) {
    for (const char* example : {"tgirder30.vty", "slab10.vty"}) {
        OpenExample(example);
        if (HasFatalFailure())
            return;
        QTreeWidgetItem* current = Driver().currentInputNode();
        ASSERT_NE(current, nullptr) << example;
        EXPECT_EQ(current, Driver().node(Node::Reinforcement)) << example;
        EXPECT_TRUE(current->isSelected()) << example;
        EXPECT_EQ(Driver().lastInputNode(), current) << example;
        EXPECT_EQ(Driver().inputCaption(), current->text(0) + QStringLiteral("表")) << example;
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
            for (int page : {0, 1}) {
                Driver().showTreePage(page);
                form_->grab();
                // The column holds every node's indentation, icon and text, as the tree
                // sizes it to its contents; it must fit without scrolling sideways.
                const auto [needed, room] = Driver().treeColumn(page);
                EXPECT_LE(needed, room) << example << " " << size.width() << " "
                                        << (page == 0 ? "input tree" : "result tree");
            }
        }
        Driver().dragTreePane(500);
        form_->resize(1280, 800);
        form_->grab();
        EXPECT_EQ(Driver().treePaneWidth(), 500) << example;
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
    Driver().trigger("Menu_BeamSecLoc");
    EXPECT_TRUE(seen);
    ExpectNoBoxes("纵向信息 given up");
    EXPECT_TRUE(vantry::testing::ReadBytes(project) == before);

    // The input tree by the keyboard: every node reached is the one shown.
    Driver().showTreePage(0);
    Driver().selectInputNode(Driver().inputNodes().front());
    for (int i = 0; i < 40; ++i) {
        QTreeWidgetItem* was = Driver().currentInputNode();
        Driver().keyOnInputTree(Qt::Key_Down);
        if (Driver().currentInputNode() == was)
            break;
        EXPECT_EQ(Driver().lastInputNode(), Driver().currentInputNode());
        ExpectNoBoxes("key to " + Driver().currentInputText().toStdString());
    }

    // A file that is no project is refused; the project stays open and shown.
    const QString caption = form_->windowTitle();
    const fs::path text = dir_ / "readme.vty";
    std::ofstream(text) << "no project\n";
    files_.queueAnswer(QString::fromStdString(text.string()));
    Driver().trigger("OpenProject");
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts().front().contains(QStringLiteral("不是本程序的项目数据库文件")));
    messages_.clear();
    EXPECT_EQ(form_->windowTitle(), caption);
    EXPECT_TRUE(Driver().projectOpen());
    ClickEveryNode("after a refused open");

    // F5 stops at the missing second engine: the whole result tree is rebuilt from the input,
    // the second engine's nodes among it, each saying that it has not been computed.
    ComputeWithF5();
    EXPECT_EQ(Driver().resultTopLevelCount(), 1);
    EXPECT_NE(Driver().node(Node::Moment), nullptr);
    EXPECT_NE(Driver().resultNode(QStringLiteral("正截面抗弯验算")), nullptr);
}

// Types a text into a field as a user does: the old text selected, the new one keyed in;
// Chinese characters come, as from an input method, as one committed string.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.toLatin1() == text.toUtf8()) {
        QTest::keyClicks(edit, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// Types a text into a grid cell as a user does: the cell made current, the keys pressed
// (the first one opens the cell's editor) and the entry ended with `end`.
void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text, Qt::Key end) {
    grid->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(grid->window()));
    grid->setFocus();
    grid->setCurrentCell(row, column);
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClicks(focus, QString(c));
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, end);
    // The cell takes the entry once the key's event is handled, as between a user's keys.
    QCoreApplication::processEvents();
}

// The new user's path: 新建, the data dialogs filled by typing, a section of the bundled T
// template made in the section designer (its logic, with a page switch before saving), a data
// check that names the tendons missing, as F5 does in its words; a negative span off the
// change points refused by the dialog's mid-span check. Then the notes, torsion dimensions, loads
// and tendons typed, a data check without a complaint, F5 with both engines of the build, and every
// result node by the keyboard.
TEST_F(ProgramWalk, NewProjectFromNewToEveryResultNode) {
    CreateForm();
    form_->show();
    example_ = QStringLiteral("new");
    const fs::path project = dir_ / "new20.vty";
    files_.queueAnswer(QString::fromStdString(project.string()));
    Driver().trigger("CreateProject");
    ASSERT_TRUE(Driver().projectOpen());
    ASSERT_TRUE(fs::exists(project));
    ExpectNoBoxes("新建");

    // Runs a data command, lets fill type into its dialog and presses its confirm button:
    // the dialog must close without a box.
    const auto fill = [&](const std::string& command, const std::function<void(QDialog&)>& typing,
                          const QString& okCaption = QStringLiteral("确定")) {
        const std::string what = Driver().text(command).toStdString();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << what;
            seen = true;
            const auto close = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->QDialog::done(QDialog::Rejected);
            });
            typing(*dialog);
            Paint(dialog, example_ + " " + dialog->windowTitle() + " typed");
            ButtonCaptioned(*dialog, okCaption)->click();
            EXPECT_FALSE(dialog->isVisible())
                << what << ": " << messages_.texts().join('\n').toStdString();
        });
        Driver().trigger(command);
        EXPECT_TRUE(seen) << what;
        ExpectNoBoxes(what);
    };

    fill("Transverse", [](QDialog& d) {
        auto& f = static_cast<TFrm_Transverse&>(d);
        const std::array<const char*, vantry::kTransverseFieldCount> texts = {
            "9",   "1.5", "1.5",  "2",    "5",    "-0.25", "1.1",
            "2.2", "2.2", "0.08", "0.06", "0.02", "0.01"};
        for (int i = 0; i < vantry::kTransverseFieldCount; ++i)
            TypeInto(f.Edits()[i], QString::fromUtf8(texts[i]));
    });

    // The section designer with the bundled library: a T girder of the template, its height
    // typed, the node-line page looked at and back, then saved into the project.
    {
        const fs::path library = fs::path(LARKSPAN_BIN_DIR) / "Ornav.cst";
        vantry::Registry().write("\\Software\\Vantry\\Current Database File", "DefaultCrossPath",
                                 library.string());
        section::CSectionDoc doc;
        ASSERT_TRUE(section::OpenSectionDocument(doc, project.string()));
        const section::COrnavObj* tee = nullptr;
        for (const auto& t : doc.m_listTemplates)
            if (vantry::GbkToUtf8Lossy(t->m_strName).rfind("T", 0) == 0) {
                tee = t.get();
                break;
            }
        ASSERT_NE(tee, nullptr);
        doc.m_nCurType1 = tee->m_nType1;
        doc.m_nCurType2 = tee->m_nType2;
        section::CSectionGrid grid(doc);
        grid.BeginNewSection(false);
        ASSERT_GT(grid.Rows(), 1);
        ASSERT_EQ(grid.Cell(1, 0), "H");
        ASSERT_TRUE(grid.SetCellValue(1, 1, "1.7"));
        grid.SelectPage(1);
        grid.SelectPage(0);
        EXPECT_EQ(grid.Cell(1, 1), "1.700");
        doc.m_nCurSection = 1;
        EXPECT_EQ(grid.CommitSection(1), "");
        doc.DeriveTemplateNodeLines(1);
        ASSERT_TRUE(section::SaveProjectDatabase(doc, project.string()));
        form_->LoadProjectView();  // the trees show the designer's sections once built again
    }

    fill("Menu_BeamSecLoc", [](QDialog& d) {
        auto& f = static_cast<TBeamSecLoc&>(d);
        const std::array<const char*, vantry::kLongitudinalFieldCount> texts = {
            "19.5", "0.5", "4.9", "1.2", "0.16", "3"};
        for (int i = 0; i < vantry::kLongitudinalFieldCount; ++i)
            TypeInto(f.Edits()[i], QString::fromUtf8(texts[i]));
        TypeInto(f.Edit1, QStringLiteral("2"));
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
        f.ADOQuery1->setCellText(0, 1, QStringLiteral("0"));
        f.ADOQuery1->setCellText(0, 2, QStringLiteral("1"));
        f.ADOQuery1->setCellText(1, 1, QStringLiteral("9.75"));
        f.ADOQuery1->setCellText(1, 2, QStringLiteral("1"));
        f.ADOQuery1->post();
    });

    fill("Material", [](QDialog& d) {
        auto& f = static_cast<TFrm_JZLMaterial&>(d);
        TypeInto(f.Edt_PrestressGravity, QStringLiteral("26"));
        TypeInto(f.Edt_CastGravity, QStringLiteral("25"));
        TypeInto(f.Edt_DeckGravity, QStringLiteral("24"));
        // The grades are picked; their moduli follow as the pickers' handler sets them.
        f.ComboBox1->setCurrentText(QStringLiteral("C50"));
        TFrm_JZLMaterial::GradeToModulus(f.ComboBox1, f.Edt_PrestressE);
        f.ComboBox2->setCurrentText(QStringLiteral("C40"));
        TFrm_JZLMaterial::GradeToModulus(f.ComboBox2, f.Edt_CastE);
    });

    fill(
        "Menu_PreStressInformation",
        [](QDialog& d) {
            auto& f = static_cast<TFrm_PrestressDesign&>(d);
            for (const auto& [field, text] : {std::pair{"DBEdt_KLBZ", "1860"},
                                              {"DBEdt_KLSJ", "1260"},
                                              {"DBEdt_TXML", "195000"},
                                              {"DBEdt_ZLKZ", "1395"},
                                              {"DBEdt_GSQWS", "2"},
                                              {"DBEdt_LDJL", "0.2"},
                                              {"DBEdt_BLMJ", "0.35"},
                                              {"DBEdt_HZ_SCXS", "0.3"},
                                              {"DBEdt_MZXS", "0.25"},
                                              {"DBEdt_MJBX", "0.006"},
                                              {"DBEdt_PCXS", "0.0015"},
                                              {"DBEdt_HZ_XBXS", "2"},
                                              {"DBEdt_HZ_SSYB", "0.00025"}}) {
                QLineEdit* e = f.BoundField(field);
                ASSERT_NE(e, nullptr) << field;
                TypeInto(e, QString::fromUtf8(text));
            }
            TypeInto(f.Edt_P_SLZJ, QStringLiteral("16"));
            TypeInto(f.Edt_P_GJMJ, QStringLiteral("1.5"));
            TypeInto(f.Edt_P_ZXJL, QStringLiteral("0.1"));
        },
        QStringLiteral("确定"));

    // The data check's only complaint is the one F5 makes below: no tendons entered.
    QStringList red;
    vantry::RunDataCheck(form_->ADOConnection1(),
                         [&](vantry::CheckState state, const QString& line) {
                             if (state == vantry::CheckState::Error && line.endsWith('\n'))
                                 red << line.trimmed();
                         });
    EXPECT_EQ(red.join('\n').toStdString(), "没有定义后张法边梁钢束信息!");

    // A negative span whose half is not where the change points end: the dialog's mid-span
    // check keeps it open; 取消 leaves the file as it was.
    bool cancelled = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TBeamSecLoc*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->QDialog::done(QDialog::Rejected);
        });
        TypeInto(dialog->DBEdt_ZSpan, QStringLiteral("-19.5"));
        dialog->Btn_OK->click();
        EXPECT_TRUE(dialog->isVisible());  // the change points end at 15, not at -9.75
        Paint(dialog, example_ + " negative span, change points elsewhere");
        EXPECT_EQ(messages_.texts(),
                  QStringList{QStringLiteral("主梁截面纵向变化信息输入到主梁跨中位置!")});
        messages_.clear();
        ButtonCaptioned(*dialog, QStringLiteral("取消"))->click();
        cancelled = !dialog->isVisible();
    });
    const std::string before = vantry::testing::ReadBytes(project);
    Driver().trigger("Menu_BeamSecLoc");
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(vantry::testing::ReadBytes(project) == before);
    ExpectNoBoxes("negative span");

    // F5 without tendons entered: the deck is refused before any engine runs, naming what is
    // missing, and the project stays open.
    fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "Forsel.dll", programDir_ / "Forsel.dll");
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_F5);
    // The command then shows the first girder's moments of a project never computed: the
    // database error of the missing 内力表 follows the refusal.
    const QStringList boxes = messages_.texts();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.front(), QStringLiteral("没有定义后张法边梁钢束信息!"));
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i].contains(QStringLiteral("内力表"))) << boxes[i].toStdString();
    }
    messages_.clear();
    EXPECT_FALSE(Driver().computing());
    EXPECT_TRUE(Driver().projectOpen());
    ClickEveryNode("after F5 without tendons");

    // The rest of the input, typed: the notes, the torsion dimensions, the loads and the
    // tendons of the edge girder.
    fill("Notation", [](QDialog& d) {
        auto& f = static_cast<TFrm_Notation&>(d);
        TypeInto(f.Edt_TrxName, QStringLiteral("小河桥"));
        TypeInto(f.Edt_Design, QStringLiteral("设计院"));
        TypeInto(f.Edt_Compute, QStringLiteral("张工"));
        TypeInto(f.Edt_Check, QStringLiteral("李工"));
    });
    const vantry::NotesRow notes = vantry::ReadNotesRow(form_->ADOConnection1());
    EXPECT_EQ(QStringList({notes.bridgeName, notes.designUnit, notes.computedBy, notes.checkedBy})
                  .join('|')
                  .toStdString(),
              "小河桥|设计院|张工|李工");

    // The torsion grid's cells typed as keys, each ended with Enter, the last with Tab.
    const std::array<const char*, 8> hbt = {"1.5", "0.16", "0", "0", "0.2", "0.18", "0.4", "0"};
    fill("Twist", [&](QDialog& d) {
        auto& f = static_cast<TFrm_Twist&>(d);
        f.ComboBox1->setCurrentText(QStringLiteral("T梁"));
        ASSERT_EQ(f.StringGrid1->columnCount(), 2);  // the sections are alike
        for (int i = 0; i < 8; ++i)
            TypeIntoCell(f.StringGrid1, i + 1, 1, QString::fromUtf8(hbt[i]),
                         i < 7 ? Qt::Key_Return : Qt::Key_Tab);
    });
    {
        const vantry::TorsionRow torsion = vantry::ReadTorsionRow(form_->ADOConnection1());
        EXPECT_EQ(torsion.shape, QStringLiteral("T梁"));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(torsion.edge[i].toDouble(), QString::fromUtf8(hbt[i]).toDouble())
                << "HBT" << i + 1;
    }

    fill("Load", [](QDialog& d) {
        auto& f = static_cast<TFrm_Load&>(d);
        const std::array<const char*, vantry::kLoadFieldCount> texts = {"4.5", "1.52", "4.1",
                                                                        "8.2", "3",    "0"};
        for (int i = 0; i < vantry::kLoadFieldCount; ++i)
            TypeInto(f.Edits()[i], QString::fromUtf8(texts[i]));
        f.CB_Car->setCurrentText(QStringLiteral("公路II级"));
    });
    {
        const vantry::LoadRow load = vantry::ReadLoadRow(form_->ADOConnection1());
        EXPECT_EQ(load.vehicle, QStringLiteral("公路II级"));
        EXPECT_EQ(load.sidewalkDeadLoad.toDouble(), 4.5);
        EXPECT_EQ(load.railingDeadLoad.toDouble(), 1.52);
        EXPECT_EQ(load.edgeDiaphragm.toDouble(), 4.1);
        EXPECT_EQ(load.middleDiaphragm.toDouble(), 8.2);
        EXPECT_EQ(load.sidewalkCrowd.toDouble(), 3.0);
    }

    // 预应力筋设计: two layers of the edge girder's estimate, a count typed with Enter, each
    // layer's tendon entered in the layer editor the 本层钢束总数 cell opens.
    fill("Menu_PreStress", [&](QDialog& d) {
        auto& f = static_cast<TFrm_PrestressDesign&>(d);
        for (int i = 0; i < f.PageControl1->count(); ++i)
            if (f.PageControl1->tabText(i) == QStringLiteral("预应力筋预估信息"))
                f.PageControl1->setCurrentIndex(i);
        ASSERT_EQ(f.ActivePage(), vantry::DesignPage::Estimate);
        TypeInto(f.Edt_Beam1, QStringLiteral("2"));
        QTest::keyClick(f.Edt_Beam1, Qt::Key_Return);
        ASSERT_TRUE(d.isVisible());
        ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
        const char* layerRows[2][4] = {{"相同", "0.12", "4", "15"}, {"相同", "0.25", "4", "12"}};
        for (int row = 0; row < 2; ++row)
            for (int column = 1; column <= 4; ++column)
                f.ADOQuery1->setCellText(row, column,
                                         QString::fromUtf8(layerRows[row][column - 1]));
        f.ADOQuery1->post();
        for (int row = 0; row < 2; ++row) {
            bool edited = false;
            QTimer::singleShot(0, [&] {
                auto* editor = dynamic_cast<TParaForm*>(QApplication::activeModalWidget());
                ASSERT_NE(editor, nullptr);
                edited = true;
                const auto close = qScopeGuard([editor] {
                    if (editor->isVisible())
                        editor->QDialog::done(QDialog::Rejected);
                });
                ASSERT_EQ(editor->ADOQuery1->recordCount(), 1);  // alike tendons: one row
                editor->ADOQuery1->setCellText(0, 1, QStringLiteral("-0.4"));
                editor->ADOQuery1->setCellText(0, 2, QStringLiteral("0.000973"));
                editor->ADOQuery1->setCellText(0, 3, QStringLiteral("0.00385"));
                Paint(editor, example_ + " " + editor->windowTitle() + " typed");
                editor->BitBtn1->click();
                EXPECT_FALSE(editor->isVisible()) << messages_.texts().join('\n').toStdString();
            });
            f.DBGrid1->selectCell(row, 3);
            f.DBGrid1DblClick();
            EXPECT_TRUE(edited) << "layer " << row + 1;
        }
    });
    EXPECT_EQ(vantry::RecordCount(form_->ADOConnection1(), QStringLiteral("后张法边梁钢束信息")),
              2);

    // The data check finds nothing now.
    red.clear();
    vantry::RunDataCheck(form_->ADOConnection1(),
                         [&](vantry::CheckState state, const QString& line) {
                             if (state == vantry::CheckState::Error && line.endsWith('\n'))
                                 red << line.trimmed();
                         });
    EXPECT_EQ(red.join('\n').toStdString(), "");

    // F5 with both engines of the build runs to the end without a box.
    fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "Tendra.dll", programDir_ / "Tendra.dll");
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_F5);
    EXPECT_FALSE(Driver().computing());
    ASSERT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('\n').toStdString();
    ExpectNoBoxes("F5");
    VisitResultNodesByKeyboard("new project");
}

}  // namespace
