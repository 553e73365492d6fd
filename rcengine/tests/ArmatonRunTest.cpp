// Armaton run as the main program runs it: the program directory as the current directory
// with input.dat, input1.dat and DR, the project named in the registry; the outcome is the
// exit status, the report and the result tables.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "main/testsupport/ProjectFixture.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

namespace {

namespace fs = std::filesystem;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

const fs::path kData = ARMATON_ENGINEIO_DATA;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The forces of the four computed girders of the slab example: basic combination moments
// 0, 150, 250, 300, 320 kN·m along the half span, 200 and 150 kN·m short- and long-term at
// mid-span, basic shears 400 down to 0 kN.
std::string SlabForces() {
    std::string text;
    auto line = [&](const double(&v)[5]) {
        text += "    ";
        for (double x : v) {
            char field[16];
            std::snprintf(field, sizeof field, "%9.2f", x);
            text += field;
        }
        text += "\r\n";
    };
    const double zero[5] = {0, 0, 0, 0, 0};
    const double moment[5] = {0, 150, 250, 300, 320};
    const double shortTerm[5] = {0, 90, 150, 180, 200};
    const double longTerm[5] = {0, 70, 110, 140, 150};
    const double shear[5] = {400, 300, 200, 100, 0};
    for (int kind = 1; kind <= 3; ++kind)
        for (int g = 1; g <= 4; ++g)
            for (int r = 1; r <= 17; ++r) {
                if (kind == 1 && r == 12)
                    line(moment);
                else if (kind == 1 && r == 14)
                    line(shortTerm);
                else if (kind == 1 && r == 17)
                    line(longTerm);
                else if (kind == 2 && r == 12)
                    line(shear);
                else
                    line(zero);
            }
    return text;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A program directory, a configuration directory and a copy of the slab example project.
class RunSetup {
  public:
    RunSetup() {
        fs::create_directories(work());
        fs::create_directories(config());
        project_ = dir_ / "桥;一.vty";
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "examples" / "slab10.vty", project_);
        vantry::Registry(config() / "registry.ini")
            .write("\\Software\\Vantry\\Current Database File", "1", project_.string());
        fs::copy_file(kData / "slab10.dat", work() / "input.dat");
        fs::copy_file(kData / "slab10_input1.dat", work() / "input1.dat");
        std::ofstream(work() / "DR", std::ios::binary) << SlabForces();
    }

    fs::path work() const { return dir_ / "work"; }
    fs::path config() const { return dir_ / "config"; }
    fs::path report() const { return work() / "桥;一配筋计算结果.txt"; }

    Outcome RunEngine() {
        const std::string command =
            "cd '" + work().string() + "' && VANTRY_ENGINE_MESSAGES=stdout VANTRY_CONFIG_DIR='" +
            config().string() + "' '" + std::string(LARKSPAN_BIN_DIR) + "/Armaton.dll' >'" +
            (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome o;
        if (raw != -1 && WIFEXITED(raw))
            o.status = WEXITSTATUS(raw);
        o.out = ReadBytes(dir_ / "out.txt");
        o.err = ReadBytes(dir_ / "err.txt");
        return o;
    }
    std::string query(const std::string& sql) const { return QueryText(project_, sql); }
    std::string reportText() const { return vantry::GbkToUtf8Lossy(ReadBytes(report())); }

    TempDir dir_;
    fs::path project_;
};

class ArmatonRun : public testing::Test, public RunSetup {};

TEST_F(ArmatonRun, ACompleteRunWritesReportAndTablesAndEndsWith1000) {
    vantry::testing::ExecSql(project_,
                             "CREATE TABLE [抗裂设计] (x text); "
                             "INSERT INTO [抗裂设计] VALUES ('old');");
    const Outcome o = RunEngine();
    ASSERT_EQ(o.status, 232) << o.err;  // 1000 in the low 8 bits
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "普通钢筋混凝土梁计算完成\n");

    const std::string bytes = ReadBytes(report());
    const std::string stars = std::string(31, ' ') + std::string(24, '*') + "\r\n";
    EXPECT_EQ(bytes.substr(0, stars.size()), stars);
    const std::string text = reportText();
    EXPECT_NE(text.find("\r\n\t\t\t" + std::string(18, ' ') + "梁号4\r\n"), std::string::npos);
    EXPECT_NE(text.find("2号截面:(距支点距离1.2 m)\r\n\r\n下缘钢筋面积"), std::string::npos);
    EXPECT_NE(text.find("5号截面:(距支点距离4.8 m)"), std::string::npos);
    EXPECT_NE(text.find("箍筋间距"), std::string::npos);
    EXPECT_NE(text.find(" cm\r\n"), std::string::npos);
    EXPECT_EQ(text.find("梁号5"), std::string::npos);  // a symmetric deck of 8: girders 1 to 4

    EXPECT_EQ(query("SELECT group_concat(name || ' ' || lower(type), ',') FROM "
                    "pragma_table_info('正截面抗弯设计')"),
              "梁号 int,截面 nchar varying(10),上缘钢筋面积 double,上缘钢筋根数 int,"
              "下缘钢筋面积 double,下缘钢筋根数 int");
    EXPECT_EQ(query("SELECT group_concat(name, ',') FROM pragma_table_info('抗裂设计')"),
              "梁号,下缘钢筋面积,下缘钢筋根数,配筋率");
    EXPECT_EQ(query("SELECT group_concat(name, ',') FROM pragma_table_info('抗剪设计')"),
              "梁号,箍筋间距,抗剪钢筋位置,抗剪钢筋面积,抗剪钢筋根数");
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计"), "16");
    EXPECT_EQ(query("SELECT group_concat(截面, ',') FROM 正截面抗弯设计 WHERE 梁号=2"),
              "1/8截面,1/4截面,3/8截面,1/2截面");
    EXPECT_EQ(query("SELECT group_concat(梁号, ',') FROM 抗裂设计"), "1,2,3,4");
    // Single reinforcement keeps no top steel and no top bars; the bottom bars of 25 mm
    // cover the area: n = ceil(A / 4.9087).
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计 WHERE 上缘钢筋面积=0 AND "
                    "上缘钢筋根数=0"),
              "16");
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计 WHERE 下缘钢筋根数 < 下缘钢筋面积 / "
                    "4.9087 OR 下缘钢筋根数 - 1 >= 下缘钢筋面积 / 4.9087"),
              "0");
    // The shear rows: girder by girder, bent bars 0.505 m apart from h0/2 = 0.2525 m.
    EXPECT_EQ(query("SELECT 抗剪钢筋位置 FROM 抗剪设计 WHERE 梁号=1 LIMIT 1 OFFSET 1"), "0.7575");
}

