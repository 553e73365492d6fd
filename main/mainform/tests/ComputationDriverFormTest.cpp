// The compute command on the main window: a whole run on an example project with the real
// Forsel of the build (a fake one when it has not been built) and a fake second engine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main/dialogs/CheckDB.h"
#include "main/engineio/ComputationRoom.h"
#include "main/forms/FileDialogs.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/ProjectCompaction.h"
#include "main/project/ProjectDb.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "main/views/ResultNodes.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/ui/MessageBox.h"

namespace fs = std::filesystem;
using vantry::testing::MainWindowDriver;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using Node = MainWindowDriver::Node;

namespace {

using vantry::testing::ReadBytes;

void WriteScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), 0755);
}

class ComputeCommand : public vantry::testing::MainFormTest {
  protected:
    // The T-girder example (or another) with extra SQL, opened the way the open command does.
    MainWindowDriver openExample(const std::string& sql = {},
                                 const std::string& name = "tgirder30") {
        project_ = MakeProject(
            dir_.path(),
            ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / (name + ".sql")) + sql,
            name + ".vty");
        form_ = std::make_unique<TFrm_Main>();
        files_.queueAnswer(QString::fromStdString(project_.string()));
        Driver().trigger("OpenProject");
        EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        messages_.clear();
        return Driver();
    }

    // A fake engine that changes to the program directory (as the real ones do from
    // Girdova.ini), writes progress lines and ends with the given shell command.
    void fakeEngine(const char* name, const std::string& ending) {
        WriteScript(programDir_ / name, "cd '" + programDir_.string() + "' || exit 9\n" + ending);
    }
    // The build's Forsel when there is one, else a fake that succeeds.
    bool useForselOfTheBuild() {
        const fs::path real = fs::path(LARKSPAN_BIN_DIR) / "Forsel.dll";
        if (!fs::exists(real)) {
            fakeEngine("Forsel.dll",
                       "printf '  fake Forsel\\r\\n' >> process1.txt; touch fort.26;"
                       "printf '3.5 1.3\\r\\n' > cjxs.out; exit 232");
            return false;
        }
        fs::copy_file(real, programDir_ / "Forsel.dll");
        return true;
    }
    // The boxes of a run, without the database error box of showing the first girder's
    // moments from a stand-in force table of the fixture that has not its columns.
    QStringList runBoxes() const {
        QStringList texts;
        for (const auto& m : messages_.messages())
            if (m.kind != vantry::ui::MessageKind::Error ||
                !m.text.contains(QStringLiteral("内力表")))
                texts << m.text;
        return texts;
    }
    QStringList memo() const { return Driver().progressText().split(u'\n', Qt::SkipEmptyParts); }
    std::string query(const std::string& sql) const { return QueryText(project_, sql); }

    fs::path project_;
};

}  // namespace

TEST_F(ComputeCommand, WithoutAProjectItAsksForOne) {
    form_ = std::make_unique<TFrm_Main>();
    Driver().compute();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("请先打开或新建数据库文件")});
    EXPECT_FALSE(Driver().computing());
}

TEST_F(ComputeCommand, EnginesFindThisWindowsProjectAfterAnotherProgramOpenedOne) {
    MainWindowDriver f = openExample();
    // A second program has since opened another project and named it in Girdova.ini.
    vantry::IniFile(vantry::EngineSettingsFile())
        .writeString("Current Database File", "CurrentDatabaseFile", "/elsewhere/other.vty");
    fakeEngine("Forsel.dll", "cp \"$VANTRY_CONFIG_DIR/Girdova.ini\" ini-seen.txt; exit 1");

    f.compute();
    EXPECT_EQ(vantry::IniFile(programDir_ / "ini-seen.txt")
                  .readString("Current Database File", "CurrentDatabaseFile", ""),
              project_.string());
}

// Girdova.ini that cannot be rewritten would send the engines to the project it names: the
// run stops before the deck and the drops, with the file named.
TEST_F(ComputeCommand, SettingsFileThatCannotBeWrittenStopsTheRunBeforeAnyDrop) {
    MainWindowDriver f = openExample("create table 内力表 (x int);");
    const fs::path settings = vantry::EngineSettingsFile();
    vantry::IniFile(settings).writeString("Current Database File", "CurrentDatabaseFile",
                                          "/elsewhere/other.vty");
    // The rewrite's temporary file cannot be created where a directory has its name.
    fs::path blocker = settings;
    blocker += ".tmp" + std::to_string(::getpid());
    fs::create_directory(blocker);
    fakeEngine("Forsel.dll", "touch engine-ran; exit 232");

    f.compute();

    ASSERT_EQ(messages_.texts().size(), 1) << messages_.texts().join('|').toStdString();
    EXPECT_TRUE(messages_.texts()[0].contains(QString::fromStdString(settings.string())))
        << messages_.texts()[0].toStdString();
    EXPECT_FALSE(fs::exists(programDir_ / "engine-ran"));
    EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));
    EXPECT_EQ(query("select count(*) from sqlite_master where name='内力表'"), "1");
    EXPECT_EQ(
        vantry::IniFile(settings).readString("Current Database File", "CurrentDatabaseFile", ""),
        "/elsewhere/other.vty");
    EXPECT_FALSE(f.computing());
    fs::remove(blocker);
}

TEST_F(ComputeCommand, CompleteRunDropsRunsCompactsAndShowsTheTimes) {
    MainWindowDriver f =
        openExample("create table 材料数量表 (x int); create table 受压区高度表 (x int);");
    const bool realForsel = useForselOfTheBuild();
    fakeEngine("Tendra.dll",
               "printf '  Tendra step\\r\\n' >> process2.txt; touch fort.18; exit 232");
    std::ofstream(programDir_ / "process1.txt") << "  from an earlier run\r\n";

    f.compute();

    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const QStringList lines = memo();
    ASSERT_GE(lines.size(), 4) << f.progressText().toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("  导出数据文件结束......"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Tendra step")));
    EXPECT_FALSE(lines.contains(QStringLiteral("  from an earlier run")));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("  计算完成时间：")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("  计算累计时间：")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" 秒")));
    EXPECT_GT(lines.size(), 4) << "no progress line of Forsel";

    // The old result tables are gone; the file was compacted and is whole.
    EXPECT_EQ(
        query("select count(*) from sqlite_master where name in ('材料数量表','受压区高度表')"),
        "0");
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    EXPECT_FALSE(fs::exists(dir_ / "_$$$.MDB"));
    for (const char* gone : {"fort.18", "fort.26", "process1.txt", "process2.txt", "cjxs.out"})
        EXPECT_FALSE(fs::exists(programDir_ / gone)) << gone;
    EXPECT_TRUE(fs::exists(programDir_ / "input.dat"));
    EXPECT_NE(query("select 汽车荷载冲击系数 from 控制信息"), "");
    if (realForsel) {
        EXPECT_NE(query("select count(*) from 内力表"), "0");
        EXPECT_TRUE(lines.contains(QStringLiteral("  横向分配影响线计算完成......")));
        // 公路I级: Forsel computes the frequency, so the impact factor exceeds 1.
        EXPECT_GT(std::atof(query("select 汽车荷载冲击系数 from 控制信息").c_str()), 1.0);
    } else {
        ADD_FAILURE() << "Forsel.dll is not built: the run used a fake Forsel";
    }

    EXPECT_FALSE(f.computing());
    EXPECT_TRUE(f.isEnabled("GenResult"));
    EXPECT_TRUE(f.isEnabled("GenResultForce"));
    EXPECT_EQ(f.treePage(), 1);
    EXPECT_TRUE(f.treeTabShown(1));
    EXPECT_EQ(f.workPage(), 1);
}

// A design outcome of Tendra keeps the results of the last run dropped; when Forsel (a fake
// here) wrote no 内力表, the project holds no results: the result tree is rebuilt from the
// input all the same, the window shows the control row's input after the stop's own message,
// with no second box, and the report items stay off. A result node then says in words that
// it has not been computed.
TEST_F(ComputeCommand, DesignOutcomesWithoutForcesShowTheInputWithTheReportsOff) {
    const struct {
        const char* forsel;
        const char* tendra;
        const char* message;
    } cases[] = {
        {"exit 232", "exit 233", "钢束根数不够!"},
        {"exit 232", "exit 234", "简支梁钢束面积不够!"},
        {"exit 232", "exit 235", "简支梁钢束布置过高!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Results of an earlier run: the run drops them first.
        MainWindowDriver f = openExample(
            "create table 内力表 (梁号 text, 截面位置 text, 内力种类 text, 基本组合 real);"
            "insert into 内力表 values ('1号梁','支点截面','弯矩',0);");
        ASSERT_NE(f.node(Node::Moment), nullptr);
        ASSERT_FALSE(f.isEnabled("GenResult"));
        fakeEngine("Forsel.dll", std::string("touch fort.26; ") + c.forsel);
        fakeEngine("Tendra.dll", c.tendra);

        f.compute();

        EXPECT_EQ(query("select count(*) from sqlite_master where name='内力表'"), "0");
        EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(c.message)});
        // The whole tree, built from the input; the input shown.
        ASSERT_NE(f.node(Node::Moment), nullptr);
        EXPECT_NE(f.resultNode(QStringLiteral("钢束应力表")), nullptr);
        EXPECT_NE(f.resultNode(QStringLiteral("主梁挠度表")), nullptr);
        EXPECT_EQ(f.treePage(), 0);
        EXPECT_EQ(f.workPage(), 0);
        EXPECT_EQ(f.currentInputNode(), f.node(Node::Control));
        EXPECT_EQ(f.lastInputNode(), f.node(Node::Control));
        EXPECT_TRUE(f.listShown());
        f.showTreePage(1);
        f.showTreePage(0);
        f.mouseClickResultNode(f.node(Node::Moment));
        EXPECT_TRUE(messages_.messages().size() == 1u) << messages_.texts().join('|').toStdString();
        EXPECT_EQ(f.resultCaption(), vantry::views::NotComputedCaption(QStringLiteral("最大弯矩")));

        EXPECT_FALSE(memo().join(u'\n').contains(QStringLiteral("计算完成时间")));
        EXPECT_TRUE(fs::exists(programDir_ / "fort.26"));  // no clean-up after a stop
        EXPECT_FALSE(f.computing());
        EXPECT_FALSE(f.isEnabled("GenResult"));
        EXPECT_FALSE(f.isEnabled("GenResultForce"));
        messages_.clear();
        form_.reset();
        fs::remove(project_);
    }
}

