// Tendra run as the main program runs it (a working directory with input.dat and DR,
// Girdova.ini, a project database), and the girder loop driven in-process with stages of the
// test's own, whose values are converted and ordered by hand here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engines/common/ReportText.h"
#include "engines/forsel/tests/TestFiles.h"
#include "engines/tendra/PrestressedBeamMain.h"
#include "engines/tendra/Stages.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "platform/ExitCode.h"

namespace {

using forsel::testfiles::GbkLines;
using forsel::testfiles::ReadBytes;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

const std::filesystem::path kDecks = DECK_TEST_DATA;

// A force file for nb girders: every line four blanks and five fields of 1.00 .. 5.00.
std::string DrFor(int nb) {
    std::string text;
    for (int n = 0; n < 3 * 17 * nb; ++n)
        text += "         1.00     2.00     3.00     4.00     5.00\r\n";
    return text;
}

using vantry::testing::KeepCurrentDir;

class TendraRun : public testing::Test {
  public:
    void SetUp() override {
        std::filesystem::create_directories(work());
        std::filesystem::create_directories(config());
        project_ = MakeProject(dir_.path(), "", "桥;一.vty");
        std::ofstream(config() / "Girdova.ini")
            << "[Current Directory]\nCurrentDir=" << work().string()
            << "\n[Current Data File]\nInputDataFile=Input.dat\n"
               "[Current Database File]\nCurrentDatabaseFile="
            << project_.string() << "\n";
    }

    std::filesystem::path work() const { return dir_.path() / "work"; }
    std::filesystem::path config() const { return dir_.path() / "config"; }
    std::filesystem::path report() const { return work() / "桥;一配筋计算结果.txt"; }

    void UseDeck(const char* name, int nb) {
        std::filesystem::copy_file(kDecks / name, work() / "input.dat");
        std::ofstream(work() / "DR", std::ios::binary) << DrFor(nb);
    }

