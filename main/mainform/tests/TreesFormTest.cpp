// The trees, the input browser and the commands in the main window itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main/forms/FileDialogs.h"
#include "main/mainform/CommandTable.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/Commands.h"
#include "main/project/ReadOnlyProject.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/PictureProbes.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/FileLock.h"
#include "platform/ProgramDir.h"
#include "platform/ui/MessageBox.h"

using vantry::testing::Blank;

namespace {

using vantry::testing::MainWindowDriver;
using Node = MainWindowDriver::Node;

class TreesForm : public vantry::testing::MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        CreateForm();
    }
    void open(std::string_view sql, std::string_view fileName = "大桥.vty") {
        OpenFixtureProject(sql, fileName);
    }

    // The tree's texts as an indented outline.
    static std::string outline(QTreeWidgetItem* item, int depth = 0) {
        std::string out = std::string(2 * depth, ' ') + item->text(0).toStdString() + "\n";
        for (int i = 0; i < item->childCount(); ++i)
            out += outline(item->child(i), depth + 1);
        return out;
    }
    void click(const QString& text) {
        QTreeWidgetItem* item = Driver().inputNode(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        Driver().clickInputNode(item);
    }
};

constexpr const char* kTwoSections =
    "insert into 截面信息 (截面类型编号) values (1), (2);"
    "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 "
    "double);"
    "insert into 第1类截面参数 values (2, 0.5, 0, 1.2), (1, 1.6, 0, 1.4);"
    "insert into 上构主跨边梁纵向信息 values (2, 12.5, 1), (1, 0, 2);"
    "update 上构主跨横向信息 set 车行道宽度=9, 主梁片数=5, 左侧人行道宽度=1, 右侧人行道宽度=1;";
// The same with the second section type's node lines written too.
const std::string kTwoSectionsWritten =
    std::string(kTwoSections) +
    "create table 第2类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 "
    "double);";

// Every command of the table that needs a project, then a click on the input tree.
TEST_F(TreesForm, CommandsWithoutAProjectOnlyShowTheMessage) {
    vantry::ui::FileDialogRecorder files;
    std::vector<std::pair<std::string, std::function<void()>>> commands;
    for (const vantry::CommandRow& row : TFrm_Main::CommandTable())
        if (row.needsProject)
            commands.emplace_back(row.name, [this, &row] { form_->RunCommand(row.name); });
    commands.emplace_back("TreeView1Click", [this] { form_->TreeView1Click(); });
    const std::string before = outline(Driver().inputTopNode());
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        messages_.clear();
        Driver().showWorkPage(3);
        run();
        EXPECT_EQ(messages_.texts(), QStringList{vantry::kOpenProjectFirst});
    }
    EXPECT_TRUE(files.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(programDir_ / "input.dat"));
    EXPECT_EQ(outline(Driver().inputTopNode()), before);
    // The browser still switches to the input page first.
    EXPECT_EQ(Driver().workPage(), 0);
}

// The same through the keys: each enabled item's key, and F5 typed into the shown window.
TEST_F(TreesForm, KeysWithoutAProjectOnlyShowTheMessage) {
    for (const vantry::CommandRow& row : TFrm_Main::CommandTable()) {
        if (!row.needsProject || !*row.shortcut || row.disabled)
            continue;
        SCOPED_TRACE(row.name);
        messages_.clear();
        EXPECT_TRUE(form_->RunMenuShortcut(QKeySequence(QString::fromLatin1(row.shortcut))));
        EXPECT_EQ(messages_.texts(), QStringList{vantry::kOpenProjectFirst});
    }
    messages_.clear();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_F5);
    EXPECT_EQ(messages_.texts(), QStringList{vantry::kOpenProjectFirst});
    EXPECT_FALSE(std::filesystem::exists(programDir_ / "input.dat"));
}

// Of the commands of the input, compute and help menus, the import and the export, only the
// section designer, the about box, the read-me and the help work without a project.
TEST_F(TreesForm, OnlyTheProgramsAndTheAboutBoxWorkWithoutAProject) {
    const std::set<std::string> withoutProject = {"ParameterDesign", "N17", "Y1", "N19"};
    std::string menu;
    for (const vantry::CommandRow& row : TFrm_Main::CommandTable()) {
        if (row.kind == vantry::CommandRow::Kind::Menu)
            menu = row.name;
        if (row.kind != vantry::CommandRow::Kind::Item)
            continue;
        const std::string name = row.name;
        if (menu == "Pre" || menu == "Compute" || menu == "N16" || name == "N8" || name == "N11") {
            EXPECT_EQ(row.needsProject, !withoutProject.contains(name)) << name;
        }
    }
}