// A run that does not compute a project never computed (the examples ship so) ends in its
// own box alone: refused before anything is written (an engine would not take the member
// class), or stopped by Forsel and the project put back. The window shows the control row's
// input, and every node of the result tree says in words that it has not been computed,
// with no box; so it does in a window that showed a computed project before.
TEST_F(ComputeCommand, ARunThatDidNotComputeShowsTheInputOfAProjectWithoutResults) {
    const struct {
        const char* sql;
        const char* forsel;
        const char* message;
    } cases[] = {
        {"update 控制信息 set 预应力构件='X';", "touch engine-ran; exit 232",
         "控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是“X”"},
        {"", "touch engine-ran; exit 1", "简支梁内力计算失败,请检查原始数据!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A computed project shown first in the same window.
        const std::string example =
            ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql");
        const fs::path computed = MakeProject(
            dir_.path(),
            example +
                "create table 内力表 (梁号 text, 截面位置 text, 内力种类 text, 基本组合 real);"
                "insert into 内力表 values ('1号梁','支点截面','弯矩',0),"
                "('1号梁','1/8截面','弯矩',1), ('1号梁','1/4截面','弯矩',2),"
                "('1号梁','3/8截面','弯矩',3), ('1号梁','跨中截面','弯矩',4);",
            "computed.vty");
        form_ = std::make_unique<TFrm_Main>();
        MainWindowDriver f = Driver();
        ASSERT_TRUE(f.openProjectFile(QString::fromStdString(computed.string())));
        f.mouseClickResultNode(f.node(Node::Moment));
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('|').toStdString();
        ASSERT_EQ(f.tableRows(), 5);
        project_ = MakeProject(dir_.path(), example + c.sql, "tgirder30.vty");
        ASSERT_TRUE(f.openProjectFile(QString::fromStdString(project_.string())));
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('|').toStdString();
        const std::string before = ReadBytes(project_);
        fakeEngine("Forsel.dll", c.forsel);

        f.compute();

        EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(ReadBytes(project_) == before);
        EXPECT_EQ(f.treePage(), 0);
        EXPECT_EQ(f.workPage(), 0);
        EXPECT_EQ(f.currentInputNode(), f.node(Node::Control));
        EXPECT_TRUE(f.listShown());
        EXPECT_FALSE(f.computing());
        EXPECT_FALSE(f.isEnabled("GenResult"));
        messages_.clear();
        // Every result node: words, no box, no table.
        f.showTreePage(1);
        for (QTreeWidgetItem* node : f.resultNodes()) {
            f.mouseClickResultNode(node);
            EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('|').toStdString();
            messages_.clear();
            EXPECT_EQ(f.tableColumns(), 0);
        }
        f.mouseClickResultNode(f.node(Node::BendingCheck));
        EXPECT_EQ(f.resultCaption(),
                  vantry::views::NotComputedCaption(QStringLiteral("正截面抗弯验算")));
        f.trigger("NN5");  // the results menu's jump
        EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('|').toStdString();
        EXPECT_EQ(f.resultCaption(),
                  vantry::views::NotComputedCaption(QStringLiteral("持久状况应力验算")));
        EXPECT_FALSE(f.selector(2).shown);
        EXPECT_FALSE(f.diagramShown());
        form_.reset();
        fs::remove(project_);
        fs::remove(computed);
    }
}

// Tendra stops after Forsel has written its tables: the whole result tree is rebuilt, the
// first girder's 最大弯矩 is selected and shown with Forsel's forces, and the report items are
// enabled. Tendra's nodes stay in the tree over tables that do not exist. The notes show the
// date this run stored.
TEST_F(ComputeCommand, ATendraStopShowsForselsResultsAndTheRunsDate) {
    MainWindowDriver f = openExample("update 注释信息 set 计算日期='2001/1/1 0:00:00';");
    if (!useForselOfTheBuild())
        GTEST_SKIP() << "Forsel.dll is not built";
    fakeEngine("Tendra.dll", "exit 233");

    f.compute();

    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("钢束根数不够!")});
    ASSERT_NE(f.node(Node::Moment), nullptr);
    EXPECT_EQ(f.currentResultNode(), f.node(Node::Moment));
    EXPECT_EQ(f.lastResultNode(), f.node(Node::Moment));
    EXPECT_EQ(f.currentResultText(), QStringLiteral("最大弯矩"));
    EXPECT_EQ(f.resultCaption(), QStringLiteral("1号梁基本组合最大弯矩表"));
    EXPECT_EQ(f.tableRows(), 5);
    EXPECT_NE(f.resultNode(QStringLiteral("2号梁"), QStringLiteral("横向分配影响线")), nullptr);
    EXPECT_NE(f.resultNode(QStringLiteral("跨中")), nullptr);
    for (const char* tendra : {"正截面抗弯验算", "持久状况应力验算", "钢束应力表", "主梁挠度表"})
        EXPECT_NE(f.resultNode(QString::fromUtf8(tendra)), nullptr) << tendra;
    EXPECT_FALSE(f.computing());
    EXPECT_TRUE(f.isEnabled("GenResult"));
    EXPECT_TRUE(f.isEnabled("GenResultForce"));

    // The notes: the date the deck was written with, stored whatever the run did after.
    const std::string stored = query("select 计算日期 from 注释信息");
    EXPECT_NE(stored, "2001/1/1 0:00:00");
    f.showTreePage(0);
    f.clickInputNode(f.inputNode(QStringLiteral("注释信息")));
    EXPECT_EQ(f.listValue(QStringLiteral("计算日期")), QString::fromStdString(stored));
}

TEST_F(ComputeCommand, EightyFiveCodeWithA2004GradeIsRefusedAndNothingIsTouched) {
    MainWindowDriver f = openExample(
        "update 控制信息 set 采用规范='85桥梁规范'; update 荷载信息 set 汽车荷载等级='公路I级';"
        "create table 内力表 (x int);");
    fakeEngine("Forsel.dll", "touch forsel-ran; exit 232");

    f.compute();

    EXPECT_EQ(runBoxes(),
              QStringList{QStringLiteral("汽车荷载等级与规范不符,请重新选择汽车荷载!")});
    EXPECT_EQ(query("select count(*) from sqlite_master where name='内力表'"), "1");
    EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));
    EXPECT_FALSE(fs::exists(programDir_ / "forsel-ran"));
    EXPECT_FALSE(f.computing());
}

TEST_F(ComputeCommand, ADeckErrorEndsTheCommandInTheErrorBoxBeforeAnyEngine) {
    // The deck fails on a girder shape it has no code for, before the drops: the old result
    // table stays and nothing after that runs.
    MainWindowDriver f = openExample(
        "update 上构主跨抗扭刚度数组 set 主梁截面形式='工字梁'; create table 内力表 (x int);");
    fakeEngine("Forsel.dll", "touch forsel-ran; exit 232");
    ASSERT_FALSE(f.isEnabled("GenResult"));

    f.compute();

    ASSERT_EQ(messages_.messages().size(), 1u) << messages_.texts().join('\n').toStdString();
    EXPECT_EQ(messages_.messages()[0].kind, vantry::ui::MessageKind::Error);
    EXPECT_TRUE(messages_.texts()[0].contains(QStringLiteral("工字梁")))
        << messages_.texts()[0].toStdString();
    EXPECT_EQ(query("select count(*) from sqlite_master where name='内力表'"), "1");
    EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));
    EXPECT_FALSE(fs::exists(programDir_ / "forsel-ran"));
    const QStringList lines = memo();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("  计算开始时间：")));
    EXPECT_FALSE(f.computing());
    EXPECT_FALSE(f.isEnabled("GenResult"));  // the rest of the command is skipped
}

