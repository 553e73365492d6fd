// The main window driven through its handlers, with the registry and the program directory
// in a temporary directory, message boxes and file dialogs recorded.
#include <gtest/gtest.h>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlQuery>
#include <QTest>
#include <QTime>
#include <QTreeWidgetItem>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "main/dialogs/TransverseLayout.h"
#include "main/forms/FileDialogs.h"
#include "main/mainform/CommandTable.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectRegistry.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/ui/MessageBox.h"

namespace fs = std::filesystem;
using vantry::Registry;
using vantry::testing::MainWindowDriver;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::ui::MessageKind;

namespace {
// Keys of the ini-backed Registry. The recent list uses value names "1" to "4", and the current
// key holds "1" and DefaultCrossPath.
const char* kRecentKey = "\\Software\\Vantry\\Recent File List";
const char* kCurrentKey = "\\Software\\Vantry\\Current Database File";

// Converts through path::string(), the narrow native form, for the file dialog answers and the
// window's texts.
QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

using vantry::testing::ReadBytes;

// Each test builds its own window through Form, so it can prepare the registry and the program
// directory before the window starts.
class MainForm : public vantry::testing::MainFormTest {
  protected:
    // Creates the window only on the first call. Tests that write registry values before calling
    // it show that the window reads them while it is being built.
    TFrm_Main& Form() {
        if (!form_)
            form_ = std::make_unique<TFrm_Main>();
        return *form_;
    }
    // Opens a project the way the open command does.
    void Open(const fs::path& file) {
        // The answer is queued before the command runs, so the open dialog the command asks for
        // returns this path.
        files_.queueAnswer(Q(file));
        Form();
        Driver().trigger("OpenProject");
    }
    // A new Registry over the same ini file on each call. The tests use it to check what the
    // window has written there.
    Registry registry() const { return Registry(dir_ / "config" / "registry.ini"); }
};
}  // namespace

TEST_F(MainForm, FirstStartCreatesTheProductKeyAndShowsThePlaceholderWindow) {
    TFrm_Main& f = Form();
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    // A first start writes the product key with Version 3.0 and leaves all four recent slots
    // empty.
    EXPECT_EQ(registry().read("\\Software\\Vantry", "Version"), "3.0");
    for (const char* k : {"1", "2", "3", "4"})
        EXPECT_EQ(registry().find(kRecentKey, k), "") << k;
    // The default cross-section path points at Ornav.cst in the program directory.
    EXPECT_EQ(registry().read(kCurrentKey, "DefaultCrossPath"),
              (programDir_ / "Ornav.cst").string());
    EXPECT_TRUE(fs::exists(dir_ / "config" / "registry.ini"));

    const MainWindowDriver d = Driver();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Morvel简支梁计算程序 Larkspan"));
    EXPECT_EQ(d.programDir(), programDir_);
    EXPECT_FALSE(d.projectOpen());
    for (const char* item : {"RecentFile1", "RecentFile2", "RecentFile3", "RecentFile4"})
        EXPECT_FALSE(d.isVisible(item)) << item;
    EXPECT_FALSE(d.isEnabled("GenResultForce"));
    EXPECT_FALSE(d.isEnabled("GenResult"));
    EXPECT_FALSE(d.isVisible("N14"));
    EXPECT_FALSE(d.workTabsShown());
    // The four work pages exist even while their tabs are hidden.
    EXPECT_EQ(d.workPageCount(), 4);
    EXPECT_EQ(d.statusText(0), QStringLiteral("通过前处理菜单输入数据"));
    // One grid in the place the string grid and the data grid share.
    EXPECT_NE(d.listShown(), d.gridShown());

    ASSERT_EQ(d.inputTopLevelCount(), 1);
    QTreeWidgetItem* root = d.inputTopNode();
    EXPECT_EQ(root->text(0), QStringLiteral("项目信息"));
    // The input tree has the fixed skeleton even without a project: five children under 项目信息, with
    // 纵向尺寸 as the fourth child of 上构信息.
    ASSERT_EQ(root->childCount(), 5);
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("上构信息"));
    EXPECT_EQ(root->child(1)->child(3)->text(0), QStringLiteral("纵向尺寸"));
    ASSERT_EQ(d.resultTopLevelCount(), 1);
    EXPECT_EQ(d.resultTopNode()->childCount(), 4);

    // The timer handler is called directly. Status panel 2 then shows the running time.
    f.Timer1Timer();
    EXPECT_TRUE(d.statusText(2).startsWith(QStringLiteral("程序运行时间：")));
}

// At the window's design width (930) the status bar shows each of its panels whole: the
// longest hint a dialog gives, the program's name and a running time of more than ten hours.
TEST_F(MainForm, StatusBarTextsShowWholeAtTheDesignWidth) {
    TFrm_Main& f = Form();
    f.resize(930, 637);
    f.show();
    QString longest;
    // Walks every transverse field and keeps the longest hint. When two hints are the same length,
    // the first one stays.
    for (int i = 0; i < vantry::kTransverseFieldCount; ++i) {
        const QString hint = vantry::TransverseStatusHint(static_cast<vantry::TransverseField>(i));
        if (hint.size() > longest.size())
            longest = hint;
    }
    // Guards the test's meaning: a short hint would fit any status panel.
    ASSERT_GT(longest.size(), 30);
    Driver().showStatusText(0, longest);
    // From 8:00 to 19:59:59 is 11 h 59 min 59 s, a time with two digits of hours.
    Driver().showStatusText(2, vantry::RunTimeText(QTime(8, 0), QTime(19, 59, 59)));
    // The grab forces a layout, so the status panels have their real widths before they are
    // measured.
    f.grab();
    EXPECT_EQ(f.width(), 930);
    // The joined list is empty only when no panel clips its text.
    EXPECT_EQ(Driver().clippedStatusTexts().join('\n').toStdString(), "");
    // A picture is written only when LARKSPAN_WALK_SHOTS names a directory.
    if (const char* d = std::getenv("LARKSPAN_WALK_SHOTS"))
        f.grab().save(QString::fromUtf8(d) + QStringLiteral("/status-bar-930.png"));
}

