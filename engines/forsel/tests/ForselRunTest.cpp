// Forsel run as the main program runs it: a working directory with input.dat, Girdova.ini in
// the configuration directory, a project database; the outcome is the exit status, the
// report, the progress file and the result tables.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engines/forsel/tests/TestFiles.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ExitCode.h"
#include "platform/Gbk.h"

namespace {

using forsel::testfiles::GbkLines;
using forsel::testfiles::ReadBytes;

using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

const std::filesystem::path kData = FORSEL_TEST_DATA;

struct Outcome {
    int status = -1;  // exit status, 0..255
    std::string err;  // stderr
};

class ForselRun : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(work());
        std::filesystem::create_directories(config());
        std::filesystem::create_directories(dir_ / "a;b");
        project_ = MakeProject(dir_ / "a;b", "", "桥梁;一.vty");
    }

    std::filesystem::path work() const { return dir_ / "work"; }
    std::filesystem::path config() const { return dir_ / "config"; }
    std::filesystem::path report() const { return work() / "桥梁;一内力计算结果.txt"; }

    void WriteSettings(const std::filesystem::path& projectPath) {
        std::ofstream(config() / "Girdova.ini")
            << "[Current Directory]\nCurrentDir=" << work().string()
            << "\n[Current Data File]\nInputDataFile=Input.dat\n"
               "[Current Database File]\nCurrentDatabaseFile="
            << projectPath.string() << "\n";
    }
    void UseDeck(const char* name) {
        std::filesystem::copy_file(kData / name, work() / "input.dat");
    }
    // basic.dat with the last station of the edge block saying 4 node lines of which 1 is
    // precast: no precast strip is left to take the joint from.
    void UseDeckWithoutPrecastStrip() {
        std::ifstream in(kData / "basic.dat", std::ios::binary);
        std::string deck((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t counts = deck.find("\r\n4,4,\r\n\r\n");
        ASSERT_NE(counts, std::string::npos);
        deck.replace(counts, 9, "\r\n4,1,\r\n");
        std::ofstream(work() / "input.dat", std::ios::binary) << deck;
    }

    // basic.dat as lines (GBK, without their CR LF), changed by `edit` and written as the
    // working directory's input.dat.
    void UseEditedDeck(const std::function<void(std::vector<std::string>&)>& edit) {
        std::vector<std::string> lines;
        std::istringstream in(ReadBytes(kData / "basic.dat"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.find('\r')));
        edit(lines);
        std::ofstream out(work() / "input.dat", std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\r\n";
    }

    Outcome Run() {
        // Started from another directory: the engine must find its own through the settings.
        const std::string command = "cd / && " + shell_ + "VANTRY_CONFIG_DIR='" +
                                    config().string() + "' '" + std::string(LARKSPAN_BIN_DIR) +
                                    "/Forsel.dll' 2>'" + (dir_ / "stderr.txt").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        if (raw != -1 && WIFEXITED(raw))
            outcome.status = WEXITSTATUS(raw);
        outcome.err = ReadBytes(dir_ / "stderr.txt");
        return outcome;
    }

    std::string Columns(const char* table) const {
        return QueryText(project_, std::string("SELECT group_concat(name || ' ' || type, ',') "
                                               "FROM pragma_table_info('") +
                                       table + "')");
    }

    TempDir dir_;
    std::filesystem::path project_;
    std::string shell_;  // shell commands before the engine starts, each ended by "; "
};

TEST_F(ForselRun, ACompleteRunWritesTablesReportAndProgressAndEndsWith1000) {
    // An old result table with other columns is replaced.
    vantry::testing::ExecSql(project_,
                             "CREATE TABLE [内力表] (x text); INSERT INTO [内力表] "
                             "VALUES ('old');");
    WriteSettings(project_);
    UseDeck("basic.dat");
    const Outcome outcome = Run();
    ASSERT_EQ(outcome.status, 232) << outcome.err;  // 1000 in the low 8 bits
    EXPECT_EQ(outcome.err, "");

    EXPECT_EQ(Columns("横向分配影响线"), "梁号 varchar(10),横坐标 double,影响线值 double");
    EXPECT_EQ(Columns("横向分配系数"),
              "梁号 varchar(8),位置 varchar(8),汽车 double,特载 double,步道人群 double,"
              "全桥人群 double,步道恒重 double,栏杆恒重 double,铺装恒重 double");
    EXPECT_EQ(Columns("内力表"),
              "梁号 varchar(8),截面位置 varchar(8),内力种类 varchar(8),汽车 double,"
              "步道人群 double,满桥人群 double,桥面 double,特载 double,预制砼梁 double,"
              "现浇砼 double,特载组合 double,满人组合 double,全部恒载组合 double,基本组合 double,"
              "正常使用状态标准值组合 double,作用短期效应组合 double,作用长期效应组合 double");
    EXPECT_EQ(QueryText(project_, "SELECT count(*) FROM [内力表] WHERE [梁号] = 'old'"), "0");

    EXPECT_EQ(ReadBytes(work() / "process1.txt"),
              vantry::Utf8ToGbk("  横向分配影响线计算完成......\r\n"
                                "  横向分配系数计算完成......\r\n"
                                "  荷载内力及组合计算完成......\r\n"));
    EXPECT_TRUE(std::filesystem::exists(work() / "cjxs.out"));

    const std::vector<std::string> lines = GbkLines(report());
    ASSERT_GT(lines.size(), 42u);
    for (std::size_t i = 0; i < 42; ++i)
        EXPECT_EQ(vantry::Utf8ToGbk(lines[i]).size(), 80u) << "banner line " << i + 1;
    EXPECT_EQ(lines[6], std::string(6, ' ') + std::string(68, '%') + std::string(6, ' '));
    EXPECT_EQ(lines[14], std::string(6, ' ') + "$" + std::string(7, ' ') +
                             "      桥          名   :   测试大桥" + std::string(24, ' ') + "$" +
                             std::string(6, ' '));
    EXPECT_EQ(lines[35].find("Morvel科技发展有限公司"), 25u);

    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("                            * 设 计 数 据 *"));
    EXPECT_TRUE(has("  2,上部结构类型:  T - 梁         "));
    EXPECT_TRUE(has("  3,计算跨径:  29.50  (M)"));
    EXPECT_TRUE(has("  4,桥面净宽: 9.0+0.75+0.75  (M)"));
    EXPECT_TRUE(has("  5,设计荷载:汽车  公路一级"));
    EXPECT_TRUE(has("  10,结构安全等级:  1"));  // 110 / 100
    EXPECT_TRUE(has("  11,预制梁砼弹性模量:  34500.00  (MPa)"));
    // Torsion dimension 6 as read (0.5), although 1.7 + 0.5 = 2.2 lowers it for the stages.
    EXPECT_TRUE(has("                0.500000                0.500000"));
    // Each stage line stands alone between two empty lines, in stage order, after the
    // stage's own blocks.
    auto at = lines.begin();
    for (const char* stageLine :
         {"横向分配影响线计算完成。", "横向分配系数计算完成。", "荷载内力及组合计算完成。"}) {
        at = std::find(at, lines.end(), std::string(stageLine));
        ASSERT_NE(at, lines.end()) << stageLine;
        EXPECT_EQ(*(at - 1), "");
        ASSERT_NE(at + 1, lines.end());
        EXPECT_EQ(*(at + 1), "");
    }
    EXPECT_EQ(at + 2, lines.end());
}

// The tables of a previous run stay as they were when a run fails after it has written its
// first tables: here the third cannot be re-created (a view holds its name).
TEST_F(ForselRun, ARunThatFailsAfterItsFirstTableLeavesTheProjectAsItWas) {
    vantry::testing::ExecSql(project_,
                             "CREATE TABLE [横向分配影响线] ([梁号] varchar(10), [横坐标] double, "
                             "[影响线值] double);"
                             "INSERT INTO [横向分配影响线] VALUES ('1号梁', 0.5, 0.25);"
                             "CREATE TABLE [横向分配系数] ([梁号] varchar(8), [位置] varchar(8));"
                             "INSERT INTO [横向分配系数] VALUES ('1号梁', '跨中');"
                             "CREATE VIEW [内力表] AS SELECT 1 AS x;");
    const std::string before = vantry::testing::DumpDatabase(project_);
    WriteSettings(project_);
    UseDeck("basic.dat");
    const Outcome outcome = Run();
    EXPECT_NE(outcome.status, 232);
    EXPECT_NE(outcome.err.find("内力表"), std::string::npos) << outcome.err;
    EXPECT_EQ(vantry::testing::DumpDatabase(project_), before);
}

TEST_F(ForselRun, ResultsReachTheProjectWhereverItLies) {
    std::vector<std::filesystem::path> dirs;
    std::filesystem::path deep = dir_ / "深";
    while (deep.string().size() + 20 < 400)
        deep /= "桥梁 工程 第一 联";
    dirs.push_back(deep);
    for (const char* name : {";", "}", "{", "]", "%", "?", "#"})
        dirs.push_back(dir_ / (std::string("x") + name + "y"));
    for (const auto& dir : dirs) {
        SCOPED_TRACE(dir.string());
        std::filesystem::create_directories(dir);
        const auto project = MakeProject(dir, "", "桥 梁.vty");
        ASSERT_GE(project.string().size(), dir == deep ? 400u : 0u);
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        WriteSettings(project);
        UseDeck("basic.dat");
        const Outcome outcome = Run();
        ASSERT_EQ(outcome.status, 232) << outcome.err;
        EXPECT_NE(QueryText(project, "SELECT count(*) FROM [内力表]"), "0");
        EXPECT_TRUE(std::filesystem::exists(work() / "桥 梁内力计算结果.txt"));
        // No other database file appeared beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// Value `field` (from 1) of deck line `line` (from 1) set to `value`.
std::function<void(std::vector<std::string>&)> Set(std::size_t line, std::size_t field,
                                                   std::string value) {
    return [=](std::vector<std::string>& lines) {
        std::vector<std::string> fields;
        std::istringstream in(lines.at(line - 1));
        for (std::string f; std::getline(in, f, ',');)
            fields.push_back(f);
        fields.at(field - 1) = value;
        std::string joined;
        for (std::size_t i = 0; i < fields.size(); ++i)
            joined += (i ? "," : "") + fields[i];
        const bool comma = lines[line - 1].back() == ',';
        lines[line - 1] = joined + (comma ? "," : "");
    };
}

TEST_F(ForselRun, DecksThatMakeNoSenseAreRefusedNamingRecordValueAndLine) {
    using Edit = std::function<void(std::vector<std::string>&)>;
    struct Case {
        Edit edit;
        const char* says;
    };
    // basic.dat: lines 1-5 titles, 6 control, 7 geometry, 8 material, 9-21 edge block
    // (9 stations, 10-11 node counts, 13-14 chord widths), 22-34 middle block, 35-36
    // torsion, 37 load.
    const Case cases[] = {
        {Set(6, 1, "0"), "第6行: 控制数据第1个值(首计算阶段)为0,应在1与6之间"},
        {Set(6, 1, "7"), "第6行: 控制数据第1个值(首计算阶段)为7"},
        {[](std::vector<std::string>& lines) {
             Set(6, 1, "3")(lines);
             Set(6, 2, "2")(lines);
         },
         "第6行: 控制数据第2个值(末计算阶段)为2,应在3与6之间"},
        {Set(6, 17, "-100000"), "控制数据第17个值(结构重要性系数×100)为-100000"},
        {Set(6, 6, "0"), "控制数据第6个值(行车道数)为0"},
        {Set(6, 7, "100000"), "(主梁片数)为100000,应在1与60之间,实际桥梁不会超过此数"},
        {Set(6, 10, "2147483647"), "(边梁截面变化点数)为2.14748e+09"},
        {Set(6, 16, "2147483647"), "(特载轴位个数)为2.14748e+09"},
        {Set(7, 1, "0"), "第7行: 几何数据第1个值(主梁计算跨径(m))为0"},
        {Set(7, 2, "1e6"), "(车行道宽度(m))为1e+06"},
        {Set(7, 3, "1e30"), "(左侧人行道宽度(m))为1e+30"},
        {Set(7, 5, "-2.2"), "(中梁中轴线之间的距离(m))为-2.2"},
        {Set(7, 7, "0"),
         "第7行: 几何数据第7个值(边中梁中轴线之间的距离(m))为0,应在0.05与100之间,"
         "主梁为两片及以上时须给出"},
        {Set(7, 5, "0"), "(中梁中轴线之间的距离(m))为0,应在0.05与100之间,主梁为三片及以上时须给出"},
        {Set(7, 8, "2.1e9"), "(左栏杆内侧坐标(m))为2.1e+09"},
        // The railings: the right one right of the left one (at it, the crowd coefficient
        // was 0), the left one on the deck, value 13 repeating value 8, values 14 and 15 the
        // writer's 50.
        {Set(7, 9, "0"),
         "第7行: 几何数据第9个值(右栏杆坐标(m))为0,不在第8个值(左栏杆内侧坐标)0之右,"
         "两栏杆之间应有桥面"},
        {Set(7, 8, "-301"), "第7行: 几何数据第8个值(左栏杆内侧坐标(m))为-301,应在-300与300之间"},
        {Set(7, 13, "-301"), "第7行: 几何数据第13个值(左栏杆内侧坐标(m))为-301,应在-300与300之间"},
        {Set(7, 13, "0.5"),
         "第7行: 几何数据第13个值(左栏杆内侧坐标(m))为0.5,应与第8个值(左栏杆内侧坐标)0相同"},
        {Set(7, 14, "1e6"), "第7行: 几何数据第14个值为1e+06,应为50,此值由程序写入,不应改动"},
        {Set(7, 15, "-1"), "第7行: 几何数据第15个值为-1,应为50,此值由程序写入,不应改动"},
        // Sections that stop short of mid-span leave no section to distribute the load by.
        {Set(7, 1, "29.6"),
         "第9行: 边梁截面数据的截面变化点位置第2个值(距左支点的距离(m))为14.75,未到跨中14.8,"
         "截面变化点应输入到主梁跨中"},
        {Set(8, 1, "0"), "第8行: 材料数据第1个值(预制梁容重(kN/m3))为0"},
        {Set(8, 4, "-34500"), "(预制梁弹性模量(MPa))为-34500"},
        {Set(8, 5, "1e6"),
         "第8行: 材料数据第5个值(现浇部分弹性模量(MPa))为1e+06,应在10000与100000之间"},
        {Set(10, 1, "1000"), "第10行: 边梁截面数据的节线数第1个值(组合后节线数)为1000"},
        {Set(37, 7, "-1.5"), "第37行: 荷载数据第7个值(栏杆恒载(kN/m))为-1.5"},
        // A special vehicle with a wheel gauge of 1e9 m.
        {[](std::vector<std::string>& lines) {
             Set(6, 16, "2")(lines);
             lines.insert(lines.begin() + 37, {"1e9,2,0.2,1.3,0.5,0.5,1,", "100,100,", "0,4,"});
         },
         "第38行: 特载数据第1个值(外侧车轮中距(m))为1e+09"},
        // A line duplicated or missing shifts the records after it.
        {[](std::vector<std::string>& lines) { lines.insert(lines.begin() + 6, lines[6]); },
         "第8行: 材料数据一行应有6个值,此行有18个"},
        {[](std::vector<std::string>& lines) { lines.erase(lines.begin() + 13); },
         "第15行: 边梁截面数据的计算宽度一行应有2个值,此行有4个"},
        {[](std::vector<std::string>& lines) { lines.insert(lines.begin() + 35, lines[35]); },
         "第37行: 荷载数据一行应有10个值,此行有8个"},
        {[](std::vector<std::string>& lines) { lines.insert(lines.begin(), lines[0]); },
         "第6行: 控制数据一行应有17个值,此行有2个"},
    };
    WriteSettings(project_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        UseEditedDeck(c.edit);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        std::string report;
        for (const std::string& line : GbkLines(this->report()))
            report += line + "\n";
        EXPECT_NE(report.find(std::string("内力计算中止: input.dat ")), std::string::npos);
        EXPECT_NE(report.find(c.says), std::string::npos);
        EXPECT_EQ(QueryText(project_, "SELECT count(*) FROM sqlite_master WHERE name = '内力表'"),
                  "0");
    }
}

TEST_F(ForselRun, GivenInfluenceLinesOrCoefficientsSkipTheirStages) {
    // basic.dat: 5 girders of one node each, equal sidewalks: 11 influence points, 3 computed
    // girders, 3 diaphragm girders and 6 diaphragm sections. Without stage 1 the edge
    // girder's torsion line (35) is not in the deck; the given results follow the load line.
    auto values = [](std::size_t n, const char* v) {
        std::string line;
        for (std::size_t i = 0; i < n; ++i)
            line += std::string(v) + ",";
        return line;
    };
    struct Case {
        const char* first;
        std::vector<std::string> given;
        const char* progress;
    };
    std::vector<std::string> lines2(5, values(11, "0.2"));  // per girder, 1 × 11 ordinates
    lines2.push_back(values(3 * 4 * 11, "0.1"));            // diaphragm lines, one read
    std::vector<std::string> lines3(3 + 6, values(26, "0.5"));
    const Case cases[] = {
        {"2", lines2, "  横向分配系数计算完成......\r\n  荷载内力及组合计算完成......\r\n"},
        {"3", lines3, "  荷载内力及组合计算完成......\r\n"},
    };
    WriteSettings(project_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        UseEditedDeck([&](std::vector<std::string>& lines) {
            Set(6, 1, c.first)(lines);
            lines.resize(37);
            lines.insert(lines.end(), c.given.begin(), c.given.end());
            lines.erase(lines.begin() + 34);
        });
        const Outcome outcome = Run();
        ASSERT_EQ(outcome.status, 232) << outcome.err;
        EXPECT_EQ(ReadBytes(work() / "process1.txt"), vantry::Utf8ToGbk(c.progress));
        // Stage 3 wrote the forces of the 3 computed girders.
        const std::string dr = ReadBytes(work() / "DR");
        EXPECT_EQ(std::count(dr.begin(), dr.end(), '\n'), 3 * 3 * 17);
    }
}

// The report is written in blocks: a disk that fills under it may show only when the report
// is completed, which must still fail the run before its results are committed. The whole
// run's report outgrows a block and fails on the way; the echo alone (first stage 4) fits one
// and fails at the end.
TEST_F(ForselRun, AReportThatCannotBeWrittenFailsTheRunAndLeavesTheProjectAsItWas) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    vantry::testing::ExecSql(
        project_, "CREATE TABLE [内力表] (x text); INSERT INTO [内力表] VALUES ('old');");
    const std::string before = vantry::testing::DumpDatabase(project_);
    std::filesystem::create_symlink("/dev/full", report());
    WriteSettings(project_);
    for (const bool echoOnly : {false, true}) {
        SCOPED_TRACE(echoOnly ? "echo only" : "whole run");
        std::filesystem::remove(work() / "input.dat");
        if (echoOnly)
            UseEditedDeck([](std::vector<std::string>& lines) {
                Set(6, 1, "4")(lines);
                lines.erase(lines.begin() + 34);
                lines.resize(35);
            });
        else
            UseDeck("basic.dat");
        const Outcome outcome = Run();
        EXPECT_NE(outcome.status, 232);
        EXPECT_NE(outcome.status, 0);
        EXPECT_NE(outcome.err.find("内力计算结果.txt"), std::string::npos) << outcome.err;
        EXPECT_EQ(vantry::testing::DumpDatabase(project_), before);
    }
}

// A commit that fails (the project file may not grow, as on a full disk) stops the run: the
// whole report is there and its stop line after it, and the project is as it was.
TEST_F(ForselRun, ACommitThatFailsEndsTheWholeReportWithTheStopLine) {
    const std::string before = vantry::testing::DumpDatabase(project_);
    WriteSettings(project_);
    UseDeck("basic.dat");
    // The shell's file size limit counts blocks of 512 bytes; a write beyond it fails.
    shell_ = "trap '' XFSZ; ulimit -f " +
             std::to_string(std::filesystem::file_size(project_) / 512) + "; ";
    const Outcome outcome = Run();
    EXPECT_EQ(outcome.status, vantry::kEngineDatabaseError) << outcome.err;
    EXPECT_NE(outcome.err.find("提交事务失败"), std::string::npos) << outcome.err;
    const std::vector<std::string> lines = GbkLines(report());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 4], "荷载内力及组合计算完成。");
    EXPECT_EQ(lines.back().rfind("  内力计算中止: 提交事务失败", 0), 0u) << lines.back();
    EXPECT_EQ(vantry::testing::DumpDatabase(project_), before);
}