TEST_F(ComputeCommand, BothExamplesWriteTheWholeDeckAndRunTheSecondEngineOfTheBuild) {
    // The deck is the hand-written one but for its date line; Forsel of the build ends with
    // 1000 on it. Tendra of the build then runs to the end without a message; the
    // reinforced-concrete run stops where Armaton is missing (and puts the project back).
    const auto data = fs::path(LARKSPAN_SOURCE_DIR) / "main/engineio/tests/data";
    const auto withoutDate = [](std::string deck) {
        std::size_t at = 0;
        for (int line = 0; line < 5; ++line)
            at = deck.find("\r\n", at) + 2;
        return deck.substr(at);
    };
    for (const std::string name : {"tgirder30", "slab10"}) {
        SCOPED_TRACE(name);
        MainWindowDriver f = openExample({}, name);
        if (!useForselOfTheBuild()) {
            ADD_FAILURE() << "Forsel.dll is not built";
        }

        const bool prestressed = name == "tgirder30";
        if (prestressed) {
            const fs::path tendra = fs::path(LARKSPAN_BIN_DIR) / "Tendra.dll";
            ASSERT_TRUE(fs::exists(tendra)) << "Tendra.dll is not built";
            fs::copy_file(tendra, programDir_ / "Tendra.dll");
        }

        f.compute();

        // The stopped run puts the project back as it was, never computed: showing the
        // moments then fails on the missing force table as before the run.
        EXPECT_EQ(runBoxes(), prestressed
                                  ? QStringList{}
                                  : QStringList{QStringLiteral("计算模块未正确安装或运行错误.")});
        EXPECT_TRUE(memo().contains(QStringLiteral("  荷载内力及组合计算完成......")))
            << f.progressText().toStdString();
        EXPECT_EQ(memo().contains(QStringLiteral("  开始边梁配筋计算......")), prestressed)
            << f.progressText().toStdString();
        EXPECT_EQ(withoutDate(ReadBytes(programDir_ / "input.dat")),
                  withoutDate(ReadBytes(data / (name + ".dat"))));
        if (name == "slab10") {
            EXPECT_EQ(ReadBytes(programDir_ / "input1.dat"), ReadBytes(data / "slab10_input1.dat"));
        }
        messages_.clear();
        form_.reset();
        fs::remove(project_);
        fs::remove(programDir_ / "Forsel.dll");
        fs::remove(programDir_ / "Tendra.dll");
        fs::remove(programDir_ / "input1.dat");
    }
}

TEST_F(ComputeCommand, StrengthRecordTakesTheConcreteLookedUpAtEachExport) {
    // The strength record follows the fixed 预应力筋设计 values of the example: fpd 1260,
    // σcon 1395, no bed, 390, 0.65 × 1860 = 1209, 1860.
    const auto strengthLine = [this] {
        const std::string deck = ReadBytes(programDir_ / "input.dat");
        const auto material = deck.find(",6.08\r\n");  // end of the line before it
        EXPECT_NE(material, std::string::npos);
        const auto start = material + 7;
        return deck.substr(start, deck.find("\r\n", start) - start);
    };
    const auto setGrade = [this](const char* grade) {
        vantry::Exec(form_->ADOConnection1(),
                     QStringLiteral("update [上构材料信息] set [预制梁混凝土强度等级]=?"),
                     {QString::fromUtf8(grade)});
    };
    // A grade outside C15 .. C80 before any other: the four values are still 0.
    MainWindowDriver f = openExample("UPDATE [上构材料信息] SET [预制梁混凝土强度等级]='C10';");
    ASSERT_TRUE(f.window().ExportInputData());
    EXPECT_EQ(strengthLine(), "0,0,0,0,0,0,0,0,0,1260,1395,0,390,1209,1860,");
    // C30 (fck 20.1, fcd 13.8, ftk 2.01) is looked up at the next export; an unknown grade
    // afterwards gives 0 again, not the C30 of the export before.
    setGrade("C30");
    ASSERT_TRUE(f.window().ExportInputData());
    EXPECT_EQ(strengthLine(),
              "20.1,30,20.1,13.8,13.8,2.01,2.01,2.01,2.01,1260,1395,0,390,1209,1860,");
    setGrade("C10");
    ASSERT_TRUE(f.window().ExportInputData());
    EXPECT_EQ(strengthLine(), "0,0,0,0,0,0,0,0,0,1260,1395,0,390,1209,1860,");
}

TEST_F(ComputeCommand, SlabRunsForselThenArmatonToTheEnd) {
    // Bent-up bars overlap by 50 mm: input1.dat carries millimetres and Armaton spaces the
    // bars h0 − 0.05 m = 0.505 − 0.05 m apart from h0/2 = 0.2525 m.
    MainWindowDriver f = openExample("UPDATE [普通钢筋信息] SET [剪力筋重叠宽]=50;", "slab10");
    const fs::path armaton = fs::path(LARKSPAN_BIN_DIR) / "Armaton.dll";
    ASSERT_TRUE(useForselOfTheBuild());
    ASSERT_TRUE(fs::exists(armaton));
    fs::copy_file(armaton, programDir_ / "Armaton.dll");

    f.compute();

    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const QStringList lines = memo();
    ASSERT_GE(lines.size(), 2) << f.progressText().toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("  计算完成时间：")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("  计算累计时间：")));
    // Eight girders with equal sidewalks: girders 1 to 4 are computed.
    EXPECT_EQ(query("select count(*) from 正截面抗弯设计"), "16");
    EXPECT_EQ(query("select group_concat(梁号, ',') from 抗裂设计"), "1,2,3,4");
    EXPECT_EQ(query("select count(distinct 梁号) from 抗剪设计"), "4");
    EXPECT_EQ(query("select 抗剪钢筋位置 from 抗剪设计 where 梁号=1 limit 1 offset 1"), "0.7075");
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    EXPECT_TRUE(fs::exists(programDir_ / "slab10配筋计算结果.txt"));
}

TEST_F(ComputeCommand, TGirderRunsForselThenTendraToTheEnd) {
    MainWindowDriver f = openExample();
    const fs::path tendra = fs::path(LARKSPAN_BIN_DIR) / "Tendra.dll";
    ASSERT_TRUE(useForselOfTheBuild());
    ASSERT_TRUE(fs::exists(tendra));
    fs::copy_file(tendra, programDir_ / "Tendra.dll");

    f.compute();

    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const QStringList lines = memo();
    ASSERT_GE(lines.size(), 2) << f.progressText().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("  开始边梁配筋计算......")));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("  计算完成时间：")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("  计算累计时间：")));
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    EXPECT_FALSE(fs::exists(dir_ / "_$$$.MDB"));
    // Every result table of the prestressed design holds rows of both girder kinds.
    for (const char* table :
         {"节线特性表", "截面特性表", "钢束重心表", "承载能力极限状态抗弯验算表",
          "正常使用极限状态正截面抗裂验算表", "正常使用极限状态斜截面抗裂验算表",
          "持久状况应力验算表", "箍筋间距表", "钢束应力表", "短暂状况应力验算表",
          "钢束导线点坐标表", "承载能力极限状态斜截面抗剪表", "主梁挠度表", "材料数量表"})
        EXPECT_EQ(query(std::string("select group_concat(g) from (select distinct 梁号 as g "
                                    "from [") +
                        table + "] order by rowid)"),
                  "边梁,中梁")
            << table;
    EXPECT_TRUE(fs::exists(programDir_ / "tgirder30配筋计算结果.txt"));
}

// A special vehicle as its dialog stores it: one lane of four 250 kN axles at 0, 1.4, 7.4 and
// 8.8 m, 1.8 m between the outer wheels of an axle, two wheels 0.6 m wide.
const char* const kSpecialVehicle =
    "CREATE TABLE 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,"
    "GT6 double,GT7 double,特载轴位个数 double);"
    "INSERT INTO 特载信息 VALUES (1.8, 2, 0.6, 1.3, 0.5, 0.5, 1, 4);"
    "CREATE TABLE 特载轴位个数 (编号 int,坐标 double,轴重 double);"
    "INSERT INTO 特载轴位个数 VALUES (1, 0, 250), (2, 1.4, 250), (3, 7.4, 250), (4, 8.8, 250);"
    "UPDATE 荷载信息 SET 特载轴位个数=4;";

// Adding a special vehicle never lowers the forces the engines design for. On the T girder
// the vehicle outweighs the lane load at mid-span, but its 基本组合 (1.4·特载 + 1.2·全部恒载组合,
// γ0 = 1 here) stays below the code's, which adds the impact factor and the crowd: the edge
// girder is designed for the code's 基本组合 that 内力表 shows, not for the vehicle's.
TEST_F(ComputeCommand, ASpecialVehicleLeavesTendraTheCodeCombinationWhereThatIsLarger) {
    MainWindowDriver f = openExample(kSpecialVehicle);
    const fs::path tendra = fs::path(LARKSPAN_BIN_DIR) / "Tendra.dll";
    ASSERT_TRUE(useForselOfTheBuild());
    ASSERT_TRUE(fs::exists(tendra));
    fs::copy_file(tendra, programDir_ / "Tendra.dll");

    f.compute();

    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const std::string midSpan =
        " from 内力表 where 梁号='1号梁' and 截面位置='跨中截面' and 内力种类='弯矩'";
    ASSERT_GT(std::stod(query("select 特载" + midSpan)), 0.0);
    const double codeBasic = std::stod(query("select 基本组合" + midSpan));
    ASSERT_LT(std::stod(query("select 1.4*特载 + 1.2*全部恒载组合" + midSpan)), codeBasic);
    const double designed =
        std::stod(query("select 作用效应 from 承载能力极限状态抗弯验算表 where 梁号='边梁' and "
                        "截面='跨中截面'"));
    EXPECT_GE(designed, codeBasic);
}

