// Robustness of the project life cycle in the main window: files that fail to load stay
// untouched and unrecorded, relative paths, save as over an existing project, a project that
// another program has open, and the compaction's left-overs.
#include <gtest/gtest.h>
#include <QDir>
#include <QTreeWidgetItem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <tuple>

#include "main/mainform/TFrm_Main.h"
#include "main/project/Commands.h"
#include "main/project/ProjectCompaction.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectLock.h"
#include "main/project/ProjectRegistry.h"
#include "main/testsupport/ChildProcess.h"
#include "main/testsupport/ImmutableFolder.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/PictureProbes.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBox.h"

using vantry::testing::Blank;

namespace fs = std::filesystem;
using vantry::Registry;
using vantry::testing::ChildProcess;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::ui::MessageKind;

namespace {
const char* kRecentKey = "\\Software\\Vantry\\Recent File List";
const char* kCurrentKey = "\\Software\\Vantry\\Current Database File";

QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

using vantry::testing::ReadBytes;

// Older files lack the two columns that the set-up adds.
const char* kOldFile =
    "alter table 控制信息 drop column 汽车荷载冲击系数;"
    "alter table 控制信息 drop column 简支梁结构基频;";

class ProjectLifeCycle : public vantry::testing::MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        auto r = registry();
        vantry::CreateProductKey(r);
        CreateForm();
    }
    void Open(const fs::path& file) {
        files_.queueAnswer(Q(file));
        Driver().trigger("OpenProject");
    }
    void SaveAs(const fs::path& file) {
        files_.queueAnswer(Q(file));
        Driver().trigger("SaveAsProject");
    }
    std::string Messages() const { return messages_.texts().join('\n').toStdString(); }
    // A project made from a bundled example's SQL, in a folder of its own.
    fs::path Example(const std::string& name) const {
        return MakeProject(dir_ / name,
                           ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / (name + ".sql")),
                           name + ".vty");
    }
    // The bridge's name in the notes of the project open, as its node shows them.
    QString BridgeName() {
        Driver().clickInputNode(Driver().node(vantry::testing::MainWindowDriver::Node::Notation));
        return Driver().listValue(QStringLiteral("桥梁名称"));
    }
    Registry registry() const { return Registry(dir_ / "config" / "registry.ini"); }
    std::string RegistryBytes() const { return ReadBytes(dir_ / "config" / "registry.ini"); }
};

// An old file whose 注释信息 table has a damaged page: the file opens, and the set-up meets
// the damage only after the upgrade has altered 控制信息.
fs::path DamagedNotes(const fs::path& dir) {
    const auto file = MakeProject(dir, kOldFile, "damaged.vty");
    const long pageSize = std::stol(QueryText(file, "pragma page_size"));
    const long root =
        std::stol(QueryText(file, "select rootpage from sqlite_master where name='注释信息'"));
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((root - 1) * pageSize);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\xA5');
    f.write(garbage.data(), pageSize);
    return file;
}

// The first bytes of a project: no database that opens.
fs::path Truncated(const fs::path& project, const fs::path& file) {
    std::ofstream(file, std::ios::binary) << ReadBytes(project).substr(0, 3000);
    return file;
}
}  // namespace