    int Run() {
        const std::string command = "cd / && " + shell_ + "VANTRY_CONFIG_DIR='" +
                                    config().string() + "' '" + std::string(LARKSPAN_BIN_DIR) +
                                    "/Tendra.dll' 2>'" + (dir_.path() / "stderr.txt").string() +
                                    "'";
        const int raw = std::system(command.c_str());
        err_ = ReadBytes(dir_.path() / "stderr.txt");
        return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string Query(const std::string& sql) const { return QueryText(project_, sql); }
    std::string Columns(std::string_view table) const {
        return Query("SELECT group_concat(name || ' ' || type, ',') FROM pragma_table_info('" +
                     std::string(table) + "')");
    }
    std::vector<std::string> Progress() const { return GbkLines(work() / "process2.txt"); }

    TempDir dir_;
    std::filesystem::path project_;
    std::string err_;
    std::string shell_;  // shell commands before the engine starts, each ended by "; "
};

TEST_F(TendraRun, ExampleDeckRunsToTheEndAndFillsEveryTableForBothGirderKinds) {
    // An old table with other columns is replaced.
    vantry::testing::ExecSql(project_, "CREATE TABLE [钢束应力表] (x text);");
    UseDeck("tgirder30.dat", 3);
    EXPECT_EQ(Run(), vantry::kEngineSuccess % 256) << err_;
    const std::vector<std::string> progress = Progress();
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress.front(), "  开始边梁配筋计算......");
    EXPECT_NE(std::find(progress.begin(), progress.end(), "  中梁配筋计算结束......"),
              progress.end());
    const std::vector<std::string> lines = GbkLines(report());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], std::string(20, ' ') + "****预应力砼配筋计算结果****");
    for (const char* block : {"跨中截面钢束布置", "承载能力极限状态斜截面抗剪验算", "主要材料数量"})
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(block) != std::string::npos; }),
            2)
            << block;

    // The edge girder's precast section at mid-span, by hand from the deck's node lines (0,
    // 0.22, 0.37, 1.75, 1.84, 2.0 m; widths 0.5, 0.5, 0.2, 0.2, 1.6, 1.6 m): strips of 0.11,
    // 0.0525, 0.276, 0.081 and 0.256 m², 0.7755 m², less the joint strip 0.3 m wide over the
    // top 0.16 m (0.048 m²): A = 0.7275 m². Static moment about the soffit 0.11 · 0.11 +
    // 0.0525 · 0.284286 + 0.276 · 1.06 + 0.081 · 1.806667 + 0.256 · 1.92 = 0.957445, less the
    // joint's 0.048 · 1.92: y = 0.865285 / 0.7275 = 1.189395 m. The table keeps three
    // decimals, cut: 0.727 and 1.189. Neither the tendons the design chose nor their losses
    // enter these.
    const auto gross = [&](const char* kind) {
        return Query(std::string("SELECT 毛截面 FROM 截面特性表 WHERE 梁号='边梁' AND "
                                 "截面位置='跨中截面' AND 截面特性类别='") +
                     kind + "'");
    };
    EXPECT_EQ(gross("面积"), "0.727");
    EXPECT_EQ(gross("重心"), "1.189");

    const std::pair<std::string_view, const char*> tables[] = {
        {tendra::kNodeLineTable,
         "梁号 varchar(10),截面位置 varchar(10),节线号 double,节线高 double,节线宽 double"},
        {tendra::kSectionPropertyTable,
         "梁号 varchar(10),截面位置 varchar(10),截面特性类别 varchar(10),毛截面 double,"
         "净截面 double,换算截面 double,全净截面 double,全换算截面 double"},
        {tendra::kTendonCentroidTable, "梁号 varchar(10),截面位置 varchar(10),钢束重心 double"},
        {tendra::kBendingCheckTable,
         "梁号 varchar(10),截面 varchar(10),结构抗力 double,作用效应 double,受压区高度 double"},
        {tendra::kNormalCrackTable,
         "梁号 varchar(10),截面 varchar(10),作用短期效应组合应力 double,"
         "作用长期效应组合应力 double,预加力产生应力 double"},
        {tendra::kInclinedCrackTable,
         // SQLite reports the declared type integer in capitals.
         "梁号 varchar(10),截面 varchar(10),节线号 INTEGER,主拉应力 double"},
        {tendra::kServiceStressTable,
         "梁号 varchar(10),截面 varchar(10),节线 varchar(10),砼正应力 double,砼剪应力 double,"
         "砼主拉应力 double,砼主压应力 double"},
        {tendra::kStirrupSpacingTable, "梁号 varchar(10),截面 varchar(10),箍筋间距 double"},
        {tendra::kTendonStressTable,
         "梁号 varchar(10),截面 varchar(10),束号 varchar(10),控制应力 double,锚固应力 double,"
         "永存应力 double,最大应力 double"},
        {tendra::kTransientStressTable,
         "梁号 varchar(10),截面 varchar(10),节线 varchar(10),砼正应力 double,砼剪应力 double,"
         "砼主拉应力 double,砼主压应力 double"},
        {tendra::kGuidePointTable,
         "梁号 varchar(10),束号 varchar(10),X1 double,Y1 double,X2 double,Y2 double,X3 double,"
         "Y3 double,X4 double,Y4 double,X5 double,Y5 double"},
        {tendra::kShearCheckTable,
         "梁号 varchar(10),截面位置 double,抗剪承载力 double,剪力设计值 double,箍筋间距 double,"
         "箍筋面积 double"},
        {tendra::kDeflectionTable,
         "梁号 varchar(10),预制梁自重 double,初始预应力 double,有效预应力 double,"
         "现浇砼部分 double,桥面系 double,徐变 double,作用短期组合 double,作用长期组合 double,"
         "特载 double,预制梁及初始应力 double,全部恒载及有效应力 double"},
        {tendra::kMaterialTable,
         "梁号 varchar(10),预制梁砼 double,现浇砼 double,预应力钢束重 double"},
    };
    for (const auto& [table, columns] : tables) {
        EXPECT_EQ(Columns(table), columns) << table;
        EXPECT_EQ(Query("SELECT group_concat(g) FROM (SELECT DISTINCT 梁号 AS g FROM [" +
                        std::string(table) + "] ORDER BY rowid)"),
                  "边梁,中梁")
            << table;
    }
    // No value that is not a number (stored as NULL) or infinite reached a table.
    for (const auto& [table, columns] : tables) {
        const std::string names = Query("SELECT group_concat(name, ',') FROM pragma_table_info('" +
                                        std::string(table) + "')");
        std::string where;
        std::size_t start = 0;
        while (start <= names.size()) {
            const std::size_t end = std::min(names.find(',', start), names.size());
            const std::string c = "[" + names.substr(start, end - start) + "]";
            where += (where.empty() ? "" : " OR ") + c + " IS NULL OR (typeof(" + c +
                     ")='real' AND abs(" + c + ") > 1e30)";
            start = end + 1;
        }
        EXPECT_EQ(Query("SELECT count(*) FROM [" + std::string(table) + "] WHERE " + where), "0")
            << table;
    }
}

// A run that fails late, after thirteen of its fourteen tables, leaves the tables of the
// previous run as they were: here the last table cannot be re-created (a view holds its name).
TEST_F(TendraRun, ARunThatFailsLateLeavesTheProjectAsItWas) {
    vantry::testing::ExecSql(project_,
                             "CREATE TABLE [节线特性表] ([梁号] varchar(10), [截面位置] "
                             "varchar(10), [节线号] double, [节线高] double, [节线宽] double);"
                             "INSERT INTO [节线特性表] VALUES ('边梁', '支点截面', 1, 0.5, 0.2);"
                             "CREATE TABLE [钢束应力表] (x text);"
                             "INSERT INTO [钢束应力表] VALUES ('旧');"
                             "CREATE VIEW [材料数量表] AS SELECT 1 AS x;");
    const std::string before = vantry::testing::DumpDatabase(project_);
    UseDeck("tgirder30.dat", 3);
    EXPECT_EQ(Run(), vantry::kEngineDatabaseError) << err_;
    EXPECT_NE(err_.find("材料数量表"), std::string::npos) << err_;
    EXPECT_EQ(vantry::testing::DumpDatabase(project_), before);
}