// The window opens within the screen's available area where that is smaller than its design
// size (930 × 637), as at a scale factor of 2 on a 1280 × 1024 screen, or on the test platform's
// screen of 800 × 600: its status bar and tabs stay on the screen, also once a project shows.
// It opened at its design size, beyond the screen.
TEST_F(MainForm, OpensWithinTheScreen) {
    TFrm_Main& f = Form();
    const QRect area = f.screen()->availableGeometry();
    // The test means nothing on a screen that holds 930 × 637, so it stops there.
    ASSERT_TRUE(area.width() < 930 || area.height() < 637) << "the screen holds the design size";
    // The project is opened before the window is shown, so the frame measured is that of a window
    // showing a project.
    Open(MakeProject(dir_.path()));
    f.show();
    f.grab();  // laid out
    EXPECT_TRUE(area.contains(f.frameGeometry()))
        << f.frameGeometry().width() << "x" << f.frameGeometry().height() << " on " << area.width()
        << "x" << area.height();
}

TEST_F(MainForm, RecentItemsUpToTheLastFilledSlotAreShownAtStart) {
    auto r = registry();
    // The product key is in place before the window starts. Slots 1 and 3 are filled and slot 2 is
    // empty.
    vantry::CreateProductKey(r);
    r.write(kRecentKey, "1", "/p/a&b.vty");
    r.write(kRecentKey, "3", "/p/c.vty");
    Form();
    MainWindowDriver d = Driver();
    // Every slot up to the last filled one is shown, the empty slot 2 included; slot 4 stays
    // hidden.
    EXPECT_TRUE(d.isVisible("RecentFile1"));
    EXPECT_TRUE(d.isVisible("RecentFile2"));
    EXPECT_TRUE(d.isVisible("RecentFile3"));
    EXPECT_FALSE(d.isVisible("RecentFile4"));
    // The '&' is doubled so the menu shows it as written rather than taking it for a key mnemonic.
    EXPECT_EQ(d.text("RecentFile1"), QStringLiteral("/p/a&&b.vty"));  // shown as written
    EXPECT_EQ(d.text("RecentFile2"), QString());
    EXPECT_EQ(d.text("RecentFile3"), QStringLiteral("/p/c.vty"));

    // The empty slot opens nothing.
    d.trigger("RecentFile2");
    EXPECT_TRUE(d.projectFile().isEmpty());
    EXPECT_FALSE(d.projectOpen());
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(MainForm, QuotedCommandLinePathOpensTheProjectAndRotatesTheRecentList) {
    auto r = registry();
    vantry::CreateProductKey(r);
    r.write(kRecentKey, "1", "/p/old1.vty");
    r.write(kRecentKey, "2", "/p/old2.vty");
    // The file name has a space in it, which is why the command-line argument is quoted.
    const auto file = MakeProject(dir_.path(),
                                  "update 注释信息 set 桥梁名称='长江大桥', 计算者='张三';"
                                  "update 上构主跨横向信息 set 主梁片数=5, 左侧人行道宽度=1.5,"
                                  " 右侧人行道宽度=1.5;",
                                  "桥 1.vty");
    TFrm_Main& f = Form();
    // The path arrives wrapped in double quotes, as a shell passes a path with a space. The opener
    // must strip the quotes before it opens the file.
    ASSERT_TRUE(f.OpenCommandLineProject({"Girdova", "\"" + Q(file) + "\""}))
        << messages_.texts().join('\n').toStdString();

    MainWindowDriver d = Driver();
    EXPECT_EQ(d.projectFile(), Q(file));
    EXPECT_TRUE(d.projectOpen());
    EXPECT_EQ(f.windowTitle(), "Morvel简支梁计算程序 Larkspan [" + Q(file) + "]");
    EXPECT_EQ(d.statusText(0), QStringLiteral("通过前处理菜单输入原始数据"));
    EXPECT_EQ(d.projectName(), QStringLiteral("桥 1"));
    // Five girders with 1.5 m sidewalks on both sides give 3 computed girders. The cases in
    // OpeningSetsMenusAndGirderCountFromTheProject show other counts.
    EXPECT_EQ(d.computedGirders(), 3);
    EXPECT_TRUE(f.TableExists(QStringLiteral("控制信息")));

    // The open file goes to the current key and to the top of the recent list. The earlier entries
    // move down one slot each, old1 to 2 and old2 to 3.
    EXPECT_EQ(registry().read(kCurrentKey, "1"), file.string());
    EXPECT_EQ(registry().read(kRecentKey, "1"), file.string());
    EXPECT_EQ(registry().read(kRecentKey, "2"), "/p/old1.vty");
    EXPECT_EQ(registry().read(kRecentKey, "3"), "/p/old2.vty");
    // With three filled slots, RecentFile3 is shown and RecentFile4 stays hidden.
    EXPECT_TRUE(d.isVisible("RecentFile3"));
    EXPECT_FALSE(d.isVisible("RecentFile4"));
    EXPECT_EQ(d.text("RecentFile1"), Q(file));

    // The notes node shows a name-value list of five rows. Column 0 holds fixed labels that cannot
    // be selected, and column 1 holds the stored values.
    d.clickInputNode(d.node(MainWindowDriver::Node::Notation));
    EXPECT_EQ(d.inputCaption(), QStringLiteral("注释信息表"));
    EXPECT_TRUE(d.listShown());
    ASSERT_EQ(d.listRows(), 5);
    EXPECT_EQ(d.listCell(0, 0).text, QStringLiteral("桥梁名称"));
    EXPECT_FALSE(d.listCell(0, 0).flags.testFlag(Qt::ItemIsSelectable));  // the fixed labels
    EXPECT_EQ(d.listCell(0, 1).text, QStringLiteral("长江大桥"));
    EXPECT_EQ(d.listCell(2, 1).text, QStringLiteral("张三"));
    EXPECT_EQ(d.listCell(4, 0).text, QStringLiteral("计算日期"));
}

TEST_F(MainForm, ProjectThatCannotBeOpenedAtStartIsReported) {
    TFrm_Main& f = Form();
    // A missing file on the command line makes OpenCommandLineProject return false.
    EXPECT_FALSE(f.OpenCommandLineProject({"Girdova", Q(dir_ / "none.vty")}));
    ASSERT_EQ(messages_.messages().size(), 1u);
    // Exactly one error box, naming the file, and no project file is set.
    EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages_.texts()[0].contains("none.vty"));
    EXPECT_TRUE(Driver().projectFile().isEmpty());
}