// A file that fails to open or to load keeps its bytes and is not recorded; the project open
// before stays open and shown, title and tree included, and takes the commands; the box
// names what is wrong in Chinese, without SQLite's English or a statement.
TEST_F(ProjectLifeCycle, AFileThatFailsToLoadKeepsItsBytesAndIsNotRecorded) {
    const auto good = MakeProject(dir_.path(), "update 注释信息 set 桥梁名称='甲桥';", "good.vty");
    Open(good);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    const auto registryBefore = RegistryBytes();
    const auto settingsBefore = ReadBytes(vantry::EngineSettingsFile());
    const QString caption = form_->windowTitle();
    const int inputNodes = Driver().inputTopLevelCount();

    const struct {
        fs::path file;
        const char* message;  // the box's text after "… <file> 出错：" or "… <file>："
    } bad[] = {
        {Truncated(good, dir_ / "truncated.vty"), "数据库文件已损坏"},
        {MakeProject(dir_.path(), std::string(kOldFile) + "drop table 注释信息;", "nonotes.vty"),
         "缺少数据表 注释信息"},
        {MakeProject(dir_.path(), std::string(kOldFile) + "drop table 上构主跨横向信息;",
                     "notransverse.vty"),
         "缺少数据表 上构主跨横向信息"},
        {DamagedNotes(dir_.path()), "数据库文件已损坏"},
    };
    for (const auto& [file, message] : bad) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = ReadBytes(file);
        const QString shownCaption = Driver().inputCaption();
        messages_.clear();
        Open(file);
        ASSERT_EQ(messages_.messages().size(), 1u) << Messages();
        EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
        const QString& text = messages_.messages()[0].text;
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(message))) << Messages();
        EXPECT_TRUE(text.contains(Q(file))) << Messages();
        EXPECT_FALSE(text.contains(QStringLiteral("SQLite"))) << Messages();
        EXPECT_FALSE(text.contains(QStringLiteral("select"), Qt::CaseInsensitive)) << Messages();
        EXPECT_TRUE(ReadBytes(file) == bytes);
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
        EXPECT_EQ(RegistryBytes(), registryBefore);
        EXPECT_EQ(ReadBytes(vantry::EngineSettingsFile()), settingsBefore);
        EXPECT_EQ(Driver().text("RecentFile1"), Q(good));
        EXPECT_FALSE(Driver().isVisible("RecentFile2"));
        // The project before is open and shown, and what is shown is what the commands use.
        EXPECT_TRUE(Driver().projectOpen());
        EXPECT_EQ(Driver().projectFile(), Q(good));
        EXPECT_EQ(form_->windowTitle(), caption);
        EXPECT_EQ(Driver().inputTopLevelCount(), inputNodes);
        EXPECT_EQ(Driver().inputCaption(), shownCaption);
        EXPECT_TRUE(form_->TableExists(QStringLiteral("上构主跨横向信息")));
        messages_.clear();
        EXPECT_EQ(BridgeName(), QStringLiteral("甲桥"));
        form_->RefreshTreeViewClick();
        Driver().clickInputNode(Driver().node(vantry::TreeShortcut::Control));
        EXPECT_TRUE(messages_.messages().empty()) << Messages();
        EXPECT_EQ(ChildProcess({"lock", good.string()}).firstLine(), "busy");
    }

    // The same old file with its tables whole is upgraded and recorded.
    const auto old = MakeProject(dir_.path(), kOldFile, "old.vty");
    messages_.clear();
    Open(old);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    EXPECT_EQ(QueryText(old,
                        "select count(*) from pragma_table_info('控制信息') where name in "
                        "('汽车荷载冲击系数','简支梁结构基频')"),
              "2");
    EXPECT_EQ(registry().read(kRecentKey, "1"), old.string());
    EXPECT_EQ(registry().read(kRecentKey, "2"), good.string());
    EXPECT_EQ(registry().read(kCurrentKey, "1"), old.string());
}

// With no project shown before (the first open, or the project before gone meanwhile), a
// file that fails to load leaves nothing shown as open: the caption without a file, the trees
// of a window without a project, and every command asking for one.
TEST_F(ProjectLifeCycle, AFailedLoadWithNothingToGoBackToShowsNoProject) {
    const auto start = [&] {
        return std::tuple(form_->windowTitle(), Driver().inputTopNode()->text(0),
                          Driver().inputTopLevelCount(), Driver().text("Menu_PreStress"),
                          Driver().isVisible("Menu_PreStressInformation"),
                          Driver().isVisible("NN1"), Driver().isVisible("Menu_JZLKW"));
    };
    const auto fresh = start();
    const auto damaged = MakeProject(dir_.path(),
                                     "update 控制信息 set 结构类型='钢筋混凝土结构';"
                                     "drop table 上构主跨横向信息;",
                                     "damaged.vty");
    const auto gone = MakeProject(dir_.path(), {}, "gone.vty");
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first open" : "the project before deleted");
        if (!first) {
            Open(gone);
            ASSERT_TRUE(messages_.messages().empty()) << Messages();
            fs::remove(gone);
        }
        messages_.clear();
        Open(damaged);
        EXPECT_EQ(
            messages_.texts(),
            QStringList{
                QStringLiteral("数据库文件 %1 出错：缺少数据表 上构主跨横向信息").arg(Q(damaged))});
        EXPECT_FALSE(Driver().projectOpen());
        EXPECT_EQ(Driver().projectFile(), QString());
        EXPECT_EQ(start(), fresh);
        EXPECT_EQ(Driver().listRows(), 0);
        EXPECT_TRUE(Blank(Driver().inputPicture()));
        // Nothing holds the damaged file.
        EXPECT_EQ(ChildProcess({"lock", damaged.string()}).firstLine(), "locked");
        for (const char* command : {"Menu_DataCheck", "Menu_Compute", "Control"}) {
            messages_.clear();
            Driver().trigger(command);
            EXPECT_EQ(messages_.texts(), QStringList{vantry::kOpenProjectFirst}) << command;
        }
        messages_.clear();
    }
}