// On the slab the special vehicle's 基本组合 governs at mid-span: Armaton's steel there is
// at least what it is without the vehicle.
TEST_F(ComputeCommand, ASpecialVehicleNeverLowersArmatonsSteel) {
    MainWindowDriver f = openExample({}, "slab10");
    const fs::path armaton = fs::path(LARKSPAN_BIN_DIR) / "Armaton.dll";
    ASSERT_TRUE(useForselOfTheBuild());
    ASSERT_TRUE(fs::exists(armaton));
    fs::copy_file(armaton, programDir_ / "Armaton.dll");
    const std::string steel =
        "select 下缘钢筋面积 from 正截面抗弯设计 where 梁号=1 and 截面='1/2截面'";

    f.compute();
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const double without = std::stod(query(steel));

    vantry::testing::ExecSql(project_, kSpecialVehicle);
    f.compute();
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const std::string midSpan =
        " from 内力表 where 梁号='1号梁' and 截面位置='跨中截面' and 内力种类='弯矩'";
    // 内力表's 基本组合 is the special vehicle's (γ0 = 1), to the two decimals kept.
    ASSERT_NEAR(std::stod(query("select 1.4*特载 + 1.2*全部恒载组合 - 基本组合" + midSpan)), 0.0,
                0.02);
    EXPECT_GE(std::stod(query(steel)), without);
}

// The toolbar's deck buttons: ToolButton_Cut shows the deck last written on the report page,
// ToolButton_Copy appends the section profiles to it, ToolButton_Paste writes it afresh.
TEST_F(ComputeCommand, DeckViewAndSectionProfileAid) {
    // Without a project the aids ask for one and write nothing.
    form_ = std::make_unique<TFrm_Main>();
    for (const char* button : {"ToolButton_Cut", "ToolButton_Copy", "ToolButton_Paste"}) {
        Driver().trigger(button);
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("请先打开或新建数据库文件")})
            << button;
        messages_.clear();
    }
    EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));

    MainWindowDriver f = openExample();
    f.trigger("ToolButton_Cut");  // no deck yet: the error box, the report page shown
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].kind, vantry::ui::MessageKind::Error);
    EXPECT_EQ(f.workPage(), 3);
    messages_.clear();

    f.trigger("ToolButton_Paste");  // writes the deck
    f.trigger("ToolButton_Copy");   // appends the two profiles
    f.trigger("ToolButton_Cut");
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const QString shown = f.report();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("清河大桥\n省交通规划设计院\n")))
        << shown.toStdString();
    // The example's section types 1 and 2 have the same heights: each profile as stored.
    EXPECT_TRUE(
        shown.endsWith(QStringLiteral("0     0.5\n0.22     0.5\n0.37     0.2\n1.75     0.2\n"
                                      "1.84     1.6\n2     1.6\n0     0.5\n0.22     0.5\n"
                                      "0.37     0.5\n1.75     0.5\n1.84     1.6\n2     1.6\n")))
        << shown.toStdString();
}

TEST_F(ComputeCommand, ProjectUnderALongChinesePathComputesIntoThatProject) {
    // About 400 bytes of Chinese folder names with blanks, then a folder of the characters
    // that a connection string or a URI would take for its own.
    fs::path folder = dir_.path();
    while (folder.string().size() < 400)
        folder /= "桥梁 设计 项目 文件夹";
    folder /= "a;}{]%?# b";
    fs::create_directories(folder);
    project_ =
        MakeProject(folder, ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "slab10.sql"),
                    "简支 梁.vty");
    form_ = std::make_unique<TFrm_Main>();
    files_.queueAnswer(QString::fromStdString(project_.string()));
    Driver().trigger("OpenProject");
    ASSERT_TRUE(Driver().projectOpen()) << messages_.texts().join('\n').toStdString();
    const fs::path armaton = fs::path(LARKSPAN_BIN_DIR) / "Armaton.dll";
    ASSERT_TRUE(useForselOfTheBuild());
    ASSERT_TRUE(fs::exists(armaton));
    fs::copy_file(armaton, programDir_ / "Armaton.dll");

    Driver().compute();

    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    ASSERT_GE(memo().size(), 2);
    EXPECT_TRUE(memo().last().startsWith(QStringLiteral("  计算累计时间：")));
    // Both engines wrote into this project and nothing else beside it but the lock of the
    // open project.
    EXPECT_EQ(query("select count(distinct 梁号) from 抗剪设计"), "4");
    EXPECT_NE(query("select count(*) from 内力表"), "0");
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(folder))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"简支 梁.vty", "简支 梁.vty.lock"}));
}

// F5 with a tensioning batch no tendon has ends in a message naming it, before an engine
// starts. The engines here would spin: bounded by CPU time, a run that reached them would
// end in their failure box, never hang.
TEST_F(ComputeCommand, BatchBeyondTheTendonsIsRefusedBeforeAnEngineRuns) {
    MainWindowDriver f = openExample(
        "update 控制信息 set 计算信息='预应力筋验算';"
        "update 后张法边梁钢束验算信息 set 张拉批次=2147483647 where 钢束编号=3;");
    for (const char* engine : {"Forsel.dll", "Tendra.dll"})
        fakeEngine(engine, "touch engine-ran; ulimit -t 5; while :; do :; done");

    f.compute();

    EXPECT_EQ(runBoxes(),
              QStringList{QStringLiteral(
                  "表“后张法边梁钢束验算信息”中第3号钢束的张拉批次“2147483647”应为1到5之间的"
                  "整数，无法写入张拉批次文件")});
    EXPECT_FALSE(fs::exists(programDir_ / "engine-ran"));
    EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));
    EXPECT_FALSE(f.computing());
}

// A deck refused for a value no engine could take (here by the data check, in the deck
// writer's words) is refused before the earlier results are dropped: they stay whole and
// shown.
TEST_F(ComputeCommand, ADeckRefusedLeavesTheEarlierResultsWholeAndShown) {
    MainWindowDriver f = openExample(
        "create table 内力表 (梁号 text, 截面位置 text, 内力种类 text, 基本组合 real);"
        "insert into 内力表 values ('1号梁','支点截面','弯矩',0);"
        "update 控制信息 set 计算信息='预应力筋验算';"
        "update 后张法边梁钢束验算信息 set 钢束面积='x' where 钢束编号=3;");
    ASSERT_NE(f.node(Node::Moment), nullptr);
    fakeEngine("Forsel.dll", "touch engine-ran");
    fakeEngine("Tendra.dll", "touch engine-ran");

    f.compute();

    ASSERT_EQ(runBoxes().size(), 1) << messages_.texts().join('|').toStdString();
    EXPECT_TRUE(runBoxes()[0].contains(QStringLiteral("钢束面积")));
    EXPECT_FALSE(fs::exists(programDir_ / "engine-ran"));
    EXPECT_EQ(query("select count(*) from 内力表"), "1");
    EXPECT_GT(f.resultTopLevelCount(), 0);
    EXPECT_NE(f.node(Node::Moment), nullptr);
}