TEST_F(ForselRun, FirstStageFourRunsNoStageAndEndsWith1000AfterTheEcho) {
    // Without stage 1 the edge girder's torsion line (35) is not in the deck, and from stage
    // value 4 on neither is the load line (37): the deck ends with the middle girder's torsion.
    WriteSettings(project_);
    UseEditedDeck([](std::vector<std::string>& lines) {
        Set(6, 1, "4")(lines);
        lines.erase(lines.begin() + 34);
        lines.resize(35);
    });
    const Outcome outcome = Run();
    ASSERT_EQ(outcome.status, 232) << outcome.err;  // 1000 in the low 8 bits
    EXPECT_EQ(ReadBytes(work() / "process1.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(work() / "DR"));
    const std::vector<std::string> lines = GbkLines(report());
    ASSERT_GT(lines.size(), 42u);
    EXPECT_EQ(lines[35].find("Morvel科技发展有限公司"), 25u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  8,上构主梁片数:  5"), lines.end());
    // No load record: no design load in item 5, the crowd loads 0.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  6,全桥满布人群荷载:  0.00 kN/m2"),
              lines.end());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("5,设计荷载"), std::string::npos);
        EXPECT_EQ(line.find("计算完成"), std::string::npos) << line;
    }
    // The echo ends with the eight torsion lines.
    EXPECT_EQ(lines.back().size(), 48u);
    EXPECT_EQ(QueryText(project_, "SELECT count(*) FROM sqlite_master WHERE name = '内力表'"), "0");
}