// The report and the numeric files are written in blocks. A disk that cannot take them fails
// the run before its results are committed: the report outgrows a block and fails on the way,
// fort.36 (a few tendon rows) fits one and fails only when the run completes it.
TEST_F(TendraRun, AFileThatCannotBeWrittenFailsTheRunAndLeavesTheProjectAsItWas) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    vantry::testing::ExecSql(
        project_, "CREATE TABLE [钢束应力表] (x text); INSERT INTO [钢束应力表] VALUES ('旧');");
    const std::string before = vantry::testing::DumpDatabase(project_);
    UseDeck("tgirder30.dat", 3);
    for (const std::filesystem::path& full : {report(), work() / "fort.36"}) {
        SCOPED_TRACE(full.filename().string());
        std::filesystem::remove(report());
        std::filesystem::remove(work() / "fort.36");
        std::filesystem::create_symlink("/dev/full", full);
        const int status = Run();
        EXPECT_NE(status, vantry::kEngineSuccess % 256) << err_;
        EXPECT_NE(status, 0) << err_;
        EXPECT_NE(err_.find(full.filename().string()), std::string::npos) << err_;
        EXPECT_EQ(vantry::testing::DumpDatabase(project_), before);
    }
}

// A commit that fails (the project file may not grow, as on a full disk) stops the run: the
// whole report is there and its stop line after it, and the project is as it was.
TEST_F(TendraRun, ACommitThatFailsEndsTheWholeReportWithTheStopLine) {
    const std::string before = vantry::testing::DumpDatabase(project_);
    UseDeck("tgirder30.dat", 3);
    // The shell's file size limit counts blocks of 512 bytes; a write beyond it fails.
    shell_ = "trap '' XFSZ; ulimit -f " +
             std::to_string(std::filesystem::file_size(project_) / 512) + "; ";
    EXPECT_EQ(Run(), vantry::kEngineDatabaseError) << err_;
    EXPECT_NE(err_.find("提交事务失败"), std::string::npos) << err_;
    const std::vector<std::string> lines = GbkLines(report());
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("主要材料数量") != std::string::npos; }),
              2);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("  配筋计算中止: 提交事务失败", 0), 0u) << lines.back();
    EXPECT_EQ(vantry::testing::DumpDatabase(project_), before);
}