// What the data check names that an engine would refuse is refused by F5 in the data check's
// words before anything is written or dropped: the project file keeps its bytes, the earlier
// results stay and no engine runs. A column missing from a table the deck reads is named
// with its table, not computed as 0.
TEST_F(ComputeCommand, WhatTheDataCheckNamesForTheEnginesIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* sql;
        const char* message;
        const char* example = "tgirder30";
    };
    const Case cases[] = {
        {"update 上构主跨纵向信息 set 主梁计算跨径=400;",
         "主梁计算跨径(m)应在0.5到300之间，而不是400"},
        {"update 普通钢筋信息 set 箍筋面积=0;", "箍筋面积(cm2)应大于0，而不是0"},
        {"update 荷载信息 set 安装方式=7;",
         "荷载信息的安装方式应为0（预制）、100（现浇）或50（部分现浇），而不是7"},
        // A member class the deck and the crack diagram would read apart.
        {"update 控制信息 set 预应力构件='1,5';",
         "控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是“1,5”"},
        {"update 控制信息 set 预应力构件='';",
         "控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是空值"},
        {"update 控制信息 set 预应力构件=null;",
         "控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是空值"},
        {"alter table 上构主跨纵向信息 drop column 每片梁的中横隔板数;",
         "表 上构主跨纵向信息 中没有字段 每片梁的中横隔板数"},
        {"alter table 荷载信息 drop column 是否考虑履带车;",
         "表 荷载信息 中没有字段 是否考虑履带车"},
        {"alter table 截面信息 drop column 组合前节线数;", "表 截面信息 中没有字段 组合前节线数"},
        // A column older files lack until the reinforcement dialog adds it: the deck writes it.
        {"alter table 普通钢筋信息 drop column 纵向受拉钢筋面积;",
         "表 普通钢筋信息 中没有字段 纵向受拉钢筋面积"},
        // The example's five girders span 11 m of nodes; Forsel's wheel search reaches 40 m
        // beyond them.
        // Sections that stop short of mid-span: Forsel would find no section to distribute by.
        {"update 上构主跨纵向信息 set 主梁计算跨径=29.5;",
         "边梁第3号截面变化点的距左支点的距离14.6未到跨中14.75，截面变化点应输入到主梁跨中"},
        {"update 上构主跨横向信息 set 车行道宽度=99;",
         "车行道宽度99m比主梁横向布置宽度11m宽出40m以上，车轮无法布载，请检查车行道宽度及主梁间距"},
        // Values the reinforcement dialogs and the node-line editor store as typed.
        {"update 第2类截面参数 set 初始宽度=0 where 变宽点序号=3;",
         "第2类截面参数第3行的节线宽度(m)应大于0，而不是0"},
        {"update 预应力筋设计 set 孔道摩阻系数=2.5;", "孔道摩阻系数应在0到2之间，而不是2.5"},
        {"update 边梁第2层钢束信息 set 钢束面积=1.5;",
         "边梁第2层钢束信息第1行的钢束面积(m2)应在0到1之间，而不是1.5"},
        {"update 控制信息 set 计算信息='预应力筋验算';"
         "update 后张法边梁钢束验算信息 set Y1=-0.1 where 钢束编号=2;",
         "后张法边梁钢束验算信息第2行的Y1(m)不应小于0，而不是-0.1"},
        // A cleared Y1 below its level: the bend angle the deck would make of it is named
        // by the cell, not by the deck's line.
        {"update 控制信息 set 计算信息='预应力筋验算';"
         "update 后张法边梁钢束验算信息 set Y1=null where 钢束编号=1;",
         "后张法边梁钢束验算信息第1行的Y1(m)应不小于Y2(m)的0."
         "12，而不是空值（钢束的起弯角应在0到90度"
         "之间）"},
        // The chord widths of the sections the change points take, by their row.
        {"update 截面信息 set 上缘计算宽度=99999 where 截面类型编号=1;",
         "截面信息第1行的上缘计算宽度(m)应在0到100之间，而不是99999"},
        {"update 截面信息 set 下缘计算宽度=null where 截面类型编号=2;",
         "截面信息第2行的下缘计算宽度(m)应大于0，而不是空值"},
        // What the deck writer would refuse of the tendons: a tensioning batch the batch
        // files cannot take (a tendon added in 钢束验算 has none), and a bend-up count by
        // which the middle girder's anchor rows cannot be counted.
        {"update 控制信息 set 计算信息='预应力筋验算';"
         "update 后张法边梁钢束验算信息 set 张拉批次=null where 钢束编号=4;",
         "表“后张法边梁钢束验算信息”中第4号钢束的张拉批次为空，应为1到5之间的整数，"
         "无法写入张拉批次文件"},
        {"update 预应力筋设计 set 预应力钢束每次起弯数=0;",
         "预应力筋设计中的预应力钢束每次起弯数应大于0，而不是0"},
        // Layers of distinct tendons whose tables hold 2 and 1 rows for counts of 1 and 2:
        // the deck's 4 tendons add up, and the engine would give layer 2 layer 1's second.
        {"update 后张法边梁钢束信息 set 本层钢束类型='不同', 本层钢束总数=1 where 层数=1;"
         "update 后张法边梁钢束信息 set 本层钢束类型='不同' where 层数=2;"
         "insert into 边梁第1层钢束信息 values (2, -0.4, 0.000973, 0.00385);",
         "边梁第1层钢束信息数据定义不全，请检查数据"},
        // What the engines read back from the deck, named by the cells it comes from: the
        // middle girder's own sections without change points, a section type without node
        // lines, a composite one with too many before compositing, a checked tendon's arc
        // beyond mid-span, a diaphragm height typed in mm, and the slab's tension steel at its
        // top.
        {"update 控制信息 set 边中梁截面是否相同='不同'; update 上构主跨抗扭刚度数组 set"
         " ZHBT1=1.9, ZHBT2=0.27, ZHBT5=0.2, ZHBT6=0.2, ZHBT7=0.5; delete from "
         "上构主跨中梁纵向信息;",
         "没有定义上构主跨中梁纵向信息!"},
        {"delete from 第2类截面参数; update 截面信息 set 组合后节线数=0 where 截面类型编号=2;",
         "截面信息第2行的组合后节线数应在2到100之间，而不是0"},
        {"update 截面信息 set 组合截面='是', 组合前节线数=150;",
         "截面信息第1行的组合前节线数应在0到100之间，而不是150（实际桥梁不会超过此数）"},
        {"update 控制信息 set 计算信息='预应力筋验算';"
         "update 后张法边梁钢束验算信息 set X2=20 where 钢束编号=1;",
         "后张法边梁钢束验算信息第1行的钢束弯曲段终点20.2255超过跨中14.6，请检查X2(m)和半径(m)"
         "（导线点应自锚点经弯起点、顶点向跨中排列）"},
        {"update 上构主跨纵向信息 set 横隔板的高度=1600;",
         "上构主跨纵向信息的横隔板刚度项(m3)应在0到1000之间，而不是7.60858e+"
         "06（由横隔板的高度1600、"
         "横隔板的厚度0.16、主梁计算跨径29.2、每片梁的中横隔板数3及截面信息第2行的翼缘平均厚度0.2"
         "算得，请检查这些值，长度以m计）"},
        {"update 普通钢筋信息 set 重心至梁底的距离=0.6;",
         "普通钢筋信息的重心至梁底的距离0.6不小于边梁第1号截面变化点的截面高度0.55"
         "（第1类截面参数），钢筋不在截面之内",
         "slab10"},
        // What reached an engine, which stopped after the drops: Forsel's shear at the
        // support (a distribution change at it), Tendra's guide points (a tendon anchored
        // right of the support), the deck's node lines of a section type two 截面信息 rows
        // claim (its own row renumbered, and wrongly named by the deck), Forsel's influence
        // lines (a hollow slab's flange of 1e-30 m).
        {"update 上构主跨纵向信息 set 主梁支点与跨中横向分配系数变化点到左支点距离=0;",
         "主梁支点与跨中横向分配系数变化点到左支点距离不能为0!"},
        {"update 边梁第2层钢束信息 set 左锚点至支点距离=5;",
         "边梁第2层第1号钢束左锚点距支点距离不能大于０!"},
        {"update 截面信息 set 截面类型编号=1 where 截面类型编号=2;",
         "截面信息中截面类型编号为1的行有2行，编号不可重复!"},
        {"update 上构主跨抗扭刚度数组 set HBT5=1e-30;",
         "边梁（空心板）的抗扭尺寸HBT1至HBT8得不出抗扭刚度（算得抗扭惯性矩为1.1979e-30m4），"
         "横向分配影响线无法计算，请检查上构主跨抗扭刚度数组",
         "slab10"},
        // A wild torsion dimension by its range, not as a girder without stiffness.
        {"update 上构主跨抗扭刚度数组 set HBT2=-1e30;",
         "边梁抗扭尺寸HBT2(m)应在0到100之间，而不是-1e+30"},
        // Damaged data named as what it is.
        {"update 上构主跨横向信息 set 车行道宽度='abc';",
         "表“上构主跨横向信息”第1行的车行道宽度的值“abc”不是数值，无法写入计算数据文件"},
        {"delete from 控制信息;", "没有定义控制信息!"},
        {"delete from 上构主跨横向信息;", "没有定义上构主跨横向信息!", "slab10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        form_.reset();
        MainWindowDriver f =
            openExample(std::string(c.sql) + "create table 内力表 (x int);", c.example);
        fakeEngine("Forsel.dll", "touch engine-ran; exit 232");
        const std::string before = ReadBytes(project_);

        f.compute();

        EXPECT_EQ(runBoxes(), QStringList{QString::fromUtf8(c.message)});
        messages_.clear();
        EXPECT_TRUE(ReadBytes(project_) == before);
        EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));
        EXPECT_FALSE(fs::exists(programDir_ / "engine-ran"));
        EXPECT_FALSE(f.computing());
        // The data check names it in the same words (a missing column first; a group that
        // reads it then ends the run with the database error, as it does).
        QStringList red;
        try {
            vantry::RunDataCheck(form_->ADOConnection1(),
                                 [&](vantry::CheckState state, const QString& line) {
                                     if (state == vantry::CheckState::Error)
                                         red << line.trimmed();
                                 });
        } catch (const vantry::DatabaseError&) {
        }
        EXPECT_TRUE(red.contains(QString::fromUtf8(c.message))) << red.join('|').toStdString();
    }
}

namespace {

// tools/f5_driver on a project with the engines of a program directory: its exit status and
// what it wrote to its standard error.
std::pair<int, std::string> RunF5Driver(const fs::path& programDir, const fs::path& project,
                                        const fs::path& errors) {
    const std::string program =
        (fs::path(LARKSPAN_BIN_DIR) / ".." / "tools" / "f5_driver").string();
    std::vector<std::string> args{program, programDir.string(), project.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return {-1, "cannot start " + program};
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(errors)};
}

}  // namespace