TEST_F(MainForm, AFailedOpenLeavesTheOpenProjectRegistryAndRecentListAsTheyWere) {
    const auto good = MakeProject(dir_.path(), {}, "good.vty");
    const auto junk = dir_ / "junk.vty";
    // A text file long enough to have a header, but not a database.
    std::ofstream(junk) << "this is a text file and no database, long enough to have a header";
    const auto damaged = dir_ / "damaged.vty";
    // A copy of the good project cut to its first 300 bytes: it starts like a database but its
    // content is cut off.
    std::ofstream(damaged, std::ios::binary) << ReadBytes(good).substr(0, 300);

    TFrm_Main& f = Form();
    Open(good);
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    // Taken after the good open, so each failed open below must leave the registry file byte for
    // byte as it is here.
    const auto registryBefore = ReadBytes(dir_ / "config" / "registry.ini");
    const QString title = f.windowTitle();

    // Three ways to fail: a missing file, a file that is no database, and a truncated database.
    for (const fs::path& bad : {dir_ / "missing.vty", junk, damaged}) {
        SCOPED_TRACE(bad.string());
        messages_.clear();
        Open(bad);
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages_.texts()[0].contains(QString::fromStdString(bad.filename().string())));
        // After each failure the good project stays open: its path, the title, its tables and a
        // recent list holding only the good file.
        EXPECT_EQ(Driver().projectFile(), Q(good));
        EXPECT_EQ(f.windowTitle(), title);
        EXPECT_TRUE(f.TableExists(QStringLiteral("控制信息")));
        EXPECT_EQ(ReadBytes(dir_ / "config" / "registry.ini"), registryBefore);
        EXPECT_EQ(Driver().text("RecentFile1"), Q(good));
        EXPECT_FALSE(Driver().isVisible("RecentFile2"));
    }
    // The failed open of a missing file does not create it.
    EXPECT_FALSE(fs::exists(dir_ / "missing.vty"));
}

TEST_F(MainForm, TableExistsComparesExactly) {
    const auto file =
        MakeProject(dir_.path(), "create table Abc (x int); create view V1 as select 1;");
    TFrm_Main& f = Form();
    Open(file);
    // The name must match exactly, case included. A view counts, but the internal sqlite_master
    // and a mere prefix of an existing name do not.
    EXPECT_TRUE(f.TableExists(QStringLiteral("Abc")));
    EXPECT_FALSE(f.TableExists(QStringLiteral("abc")));
    EXPECT_TRUE(f.TableExists(QStringLiteral("V1")));
    EXPECT_FALSE(f.TableExists(QStringLiteral("sqlite_master")));
    EXPECT_FALSE(f.TableExists(QStringLiteral("控制")));
}