TEST_F(TendraRun, FailuresEndWithAFailureCodeAndAReportLineNamingTheCause) {
    struct Case {
        const char* what;
        std::function<void(TendraRun&)> setUp;
        int status;
        const char* inReport;
    };
    const auto deck = [](TendraRun& t) {
        std::filesystem::copy_file(kDecks / "tgirder30.dat", t.work() / "input.dat");
    };
    const Case cases[] = {
        {"no DR", deck, vantry::kEngineRunError, "DR"},
        {"DR too short",
         [&](TendraRun& t) {
             deck(t);
             std::ofstream(t.work() / "DR", std::ios::binary) << DrFor(1);
         },
         vantry::kEngineRunError, "只有51行,应有153行"},
        {"a deck that ends early",
         [](TendraRun& t) {
             const std::string bytes = ReadBytes(kDecks / "tgirder30.dat");
             std::ofstream(t.work() / "input.dat", std::ios::binary)
                 << bytes.substr(0, bytes.find("32.4,50,"));
             std::ofstream(t.work() / "DR", std::ios::binary) << DrFor(3);
         },
         vantry::kEngineRunError, "强度数据"},
        // A batch count that ran the anchoring loop of every section 2147483647 times.
        {"a batch count beyond the tendons",
         [](TendraRun& t) {
             t.UseDeck("tgirder30_check.dat", 3);
             std::ofstream(t.work() / "ZL.out") << "2147483647\r\n1,1,1,1,1,\r\n";
             std::ofstream(t.work() / "ZL1.out") << "1\r\n1,1,1,1,\r\n";
         },
         vantry::kEngineRunError, "ZL.out 第1行: 张拉批次数第1个值为2.14748e+09,应在1与5之间"},
        {"a force file of zeros",
         [](TendraRun& t) {
             t.UseDeck("tgirder30.dat", 3);
             std::string zeros;
             for (int n = 0; n < 3 * 17 * 3; ++n)
                 zeros += "         0.00     0.00     0.00     0.00     0.00\r\n";
             std::ofstream(t.work() / "DR", std::ios::binary) << zeros;
         },
         vantry::kEngineRunError, "力文件 DR 中的内力全为0"},
        // Mid-span, the first section checked, beyond the last station (14.6 m).
        {"a check section beyond the stations",
         [](TendraRun& t) {
             t.UseDeck("tgirder30_check.dat", 3);
             std::string bytes = ReadBytes(t.work() / "input.dat");
             const std::string sections = "0,3.65,7.3,10.95,14.6,";
             bytes.replace(bytes.find(sections), sections.size(), "0,3.65,7.3,10.95,20,");
             std::ofstream(t.work() / "input.dat", std::ios::binary) << bytes;
             std::ofstream(t.work() / "ZL.out") << "1\r\n1,1,1,1,1,\r\n";
             std::ofstream(t.work() / "ZL1.out") << "1\r\n1,1,1,1,\r\n";
         },
         vantry::kEngineRunError, "边梁的验算截面跨中截面位置20.000m不在截面变化点之间"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        c.setUp(*this);
        EXPECT_EQ(Run(), c.status) << c.what << ": " << err_;
        const std::string text = vantry::GbkToUtf8Lossy(ReadBytes(report()));
        EXPECT_NE(text.find(c.inReport), std::string::npos) << c.what << ": " << text;
        // Nothing computed from a half-read deck: no girder was started.
        // (The batch file and the check sections are read in the girder loop.)
        if (std::string(c.what).find("check section") == std::string::npos &&
            std::string(c.what).find("batch") == std::string::npos) {
            EXPECT_TRUE(Progress().empty()) << c.what;
        }
    }
}

// Forces given in the deck (first stage 4) against the same forces in DR: the same report,
// progress file and tables.
TEST_F(TendraRun, ForcesGivenInTheDeckGiveTheResultsOfTheSameForcesInDr) {
    // Distinct per force kind k, girder g, load-case row r and section c; exact in binary, so
    // that F9.2 and the free-form read give the same numbers.
    const auto force = [](int k, int g, int r, int c) {
        return c + 0.25 * (r % 4) + 0.5 * g + 1.0 * k + (k == 0 && r == 12 ? 40.0 * c : 0.0);
    };
    constexpr int nb = 3;  // tgirder30: 5 girders with equal sidewalks
    std::string dr;
    std::string given;
    for (int k = 0; k < 3; ++k)
        for (int g = 1; g <= nb; ++g) {
            std::vector<std::string> values;
            for (int r = 1; r <= 17; ++r) {
                dr += "    ";
                for (int c = 1; c <= 5; ++c) {
                    dr += engine::FormatF(force(k, g, r, c), 9, 2);
                    std::string v = engine::FormatF(force(k, g, r, c), 12, 2);
                    values.push_back(v.substr(v.find_first_not_of(' ')));
                }
                dr += "\r\n";
            }
            // 85 values, ten to a line, the last line with five.
            for (std::size_t i = 0; i < values.size(); ++i)
                given += values[i] + (i % 10 == 9 || i + 1 == values.size() ? ",\r\n" : ",");
        }
    const std::string deck = ReadBytes(kDecks / "tgirder30.dat");
    const std::string load = "1,0,0,3,0,4.5,1.52,5.82,11.65,2.9\r\n";
    const std::size_t at = deck.find(load);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(deck.find("1,6,20,"), deck.find("\r\n1,6,20,") + 2);
    std::string givenDeck = deck;
    givenDeck.insert(at + load.size(), given);
    givenDeck.replace(givenDeck.find("1,6,20,"), 7, "4,6,20,");

    struct Outcome {
        std::string report, progress, tables;
    };
    auto run = [&](const std::string& input, const std::string* forceFile) {
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        std::ofstream(work() / "input.dat", std::ios::binary) << input;
        if (forceFile)
            std::ofstream(work() / "DR", std::ios::binary) << *forceFile;
        EXPECT_EQ(Run(), vantry::kEngineSuccess % 256) << err_;
        Outcome o{ReadBytes(report()), ReadBytes(work() / "process2.txt"), ""};
        for (const char* table :
             {"截面特性表", "钢束重心表", "承载能力极限状态抗弯验算表",
              "正常使用极限状态正截面抗裂验算表", "正常使用极限状态斜截面抗裂验算表",
              "持久状况应力验算表", "箍筋间距表", "钢束应力表"}) {
            // Every row of the table, each column quoted.
            const std::string row = Query(
                "SELECT group_concat('quote([' || name || '])', ' || '','' || ') FROM "
                "pragma_table_info('" +
                std::string(table) + "')");
            o.tables +=
                std::string(table) + ":" +
                Query("SELECT group_concat(" + row + ", '|') FROM [" + std::string(table) + "]") +
                "\n";
        }
        return o;
    };
    const Outcome fromDr = run(deck, &dr);
    const Outcome fromDeck = run(givenDeck, nullptr);  // no DR at all
    EXPECT_EQ(fromDeck.report, fromDr.report);
    EXPECT_EQ(fromDeck.progress, fromDr.progress);
    EXPECT_EQ(fromDeck.tables, fromDr.tables);
    // The design moments (row 12) reach the flexural check, in kN·m as given: girder 1 at
    // mid-span 5 + 0.5 + 40 × 5 = 205.5, at the support 1 + 0.5 + 40 = 41.5.
    EXPECT_EQ(Query("SELECT group_concat([作用效应], ',') FROM [承载能力极限状态抗弯验算表] "
                    "WHERE [梁号] = '边梁' AND [截面] IN ('跨中截面', '支点截面')"),
              "205.5,41.5");

    // A value that is not a number is refused naming its line.
    std::string bad = givenDeck;
    bad.replace(bad.find(given) + given.find("\r\n", given.size() / 2) + 2, 4, "x.25");
    std::filesystem::remove_all(work());
    std::filesystem::create_directories(work());
    std::ofstream(work() / "input.dat", std::ios::binary) << bad;
    EXPECT_EQ(Run(), vantry::kEngineRunError) << err_;
    EXPECT_NE(err_.find("片梁"), std::string::npos) << err_;
}

TEST_F(TendraRun, ADeckWithoutTheAreaLineComputesAsTheDeckWithIt) {
    // tgirder30.dat's edge tendons all have 0.000973 m² on the area line; without the line,
    // value 2 of the prestress material record gives every tendon that area.
    const std::string deck = ReadBytes(kDecks / "tgirder30.dat");
    const std::string mark = "\r\n0.00385,10,";
    const std::string areas = "\r\n0.000973,0.000973,0.000973,0.000973,0.000973,\r\n";
    ASSERT_NE(deck.find(mark), std::string::npos);
    ASSERT_NE(deck.find(areas), std::string::npos);
    std::string without = deck;
    without.replace(without.find(areas), areas.size(), "\r\n");
    without.replace(without.find(mark), mark.size(), "\r\n0.00385,0.000973,");

    auto run = [&](const std::string& input) {
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        std::ofstream(work() / "input.dat", std::ios::binary) << input;
        std::ofstream(work() / "DR", std::ios::binary) << DrFor(3);
        EXPECT_EQ(Run(), vantry::kEngineSuccess % 256) << err_;
        std::string tables;
        for (const char* table : {"钢束应力表", "承载能力极限状态抗弯验算表", "持久状况应力验算表"})
            tables += std::string(table) + ":" +
                      Query("SELECT group_concat(" +
                            Query("SELECT group_concat('quote([' || name || '])', ' || '','' || ') "
                                  "FROM pragma_table_info('" +
                                  std::string(table) + "')") +
                            ", '|') FROM [" + table + "]") +
                      "\n";
        return tables;
    };
    const std::string withLine = run(deck);
    const std::string withoutLine = run(without);
    EXPECT_EQ(withoutLine, withLine);
    // Rows of both girder kinds reached every table.
    EXPECT_NE(withLine.find("'边梁'"), std::string::npos);
    EXPECT_NE(withLine.find("'中梁'"), std::string::npos);
}

TEST_F(TendraRun, StationsWhoseNodeLinesCannotCorrespondStopTheRunNamingThem) {
    // The edge girder's third station 2.1 m deep with seven node lines against the second's
    // 2.0 m with six: no line of the one goes over into a line of the other.
    UseDeck("tgirder30.dat", 3);
    std::vector<std::string> lines;
    {
        std::istringstream in(ReadBytes(work() / "input.dat"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_EQ(lines.at(19), "0,0.22,0.37,1.75,1.84,2,\r");
    lines.at(11) = "7,7,\r";
    lines.at(19) = "0,0.22,0.37,1.75,1.84,1.95,2.1,\r";
    lines.at(23) = "0.5,0.5,0.2,0.2,1.6,1.6,1.6,\r";
    {
        std::ofstream out(work() / "input.dat", std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\n";
    }
    EXPECT_EQ(Run(), vantry::kEngineRunError) << err_;
    const std::string says =
        "边梁第2与第3个截面变化点的节线高度范围不同(0.000至2.000m与0.000至2.100m), "
        "节线数(6与7)也不同";
    EXPECT_NE(err_.find(says), std::string::npos) << err_;
    const std::string text = vantry::GbkToUtf8Lossy(ReadBytes(report()));
    EXPECT_NE(text.find("配筋计算中止: " + says), std::string::npos) << text;
    // The two stations' lines as merged: station 2 with 1.95 (seven lines), two lines of
    // zeros, station 3 with 2.0 (eight lines), each after an empty line.
    const std::string dump = ReadBytes(work() / "ceshi.dat");
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2 * (7 + 2 + 8)) << dump;
    EXPECT_NE(dump.find("\r\n         1.9500    1.6000\r\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\r\n           2.10      1.60\r\n"), std::string::npos) << dump;
}

TEST_F(TendraRun, WithoutTheProjectDatabaseTheRunFails) {
    UseDeck("tgirder30.dat", 3);
    std::filesystem::remove(project_);
    EXPECT_EQ(Run(), vantry::kEngineDatabaseError) << err_;
    EXPECT_NE(err_.find("项目数据库 " + project_.string() + " 不存在"), std::string::npos) << err_;
}

// ---------------------------------------------------------------- the loop with test stages

// Stages that return fixed results: five check sections with NL + 2 = 3 node lines and two
// tendons, two tendon guides and three shear positions. Every value here is in engine units
// (t, t·m, t/m²).
tendra::TendraStages TestStages(std::vector<std::string>* calls) {
    tendra::TendraStages stages;
    stages.designTendons = [calls](tendra::TendraRun&, int kind, tendra::GirderKindResult& r,
                                   tendra::RowStore& rows) {
        calls->push_back("design " + std::to_string(kind));
        for (int s = 1; s <= 5; ++s) {
            tendra::SectionResult sr;
            sr.section = s;
            sr.properties[0] = {0.5f, 0.45f, 0.52f, 0.7f, 0.72f};
            sr.tendonCentroid = 0.1f * static_cast<float>(s);
            sr.resistance = 250.5f;
            sr.designMoment = 100.0f * static_cast<float>(s);
            sr.compressionDepth = 0.125f;
            sr.shortTermStress = 150.0f;
            sr.longTermStress = -75.0f;
            sr.prestressStress = 1234.0f;
            sr.inclinedPrincipalTension = {-20.0f, -10.0f, 5.0f};
            sr.serviceStress.assign(3, {800.0f, 50.0f, -3.0f, 812.5f});
            sr.transientStress.assign(3, {400.0f, 0.0f, 0.0f, 400.0f});
            sr.stirrupSpacing = 10.0f;
            sr.tendons.assign(2, {120000.0f, 100000.0f, 110000.0f});
            r.sections.push_back(sr);
        }
        for (int s : {5, 4, 3, 2, 1})
            for (int j = 1; j <= 3; ++j)
                rows.nodeLines.push_back({tendra::GirderKey(kind), tendra::SectionLabel(s), j,
                                          0.5f * static_cast<float>(j), 0.2f});
        r.controlStress = {139500.0f, 139500.0f};
        // Anchor (x1, y1), vertex (x5, y5), radius and angle.
        const auto guide = [](float x1, float y1, float x5, float y5, float radius, float angle) {
            tendra::TendonGuide g;
            g.px[0] = x1;
            g.py[0] = y1;
            g.px[4] = x5;
            g.py[4] = y5;
            g.radius = radius;
            g.angle = angle;
            return g;
        };
        r.tendons = {guide(-0.3f, 1.2f, 5.0f, 0.1f, 30.0f, 0.15f),
                     guide(0.0f, 0.1f, 10.0f, 0.1f, 0.0f, 0.0f)};
        r.precastSupportShear = 25.0f;
        r.castSupportShear = 6.0f;
    };
    stages.shearAndDeflection = [calls](tendra::TendraRun&, int kind, tendra::GirderKindResult& r) {
        calls->push_back("shear " + std::to_string(kind));
        r.shear = {{0.675f, 900.0f, 50.0f, 10.0f, 1.57f},
                   {3.0f, 800.0f, 40.0f, 15.0f, 1.57f},
                   {4.5f, 700.0f, 30.0f, 20.0f, 1.57f},
                   {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
        r.deflections = {0.01f,  -0.02f, -0.015f, 0.003f, 0.004f,     0.005f,
                         0.006f, 0.007f, 0.0f,    -0.01f, -0.0012345f};
    };
    stages.sectionReport = [calls](tendra::TendraRun&, int, const tendra::GirderKindResult& r,
                                   const tendra::SectionResult& s) {
        // The control stress stays in t/m² (139500 = 1395 MPa); the report and the rows print
        // it in MPa.
        calls->push_back("section " + std::to_string(s.section) + " " +
                         std::to_string(static_cast<int>(r.controlStress[0])));
    };
    stages.tendonReport = [](tendra::TendraRun&, int, tendra::GirderKindResult& r) {
        r.tendonWeight = 1.23456f;
    };
    stages.shearDeflectionReport = [](tendra::TendraRun&, int, tendra::GirderKindResult& r) {
        r.precastAreaAtSupport = 0.5f;
        r.fullAreaAtSupport = 0.7f;
    };
    return stages;
}

TEST_F(TendraRun, EdgeOnlyRunTakesFiveSectionsInDesignOrderAndConvertsTheRows) {
    UseDeck("small_tgirder.dat", 3);
    std::vector<std::string> calls;
    int code = 0;
    {
        KeepCurrentDir keep;
        code = tendra::PrestressedBeamMain(config() / "Girdova.ini", TestStages(&calls));
    }
    ASSERT_EQ(code, vantry::kEngineSuccess);
    EXPECT_EQ(calls, (std::vector<std::string>{"design 1", "shear 1", "section 5 139500",
                                               "section 4 139500", "section 3 139500",
                                               "section 2 139500", "section 1 139500"}));
    EXPECT_EQ(Progress(),
              (std::vector<std::string>{
                  "  开始边梁配筋计算......", "  边梁配筋计算结束......",
                  "  正在保存边梁计算结果......", "  正在保存跨中截面计算结果......",
                  "  正在保存3/8截面计算结果......", "  正在保存1/4截面计算结果......",
                  "  正在保存1/8截面计算结果......", "  正在保存支点截面计算结果......"}));
    // Every per-section table in design order, every row "边梁".
    const std::string order = "跨中截面,3/8截面,1/4截面,1/8截面,支点截面";
    EXPECT_EQ(Query("SELECT group_concat(截面, ',') FROM 承载能力极限状态抗弯验算表"), order);
    EXPECT_EQ(Query("SELECT group_concat(截面位置, ',') FROM 钢束重心表"), order);
    EXPECT_EQ(Query("SELECT group_concat(截面, ',') FROM 箍筋间距表"), order);
    EXPECT_EQ(Query("SELECT group_concat(DISTINCT 梁号) FROM 钢束应力表"), "边梁");
    EXPECT_EQ(Query("SELECT group_concat(截面特性类别, ',') FROM 截面特性表 "
                    "WHERE 截面位置='跨中截面'"),
              "面积,重心,惯矩");
    // Keys without trailing blanks, as the result views select them.
    EXPECT_EQ(Query("SELECT count(*) FROM 节线特性表 WHERE 梁号='边梁' AND 截面位置='1/8截面'"),
              "3");
    // 250.5 t·m → 2505 kN·m; 100·5 t·m at mid-span → 5000 kN·m.
    EXPECT_EQ(Query("SELECT 结构抗力 || ' ' || 作用效应 || ' ' || 受压区高度 FROM "
                    "承载能力极限状态抗弯验算表 WHERE 截面='跨中截面'"),
              "2505.0 5000.0 0.125");
    // 150, −75, 1234 t/m² → 1.5, −0.75, 12.34 MPa.
    EXPECT_EQ(Query("SELECT 作用短期效应组合应力 || ' ' || 作用长期效应组合应力 || ' ' || "
                    "预加力产生应力 FROM 正常使用极限状态正截面抗裂验算表 LIMIT 1"),
              "1.5 -0.75 12.34");
    EXPECT_EQ(Query("SELECT group_concat(节线号 || ':' || 主拉应力, ',') FROM "
                    "正常使用极限状态斜截面抗裂验算表 WHERE 截面='支点截面'"),
              "1:-0.2,2:-0.1,3:0.05");
    EXPECT_EQ(Query("SELECT typeof(节线) || ' ' || 节线 || ' ' || 砼正应力 || ' ' || 砼主压应力 "
                    "FROM 持久状况应力验算表 LIMIT 1 OFFSET 2"),
              "text 3 8.0 8.125");
    // Control stress 1395 MPa for every tendon; 1200, 1000, 1100 MPa after × 0.01.
    EXPECT_EQ(
        Query("SELECT count(*) || ' ' || min(控制应力) || ' ' || max(控制应力) || ' ' || "
              "max(锚固应力) || ' ' || max(永存应力) || ' ' || max(最大应力) FROM 钢束应力表"),
        "10 1395.0 1395.0 1200.0 1000.0 1100.0");
    // Tendon 1: X1 −0.3, X2 = x5 5, X3 = 20 − 5, X4 = 20 − (−0.3) = 20.3 (20.2999992 in
    // single precision, which the three-decimal cut reads as 20.3); X5 radius 30; Y5
    // 0.15 rad = 8.5943…° cut to 8.59.
    EXPECT_EQ(Query("SELECT X1 || ' ' || Y1 || ' ' || X2 || ' ' || Y2 || ' ' || X3 || ' ' || "
                    "Y3 || ' ' || X4 || ' ' || Y4 || ' ' || X5 || ' ' || Y5 FROM 钢束导线点坐标表 "
                    "WHERE 束号='1'"),
              "-0.3 1.2 5.0 0.1 15.0 0.1 20.3 1.2 30.0 8.59");
    // L/4 = 5: 0.675 and 3.0 are kept, 4.5 + 1 > 5 ends the list; 50 t → 500 kN.
    EXPECT_EQ(Query("SELECT group_concat(截面位置 || ':' || 剪力设计值, ',') FROM "
                    "承载能力极限状态斜截面抗剪表"),
              "0.675:500.0,3.0:400.0");
    EXPECT_EQ(Query("SELECT count(*) || ' ' || 全部恒载及有效应力 FROM 主梁挠度表"), "1 -0.001");
    // No overhang: 20·25 t / 25 kN/m³ = 20 m³ precast, 20·6 / 25 = 4.8 m³ cast in place;
    // 1.23456 t cut to four decimals.
    EXPECT_EQ(Query("SELECT 梁号 || ' ' || 预制梁砼 || ' ' || 现浇砼 || ' ' || 预应力钢束重 "
                    "FROM 材料数量表"),
              "边梁 20.0 4.8 1.2345");
}

TEST_F(TendraRun, TheReportStagesWriteEverySectionAndTheGirderBlocksInLoopOrder) {
    UseDeck("small_tgirder.dat", 3);
    std::vector<std::string> calls;
    tendra::TendraStages stages = TestStages(&calls);
    stages.sectionReport = tendra::WriteSectionReport;
    stages.tendonReport = tendra::WriteTendonReport;
    stages.shearDeflectionReport = tendra::WriteShearDeflectionReport;
    int code = 0;
    {
        KeepCurrentDir keep;
        code = tendra::PrestressedBeamMain(config() / "Girdova.ini", stages);
    }
    ASSERT_EQ(code, vantry::kEngineSuccess);
    const auto lines = GbkLines(report());
    std::vector<std::string> sections;
    for (const auto& l : lines)
        if (l.find("截面号=") != std::string::npos)
            sections.push_back(l.substr(l.find('=') + 1));
    EXPECT_EQ(sections, (std::vector<std::string>{"   5", "   4", "   3", "   2", "   1"}));
    const auto at = [&](const std::string& text) {
        return std::find_if(
                   lines.begin(), lines.end(),
                   [&](const std::string& l) { return l.find(text) != std::string::npos; }) -
               lines.begin();
    };
    EXPECT_LT(at("截面号=   1"), at("跨中截面钢束布置"));
    EXPECT_LT(at("跨中截面钢束布置"), at("承载能力极限状态斜截面抗剪验算"));
    EXPECT_LT(at("承载能力极限状态斜截面抗剪验算"), at("主要材料数量"));
    EXPECT_EQ(Query("SELECT count(*) FROM 材料数量表"), "1");
}

TEST_F(TendraRun, BothGirderKindsComeEdgeFirstWithTheirOwnProgressLines) {
    UseDeck("tgirder30.dat", 3);
    std::vector<std::string> calls;
    int code = 0;
    {
        KeepCurrentDir keep;
        code = tendra::PrestressedBeamMain(config() / "Girdova.ini", TestStages(&calls));
    }
    ASSERT_EQ(code, vantry::kEngineSuccess);
    const std::vector<std::string> progress = Progress();
    ASSERT_EQ(progress.size(), 16u);
    EXPECT_EQ(progress[8], "  开始中梁配筋计算......");
    EXPECT_EQ(progress[15], "  正在保存支点截面计算结果......");
    EXPECT_EQ(Query("SELECT group_concat(梁号, ',') FROM 主梁挠度表"), "边梁,中梁");
    // 节线特性表 holds both kinds' rows, as written after the second design.
    EXPECT_EQ(Query("SELECT group_concat(DISTINCT 梁号) FROM 节线特性表"), "边梁,中梁");
    EXPECT_EQ(Query("SELECT count(*) FROM 节线特性表"), "30");
    // The jacking stress is converted once per girder kind, not twice.
    EXPECT_EQ(Query("SELECT min(控制应力) FROM 钢束应力表 WHERE 梁号='中梁'"), "1395.0");
    // No overhang: 20·25 t / 26 kN/m³ = 19.23077 m³, cut to 19.2307.
    EXPECT_EQ(Query("SELECT 预制梁砼 FROM 材料数量表 WHERE 梁号='中梁'"), "19.2307");
}

TEST_F(TendraRun, ATendonStopLeavesOnlyTheNodeLineTableOfTheFinishedGirderKind) {
    UseDeck("tgirder30.dat", 3);
    std::vector<std::string> calls;
    tendra::TendraStages stages = TestStages(&calls);
    const auto design = stages.designTendons;
    stages.designTendons = [design](tendra::TendraRun& run, int kind, tendra::GirderKindResult& r,
                                    tendra::RowStore& rows) {
        if (kind == 2)
            throw tendra::TendonStop("too few tendons", vantry::kTooFewTendons);
        design(run, kind, r, rows);
    };
    int code = 0;
    {
        KeepCurrentDir keep;
        code = tendra::PrestressedBeamMain(config() / "Girdova.ini", stages);
    }
    EXPECT_EQ(code, vantry::kTooFewTendons);
    EXPECT_EQ(Query("SELECT group_concat(DISTINCT 梁号) FROM 节线特性表"), "边梁");
    EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master WHERE name='钢束应力表'"), "0");
    EXPECT_EQ(Progress().back(), "  开始中梁配筋计算......");
}

}  // namespace