// Input the data check does not name but an engine would refuse from the deck alone is
// refused before anything is dropped: the deck is read back as the engines read it (or its
// writer refuses a value it has no deck value for), inside the transaction of the deck and the
// drops, and its error rolls both back. The window and tools/f5_driver refuse it alike; the
// project keeps its bytes and no engine runs. (A project without its cross layout, refused
// here by the read-back before, is named by the data check now.)
TEST_F(ComputeCommand, ADeckAnEngineWouldRefuseIsRefusedBeforeTheDrops) {
    struct Case {
        const char* example;
        const char* sql;
        const char* named;  // in the refusal
    };
    const Case cases[] = {
        {"tgirder30", "update 控制信息 set 计算信息=' 12 ';", "预应力材料数据"},
        {"slab10", "update 普通钢筋信息 set 箍筋等级='HRB999';", "箍筋等级“HRB999”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        form_.reset();
        MainWindowDriver f =
            openExample(std::string(c.sql) + "create table 内力表 (x int);", c.example);
        ASSERT_EQ(vantry::FirstEngineRefusal(form_->ADOConnection1()), std::nullopt);
        fakeEngine("Forsel.dll", "touch engine-ran; exit 232");
        fakeEngine("Tendra.dll", "touch engine-ran; exit 232");
        fakeEngine("Armaton.dll", "touch engine-ran; exit 232");
        const std::string before = ReadBytes(project_);

        f.compute();

        ASSERT_EQ(runBoxes().size(), 1) << runBoxes().join('|').toStdString();
        EXPECT_TRUE(messages_.texts()[0].contains(QString::fromUtf8(c.named)))
            << messages_.texts()[0].toStdString();
        messages_.clear();
        EXPECT_TRUE(ReadBytes(project_) == before);
        EXPECT_FALSE(fs::exists(programDir_ / "engine-ran"));
        EXPECT_FALSE(f.computing());
        form_.reset();

        const auto [status, errors] = RunF5Driver(programDir_, project_, dir_ / "f5.err");
        EXPECT_EQ(status, 1) << errors;
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        EXPECT_TRUE(ReadBytes(project_) == before);
        EXPECT_FALSE(fs::exists(programDir_ / "engine-ran"));
        fs::remove(project_);
    }
}

// An engine that stops on a computed project, on values only an engine judges, leaves the
// project file as it was before F5, byte for byte, in the window and in tools/f5_driver alike:
// the window shows the last run's results again, and the box gives the engine's own cause
// below the failure message. Tendra's three design outcomes keep the results dropped and what
// the engines wrote.
TEST_F(ComputeCommand, AnEngineStopLeavesTheComputedProjectAsItWas) {
    const QString forceFailed = QStringLiteral("简支梁内力计算失败,请检查原始数据!\n");
    const QString designFailed = QStringLiteral("简支梁配筋计算失败,请检查原始数据!\n");
    struct Case {
        const char* example;
        const char* sql;
        QString message;
        bool keepsProject;  // a design outcome
    };
    const Case cases[] = {
        {"tgirder30", "update 上构主跨横向信息 set 行车道数=9, 车行道宽度=30;",
         forceFailed + QStringLiteral("横向分配系数计算:并排车辆数超过8,没有相应的横向折减系数"),
         false},
        {"tgirder30", "update 截面信息 set 上缘计算宽度=1e-30;",
         designFailed + QStringLiteral("结果表 正常使用极限状态斜截面抗裂验算表 第6行第4列的"
                                       "结果值 -inf 不是有限数, 请检查原始数据"),
         false},
        // Stirrups that ten times their area cannot make carry the shear.
        {"tgirder30", "update 普通钢筋信息 set 箍筋面积=0.0001;",
         designFailed + QStringLiteral("斜截面抗剪验算：距支点1.000000m处箍筋间距10cm、"
                                       "箍筋面积增至10倍仍不满足抗剪要求，计算中止"),
         false},
        {"slab10", "update 普通钢筋信息 set 剪力筋重叠宽=460;",
         designFailed + QStringLiteral("input1.dat 第7行: 剪力筋重叠宽(mm)为460,第1号梁的有效高度"
                                       "505mm减去重叠宽后斜筋间距只有45mm,应不小于100mm"),
         false},
        {"tgirder30",
         "update 边梁第1层钢束信息 set 钢束面积=0.00001; update 边梁第2层钢束信息 set "
         "钢束面积=0.00001; update 边梁第3层钢束信息 set 钢束面积=0.00001;",
         QStringLiteral("钢束根数不够!"), true},
    };
    ASSERT_TRUE(useForselOfTheBuild());
    for (const char* engine : {"Tendra.dll", "Armaton.dll"}) {
        ASSERT_TRUE(fs::exists(fs::path(LARKSPAN_BIN_DIR) / engine)) << engine;
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / engine, programDir_ / engine);
    }
    // Each example computed once.
    std::map<std::string, fs::path> computed;
    for (const std::string example : {"tgirder30", "slab10"}) {
        openExample({}, example);
        Driver().compute();
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        form_.reset();
        computed[example] = dir_ / ("computed-" + example + ".vty");
        fs::rename(project_, computed[example]);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        project_ = dir_ / (std::string(c.example) + ".vty");
        fs::copy_file(computed[c.example], project_, fs::copy_options::overwrite_existing);
        vantry::testing::ExecSql(project_, c.sql);
        form_ = std::make_unique<TFrm_Main>();
        files_.queueAnswer(QString::fromStdString(project_.string()));
        Driver().trigger("OpenProject");
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        const std::string before = ReadBytes(project_);

        Driver().compute();

        EXPECT_EQ(runBoxes(), QStringList{c.message});
        EXPECT_FALSE(Driver().computing());
        if (c.keepsProject) {
            EXPECT_FALSE(ReadBytes(project_) == before);
            EXPECT_NE(query("select count(*) from 内力表"), "0");
        } else {
            EXPECT_TRUE(ReadBytes(project_) == before);
            // The last run's results shown again, with the report items.
            EXPECT_EQ(messages_.messages().size(), 1u);
            ASSERT_NE(Driver().node(Node::Moment), nullptr);
            EXPECT_EQ(Driver().currentResultNode(), Driver().node(Node::Moment));
            EXPECT_GT(Driver().tableRows(), 0);
            EXPECT_TRUE(Driver().isEnabled("GenResult"));
        }
        messages_.clear();
        form_.reset();

        // tools/f5_driver on the project as it was before the window's F5.
        std::ofstream(project_, std::ios::binary | std::ios::trunc) << before;
        const auto [status, errors] = RunF5Driver(programDir_, project_, dir_ / "f5.err");
        EXPECT_EQ(status, 1) << errors;
        EXPECT_NE(errors.find(c.message.toStdString()), std::string::npos) << errors;
        if (c.keepsProject) {
            EXPECT_FALSE(ReadBytes(project_) == before);
            EXPECT_NE(query("select count(*) from 内力表"), "0");
        } else {
            EXPECT_TRUE(ReadBytes(project_) == before);
        }
    }
}

// A program killed while it put its project back after a stopped run, once the copy was
// marked complete; at the next open another process has the killed one's number (numbers
// come round again, after a restart most of all). The copy is the project as it was before
// the stopped run and the project is as that run left it: the copy is put back at this open.
// The edit and the computation that follow are the user's newest work, and no later open,
// that number free by then, puts anything over them.
TEST_F(ComputeCommand, ARestoresCopyNeverUndoesTheWorkThatFollowsIt) {
    project_ = MakeProject(dir_.path(),
                           ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql"),
                           "tgirder30.vty");
    const std::string beforeRun = ReadBytes(project_);
    // What the stopped run left: its date in the notes.
    vantry::testing::ExecSql(project_, "update 注释信息 set 计算日期='2024年1月1日';");
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(other, 0);
    const fs::path copy = vantry::CompleteRestoreFile(
        project_, static_cast<long>(other), vantry::ProjectFileFingerprint(project_).value());
    std::ofstream(copy, std::ios::binary) << beforeRun;
    const auto open = [&] {
        form_ = std::make_unique<TFrm_Main>();
        files_.queueAnswer(QString::fromStdString(project_.string()));
        Driver().trigger("OpenProject");
        EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        messages_.clear();
    };
    open();
    EXPECT_TRUE(ReadBytes(project_) == beforeRun);
    EXPECT_FALSE(fs::exists(copy));

    ASSERT_EQ(query("select 结构重要性系数 from 控制信息"), "1.0");
    vantry::testing::ExecSql(project_, "update 控制信息 set 结构重要性系数=1.1;");
    ASSERT_TRUE(useForselOfTheBuild());
    fakeEngine("Tendra.dll", "exit 232");
    Driver().compute();
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    form_.reset();
    const std::string computed = ReadBytes(project_);
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);

    open();
    EXPECT_TRUE(ReadBytes(project_) == computed);
    EXPECT_EQ(query("select 结构重要性系数 from 控制信息"), "1.1");
    EXPECT_NE(query("select count(*) from 内力表"), "0");
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("_$$$.")) << entry.path();
}

