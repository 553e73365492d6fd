// Forsel run as the main program runs it: a working directory with input.dat, Girdova.ini in
// the configuration directory, a project database; the outcome is the exit status, the
// report, the progress file and the result tables.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engines/forsel/tests/TestFiles.h"
#include "main/project/ProjectFixture.h"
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

    Outcome Run() {
        // Started from another directory: the engine must find its own through the settings.
        const std::string command = "cd / && VANTRY_CONFIG_DIR='" + config().string() + "' '" +
                                    std::string(LARKSPAN_BIN_DIR) + "/Forsel.dll' 2>'" +
                                    (dir_ / "stderr.txt").string() + "'";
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
        {"basic.dat", false, true, 2, "settings file"},
        {nullptr, true, true, 2, "input.dat cannot be opened"},
        {"truncated.dat", true, true, 2,
         "cannot read MiddleSectionBlock node-line heights of station 1: the deck ends"},
        {"malformed.dat", true, true, 2,
         "cannot read GeometryRecord: line 7: value 6 \"abc\" is not a number"},
        {"basic.dat", true, false, 3, "not found"},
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
        EXPECT_EQ(outcome.err.find("internal error"), std::string::npos) << outcome.err;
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