TEST_F(MainForm, HiddenItemsAnswerTheirKeysAndDisabledOnesDoNot) {
    TFrm_Main& f = Form();
    MainWindowDriver d = Driver();
    // Counters of each item's triggers, read after the key presses below.
    const auto n14 = d.countTriggers("N14");
    const auto genResult = d.countTriggers("GenResult");
    const auto preStressInfo = d.countTriggers("Menu_PreStressInformation");
    // Enabled but hidden: the item must still answer Ctrl+F8.
    d.setEnabled("Menu_PreStressInformation", true);
    d.setVisible("Menu_PreStressInformation", false);

    EXPECT_TRUE(f.RunMenuShortcut(QKeySequence(QStringLiteral("Shift+F3"))));
    EXPECT_EQ(n14.count(), 1);
    EXPECT_TRUE(f.RunMenuShortcut(QKeySequence(QStringLiteral("Ctrl+F8"))));
    EXPECT_EQ(preStressInfo.count(), 1);
    // GenResult is disabled at start, so Shift+F2 is refused and nothing is triggered until it is
    // enabled.
    EXPECT_FALSE(f.RunMenuShortcut(QKeySequence(QStringLiteral("Shift+F2"))));
    EXPECT_EQ(genResult.count(), 0);
    d.setEnabled("GenResult", true);
    EXPECT_TRUE(f.RunMenuShortcut(QKeySequence(QStringLiteral("Shift+F2"))));
    EXPECT_EQ(genResult.count(), 1);

    // The same through the keyboard of the shown window.
    f.show();
    // Real key events reach the menus only through the active window, so the test waits for
    // activation.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(n14.count(), 2);
    // Disabled again, the item ignores the key, and its count stays at the 1 from the direct call.
    d.setEnabled("GenResult", false);
    QTest::keyClick(&f, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(genResult.count(), 1);
}

TEST_F(MainForm, NewProjectIsACopyOfTheTemplateWithTheExtensionAdded) {
    Form();
    MainWindowDriver d = Driver();
    // An empty answer stands for Cancel: no file is created and no project is opened.
    files_.queueAnswer(QString());  // Cancel
    d.trigger("CreateProject");
    EXPECT_TRUE(d.projectFile().isEmpty());

    // The answer has no extension; the project must be created as bridge.vty.
    files_.queueAnswer(Q(dir_ / "bridge"));
    d.trigger("CreateProject");
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const auto created = dir_ / "bridge.vty";
    ASSERT_TRUE(fs::exists(created));
    EXPECT_EQ(d.projectFile(), Q(created));
    EXPECT_TRUE(d.projectOpen());
    EXPECT_FALSE(d.treeTabShown(1));
    // The cancelled attempt made the first request, so the second one is this Save dialog, with
    // its title and the .vty filter.
    ASSERT_EQ(files_.requests().size(), 2u);
    EXPECT_EQ(files_.requests()[1].kind, vantry::ui::FileDialogKind::Save);
    EXPECT_EQ(files_.requests()[1].title, QStringLiteral("新建Morvel简支梁计算程序数据库文件"));
    EXPECT_EQ(files_.requests()[1].filter, QStringLiteral("Morvel简支梁计算程序数据库 (*.vty)"));
    EXPECT_EQ(registry().read(kRecentKey, "1"), created.string());
    // The new project is the Girdova.mob template copied byte for byte.
    EXPECT_EQ(ReadBytes(created), ReadBytes(programDir_ / "Girdova.mob"));
}

TEST_F(MainForm, NewProjectWithoutTheTemplateSaysSoAndChangesNothing) {
    // Without the template the command shows its message before any file dialog and leaves no
    // project open.
    fs::remove(programDir_ / "Girdova.mob");
    Form();
    Driver().trigger("CreateProject");
    EXPECT_EQ(
        messages_.texts(),
        QStringList{QStringLiteral("找不到核心数据库。您可能没有正确安装Morvel简支梁计算程序。")});
    EXPECT_TRUE(files_.requests().empty());
    EXPECT_FALSE(Driver().projectOpen());
}

TEST_F(MainForm, SaveAsOntoTheOpenFileIsRefusedAndTheFileKept) {
    const auto file = MakeProject(dir_.path(), "update 注释信息 set 桥梁名称='保留';", "a.vty");
    fs::create_directories(dir_ / "sub");
    Open(file);
    const auto bytes = ReadBytes(file);
    // The same file is named twice, once directly and once through sub/.., which resolves to the
    // same path. Both must be refused with an error and leave the file's bytes unchanged.
    for (const fs::path& same : {file, dir_ / "sub" / ".." / "a.vty"}) {
        messages_.clear();
        files_.queueAnswer(Q(same));
        Driver().trigger("SaveAsProject");
        ASSERT_EQ(messages_.messages().size(), 1u) << same;
        EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(Driver().projectFile(), Q(file));
    }
    EXPECT_EQ(QueryText(file, "select 桥梁名称 from 注释信息"), "保留");
    // The save dialog starts at the open project's path.
    EXPECT_EQ(files_.requests().back().initialFile, Q(file));
}

TEST_F(MainForm, CompactedAndSavedUnderANewNameTheProjectKeepsAllItsRows) {
    std::string sql =
        "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        "至下缘高度 double); create table junk (x text);";
    // Each of the 200 kept rows is written next to a row of 600 hex characters in junk. Junk is
    // then dropped, which leaves free pages in the file for the compaction to remove.
    for (int i = 1; i <= 200; ++i)
        sql += "insert into 第1类截面参数 values (" + std::to_string(i) + ",1.2,0," +
               std::to_string(i) + ");insert into junk values (hex(randomblob(300)));";
    sql += "drop table junk;";
    const auto file = MakeProject(dir_.path(), sql, "a.vty");
    // The row count and height sum are taken from the file before the window opens it, for
    // comparison after compacting and after copying.
    const auto rows =
        QueryText(file, "select count(*) || '/' || sum(至下缘高度) from 第1类截面参数");
    const auto size = fs::file_size(file);

    TFrm_Main& f = Form();
    Open(file);
    // The compaction runs through RunHandler, the way a command handler runs, and must show no
    // box.
    f.RunHandler([&] { f.CompactProjectDatabase(); });
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    // The file is smaller, and the table is still reachable through the window's connection.
    EXPECT_LT(fs::file_size(file), size);
    EXPECT_TRUE(f.TableExists(QStringLiteral("第1类截面参数")));

    const auto copy = dir_ / "b.vty";
    files_.queueAnswer(Q(copy));
    Driver().trigger("SaveAsProject");
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    EXPECT_EQ(Driver().projectFile(), Q(copy));
    EXPECT_EQ(f.windowTitle(), "Morvel简支梁计算程序 Larkspan [" + Q(copy) + "]");
    // Save-as opens the copy: it becomes the top recent entry, and the original moves to slot 2.
    EXPECT_EQ(registry().read(kRecentKey, "1"), copy.string());
    EXPECT_EQ(registry().read(kRecentKey, "2"), file.string());
    for (const fs::path& p : {file, copy}) {
        // Both files must pass SQLite's integrity check and hold the same rows as before the
        // compaction.
        EXPECT_EQ(QueryText(p, "pragma integrity_check"), "ok") << p;
        EXPECT_EQ(QueryText(p, "select count(*) || '/' || sum(至下缘高度) from 第1类截面参数"),
                  rows)
            << p;
    }
}

TEST_F(MainForm, OpeningSetsMenusAndGirderCountFromTheProject) {
    // Each case gives the control and transverse settings, the caption expected on Menu_PreStress,
    // which item groups are shown, and the computed girder count.
    const struct {
        const char* sql;
        const char* preStressCaption;
        bool infoVisible, checksVisible, designsVisible;
        int beams;
    } cases[] = {
        {"update 控制信息 set 结构类型='钢筋混凝土结构', 计算信息='预应力筋验算';"
         "update 上构主跨横向信息 set 主梁片数=5, 左侧人行道宽度=1, 右侧人行道宽度=0.75;",
         "普通钢筋信息", false, false, true, 5},
        {"update 控制信息 set 计算信息='预应力筋设计';"
         "update 上构主跨横向信息 set 主梁片数=6, 左侧人行道宽度=1, 右侧人行道宽度=1;",
         "预应力筋设计", false, true, false, 3},
        {"update 控制信息 set 计算信息='预应力筋验算';"
         "update 上构主跨横向信息 set 主梁片数=1, 左侧人行道宽度=0, 右侧人行道宽度=0;",
         "预应力筋验算", true, true, false, 1},
    };
    // All three projects are opened one after another into the same window, so each open must
    // reset the menus the previous one set.
    Form();
    const MainWindowDriver d = Driver();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preStressCaption);
        // A distinct file name per case, p1.vty to p3.vty, in the same directory.
        Open(MakeProject(dir_.path(), c.sql, "p" + std::to_string(++n) + ".vty"));
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        EXPECT_EQ(d.text("Menu_PreStress"), QString::fromUtf8(c.preStressCaption));
        EXPECT_EQ(d.isVisible("Menu_PreStressInformation"), c.infoVisible);
        // NN1 and NN6 are shown together, and Menu_JZLKW and Menu_JZLKJ together, each pair as the
        // case says.
        for (const char* item : {"NN1", "NN6"})
            EXPECT_EQ(d.isVisible(item), c.checksVisible) << item;
        for (const char* item : {"Menu_JZLKW", "Menu_JZLKJ"})
            EXPECT_EQ(d.isVisible(item), c.designsVisible) << item;
        EXPECT_EQ(d.computedGirders(), c.beams);
    }
}