namespace {

// Runs the shell script with its arguments as root of a user and mount namespace of its own
// (unshare -rm), where it may mount a small file system; its exit status, -1 when the
// namespace cannot be had.
int RunInOwnMountNamespace(const std::string& script, std::vector<std::string> args) {
    std::vector<std::string> all{"unshare", "-rm", "sh", "-c", script, "sh"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "unshare", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

namespace {

// What tools/f5_driver did to a project on a small disk of its own (a tmpfs of `size` KiB)
// with `left` KiB free beside it.
struct SmallDiskRun {
    int status = -1;
    std::string said;         // its standard error
    std::string after;        // the project's bytes afterwards
    std::string listing;      // the disk's files afterwards
    long long leftBytes = 0;  // free before the run, as the disk said
};

// With onlyTheRestoreRoom the run takes, before it writes, only the room of its restore copy
// (f5_driver --only-the-restore-room): what it really needs shows.
SmallDiskRun RunOnSmallDisk(const fs::path& work, const fs::path& programDir,
                            const fs::path& project, int sizeKiB, int leftKiB,
                            bool onlyTheRestoreRoom = false) {
    const std::string script =
        "set -e; mnt=$1; out=$2; mount -t tmpfs -o size=$3k tmpfs \"$mnt\"; "
        "cp \"$4\" \"$mnt/t.vty\"; avail=$(df -B1 --output=avail \"$mnt\" | tail -n 1); "
        "head -c $((avail - $5 * 1024)) /dev/zero > \"$mnt/filler\"; "
        "df -B1 --output=avail \"$mnt\" | tail -n 1 > \"$out/left\"; "
        "set +e; \"$6\" $8 \"$7\" \"$mnt/t.vty\" > /dev/null 2> \"$out/stderr\"; echo $? > "
        "\"$out/status\"; cp \"$mnt/t.vty\" \"$out/after.vty\"; ls -A \"$mnt\" > \"$out/listing\"";
    const fs::path mnt = work / "disk";
    const fs::path out = work / "out";
    fs::remove_all(out);
    fs::create_directories(mnt);
    fs::create_directories(out);
    const std::string driver = (fs::path(LARKSPAN_BIN_DIR) / ".." / "tools" / "f5_driver").string();
    SmallDiskRun run;
    if (RunInOwnMountNamespace(
            script, {mnt.string(), out.string(), std::to_string(sizeKiB), project.string(),
                     std::to_string(leftKiB), driver, programDir.string(),
                     onlyTheRestoreRoom ? "--only-the-restore-room" : ""}) != 0)
        return run;
    run.status = std::stoi(ReadBytes(out / "status"));
    run.said = ReadBytes(out / "stderr");
    run.after = ReadBytes(out / "after.vty");
    run.listing = ReadBytes(out / "listing");
    run.leftBytes = std::stoll(ReadBytes(out / "left"));
    return run;
}

// The room the refusal of a full disk asks for, in KiB; 0 when it names none.
int RoomAskedFor(const std::string& said) {
    const std::string before = "计算至少需要 ";
    const auto at = said.find(before);
    return at == std::string::npos ? 0 : std::atoi(said.c_str() + at + before.size());
}

}  // namespace

// F5 on a nearly full disk, on a real small file system (a tmpfs of its own, where the test
// may mount one): the computed T-girder (220 KB) that Tendra stops. With less room left
// than the run takes at its most (the copy that would put the project back, the drops'
// journal, the results, the compaction's copy) the run is refused before anything is
// written, naming that room, however little is missing; with that room the run goes ahead,
// the project kept from the start in the room taken for it, and the stop renames that room
// over the project. Each time the project keeps its bytes and nothing is left beside it.
TEST_F(ComputeCommand, ANearlyFullDiskKeepsTheProjectWhenTendraStops) {
    if (RunInOwnMountNamespace("mount -t tmpfs -o size=64k tmpfs \"$1\"", {dir_.path().string()}) !=
        0)
        GTEST_SKIP() << "no mount namespace of its own for a small file system (unshare -rm)";
    ASSERT_TRUE(useForselOfTheBuild());
    for (const char* engine : {"Tendra.dll", "Armaton.dll"})
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / engine, programDir_ / engine);
    project_ = MakeProject(dir_.path(),
                           ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql"),
                           "computed.vty");
    const auto [computed, errors] = RunF5Driver(programDir_, project_, dir_ / "f5.err");
    ASSERT_EQ(computed, 0) << errors;
    // Stirrups that ten times their area cannot make carry the shear: Tendra stops.
    vantry::testing::ExecSql(project_, "update 普通钢筋信息 set 箍筋面积=0.0001;");
    const std::string before = ReadBytes(project_);
    ASSERT_GT(before.size(), 200u * 1024);
    const int projectKiB = static_cast<int>((before.size() + 1023) / 1024);

    const SmallDiskRun least = RunOnSmallDisk(dir_.path(), programDir_, project_, 1024, 130);
    const int needed = RoomAskedFor(least.said);
    // The restore's copy and, beyond it, a journal of every page of the last results.
    ASSERT_GT(needed, projectKiB + 80) << least.said;
    ASSERT_LT(needed, 2 * projectKiB) << least.said;
    for (const int left : {130, projectKiB - 20, projectKiB + 20, needed - 4, needed - 1, needed}) {
        SCOPED_TRACE(std::to_string(left) + " KiB left");
        const SmallDiskRun run = RunOnSmallDisk(dir_.path(), programDir_, project_, 1024, left);
        EXPECT_LE(run.leftBytes, left * 1024LL);
        EXPECT_EQ(run.status, 1);
        if (left < needed) {
            EXPECT_NE(run.said.find("磁盘已满,无法计算:项目文件 "), std::string::npos) << run.said;
            EXPECT_EQ(RoomAskedFor(run.said), needed) << run.said;
            EXPECT_NE(run.said.find("请清理磁盘后重新计算!"), std::string::npos) << run.said;
        } else {
            EXPECT_NE(run.said.find("简支梁配筋计算失败,请检查原始数据!"), std::string::npos)
                << run.said;
        }
        EXPECT_EQ(run.said.find("SQLite"), std::string::npos) << run.said;
        EXPECT_EQ(run.said.find("恢复为计算前的内容："), std::string::npos) << run.said;
        EXPECT_TRUE(run.after == before);
        EXPECT_EQ(run.listing, "filler\nt.vty\n");
    }
}

// The room a nearly full disk is asked for covers the whole run: with a KiB less the run is
// refused before anything is written; with that room it computes and compacts without a
// word of a full disk. A computed project is foreseen from its last results, a project never
// computed from its counts, within a fifth of what its run needs: with a fifth less than the
// room asked for, the run taking only its restore copy's room before it writes does not get
// through; and the rows foreseen in each table are at least those the engines wrote. Both
// examples, as shipped and computed.
TEST_F(ComputeCommand, TheRoomAskedForOfANearlyFullDiskCoversTheWholeRun) {
    if (RunInOwnMountNamespace("mount -t tmpfs -o size=64k tmpfs \"$1\"", {dir_.path().string()}) !=
        0)
        GTEST_SKIP() << "no mount namespace of its own for a small file system (unshare -rm)";
    ASSERT_TRUE(useForselOfTheBuild());
    for (const char* engine : {"Tendra.dll", "Armaton.dll"})
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / engine, programDir_ / engine);
    for (const char* example : {"tgirder30", "slab10"})
        for (const bool computedBefore : {false, true}) {
            SCOPED_TRACE(std::string(example) + (computedBefore ? ", computed" : ", as shipped"));
            project_ = MakeProject(dir_.path(),
                                   ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" /
                                             (std::string(example) + ".sql")),
                                   std::string(example) + ".vty");
            if (computedBefore) {
                const auto [status, errors] = RunF5Driver(programDir_, project_, dir_ / "f5.err");
                ASSERT_EQ(status, 0) << errors;
            }
            const std::string before = ReadBytes(project_);
            std::vector<vantry::engineio::ForeseenTable> foreseen;
            {
                QSqlDatabase db = vantry::OpenProjectDatabase(
                    QString::fromStdString(project_.string()), QStringLiteral("foreseen"));
                foreseen =
                    vantry::engineio::ForeseeResultTables(db, vantry::ReadControlRow(db), 4096);
            }
            vantry::CloseProjectDatabase(QStringLiteral("foreseen"));
            const int needed =
                RoomAskedFor(RunOnSmallDisk(dir_.path(), programDir_, project_, 1024, 60).said);
            ASSERT_GT(needed, 60);

            const SmallDiskRun refused =
                RunOnSmallDisk(dir_.path(), programDir_, project_, 1024, needed - 1);
            EXPECT_EQ(refused.status, 1);
            EXPECT_EQ(RoomAskedFor(refused.said), needed) << refused.said;
            EXPECT_TRUE(refused.after == before);
            EXPECT_EQ(refused.listing, "filler\nt.vty\n");

            const SmallDiskRun computed =
                RunOnSmallDisk(dir_.path(), programDir_, project_, 1024, needed);
            EXPECT_EQ(computed.status, 0) << computed.said;
            EXPECT_EQ(computed.said.find("磁盘"), std::string::npos) << computed.said;
            EXPECT_EQ(computed.listing, "filler\nt.vty\n");
            EXPECT_NE(QueryText(dir_ / "out" / "after.vty", "select count(*) from 内力表"), "0");
            for (const auto& table : foreseen) {
                SCOPED_TRACE(std::string(table.name));
                const std::string written =
                    QueryText(dir_ / "out" / "after.vty",
                              "select count(*) from [" + std::string(table.name) + "]");
                EXPECT_LE(std::stoull(written), table.rows);
            }
            if (!computedBefore) {
                // The tables the run added are those foreseen.
                const auto tables = [](const fs::path& file) {
                    std::set<std::string> names;
                    std::string all =
                        QueryText(file,
                                  "select group_concat(name, '|') from sqlite_master where "
                                  "type='table'");
                    for (std::size_t at = 0; at != std::string::npos;) {
                        const std::size_t bar = all.find('|', at);
                        names.insert(all.substr(at, bar == std::string::npos ? bar : bar - at));
                        at = bar == std::string::npos ? bar : bar + 1;
                    }
                    return names;
                };
                std::set<std::string> added;
                const auto shipped = tables(project_);
                for (const std::string& name : tables(dir_ / "out" / "after.vty"))
                    if (!shipped.contains(name))
                        added.insert(name);
                std::set<std::string> names;
                for (const auto& table : foreseen)
                    names.insert(std::string(table.name));
                EXPECT_EQ(added, names);

                // need ≥ needed / 1.2: with less the run does not compute and compact.
                const int short_ = (needed * 5 + 5) / 6 - 1;
                const SmallDiskRun tooLittle =
                    RunOnSmallDisk(dir_.path(), programDir_, project_, 1024, short_, true);
                EXPECT_TRUE(tooLittle.status != 0 ||
                            tooLittle.said.find("磁盘") != std::string::npos)
                    << needed << " KiB asked for, the run got through with " << short_;
            }
        }
}