TEST_F(ProjectLifeCycle, ARelativePathIsOpenedAndRecordedAsAnAbsolutePath) {
    const auto file = MakeProject(dir_ / "Girdova relp", {}, "r.vty");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Q(dir_.path())));
    const bool opened = form_->OpenCommandLineProject({"Girdova", "Girdova relp/r.vty"});
    QDir::setCurrent(before);
    ASSERT_TRUE(opened) << Messages();

    EXPECT_EQ(Driver().projectFile(), Q(file));
    EXPECT_EQ(form_->windowTitle(), "Morvel简支梁计算程序 Larkspan [" + Q(file) + "]");
    EXPECT_EQ(vantry::IniFile(vantry::EngineSettingsFile())
                  .readString("Current Database File", "CurrentDatabaseFile", ""),
              file.string());
    EXPECT_EQ(registry().read(kRecentKey, "1"), file.string());
    EXPECT_EQ(registry().read(kCurrentKey, "1"), file.string());
    // Still the same project after the current directory changed.
    EXPECT_TRUE(form_->TableExists(QStringLiteral("控制信息")));
}

TEST_F(ProjectLifeCycle, SaveAsOverAnExistingProjectReplacesItWhole) {
    const auto a = MakeProject(dir_.path(), "update 注释信息 set 桥梁名称='甲桥';", "a.vty");
    const auto b = MakeProject(dir_.path(), "update 注释信息 set 桥梁名称='乙桥';", "b.vty");
    Open(a);
    const auto bytes = ReadBytes(a);
    SaveAs(b);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    EXPECT_TRUE(ReadBytes(b) == bytes);
    EXPECT_TRUE(ReadBytes(a) == bytes);
    EXPECT_FALSE(fs::exists(vantry::SaveTempFile(b)));
    EXPECT_EQ(Driver().projectFile(), Q(b));
    EXPECT_EQ(registry().read(kRecentKey, "1"), b.string());
    EXPECT_EQ(registry().read(kCurrentKey, "1"), b.string());
    // The program now holds the copy, and no longer the original.
    EXPECT_EQ(ChildProcess({"lock", b.string()}).firstLine(), "busy");
    EXPECT_EQ(ChildProcess({"lock", a.string()}).firstLine(), "locked");
}

TEST_F(ProjectLifeCycle, AProjectOpenInAnotherProgramIsRefusedUntilThatProgramIsGone) {
    const auto a = MakeProject(dir_.path(), {}, "a.vty");
    const auto b = MakeProject(dir_.path(), "update 注释信息 set 桥梁名称='乙桥';", "b.vty");
    Open(a);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    const auto registryBefore = RegistryBytes();
    const auto bytes = ReadBytes(b);

    ChildProcess other({"lock", b.string()});
    ASSERT_EQ(other.firstLine(), "locked");
    // Opening it, saving over it and making a new project in its place are all refused.
    Open(b);
    SaveAs(b);
    files_.queueAnswer(Q(b));
    Driver().trigger("CreateProject");
    ASSERT_EQ(messages_.messages().size(), 3u) << Messages();
    for (const auto& m : messages_.messages()) {
        EXPECT_EQ(m.kind, MessageKind::Error);
        EXPECT_TRUE(m.text.contains(QStringLiteral("已在另一个Morvel简支梁计算程序中打开")))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(Q(b)));
    }
    EXPECT_TRUE(ReadBytes(b) == bytes);
    EXPECT_EQ(Driver().projectFile(), Q(a));
    EXPECT_TRUE(form_->TableExists(QStringLiteral("控制信息")));
    EXPECT_EQ(RegistryBytes(), registryBefore);

    // Once the other program is gone, even killed, the project opens here and is held here.
    other.Kill();
    messages_.clear();
    Open(b);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    EXPECT_EQ(Driver().projectFile(), Q(b));
    EXPECT_EQ(BridgeName(), QStringLiteral("乙桥"));
    EXPECT_EQ(ChildProcess({"lock", b.string()}).firstLine(), "busy");
    EXPECT_FALSE(fs::exists(vantry::ProjectLockFile(a)));
    form_.reset();
    EXPECT_FALSE(fs::exists(vantry::ProjectLockFile(b)));
}