TEST_F(MainForm, OpeningAnOldFileAddsTheMissingColumnsAndWritesTheEngineSettings) {
    // The fixture drops the two control columns to make an older file.
    const auto file = MakeProject(dir_.path(),
                                  "alter table 控制信息 drop column 汽车荷载冲击系数;"
                                  "alter table 控制信息 drop column 简支梁结构基频;",
                                  "old.vty");
    // A leftover exchange file in the program directory; opening a project must delete it.
    std::ofstream(programDir_ / "process1.txt") << "x";
    Open(file);
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    // The two columns with the highest ids must be the dropped pair, so the open appended them at
    // the end of 控制信息.
    EXPECT_EQ(QueryText(file,
                        "select group_concat(name, ',') from (select name from "
                        "pragma_table_info('控制信息') order by cid desc limit 2)"),
              "汽车荷载冲击系数,简支梁结构基频");
    EXPECT_FALSE(fs::exists(programDir_ / "process1.txt"));
    // The project name is the file name without its extension.
    EXPECT_EQ(Driver().projectName(), QStringLiteral("old"));
}

TEST_F(MainForm, ProjectWithoutItsNotesTableStopsTheSetUpWithAnError) {
    const auto file = MakeProject(dir_.path(), "drop table 注释信息;", "nonotes.vty");
    Open(file);
    // A project without 注释信息 gives one error box that names the table.
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages_.texts()[0].contains(QStringLiteral("注释信息")));
    EXPECT_EQ(Driver().computedGirders(), 0);  // later steps did not run
}