// Every item the table shows at start can be chosen, unless the table starts it disabled.
TEST_F(TreesForm, EveryShownItemIsEnabledUnlessTheTableSaysOtherwise) {
    for (const vantry::CommandRow& row : TFrm_Main::CommandTable())
        if (row.kind == vantry::CommandRow::Kind::Item && !row.hidden) {
            EXPECT_EQ(Driver().isEnabled(row.name), !row.disabled) << row.name;
        }
}

TEST_F(TreesForm, MissingSectionDesignerIsReported) {
    // The designer starts with or without an open project: both times it is looked for.
    for (const bool withProject : {false, true}) {
        SCOPED_TRACE(withProject);
        if (withProject)
            open("");
        form_->ParameterDesignClick();
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_TRUE(messages_.messages()[0].text.contains(QStringLiteral("section.dll")))
            << messages_.texts().join('|').toStdString();
        messages_.clear();
    }
}

// Two windows on two projects: the designer started from the first works on the first's
// project, not on the one the second window opened (and registered) last. Without a
// project the window names none, and the designer takes the registry's.
TEST_F(TreesForm, SectionDesignerTakesTheProjectOfItsWindow) {
    // Writes its arguments, one a line, into a file of the program directory.
    const auto program = programDir_ / "section.dll";
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > args.tmp "
                              "&& mv args.tmp args\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const auto started = [&] {
        const auto mark = programDir_ / "args";
        for (int i = 0; i < 400 && !std::filesystem::exists(mark); ++i)
            QTest::qWait(25);
        std::ifstream in(mark);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(mark);
        return text;
    };

    form_->ParameterDesignClick();
    EXPECT_EQ(started(), "");
    const auto a = OpenFixtureProject("", "A.vty");
    TFrm_Main second;
    const auto b = vantry::testing::MakeProject(dir_ / "projects", "", "B.vty");
    ASSERT_TRUE(MainWindowDriver(second).openProjectFile(QString::fromStdString(b.string())));
    form_->ParameterDesignClick();
    EXPECT_EQ(started(), a.string() + "\n");
    second.ParameterDesignClick();
    EXPECT_EQ(started(), b.string() + "\n");
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();

    // A project this user cannot change (no write permission, which binds root as well): the
    // designer would write its sections into it on leaving; the read-only word instead.
    const auto c = vantry::testing::MakeProject(dir_ / "projects", "", "C.vty");
    std::filesystem::permissions(c, std::filesystem::perms::owner_read |
                                        std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
    TFrm_Main third;
    ASSERT_TRUE(MainWindowDriver(third).openProjectFile(QString::fromStdString(c.string())));
    third.ParameterDesignClick();
    EXPECT_EQ(messages_.texts(),
              QStringList{vantry::ReadOnlyProjectWriteText(QString::fromStdString(c.string()))});
    QTest::qWait(300);
    EXPECT_FALSE(std::filesystem::exists(programDir_ / "args"));
}

// The designer shares its window's lock of the project and keeps it as long as it runs, also
// once the window has let go of the project: no other window opens the project meanwhile.
TEST_F(TreesForm, SectionDesignerKeepsItsWindowsProjectLocked) {
    // Writes its process number and the descriptor it was handed, then holds that descriptor
    // (the project's lock) until it is ended.
    const auto program = programDir_ / "section.dll";
    std::ofstream(program) << "#!/bin/sh\necho \"$$ $" << vantry::kSharedLockVariable
                           << "\" > started.tmp && mv started.tmp started\nexec sleep 30\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const auto a = OpenFixtureProject("", "A.vty");
    form_->ParameterDesignClick();
    const auto mark = programDir_ / "started";
    for (int i = 0; i < 400 && !std::filesystem::exists(mark); ++i)
        QTest::qWait(25);
    long pid = 0;
    int descriptor = -1;
    std::ifstream(mark) >> pid >> descriptor;
    ASSERT_GT(pid, 0);
    EXPECT_GE(descriptor, 3);

    OpenFixtureProject("", "B.vty");
    TFrm_Main second;
    MainWindowDriver other(second);
    const QString pathA = QString::fromStdString(a.string());
    messages_.clear();
    files_.queueAnswer(pathA);
    other.trigger("OpenProject");
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(
        messages_.texts()[0].contains(QStringLiteral("已在另一个Morvel简支梁计算程序中打开")))
        << messages_.texts()[0].toStdString();
    EXPECT_TRUE(other.projectFile().isEmpty());

    // The designer ended, the project is free again.
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    const auto lockFile = vantry::LockFileOf(a, vantry::kProjectLockSuffix);
    for (int i = 0; i < 400 && !vantry::FileLock::TryLock(lockFile); ++i)
        QTest::qWait(25);
    files_.queueAnswer(pathA);
    other.trigger("OpenProject");
    EXPECT_EQ(other.projectFile(), pathA);
}