TEST_F(ProjectLifeCycle, LeftOversOfAStoppedCompactionOrSaveAsGoWhenTheProjectIsOpened) {
    const auto file = MakeProject(dir_ / "p", {}, "a.vty");
    // Of a compaction in a process that was killed, of an older version, of save as.
    const fs::path leftOvers[] = {
        vantry::CompactionScratchFile(file, vantry::testing::EndedProcessId()),
        dir_ / "p" / "_$$$.MDB", dir_ / "p" / "_$$$.MDB-journal", vantry::SaveTempFile(file)};
    for (const auto& p : leftOvers)
        std::ofstream(p) << std::string(100000, 'x');
    Open(file);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    for (const auto& p : leftOvers)
        EXPECT_FALSE(fs::exists(p)) << p;
    // Opening the open project again is no clash with this program's own lock.
    Open(file);
    EXPECT_TRUE(messages_.messages().empty()) << Messages();
    EXPECT_EQ(Driver().projectFile(), Q(file));
}

// A program killed while it put its project back after a stopped computation: the copy of
// the restore, once marked complete, is the project as it was before F5 and takes its
// place at the next open; an unmarked one may be half written and only goes, the project
// staying as the run left it (its previous results dropped). Either way nothing is left.
TEST_F(ProjectLifeCycle, AKilledRestoresCompleteCopyIsPutBackAtTheOpenAndAnIncompleteOneGoes) {
    const long ended = vantry::testing::EndedProcessId();
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "incomplete");
        const auto dir = dir_ / (complete ? "complete" : "incomplete");
        const auto file = MakeProject(dir, "update 注释信息 set 桥梁名称='甲桥';", "a.vty");
        const auto before = ReadBytes(file);
        vantry::testing::ExecSql(file, "update 注释信息 set 桥梁名称='乙桥';");
        const auto after = ReadBytes(file);
        ASSERT_NE(before, after);
        const fs::path copy = complete
                                  ? vantry::CompleteRestoreFile(
                                        file, ended, vantry::ProjectFileFingerprint(file).value())
                                  : vantry::CompactionScratchFile(file, ended);
        std::ofstream(copy, std::ios::binary)
            << (complete ? before : before.substr(0, before.size() / 2));

        messages_.clear();
        Open(file);
        ASSERT_TRUE(messages_.messages().empty()) << Messages();
        EXPECT_TRUE(ReadBytes(file) == (complete ? before : after));
        EXPECT_EQ(BridgeName(), complete ? QStringLiteral("甲桥") : QStringLiteral("乙桥"));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.vty", "a.vty.lock"}));
    }
}

TEST_F(ProjectLifeCycle, AFileThatIsNoProjectIsRefusedAndThePreviousProjectStaysShown) {
    const auto good = MakeProject(dir_.path(), {}, "good.vty");
    Open(good);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    const QString caption = form_->windowTitle();
    const int inputNodes = Driver().inputTopLevelCount();
    ASSERT_GT(inputNodes, 0);

    // A database without the control table, and a text file.
    const auto other = MakeProject(dir_.path(), "drop table 控制信息;", "other.db");
    const auto text = dir_ / "notes.vty";
    std::ofstream(text) << "not a database\n";
    for (const fs::path& file : {other, text}) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = ReadBytes(file);
        messages_.clear();
        Open(file);
        ASSERT_EQ(messages_.messages().size(), 1u) << Messages();
        EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages_.texts()[0].contains(QStringLiteral("不是本程序的项目数据库文件")))
            << Messages();
        EXPECT_TRUE(ReadBytes(file) == bytes);
        // The project open before stays open and shown, caption included.
        EXPECT_TRUE(Driver().projectOpen());
        EXPECT_EQ(Driver().projectFile(), Q(good));
        EXPECT_EQ(form_->windowTitle(), caption);
        EXPECT_EQ(Driver().inputTopLevelCount(), inputNodes);
        EXPECT_EQ(Driver().text("RecentFile1"), Q(good));
        messages_.clear();
        form_->RefreshTreeViewClick();  // its tables are still there
        EXPECT_TRUE(messages_.messages().empty()) << Messages();
    }
}