TEST_F(ForselRun, BlankTitleLinesDoNotShiftTheRecords) {
    WriteSettings(project_);
    UseDeck("blank-titles.dat");
    const Outcome outcome = Run();
    ASSERT_EQ(outcome.status, 232) << outcome.err;
    const std::vector<std::string> lines = GbkLines(report());
    ASSERT_GT(lines.size(), 20u);
    // Design unit, bytes 42 to 71: blanks.
    EXPECT_EQ(vantry::Utf8ToGbk(lines[17]).substr(41, 30), std::string(30, ' '));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  8,上构主梁片数:  5"), lines.end());
}

TEST_F(ForselRun, ImportanceFactorWithAFractionIsRead) {
    // γ0 = 1.055 is written as 105.5. The basic combination is γ0·(1.4·(1 + μ)·r1 + 1.2·r16 +
    // 1.12·r2) and the service combination has no γ0, so the sums of the two over all moment
    // rows keep their ratio apart from the factor: basic(105.5) / basic(110) = 105.5 / 110.
    WriteSettings(project_);
    const auto sums = [this](const std::string& importance) {
        std::ifstream in(kData / "basic.dat", std::ios::binary);
        std::string deck((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t end = deck.find(",0,0,110\r\n");
        EXPECT_NE(end, std::string::npos);
        deck.replace(end, 9, ",0,0," + importance + "\r\n");
        std::ofstream(work() / "input.dat", std::ios::binary | std::ios::trunc) << deck;
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.status, 232) << outcome.err;
        const auto sum = [this](const char* column) {
            return std::atof(QueryText(project_, std::string("SELECT sum([") + column +
                                                     "]) FROM [内力表] WHERE [内力种类]='弯矩'")
                                 .c_str());
        };
        return std::pair{sum("基本组合"), sum("正常使用状态标准值组合")};
    };
    const auto [basic110, service110] = sums("110");
    const auto [basic1055, service1055] = sums("105.5");
    ASSERT_GT(basic110, 0.0);
    EXPECT_NEAR(basic1055 / basic110, 105.5 / 110, 1e-4);
    EXPECT_NEAR(service1055 / service110, 1.0, 1e-5);
    // The report shows the factor divided by 100 as an integer.
    const std::vector<std::string> lines = GbkLines(report());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  10,结构安全等级:  1"), lines.end());
}

TEST_F(ForselRun, FaultsEndWithAFailureCodeAndSayWhy) {
    struct Case {
        const char* deck;  // nullptr: no input.dat
        bool settings;
        bool project;
        int status;
        const char* says;  // on stderr, and in the report when there is one
    };
    const Case cases[] = {
        {"basic.dat", false, true, 2, "Girdova.ini 不存在"},
        {nullptr, true, true, 2, "input.dat 不存在或不能打开"},
        {"truncated.dat", true, true, 2, "input.dat 在读中梁截面数据的第1截面至下缘高度时结束"},
        {"malformed.dat", true, true, 2, "input.dat 第7行: 几何数据第6个值\"abc\"不是数"},
        {"basic.dat", true, false, 3, "gone.vty 不存在"},
        {"no precast strip", true, true, 2, "边梁组合前节线数1不在2与组合后节线数4之间"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        std::filesystem::remove(config() / "Girdova.ini");
        if (c.settings)
            WriteSettings(c.project ? project_ : dir_ / "a;b" / "gone.vty");
        if (c.deck == nullptr) {
        } else if (std::string(c.deck) == "no precast strip") {
            UseDeckWithoutPrecastStrip();
        } else {
            UseDeck(c.deck);
        }
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        // A fault of the project's data is the user's to mend, never an internal error.
        EXPECT_EQ(outcome.err.find("内部错误"), std::string::npos) << outcome.err;
        if (!c.settings)
            continue;
        std::string report;
        for (const std::string& line :
             GbkLines(c.project ? this->report() : work() / "gone内力计算结果.txt"))
            report += line + "\n";
        EXPECT_NE(report.find("内力计算中止"), std::string::npos) << report;
        EXPECT_NE(report.find(c.says), std::string::npos) << report;
        EXPECT_EQ(ReadBytes(work() / "process1.txt"), "");
        EXPECT_FALSE(std::filesystem::exists(dir_ / "a;b" / "gone.vty"));
    }
}

}  // namespace