// After a design outcome of Tendra (钢束根数不够!) only Forsel's tables are left; the user
// gives the tendons back their area and presses F5 again. The room asked for covers every
// table the engines write, not only those the stopped run left: at each free room from 200
// to 400 KiB the run is refused before anything is written, always with one and the same
// figure, or it computes and compacts, without a word of a full disk. Every block of the disk
// is tried up to 24 KiB past the figure, where a figure too small would let runs through
// whose compaction finds no room; beyond, every 20 KiB.
TEST_F(ComputeCommand, AfterADesignOutcomeF5AsksForTheRoomOfEveryResultTable) {
    if (RunInOwnMountNamespace("mount -t tmpfs -o size=64k tmpfs \"$1\"", {dir_.path().string()}) !=
        0)
        GTEST_SKIP() << "no mount namespace of its own for a small file system (unshare -rm)";
    ASSERT_TRUE(useForselOfTheBuild());
    for (const char* engine : {"Tendra.dll", "Armaton.dll"})
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / engine, programDir_ / engine);
    project_ = MakeProject(dir_.path(),
                           ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql"),
                           "tgirder30.vty");
    const std::string area = query("select 钢束面积 from 边梁第1层钢束信息");
    for (const char* layer : {"边梁第1层钢束信息", "边梁第2层钢束信息", "边梁第3层钢束信息"})
        vantry::testing::ExecSql(project_,
                                 std::string("update ") + layer + " set 钢束面积=0.00001;");
    const auto [stopped, said] = RunF5Driver(programDir_, project_, dir_ / "f5.err");
    ASSERT_EQ(stopped, 1) << said;
    ASSERT_NE(said.find("钢束根数不够!"), std::string::npos) << said;
    ASSERT_EQ(query("select count(*) from sqlite_master where name in ('内力表','节线特性表')"),
              "1");
    for (const char* layer : {"边梁第1层钢束信息", "边梁第2层钢束信息", "边梁第3层钢束信息"})
        vantry::testing::ExecSql(project_,
                                 std::string("update ") + layer + " set 钢束面积=" + area + ";");
    const std::string before = ReadBytes(project_);

    int figure = 0;
    for (int left = 200; left <= 400; left += figure != 0 && left >= figure + 24 ? 20 : 4) {
        SCOPED_TRACE(std::to_string(left) + " KiB left");
        const SmallDiskRun run = RunOnSmallDisk(dir_.path(), programDir_, project_, 1024, left);
        EXPECT_EQ(run.listing, "filler\nt.vty\n");
        if (run.status == 1) {
            EXPECT_NE(run.said.find("磁盘已满,无法计算:项目文件 "), std::string::npos) << run.said;
            if (figure == 0)
                figure = RoomAskedFor(run.said);
            EXPECT_EQ(RoomAskedFor(run.said), figure) << run.said;
            EXPECT_GT(figure, left);
            EXPECT_TRUE(run.after == before);
        } else {
            EXPECT_EQ(run.status, 0) << run.said;
            EXPECT_EQ(run.said.find("磁盘"), std::string::npos) << run.said;
            EXPECT_LE(figure, left);
            EXPECT_EQ(QueryText(dir_ / "out" / "after.vty",
                                "select count(*) from sqlite_master where name in "
                                "('内力表','节线特性表','材料数量表')"),
                      "3");
        }
    }
    EXPECT_GT(figure, 200);
    EXPECT_LT(figure, 400);
}

// A project path with a line break is refused before anything is written, in the window and
// by tools/f5_driver: the engines read the path of Girdova.ini up to the line's end.
TEST_F(ComputeCommand, AProjectPathWithALineBreakIsRefusedBeforeAnythingIsWritten) {
    openExample("create table 内力表 (x int);", "tgirder30");
    const fs::path broken = dir_ / "桥\n一号.vty";
    fs::rename(project_, broken);
    project_ = broken;
    form_ = std::make_unique<TFrm_Main>();
    files_.queueAnswer(QString::fromStdString(project_.string()));
    Driver().trigger("OpenProject");
    messages_.clear();
    fakeEngine("Forsel.dll", "touch engine-ran; exit 232");
    const std::string before = ReadBytes(project_);

    Driver().compute();

    ASSERT_EQ(messages_.texts().size(), 1) << messages_.texts().join('|').toStdString();
    EXPECT_TRUE(messages_.texts()[0].contains(QStringLiteral("换行")))
        << messages_.texts()[0].toStdString();
    EXPECT_TRUE(ReadBytes(project_) == before);
    EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));
    EXPECT_FALSE(fs::exists(programDir_ / "engine-ran"));
    form_.reset();

    const auto [status, errors] = RunF5Driver(programDir_, project_, dir_ / "f5.err");
    EXPECT_EQ(status, 1) << errors;
    EXPECT_NE(errors.find("换行"), std::string::npos) << errors;
    EXPECT_TRUE(ReadBytes(project_) == before);
    EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));
    EXPECT_FALSE(fs::exists(programDir_ / "engine-ran"));
}

// A project whose row of the deck's cross layout lacks a column is not opened: the open names
// table and column, and nothing can compute it with a 0 in the column's place.
TEST_F(ComputeCommand, AProjectLackingAColumnOfItsCrossLayoutIsNotOpened) {
    for (const char* column : {"边梁现浇接缝宽", "左侧人行道宽度"}) {
        SCOPED_TRACE(column);
        form_.reset();
        project_ =
            MakeProject(dir_.path(),
                        ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql") +
                            "alter table 上构主跨横向信息 drop column " + column + ";",
                        std::string("lacking-") + column + ".vty");
        form_ = std::make_unique<TFrm_Main>();
        files_.queueAnswer(QString::fromStdString(project_.string()));
        const std::string before = ReadBytes(project_);
        Driver().trigger("OpenProject");
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("表 上构主跨横向信息 中没有字段 ") +
                                                 QString::fromUtf8(column)});
        messages_.clear();
        EXPECT_FALSE(Driver().projectOpen());
        Driver().compute();
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("请先打开或新建数据库文件")});
        messages_.clear();
        EXPECT_TRUE(ReadBytes(project_) == before);
    }
}

// An installed example cannot be written. F5 asks to save a copy into a folder of the user
// (the home folder here: there is no documents folder) and computes the copy; declining, or
// cancelling the save dialog, changes nothing and runs nothing.
TEST_F(ComputeCommand, AReadOnlyProjectIsComputedAsACopyOnlyWhenTheUserAgrees) {
    MainWindowDriver f = openExample();
    const std::size_t openDialogs = files_.requests().size();
    const auto home = dir_ / "home";
    fs::create_directories(home);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    struct RestoreHome {
        std::string home;
        ~RestoreHome() { setenv("HOME", home.c_str(), 1); }
    } restore{oldHome};
    fs::permissions(project_,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto bytes = ReadBytes(project_);
    const QString example = QString::fromStdString(project_.string());
    fakeEngine("Forsel.dll", "cp \"$VANTRY_CONFIG_DIR/Girdova.ini\" ini-seen.txt; exit 1");

    const auto expectUntouched = [&] {
        EXPECT_EQ(f.projectFile(), example);
        EXPECT_FALSE(fs::exists(programDir_ / "ini-seen.txt"));
        EXPECT_TRUE(ReadBytes(project_) == bytes);
        EXPECT_TRUE(f.progressText().isEmpty()) << f.progressText().toStdString();
        ASSERT_EQ(messages_.messages().size(), 1u) << messages_.texts().join('\n').toStdString();
        EXPECT_EQ(messages_.messages()[0].kind, vantry::ui::MessageKind::Question);
        EXPECT_TRUE(messages_.messages()[0].text.contains(example));
        EXPECT_TRUE(messages_.messages()[0].text.contains(QStringLiteral("只读")));
    };
    messages_.queueAnswer(QMessageBox::No);
    f.compute();
    expectUntouched();
    EXPECT_EQ(files_.requests().size(), openDialogs);

    messages_.clear();
    messages_.queueAnswer(QMessageBox::Yes);
    files_.queueAnswer(QString());
    f.compute();
    expectUntouched();
    ASSERT_EQ(files_.requests().size(), openDialogs + 1);
    EXPECT_EQ(files_.requests().back().kind, vantry::ui::FileDialogKind::Save);
    EXPECT_EQ(files_.requests().back().initialFile,
              QString::fromStdString((home / "tgirder30.vty").string()));

    messages_.clear();
    messages_.queueAnswer(QMessageBox::Yes);
    const auto copy = home / "tgirder30.vty";
    files_.queueAnswer(QString::fromStdString(copy.string()));
    f.compute();
    EXPECT_EQ(f.projectFile(), QString::fromStdString(copy.string()));
    EXPECT_EQ(vantry::IniFile(programDir_ / "ini-seen.txt")
                  .readString("Current Database File", "CurrentDatabaseFile", ""),
              copy.string());
    EXPECT_TRUE(ReadBytes(project_) == bytes);
    ASSERT_EQ(runBoxes().size(), 2) << messages_.texts().join('\n').toStdString();
    EXPECT_EQ(runBoxes()[1], QStringLiteral("简支梁内力计算失败,请检查原始数据!"));

    // The copy is the user's: computing it again asks nothing.
    messages_.clear();
    f.compute();
    ASSERT_EQ(runBoxes().size(), 1) << messages_.texts().join('\n').toStdString();
    EXPECT_NE(messages_.messages()[0].kind, vantry::ui::MessageKind::Question);
}