// A designer open on the project (its own lock held, as the designer holds it): a second one
// is refused. While it holds sections it has not written, 退出 and 另存项目 ask first, and No
// keeps the window on its project; with nothing unsaved they ask nothing.
TEST_F(TreesForm, DesignerOpenOnTheProject) {
    const auto a = OpenFixtureProject("", "A.vty");
    const QString path = QString::fromStdString(a.string());
    auto designer = vantry::FileLock::TryLock(vantry::LockFileOf(a, vantry::kDesignerLockSuffix));
    ASSERT_TRUE(designer && designer->WriteText("0"));
    form_->ParameterDesignClick();
    EXPECT_EQ(messages_.texts(), QStringList{vantry::kDesignerAlreadyOpen.arg(path)});

    messages_.clear();
    Driver().trigger("SaveAsProject");
    EXPECT_TRUE(messages_.texts().isEmpty());
    EXPECT_EQ(files_.requests().size(), 1u);  // the dialog, cancelled

    ASSERT_TRUE(designer->WriteText(std::string(vantry::kDesignerUnsaved)));
    const auto deck = programDir_ / "input.dat";
    std::ofstream(deck) << "deck";
    messages_.queueAnswer(QMessageBox::No);
    Driver().trigger("SaveAsProject");
    messages_.queueAnswer(QMessageBox::No);
    Driver().trigger("Quit");
    messages_.queueAnswer(QMessageBox::No);
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(messages_.texts(), (QStringList{vantry::kSaveAsWithDesignerOpen.arg(path),
                                              vantry::kLeaveWithDesignerOpen.arg(path),
                                              vantry::kLeaveWithDesignerOpen.arg(path)}));
    EXPECT_EQ(files_.requests().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(deck));
    EXPECT_EQ(Driver().projectFile(), path);

    messages_.queueAnswer(QMessageBox::Yes);
    EXPECT_TRUE(form_->close());
}

// The help file and the read-me: a missing file, and under the offscreen platform, which
// has no desktop viewer, a file that nothing opens, each say so.
TEST_F(TreesForm, HelpAndReadMeSayWhenTheyCannotOpen) {
    const struct {
        void (TFrm_Main::*command)();
        const char* file;
    } cases[] = {{&TFrm_Main::N19Click, "Girdova.html"}, {&TFrm_Main::Y1Click, "ReadMe.txt"}};
    for (const auto& c : cases) {
        const QString path = QString::fromStdString((programDir_ / c.file).string());
        (form_.get()->*c.command)();
        EXPECT_EQ(messages_.texts(), QStringList{vantry::kFileMissing.arg(path)}) << c.file;
        messages_.clear();
        if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
            continue;  // a real desktop would open the file
        std::ofstream(programDir_ / c.file) << "text\n";
        (form_.get()->*c.command)();
        EXPECT_EQ(messages_.texts(), QStringList{vantry::kFileNotOpened.arg(path)}) << c.file;
        messages_.clear();
    }
}