TEST_F(MainForm, QuitDeletesTheDeckAndExchangeFilesOfTheProgramDirectory) {
    // Four exchange files that quitting must delete, and input1.dat, which it must keep.
    for (const char* name : {"input.dat", "DR", "ZL1.out", "ZL.out", "input1.dat"})
        std::ofstream(programDir_ / name) << "x";
    TFrm_Main& f = Form();
    f.show();
    Driver().trigger("Quit");
    EXPECT_FALSE(f.isVisible());
    for (const char* gone : {"input.dat", "DR", "ZL1.out", "ZL.out"})
        EXPECT_FALSE(fs::exists(programDir_ / gone)) << gone;
    EXPECT_TRUE(fs::exists(programDir_ / "input1.dat"));

    // Closed again with none of them present: no error.
    f.show();
    f.close();
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(MainForm, RefreshWithoutAProjectIsAnErrorAndTheTreesStay) {
    TFrm_Main& f = Form();
    QTreeWidgetItem* root = Driver().inputTopNode();
    // Refresh without an open project shows one error box.
    f.RunHandler([&] { f.RefreshTreeViewClick(); });
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
    // The root item is the same object, so the tree was not rebuilt.
    EXPECT_EQ(Driver().inputTopNode(), root);
}

TEST_F(MainForm, RefreshOfAProjectWithoutItsControlTableIsAnErrorAndTheTreesStay) {
    TFrm_Main& f = Form();
    Open(MakeProject(dir_.path()));
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    QTreeWidgetItem* root = Driver().inputTopNode();
    ASSERT_NE(root, nullptr);
    // The table is dropped through the window's own connection, so the refresh reads a database
    // without it.
    ASSERT_TRUE(QSqlQuery(f.ADOConnection1()).exec(QStringLiteral("drop table 控制信息")));
    f.RunHandler([&] { f.RefreshTreeViewClick(); });
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
    // The error names the missing table, and the tree keeps its earlier root item.
    EXPECT_TRUE(messages_.texts()[0].contains(QStringLiteral("控制信息")));
    EXPECT_EQ(Driver().inputTopNode(), root);
}

TEST_F(MainForm, ChoosingTheInputTabWithoutARememberedNodeShowsTheInputPage) {
    TFrm_Main& f = Form();
    Open(MakeProject(dir_.path()));
    MainWindowDriver d = Driver();
    // Rebuilding the tree clears the remembered node, as the assert below confirms.
    f.BuildInputTree();  // a rebuilt tree forgets the node shown last
    d.showWorkPage(3);
    d.showTreePage(1);
    ASSERT_EQ(d.lastInputNode(), nullptr);
    d.showTreePage(0);
    // The tab handler is called directly after the page change. With no remembered node it must
    // still show work page 0 and raise no box.
    f.PageControl1Change();
    EXPECT_EQ(d.workPage(), 0);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

TEST_F(MainForm, NameValueListsHaveRowsSixteenPixelsHigh) {
    Form();
    Open(MakeProject(dir_.path()));
    MainWindowDriver d = Driver();
    d.clickInputNode(d.node(MainWindowDriver::Node::Notation));
    ASSERT_EQ(d.listRows(), 5);
    // Row height is checked in a short list of 5 rows and, after the next click, in the last row
    // of a 16-row list.
    EXPECT_EQ(d.listRowHeight(0), 16);
    // A longer list shown from the tree.
    d.clickInputNode(d.node(MainWindowDriver::Node::Transverse));
    ASSERT_EQ(d.listRows(), 16);
    EXPECT_EQ(d.listRowHeight(15), 16);
}

// Opening selects the reinforcement node and shows it; back from the result page, the input
// page shows it again.
TEST_F(MainForm, OpeningShowsTheReinforcementNodeItSelects) {
    TFrm_Main& f = Form();
    Open(MakeProject(dir_.path(), "update 注释信息 set 桥梁名称='长江大桥';"));
    MainWindowDriver d = Driver();
    QTreeWidgetItem* reinforcement = d.node(MainWindowDriver::Node::Reinforcement);
    ASSERT_NE(reinforcement, nullptr);
    // After opening, the reinforcement node is both current and remembered, and the caption is its
    // text followed by 表.
    EXPECT_EQ(d.currentInputNode(), reinforcement);
    EXPECT_EQ(d.lastInputNode(), reinforcement);
    EXPECT_EQ(d.inputCaption(), reinforcement->text(0) + QStringLiteral("表"));
    // A trip to the result tree and back, with the tab handler called, shows the remembered node's
    // table again.
    d.showTreePage(1);
    d.showTreePage(0);
    f.PageControl1Change();
    EXPECT_EQ(d.inputCaption(), reinforcement->text(0) + QStringLiteral("表"));
}

TEST_F(MainForm, TabsChosenWithKeyboardOrWheelShowTheRememberedNodeAgain) {
    TFrm_Main& f = Form();
    Open(MakeProject(dir_.path()));
    f.show();
    // Key and wheel events reach the tabs only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    MainWindowDriver d = Driver();
    QTreeWidgetItem* transverse = d.node(MainWindowDriver::Node::Transverse);
    d.clickInputNode(transverse);
    ASSERT_EQ(d.lastInputNode(), transverse);

    // Leaves the input side each time: result tree, collapsed input tree, work page 3. It then
    // runs `choose` and checks that the remembered transverse node is shown again under an
    // expanded parent.
    const auto backToInput = [&](const std::function<void()>& choose) {
        d.showTreePage(1);
        d.collapseInputTree();
        d.showWorkPage(3);
        choose();
        // Processes the events so the tab change's handlers run before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(d.treePage(), 0);
        EXPECT_EQ(d.workPage(), 0);
        EXPECT_TRUE(transverse->parent()->isExpanded());  // shown and expanded again
        EXPECT_EQ(d.inputCaption(), QStringLiteral("横向布置表"));
    };
    {
        SCOPED_TRACE("Ctrl+Tab");
        backToInput([&] { d.keyOnTreeTabs(Qt::Key_Tab, Qt::ControlModifier); });
    }
    {
        SCOPED_TRACE("wheel over the tabs");
        // A delta of 120 is one standard wheel step.
        backToInput([&] { d.wheelOnTreeTabs(120); });
    }
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

namespace {
// The menus are the command table: each menu, submenu, separator and item in its order, with
// its caption, key and state at start (Qt reports a hidden item disabled); the window answers
// every key of the table, and no key belongs to two items.
TEST_F(MainForm, MenusAreTheCommandTable) {
    using Kind = vantry::CommandRow::Kind;
    QString expected;
    std::set<QString> keys;
    QString indent;
    // Builds the expected outline from the table: menus at column 0, their items indented two
    // spaces, and items inside a submenu four. EndSubmenu returns the indent to two.
    for (const vantry::CommandRow& row : TFrm_Main::CommandTable()) {
        const QString named =
            QStringLiteral("%1 \"%2\"").arg(row.name, QString::fromUtf8(row.caption));
        switch (row.kind) {
            case Kind::Menu:
                expected += named + "\n";
                indent = "  ";
                break;
            case Kind::Submenu:
                expected += indent + named + "\n";
                indent = "    ";
                break;
            case Kind::EndSubmenu:
                indent = "  ";
                break;
            case Kind::Separator:
                expected += indent + "-\n";
                break;
            case Kind::Item:
                expected += indent + named;
                // A row has a key when its shortcut string is not empty.
                if (*row.shortcut) {
                    expected += QStringLiteral(" %1 (widget)").arg(row.shortcut);
                    // insert reports false for a key already in the set, so a key shared by two
                    // items fails with that key named.
                    EXPECT_TRUE(keys.insert(row.shortcut).second) << row.shortcut;
                }
                // The outline marks a hidden item as disabled as well, so "disabled" follows
                // whenever the row is hidden or disabled.
                expected += QString(row.hidden ? " hidden" : "") +
                            (row.hidden || row.disabled ? " disabled" : "") + "\n";
                break;
        }
    }
    Form();
    const QString outline = Driver().menuOutline();
    // Only the outline before PopupMenu1 is compared with the table. Its end must be the keys
    // line, sorted the way std::set orders QString and joined by spaces.
    EXPECT_EQ(outline.left(outline.indexOf(QStringLiteral("PopupMenu1"))).toStdString(),
              expected.toStdString());
    EXPECT_TRUE(outline.endsWith("keys " + QStringList(keys.begin(), keys.end()).join(' ') + "\n"))
        << outline.toStdString();
}

// The menus a user sees at start, written out by hand rather than from the command table:
// every menu, item, caption, key, separator and the items hidden or disabled until a project
// or a computation changes them; and the keys the window answers.
TEST_F(MainForm, MenusAtStartAreTheProgramsMenus) {
    // Written by hand, so a change to the command table that alters the menus a user sees fails
    // here even when MenusAreTheCommandTest still passes.
    const char* expected =
        "File \"文件(&F)\"\n"
        "  CreateProject \"新建项目(&N)\" Ctrl+N (widget)\n"
        "  OpenProject \"打开项目(&O)\" Ctrl+O (widget)\n"
        "  SaveAsProject \"另存项目(&A)\" Ctrl+A (widget)\n"
        "  -\n"
        "  RecentDataBase \"最近使用数据库\"\n"
        "    RecentFile1 \"1\" hidden disabled\n"
        "    RecentFile2 \"2\" hidden disabled\n"
        "    RecentFile3 \"3\" hidden disabled\n"
        "    RecentFile4 \"4\" hidden disabled\n"
        "  -\n"
        "  PrintSet \"打印设置(&S)\" Ctrl+S (widget)\n"
        "  Print \"打印(&P)\" Ctrl+P (widget)\n"
        "  -\n"
        "  N8 \"导入盖梁计算程序数据\"\n"
        "  N11 \"导出计算数据\"\n"
        "  -\n"
        "  Quit \"退出(&Q)\" Ctrl+Q (widget)\n"
        "Pre \"前处理(&P)\"\n"
        "  Control \"主控信息\" Ctrl+F1 (widget)\n"
        "  Notation \"注释信息\" Ctrl+F2 (widget)\n"
        "  -\n"
        "  Transverse \"上构横向整体布置\" Ctrl+F3 (widget)\n"
        "  ParameterDesign \"上构截面参数设计\" Ctrl+F4 (widget)\n"
        "  Section \"上构截面节线设计\" Ctrl+F5 (widget)\n"
        "  Menu_BeamSecLoc \"上构纵向信息\" Ctrl+F6 (widget)\n"
        "  Twist \"上构抗扭刚度\" Ctrl+F7 (widget)\n"
        "  Menu_PreStressInformation \"配筋基本信息\" Ctrl+F8 (widget)\n"
        "  Menu_PreStress \"预应力筋设计\" Ctrl+F9 (widget)\n"
        "  -\n"
        "  Material \"材料信息\" Ctrl+F10 (widget)\n"
        "  Load \"荷载信息\" Ctrl+F11 (widget)\n"
        "Compute \"结构计算(&C)\"\n"
        "  Menu_DataCheck \"数据检查\" F6 (widget)\n"
        "  Menu_Compute \"简支梁计算\" F5 (widget)\n"
        "N15 \"后处理(&L)\"\n"
        "  GenResultForce \"生成内力计算书\" Shift+F1 (widget) disabled\n"
        "  GenResult \"生成配筋计算书\" Shift+F2 (widget) disabled\n"
        "  -\n"
        "  NN1 \"主梁内力图\"\n"
        "  NN2 \"正截面抗弯验算\"\n"
        "  NN3 \"正截面抗裂验算\"\n"
        "  NN4 \"斜截面抗裂验算\"\n"
        "  NN5 \"持久状况应力验算\"\n"
        "  NN6 \"短暂状况应力验算\"\n"
        "  -\n"
        "  Menu_JZLKW \"正截面抗弯设计\"\n"
        "  Menu_JZLKL \"抗裂设计\"\n"
        "  Menu_JZLKJ \"抗剪设计\"\n"
        "  N14 \"弯矩包络图\" Shift+F3 (widget) hidden disabled\n"
        "  N22 \"剪力包络图\" Shift+F4 (widget) hidden disabled\n"
        "  N3 \"抗弯配筋包络图\" Shift+F5 (widget) hidden disabled\n"
        "  KangLiePeiJinBaoLuoTu \"抗裂配筋包络图\" Shift+F6 (widget) hidden disabled\n"
        "  ZongHePeiJinBaoLuoTu \"综合配筋包络图\" Shift+F7 (widget) hidden disabled\n"
        "  N6 \"斜截面抗剪设计图\" Shift+F8 (widget) hidden disabled\n"
        "N16 \"帮助(&H)\"\n"
        "  N17 \"关于Vantry(&A)\" Ctrl+T (widget)\n"
        "  Y1 \"更新了什么？(&Y)\" Ctrl+Y (widget)\n"
        "  -\n"
        "  N19 \"帮助主题(&H)\" Ctrl+H (widget)\n";
    // In string order, as the outline lists them, so Ctrl+F10 and Ctrl+F11 come before Ctrl+F2.
    const char* keys =
        "keys Ctrl+A Ctrl+F1 Ctrl+F10 Ctrl+F11 Ctrl+F2 Ctrl+F3 Ctrl+F4 Ctrl+F5 Ctrl+F6 Ctrl+F7 "
        "Ctrl+F8 Ctrl+F9 Ctrl+H Ctrl+N Ctrl+O Ctrl+P Ctrl+Q Ctrl+S Ctrl+T Ctrl+Y F5 F6 Shift+F1 "
        "Shift+F2 Shift+F3 Shift+F4 Shift+F5 Shift+F6 Shift+F7 Shift+F8\n";
    Form();
    const QString outline = Driver().menuOutline();
    EXPECT_EQ(outline.left(outline.indexOf(QStringLiteral("PopupMenu1"))).toStdString(), expected);
    EXPECT_TRUE(outline.endsWith(QString::fromUtf8(keys))) << outline.toStdString();
}

TEST(CommandTable, TheUserGuideDescribesEveryCommandUnderItsCaption) {
    const std::string guide = ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "help" / "Girdova.html");
    // Every row with a help text must find that text verbatim in the guide; rows with an empty
    // help text are skipped.
    for (const vantry::CommandRow& row : TFrm_Main::CommandTable())
        if (*row.help) {
            EXPECT_NE(guide.find(row.help), std::string::npos) << row.name << " " << row.help;
        }
}

// A menu item as the user guide names it: in bold ("<b>前处理 → 主控信息</b>（Ctrl+F1）") or as
// the heading of a dialog ("<h3>主控信息（Ctrl+F1）</h3>"), with the key after it.
struct GuideMenuName {
    // The caption and key found, with key empty when none follows, and the whole block the name
    // came from, for mode words and failure messages.
    std::string caption, key, block;
};

// The guide cut into its blocks (list items, paragraphs, headings, table rows), each with the
// id of the section it is in; every menu name of a block with its key.
std::vector<std::pair<std::string, std::vector<GuideMenuName>>> MenuNamesOfGuide(
    const std::string& guide, const std::set<std::string>& captions) {
    // The arrow and the full-width parenthesis are searched as UTF-8 byte strings in the guide.
    const std::string arrow = "→", open = "（";
    // Trims spaces only; other whitespace stays.
    const auto trim = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        return t;
    };
    // The key in "（Ctrl+F9）" or "（Ctrl+F9，…）" at `at`, or nothing ("（见第3节）").
    const auto keyAt = [&](const std::string& text, std::size_t at) {
        // The key must start right after "（". Anything else gives no key.
        if (text.compare(at, open.size(), open) != 0)
            return std::string();
        const std::size_t from = at + open.size();
        std::size_t to = from;
        // Gathers ASCII letters, digits and '+'. Bytes of Chinese text are not alphanumeric here,
        // so "（见第3节）" yields an empty run.
        while (to < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[to])) || text[to] == '+'))
            ++to;
        const std::string key = text.substr(from, to - from);
        const bool modified = key.find('+') != std::string::npos;
        // Only a run with '+' (Ctrl+F9) or an F followed by a digit (F5, F10) counts as a key.
        // "（3）" gives "3", which is neither, so no key.
        const bool function = key.size() > 1 && key[0] == 'F' && std::isdigit(key[1]);
        return modified || function ? key : std::string();
    };
    std::vector<std::pair<std::string, std::vector<GuideMenuName>>> blocks;
    std::string section;
    std::size_t at = 0;
    // Any opening or closing tag of these kinds starts a new block. A block runs from one such tag
    // up to the next.
    const std::regex boundary("</?(h2|h3|li|p|tr|ul|ol)[ >]");
    // The loop runs once more after the last match, so the text after the last tag becomes a block
    // too.
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), boundary);;) {
        const bool end = it == std::sregex_iterator();
        const std::size_t next = end ? guide.size() : static_cast<std::size_t>(it->position());
        const std::string block = guide.substr(at, next - at);
        std::vector<GuideMenuName> names;
        for (std::size_t b = block.find("<b>"); b != std::string::npos;
             b = block.find("<b>", b + 1)) {
            const std::size_t close = block.find("</b>", b);
            std::string bold = block.substr(b + 3, close - b - 3);
            // Each caption before an arrow is a menu on the path and gets no key. "<b>前处理 →
            // 主控信息</b>（Ctrl+F1）" gives 前处理 with no key, then 主控信息 with Ctrl+F1.
            for (std::size_t a; (a = bold.find(arrow)) != std::string::npos;) {
                const std::string part = trim(bold.substr(0, a));
                if (captions.count(part))
                    names.push_back({part, "", block});
                bold.erase(0, a + arrow.size());
            }
            // The text after the last arrow is the item itself. Its key is read just past "</b>",
            // which is 4 bytes long.
            if (captions.count(trim(bold)))
                names.push_back({trim(bold), keyAt(block, close + 4), block});
        }
        // A heading block "<h3>主控信息（Ctrl+F1）</h3>" gives the caption between '>' and "（", and its
        // key Ctrl+F1.
        if (block.rfind("<h3", 0) == 0) {
            const std::size_t from = block.find('>') + 1;
            const std::size_t to = block.find(open, from);
            if (to != std::string::npos && captions.count(block.substr(from, to - from)))
                names.push_back({block.substr(from, to - from), keyAt(block, to), block});
        }
        // "<h2 id=\"" is 8 bytes long. The id up to the closing quote becomes the section for this
        // block and every block after it until the next h2.
        if (block.rfind("<h2 id=\"", 0) == 0)
            section = block.substr(8, block.find('"', 8) - 8);
        // Blocks without names are kept as well, so each block keeps its section.
        blocks.push_back({section, std::move(names)});
        if (end)
            break;
        at = next;
        ++it;
    }
    return blocks;
}