// Opening a project replaces everything of the one shown before: the slab opened after the
// T girder shows its own node and picture, not the T girder's tendons, and a new project's
// hidden result tab is shown again for the next project opened.
TEST_F(ProjectLifeCycle, NothingOfTheProjectShownBeforeSurvivesAnOpen) {
    const auto tgirder = Example("tgirder30");
    const auto slab = Example("slab10");
    form_->show();

    Open(tgirder);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    ASSERT_FALSE(Blank(Driver().inputPicture()));  // the edge girder's tendons
    const QImage tendons = Driver().inputPicture();
    Open(slab);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    EXPECT_EQ(Driver().inputCaption(), QStringLiteral("普通钢筋信息表"));
    EXPECT_EQ(Driver().listValue(QStringLiteral("纵向受拉钢筋等级")),
              QString::fromStdString(QueryText(slab, "select 纵向受拉钢筋等级 from 普通钢筋信息")));
    const QImage shown = Driver().inputPicture();
    EXPECT_NE(shown, tendons);
    Driver().clickInputNode(Driver().currentInputNode());
    EXPECT_EQ(Driver().inputPicture(), shown);  // the slab's own picture of that node
    EXPECT_TRUE(Driver().treeTabShown(1));

    files_.queueAnswer(Q(dir_ / "new.vty"));
    Driver().trigger("CreateProject");
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    EXPECT_FALSE(Driver().treeTabShown(1));
    EXPECT_EQ(Driver().treePage(), 0);
    for (const fs::path& file : {tgirder, slab}) {
        Open(file);
        ASSERT_TRUE(messages_.messages().empty()) << Messages();
        EXPECT_TRUE(Driver().treeTabShown(1)) << file;
    }
}

// The second project opened, the T girder whose edge and middle girders are reinforced apart:
// the tree highlights the edge girder's tendon layout, and the page shows that node, its table
// and the edge girder's drawing, as a click on the node shows it. The page showed the notes
// under the middle girder's drawing.
TEST_F(ProjectLifeCycle, ThePageShowsTheNodeTheTreeHighlightsAfterAnOpen) {
    const auto slab = Example("slab10");
    const auto tgirder = Example("tgirder30");
    form_->show();
    Open(slab);
    Open(tgirder);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    QTreeWidgetItem* edge = Driver().currentInputNode();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->text(0), QStringLiteral("边梁预应力钢筋布置图"));
    EXPECT_EQ(Driver().inputCaption(), QStringLiteral("边梁预应力钢筋布置图表"));
    EXPECT_EQ(Driver().tableRows(), 3);  // the edge girder's three layers
    const QImage atOpen = Driver().inputPicture();
    ASSERT_FALSE(Blank(atOpen));
    QTreeWidgetItem* middle = nullptr;
    for (QTreeWidgetItem* node : Driver().inputNodes())
        if (node->text(0) == QStringLiteral("中梁预应力钢筋布置图"))
            middle = node;
    ASSERT_NE(middle, nullptr);
    Driver().clickInputNode(middle);
    EXPECT_NE(Driver().inputPicture(), atOpen);  // the middle girder's two layers
    Driver().clickInputNode(edge);
    EXPECT_EQ(Driver().inputPicture(), atOpen);
}

// 新建 and 另存项目 into a folder that does not exist say so in Chinese and change nothing.
TEST_F(ProjectLifeCycle, ACopyIntoAMissingFolderIsSaidInChinese) {
    const auto project = MakeProject(dir_.path(), {}, "project.vty");
    Open(project);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    const fs::path target = dir_ / "missing" / "copy.vty";
    for (const char* command : {"SaveAsProject", "CreateProject"}) {
        SCOPED_TRACE(command);
        files_.queueAnswer(Q(target));
        Driver().trigger(command);
        ASSERT_EQ(messages_.messages().size(), 1u) << Messages();
        EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages_.texts()[0].endsWith(QStringLiteral(": 文件或文件夹不存在")))
            << Messages();
        EXPECT_EQ(Driver().projectFile(), Q(project));
        EXPECT_FALSE(fs::exists(dir_ / "missing"));
        messages_.clear();
    }
}