TEST_F(ArmatonRun, TheSlabGirderWorkedByHand) {
    // The hollow slab: node lines 0, 0.08, 0.13, 0.42, 0.47, 0.55 m with widths 0.99, 0.99,
    // 0.39, 0.39, 0.99, 0.99 m at both stations; C30 (fcd 13.8, ftd 1.39), HRB335 (fsd 280),
    // d = 25 mm, a = 0.045 m, so h0 = 0.505 m; ξ = 0.6, Wmax = 0.2 mm, no overlap,
    // Asv = 1.005 cm², fsv = 195 MPa; L = 9.6 m.
    ASSERT_EQ(RunEngine().status, 232);
    auto number = [&](const std::string& sql) { return std::stod(query(sql)); };

    // Mid-span, M = 320 kN·m, the block in the 0.08 m top slab: 13.8 · 0.99 · x · (0.505 −
    // x/2) = 0.32, x = 0.048733 m; As = 13.8e4 · 0.99 · x / 280 = 23.778 cm², 5 bars of
    // 4.909 cm². The bisection stops within 1e-5 m³ of the moment: 0.05 % of the area.
    EXPECT_NEAR(number("SELECT 下缘钢筋面积 FROM 正截面抗弯设计 WHERE 梁号=1 AND 截面='1/2截面'"),
                23.778, 0.012);
    EXPECT_EQ(query("SELECT 下缘钢筋根数 FROM 正截面抗弯设计 WHERE 梁号=1 AND 截面='1/2截面'"),
              "5");
    // L/8, M = 150: x = 0.022231 m, As = 10.847 cm².
    EXPECT_NEAR(number("SELECT 下缘钢筋面积 FROM 正截面抗弯设计 WHERE 梁号=1 AND 截面='1/8截面'"),
                10.847, 0.006);

    // Crack: b = 0.39, hf = (0.55 − 0.42)/2 = 0.065, bf = 0.99 (bottom chord),
    // D = 0.505 · 0.39 + 0.6 · 0.065 = 0.23595 m²; C2 = 1 + 0.5 · 150/200 = 1.375;
    // k = 10/2359.5, t = −10 · 1.375 · 200 · 55 / (0.87 · 0.505 · 0.2 · 2e5) = −8.60647;
    // As = (√(0.0784 − 4kt) − 0.28)/(2k) = 22.8407 cm², ρ = 0.009680.
    EXPECT_EQ(query("SELECT 下缘钢筋面积 || ',' || 下缘钢筋根数 || ',' || 配筋率 FROM 抗裂设计 "
                    "WHERE 梁号=1"),
              "22.8407,5,0.0097");

    // Shear: Vu = 510 √30 · 0.39 · 0.505 = 550.2 > 400 > Vl = 500 · 1.39 · 0.19695 = 136.9.
    // At h0/2: Vd = 400 − 100 · 0.2525/1.2 = 378.958, Vcs = 227.375 kN. As = 23.778 (the
    // mid-span area is above the crack area), P = 100 · As / (1e4 · 0.19695) = 1.2073;
    // Sv = 1.21 · 0.002 · (2 + 0.6 P) · √30 · 1.005 · 195 · 0.39 · 0.505² · 1e6 / Vcs² = 13.615.
    EXPECT_NEAR(number("SELECT DISTINCT 箍筋间距 FROM 抗剪设计 WHERE 梁号=1"), 13.615, 0.002);
    // Bent bars every 0.505 m from 0.2525 m while V ≥ Vcs: V = 378.958, 336.875, 294.792,
    // 252.708 kN (210.625 at 2.2725 m ends it); A = 10 · 0.4 · V / (0.75 · 280 · sin 45°).
    EXPECT_EQ(
        query("SELECT group_concat(抗剪钢筋位置 || ':' || 抗剪钢筋面积 || ':' || 抗剪钢筋根数, "
              "' ') FROM 抗剪设计 WHERE 梁号=1"),
        "0.2525:10.2082:3 0.7575:9.0745:2 1.2625:7.9409:2 1.7675:6.8073:2");

    // The report carries the same design.
    const std::string text = reportText();
    EXPECT_NE(text.find("抗裂计算结果,钢筋面积:22.8407 cm2\r\n"), std::string::npos);
    EXPECT_NE(text.find("距支点距离0.2525 m斜筋的面积10.2082 cm2\r\n"), std::string::npos);
}