// The guide names each menu item as the menu shows it, with its key, in every mode it names
// it for: a block that says 设计模式, 验算模式 or 钢筋混凝土 is for those modes, any other for the
// modes of its section (the T-girder walk-through prestressed, the slab's reinforced concrete,
// the rest all three). The reinforcement items change with the mode (预应力筋设计, 预应力筋验算,
// 普通钢筋信息 on Ctrl+F9; 配筋基本信息 shown only in check mode).
TEST_F(MainForm, TheUserGuideNamesEachMenuItemAsTheMenuShowsItInThatMode) {
    enum Mode { Design, Check, Rc };
    const char* const modeNames[] = {"设计模式", "验算模式", "钢筋混凝土"};
    const char* const setups[] = {
        "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计'",
        "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋验算'",
        "update 控制信息 set 结构类型='钢筋混凝土结构', 计算信息='预应力筋设计'"};
    // What the window's menus show in each mode: caption (without its "(&X)") and key.
    std::map<std::string, std::string> shown[3];
    std::set<std::string> captions;
    Form();
    for (const int mode : {Design, Check, Rc}) {
        // Each mode is opened from the fixture into the same window, and its menus are walked
        // while that project is open.
        OpenFixtureProject(setups[mode], "mode" + std::to_string(mode) + ".vty");
        const auto add = [&](const QString& text, const QKeySequence& key) {
            // Strips a trailing mnemonic, so "文件(&F)" is recorded as 文件, the way the guide writes
            // it.
            const std::string caption =
                QString(text).remove(QRegularExpression(QStringLiteral("\\(&.\\)$"))).toStdString();
            // Menu titles are recorded with an empty key. If two entries share a caption, the
            // later one's key is kept.
            shown[mode][caption] = key.toString(QKeySequence::PortableText).toStdString();
            captions.insert(caption);
        };
        // Submenus are walked whether or not they are visible. Plain items are recorded only when
        // visible, and separators never.
        std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
            add(menu->title(), {});
            for (const QAction* a : menu->actions()) {
                if (a->menu())
                    walk(a->menu());
                else if (!a->isSeparator() && a->isVisible())
                    add(a->text(), a->shortcut());
            }
        };
        for (const QAction* top : Form().menuBar()->actions())
            if (top->menu() && top->isVisible())
                walk(top->menu());
    }
    // Confirms the setups took effect: 配筋基本信息 appears in check mode and not in design mode.
    ASSERT_EQ(shown[Check].count("配筋基本信息"), 1u);
    ASSERT_EQ(shown[Design].count("配筋基本信息"), 0u);

    const std::string guide = ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "help" / "Girdova.html");
    int named = 0;
    for (const auto& [section, names] : MenuNamesOfGuide(guide, captions)) {
        for (const GuideMenuName& name : names) {
            std::vector<int> modes;
            // A block that names a mode's word is checked only in the modes it names.
            for (const int mode : {Design, Check, Rc})
                if (name.block.find(modeNames[mode]) != std::string::npos)
                    modes.push_back(mode);
            // Otherwise the section decides: flow-t is checked in both prestressed modes,
            // flow-slab in reinforced concrete, and any other section in all three.
            if (modes.empty())
                modes = section == "flow-t"      ? std::vector<int>{Design, Check}
                        : section == "flow-slab" ? std::vector<int>{Rc}
                                                 : std::vector<int>{Design, Check, Rc};
            ++named;
            for (const int mode : modes) {
                const auto item = shown[mode].find(name.caption);
                if (item == shown[mode].end()) {
                    ADD_FAILURE() << "the menu shows no " << name.caption << " in "
                                  << modeNames[mode] << ": " << name.block;
                } else if (!name.key.empty()) {
                    EXPECT_EQ(item->second, name.key) << name.caption << ": " << name.block;
                }
            }
        }
    }
    // At least 25 names must be found, so a parser that matched nothing cannot pass.
    EXPECT_GE(named, 25);
}
}  // namespace