TEST_F(TreesForm, OpenedProjectShowsItsTrees) {
    open(kTwoSections);
    const MainWindowDriver d = Driver();
    EXPECT_EQ(d.projectName(), QStringLiteral("大桥"));
    EXPECT_EQ(outline(d.inputTopNode()),
              "大桥\n"
              "  总体信息\n    主控信息\n    注释信息\n"
              "  上构信息\n"
              "    主梁截面\n      第1类截面参数\n      第2类截面参数\n"
              "    抗扭刚度\n      主梁抗扭刚度\n"
              "    横向布置\n"
              "    纵向信息\n      纵向尺寸\n      主梁截面变化点信息\n"
              "  预应力钢筋信息\n    预应力钢筋设计信息\n    主梁预应力钢筋布置图\n"
              "  材料信息\n"
              "  荷载信息\n");
    const std::pair<Node, const char*> shortcuts[] = {
        {Node::Control, "主控信息"},
        {Node::Notation, "注释信息"},
        {Node::Section, "第2类截面参数"},
        {Node::Torsion, "主梁抗扭刚度"},
        {Node::Transverse, "横向布置"},
        {Node::Longitudinal, "纵向尺寸"},
        {Node::Reinforcement, "主梁预应力钢筋布置图"},
        {Node::Material, "材料信息"},
        {Node::Load, "荷载信息"},
        {Node::BendingCheck, "正截面抗弯验算"},
    };
    for (const auto& [which, text] : shortcuts) {
        QTreeWidgetItem* node = d.node(which);
        ASSERT_NE(node, nullptr) << text;
        EXPECT_EQ(node->text(0).toStdString(), text);
    }
    EXPECT_EQ(d.treeOf(d.node(Node::Reinforcement)), 0);
    EXPECT_EQ(d.treeOf(d.node(Node::BendingCheck)), 1);
    // Five girders with equal sidewalks: three computed, a node for each under the forces.
    ASSERT_NE(d.node(Node::Moment), nullptr);
    EXPECT_EQ(d.node(Node::Moment)->parent()->text(0), QStringLiteral("1号梁"));
    QTreeWidgetItem* forces = d.resultNode(QStringLiteral("内力计算结果"));
    ASSERT_NE(forces, nullptr);
    EXPECT_EQ(forces->childCount(), 3);
    EXPECT_EQ(d.resultNode(QStringLiteral("横向分配影响线"))->childCount(), 5);
    EXPECT_EQ(d.node(Node::BendingDesign), nullptr);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TreesForm, ReinforcedConcreteAndCheckModeTrees) {
    open("update 控制信息 set 结构类型='钢筋混凝土结构';");
    const MainWindowDriver d = Driver();
    ASSERT_NE(d.node(Node::Reinforcement), nullptr);
    EXPECT_EQ(d.node(Node::Reinforcement)->text(0), QStringLiteral("普通钢筋信息"));
    EXPECT_EQ(d.inputNode(QStringLiteral("预应力钢筋信息")), nullptr);
    EXPECT_EQ(d.node(Node::Section), nullptr);
    ASSERT_NE(d.resultNode(QStringLiteral("主梁验算结果")), nullptr);
    EXPECT_EQ(d.resultNode(QStringLiteral("主梁验算结果"))->childCount(), 3);
    EXPECT_EQ(d.resultNode(QStringLiteral("材料数量表")), nullptr);

    open("update 控制信息 set 计算信息='预应力筋验算', 边中梁配筋是否相同='不同';", "验算.vty");
    ASSERT_NE(d.node(Node::Reinforcement), nullptr);
    EXPECT_EQ(d.node(Node::Reinforcement)->text(0), QStringLiteral("边梁预应力钢筋布置图"));
    EXPECT_NE(d.inputNode(QStringLiteral("中梁预应力钢筋布置图")), nullptr);
    EXPECT_NE(d.resultNode(QStringLiteral("中梁验算结果")), nullptr);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TreesForm, EveryInputNodeShowsItsTable) {
    open(kTwoSectionsWritten);
    MainWindowDriver d = Driver();
    const QList<QTreeWidgetItem*> nodes = d.inputNodes();
    for (QTreeWidgetItem* node : nodes) {
        const QString text = node->text(0);
        SCOPED_TRACE(text.toStdString());
        d.clickInputNode(node);
        EXPECT_EQ(d.lastInputNode(), node);
        EXPECT_EQ(d.workPage(), 0);
        const bool group = node->childCount() > 0;
        EXPECT_EQ(d.inputCaption(), group ? QString() : text + QStringLiteral("表"));
        const bool section = text.endsWith(QStringLiteral("类截面参数"));
        EXPECT_EQ(d.sectionPaneShown(), section);
        if (section) {
            EXPECT_EQ(d.tablePaneMaxWidth(), 340);
        }
    }
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

// The input grid shows each value as the project holds it, as the result grid does: the
// view's own text keeps six significant digits (1.2345678 showed as 1.23457), an integer
// stored as a real (3.0) shows as 3, and the text holds a point whatever the locale.
TEST_F(TreesForm, TheInputGridShowsEveryStoredDigit) {
    open(std::string(kTwoSections) +
         "update 第1类截面参数 set 初始宽度=1.2345678, 至下缘高度=11217.861 where 变宽点序号=2;"
         "update 第1类截面参数 set 初始宽度=-0.03125, 至下缘高度=3.0 where 变宽点序号=1;");
    const QLocale former;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    click(QStringLiteral("第1类截面参数"));
    const MainWindowDriver d = Driver();
    ASSERT_TRUE(d.gridShown());
    ASSERT_EQ(d.tableRows(), 2);
    EXPECT_EQ(d.inputGridText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(d.inputGridText(0, 1), QStringLiteral("-0.03125"));
    EXPECT_EQ(d.inputGridText(0, 3), QStringLiteral("3"));
    EXPECT_EQ(d.inputGridText(1, 1), QStringLiteral("1.2345678"));
    EXPECT_EQ(d.inputGridText(1, 3), QStringLiteral("11217.861"));
    QLocale::setDefault(former);
}

TEST_F(TreesForm, ListAndGridViews) {
    open(kTwoSections);
    click(QStringLiteral("荷载信息"));
    const MainWindowDriver d = Driver();
    EXPECT_TRUE(d.listShown());
    EXPECT_FALSE(d.gridShown());
    EXPECT_EQ(d.listRows(), 10);
    EXPECT_EQ(d.listCell(0, 0).text, QStringLiteral("汽车荷载等级"));
    EXPECT_EQ(d.listCell(0, 1).text, QStringLiteral("公路I级"));
    EXPECT_EQ(d.listColumnWidth(0), 160);

    click(QStringLiteral("纵向尺寸"));
    EXPECT_EQ(d.listRows(), 6);
    EXPECT_EQ(d.listColumnWidth(1), 200);

    click(QStringLiteral("第1类截面参数"));
    EXPECT_FALSE(d.listShown());
    EXPECT_TRUE(d.gridShown());
    ASSERT_EQ(d.tableRows(), 2);
    EXPECT_EQ(d.tableCell(0, 0).toInt(), 1);
    EXPECT_EQ(d.tableHeaders().value(1), QStringLiteral("节线宽度(m)"));
    EXPECT_TRUE(d.columnHidden(2));

    click(QStringLiteral("主梁截面变化点信息"));
    ASSERT_EQ(d.tableRows(), 2);
    EXPECT_EQ(d.tableCell(0, 0).toInt(), 2);  // as stored, unsorted
    EXPECT_FALSE(d.columnHidden(2));
    EXPECT_FALSE(d.sectionPaneShown());

    // A node-line table the section designer has not written yet: the database's error, in
    // the error box; the page is left with the section layout and an empty grid.
    Driver().mouseClickInputNode(d.inputNode(QStringLiteral("第2类截面参数")));
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.messages()[0].text.contains(QStringLiteral("第2类截面参数")))
        << messages_.texts().join('|').toStdString();
    EXPECT_EQ(d.tableRows(), 0);
    EXPECT_TRUE(d.sectionPaneShown());
    messages_.clear();

    click(QStringLiteral("上构信息"));
    EXPECT_TRUE(d.inputCaption().isEmpty());
    EXPECT_EQ(d.tableColumns(), 0);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TreesForm, ClickDuringAComputationChangesNothing) {
    open(kTwoSections);
    click(QStringLiteral("荷载信息"));
    MainWindowDriver d = Driver();
    d.setComputing(true);
    d.showWorkPage(3);
    click(QStringLiteral("第1类截面参数"));
    EXPECT_EQ(messages_.texts(), QStringList{vantry::kFinishComputationFirst});
    EXPECT_EQ(d.workPage(), 0);
    EXPECT_EQ(d.inputCaption(), QStringLiteral("荷载信息表"));
    EXPECT_TRUE(d.listShown());
    ASSERT_NE(d.lastInputNode(), nullptr);
    EXPECT_EQ(d.lastInputNode()->text(0), QStringLiteral("荷载信息"));
}

TEST_F(TreesForm, RebuildForgetsTheShownNode) {
    open(kTwoSections);
    click(QStringLiteral("荷载信息"));
    const MainWindowDriver d = Driver();
    ASSERT_NE(d.lastInputNode(), nullptr);
    form_->BuildInputTree();
    EXPECT_EQ(d.lastInputNode(), nullptr);
    ASSERT_NE(d.shownNode(), nullptr);
    EXPECT_EQ(d.treeOf(d.shownNode()), 0);
}

// The section command shows its dialog modally: closed as soon as it is up.
void closeNextDialog() {
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
}

TEST_F(TreesForm, SectionCommandWithoutSectionsSelectsNothing) {
    open("");
    closeNextDialog();
    form_->SectionClick();
    EXPECT_EQ(Driver().node(Node::Section), nullptr);
    EXPECT_EQ(Driver().currentInputNode(), nullptr);
    EXPECT_EQ(Driver().treePage(), 0);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TreesForm, SectionCommandShowsTheLastSectionType) {
    open(kTwoSectionsWritten);
    closeNextDialog();
    form_->SectionClick();
    ASSERT_NE(Driver().currentInputNode(), nullptr);
    EXPECT_EQ(Driver().currentInputText(), QStringLiteral("第2类截面参数"));
    EXPECT_EQ(Driver().inputCaption(), QStringLiteral("第2类截面参数表"));
}

std::string exampleSql(const char* name) {
    std::ifstream in(std::filesystem::path(LARKSPAN_SOURCE_DIR) / "examples" / name);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(TreesForm, ExportCopiesTheDeckOrStopsOnCancel) {
    const std::string sql = exampleSql("tgirder30.sql");
    ASSERT_FALSE(sql.empty());
    open(sql);
    vantry::ui::FileDialogRecorder files;
    files.queueAnswer(QString());  // cancel
    form_->N11Click();
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].title, QStringLiteral("导出计算数据"));
    EXPECT_EQ(files.requests()[0].defaultSuffix, QStringLiteral("dat"));
    // Cancelled after the deck was written.
    EXPECT_TRUE(std::filesystem::exists(programDir_ / "input.dat"));

    const auto target = dir_ / "导出.dat";
    std::ofstream(target) << "old";
    files.queueAnswer(QString::fromStdString(target.string()));
    form_->N11Click();
    std::ifstream deck(programDir_ / "input.dat", std::ios::binary), copy(target, std::ios::binary);
    const std::string a{std::istreambuf_iterator<char>(deck), {}};
    const std::string b{std::istreambuf_iterator<char>(copy), {}};
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace

// Tab passes the focus on from the tree and from the work area's grid, as from any control.
TEST_F(TreesForm, TabPassesOnFromTheTreeAndTheWorkAreasGrid) {
    open(kTwoSectionsWritten);
    form_->resize(930, 637);
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    MainWindowDriver d = Driver();
    click(QStringLiteral("注释信息"));
    d.selectInputNode(d.currentInputNode());
    ASSERT_EQ(d.focusName(), QStringLiteral("TreeView1"));
    QStringList visited;
    for (int i = 0; i < 12 && !visited.contains(d.focusName()); ++i) {
        visited << d.focusName();
        d.keyOnFocus(Qt::Key_Tab);
    }
    // From the tree to the input browser's grid, on past it, and round to the tree again.
    const int grid = visited.indexOf(QStringLiteral("StringGrid1"));
    EXPECT_EQ(grid, 1) << visited.join(' ').toStdString();
    EXPECT_GT(visited.size(), grid + 1) << visited.join(' ').toStdString();
    EXPECT_EQ(d.focusName(), QStringLiteral("TreeView1")) << visited.join(' ').toStdString();
}

TEST_F(TreesForm, TheKeysThatMoveTheCurrentNodeShowItAndAPageWithoutAPictureKeepsTheLast) {
    // Both section types with their node lines, so that every node shows without an error.
    open(kTwoSectionsWritten);
    form_->resize(930, 637);
    form_->show();
    MainWindowDriver d = Driver();
    click(QStringLiteral("注释信息"));
    QStringList captions;
    // Down through the whole tree: each node reached by a key is the one shown.
    for (int i = 0; i < 30; ++i) {
        QTreeWidgetItem* before = d.currentInputNode();
        d.keyOnInputTree(Qt::Key_Down);
        if (d.currentInputNode() == before)
            break;
        SCOPED_TRACE(d.currentInputText().toStdString());
        EXPECT_EQ(d.lastInputNode(), d.currentInputNode());
        captions << d.inputCaption();
    }
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    EXPECT_GE(captions.size(), 8);
    d.keyOnInputTree(Qt::Key_Up);
    EXPECT_EQ(d.lastInputNode(), d.currentInputNode());

    // A node without a drawing keeps the picture drawn last.
    click(QStringLiteral("横向布置"));
    const QImage layout = d.inputPicture();
    ASSERT_FALSE(Blank(layout));
    QTreeWidgetItem* material = d.inputNode(QStringLiteral("材料信息"));
    ASSERT_NE(material, nullptr);
    d.selectInputNode(d.nodeAbove(material));  // selected without being shown
    d.keyOnInputTree(Qt::Key_Down);
    EXPECT_EQ(d.currentInputNode(), material);
    EXPECT_EQ(d.inputCaption(), QStringLiteral("材料信息表"));
    EXPECT_TRUE(d.inputPicture() == layout);
}