// 新建 and 另存项目 onto a read-only file, after the dialog's question to replace it: refused
// by the file's name, the file unchanged, the open project still the one open.
TEST_F(ProjectLifeCycle, AReadOnlyFileIsNoTargetOfSaveAsOrNewProject) {
    const auto project = MakeProject(dir_.path(), {}, "project.vty");
    Open(project);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    const auto target = MakeProject(dir_.path(), "update 注释信息 set 桥梁名称='只读桥'", "ro.vty");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    const auto bytes = ReadBytes(target);
    for (const char* command : {"SaveAsProject", "CreateProject"}) {
        SCOPED_TRACE(command);
        files_.queueAnswer(Q(target));
        Driver().trigger(command);
        ASSERT_EQ(messages_.messages().size(), 1u) << Messages();
        EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages_.texts()[0].contains(Q(target) + QStringLiteral(" 是只读的")))
            << Messages();
        EXPECT_TRUE(ReadBytes(target) == bytes);
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read);
        EXPECT_EQ(Driver().projectFile(), Q(project));
        EXPECT_FALSE(fs::exists(vantry::SaveTempFile(target)));
        messages_.clear();
    }
}

// A project path of 495 bytes (SQLite opens it, but not the compaction's scratch file beside
// it) and one of 520 (SQLite opens nothing): refused by their length and the limit wherever the
// window opens, makes or saves a project, before anything is written; the open project stays.
TEST_F(ProjectLifeCycle, APathTooLongIsRefusedByItsLengthWhereverAProjectIsOpenedOrMade) {
    const auto project = MakeProject(dir_.path(), {}, "project.vty");
    Open(project);
    ASSERT_TRUE(messages_.messages().empty()) << Messages();
    const auto registryBefore = RegistryBytes();
    for (const std::size_t length : {std::size_t{495}, std::size_t{520}}) {
        SCOPED_TRACE(length);
        const std::string n = std::to_string(length);
        const fs::path existing = vantry::testing::PathOfLength(dir_ / ("old" + n), length);
        fs::copy_file(vantry::testing::TemplateDatabase(), existing);
        const auto bytes = ReadBytes(existing);
        const fs::path made = vantry::testing::PathOfLength(dir_ / ("new" + n), length);
        const auto refusedOnce = [&](const fs::path& path) {
            ASSERT_EQ(messages_.messages().size(), 1u) << Messages();
            EXPECT_EQ(messages_.messages()[0].kind, MessageKind::Error);
            EXPECT_EQ(messages_.texts()[0], *vantry::TooLongProjectPath(path));
            EXPECT_TRUE(messages_.texts()[0].contains(QStringLiteral("长 %1 字节").arg(length)));
            EXPECT_EQ(Driver().projectFile(), Q(project));
            messages_.clear();
        };
        Open(existing);
        refusedOnce(existing);
        registry().write(kRecentKey, "4", existing.string());
        Driver().trigger("RecentFile4");
        refusedOnce(existing);
        registry().write(kRecentKey, "4", "");
        EXPECT_FALSE(form_->OpenCommandLineProject({"Girdova", Q(existing)}));
        refusedOnce(existing);
        EXPECT_TRUE(ReadBytes(existing) == bytes);
        EXPECT_EQ(
            std::distance(fs::directory_iterator(existing.parent_path()), fs::directory_iterator()),
            1);

        for (const char* command : {"SaveAsProject", "CreateProject"}) {
            SCOPED_TRACE(command);
            files_.queueAnswer(Q(made));
            Driver().trigger(command);
            refusedOnce(made);
            EXPECT_TRUE(fs::is_empty(made.parent_path()));
        }
    }
    EXPECT_EQ(RegistryBytes(), registryBefore);
}

// 新建 into a folder that takes no new file names the project being made and the folder, not
// the program's template.
TEST_F(ProjectLifeCycle, ANewProjectThatCannotBeMadeNamesItselfAndItsFolder) {
    fs::create_directories(dir_ / "closed");
    vantry::testing::ImmutableFolder closed(dir_ / "closed");
    if (!closed.held())
        GTEST_SKIP() << "no folder can be closed to root here";
    files_.queueAnswer(Q(dir_ / "closed" / "桥.vty"));
    Driver().trigger("CreateProject");
    ASSERT_EQ(messages_.messages().size(), 1u) << Messages();
    EXPECT_EQ(messages_.texts()[0], QStringLiteral("无法在文件夹 %1 中新建项目 桥.vty: "
                                                   "没有权限，该文件夹或文件不允许写入或读取")
                                        .arg(Q(dir_ / "closed")));
    EXPECT_FALSE(Driver().projectOpen());
}