TEST(ArmatonRunFailure, EveryFailureEndsWithAFailureCodeAndAReportLine) {
    struct Case {
        const char* what;
        std::function<void(RunSetup&)> spoil;
        int status;
        const char* said;       // in the report line and on stderr
        bool designed = false;  // the design was reported before the failure
    } cases[] = {
        {"no input.dat", [](RunSetup& t) { fs::remove(t.work() / "input.dat"); }, 2, "input.dat"},
        {"no input1.dat", [](RunSetup& t) { fs::remove(t.work() / "input1.dat"); }, 2,
         "input1.dat"},
        {"no DR", [](RunSetup& t) { fs::remove(t.work() / "DR"); }, 2, "DR"},
        {"C15",
         [](RunSetup& t) {
             std::string text = ReadBytes(t.work() / "input1.dat");
             text.replace(0, 3, "C15");
             std::ofstream(t.work() / "input1.dat", std::ios::binary) << text;
         },
         2, "input1.dat 第1行"},
        {"malformed value",
         [](RunSetup& t) {
             std::string deck = ReadBytes(t.work() / "input.dat");
             deck.replace(deck.find("26,25,24"), 2, "2x");
             std::ofstream(t.work() / "input.dat", std::ios::binary) << deck;
         },
         2, "input.dat 第8行"},
        {"asterisks in DR",
         [](RunSetup& t) {
             std::string text = SlabForces();
             text.replace(text.find("   320.00"), 9, "*********");
             std::ofstream(t.work() / "DR", std::ios::binary) << text;
         },
         2, "DR 第12行"},
        {"no project", [](RunSetup& t) { fs::remove(t.project_); }, 3, "数据库连接失败", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunSetup t;
        c.spoil(t);
        const Outcome o = t.RunEngine();
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
        const std::string text = t.reportText();
        EXPECT_NE(text.find("计算中止"), std::string::npos) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        if (c.designed) {
            // The tables fail after the last girder: the report keeps the whole design, and
            // the failure line comes after it.
            const std::size_t lastGirder = text.find("梁号4");
            ASSERT_NE(lastGirder, std::string::npos) << text;
            EXPECT_EQ(text.substr(0, 33), std::string(31, ' ') + "**");
            EXPECT_GT(text.find("计算中止"), text.find("斜筋的面积", lastGirder));
        }
        if (fs::exists(t.project_)) {
            EXPECT_EQ(t.query("SELECT count(*) FROM sqlite_master WHERE name IN "
                              "('正截面抗弯设计','抗裂设计','抗剪设计')"),
                      "0");
        }
    }
}

}  // namespace
