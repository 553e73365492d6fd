// Armaton run as the main program runs it: the program directory as the current directory
// with input.dat, input1.dat and DR, the project named in the registry; the outcome is the
// exit status, the report and the result tables.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "main/testsupport/ProjectFixture.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "rcengine/tests/SlabRun.h"

namespace {

namespace fs = std::filesystem;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

const fs::path kData = ARMATON_ENGINEIO_DATA;
using armaton::testing::ReadBytes;
using armaton::testing::SlabForces;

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
        const std::string command = "cd '" + work().string() + "' && " + env_ +
                                    "VANTRY_ENGINE_MESSAGES=stdout VANTRY_CONFIG_DIR='" +
                                    config().string() + "' '" + std::string(LARKSPAN_BIN_DIR) +
                                    "/Armaton.dll' >'" + (dir_ / "out.txt").string() + "' 2>'" +
                                    (dir_ / "err.txt").string() + "'";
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
    std::string env_;  // more variables for the engine, "NAME='value' "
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
    // Single reinforcement keeps no top steel, which counts one bar (0 + 1); the bottom bars
    // of 25 mm are the whole bars of the area plus one: n = ⌊A / 4.9087⌋ + 1.
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计 WHERE 上缘钢筋面积=0 AND "
                    "上缘钢筋根数=1"),
              "16");
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计 WHERE 下缘钢筋根数 <= 下缘钢筋面积 / "
                    "4.9087 OR 下缘钢筋根数 - 1 > 下缘钢筋面积 / 4.9087"),
              "0");
    // The shear rows: girder by girder, bent bars 0.505 m apart from h0/2 = 0.2525 m.
    EXPECT_EQ(query("SELECT 抗剪钢筋位置 FROM 抗剪设计 WHERE 梁号=1 LIMIT 1 OFFSET 1"), "0.7575");
}

// The report is named as Forsel, Tendra and the main program name theirs: the file name less
// its last four characters, not bytes, so a name ending in Chinese characters still gives a
// whole name.
TEST_F(ArmatonRun, TheReportNameDropsFourCharactersOfTheProjectFileName) {
    const fs::path chinese = dir_.path() / "桥梁一号二三四五";
    fs::rename(project_, chinese);
    project_ = chinese;
    vantry::Registry(config() / "registry.ini")
        .write("\\Software\\Vantry\\Current Database File", "1", project_.string());
    const Outcome o = RunEngine();
    EXPECT_EQ(o.status, 232) << o.err;
    EXPECT_TRUE(fs::exists(work() / "桥梁一号配筋计算结果.txt"));
}

// A report the disk cannot take does not stop the design: the tables are written. The slab's
// report fits the write buffer, so its loss shows only when the report is closed, and is said.
TEST_F(ArmatonRun, AReportTheDiskCannotTakeIsSaidAndTheTablesAreStillWritten) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", report());
    const Outcome o = RunEngine();
    EXPECT_EQ(o.status, 232) << o.err;
    EXPECT_NE(o.err.find("配筋计算结果.txt"), std::string::npos) << o.err;
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计"), "16");
    EXPECT_EQ(query("SELECT group_concat(梁号, ',') FROM 抗裂设计"), "1,2,3,4");
}

// Two instances of one user: the registry names the project the other instance opened last;
// the instance computing names its own in Girdova.ini of its working directory.
TEST_F(ArmatonRun, WithAWorkingDirectoryOfItsOwnTheProjectComesFromItsSettingsFile) {
    const fs::path other = dir_ / "other.vty";
    fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "examples" / "slab10.vty", other);
    vantry::Registry(config() / "registry.ini")
        .write("\\Software\\Vantry\\Current Database File", "1", other.string());
    vantry::IniFile(work() / "Girdova.ini")
        .writeString("Current Database File", "CurrentDatabaseFile", project_.string());
    env_ = "VANTRY_WORK_DIR='" + work().string() + "' ";

    ASSERT_EQ(RunEngine().status, 232);
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计"), "16");
    EXPECT_EQ(QueryText(other, "SELECT count(*) FROM sqlite_master WHERE name='正截面抗弯设计'"),
              "0");
    EXPECT_TRUE(fs::exists(report()));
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

// Replaces the first `from` in a file of the program directory by `to`.
void Edit(RunSetup& t, const char* file, const std::string& from, const std::string& to) {
    std::string text = ReadBytes(t.work() / file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(t.work() / file, std::ios::binary) << text;
}

void EditLine(RunSetup& t, const char* file, int line, const std::string& to) {
    std::string text = ReadBytes(t.work() / file);
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = text.find('\n', start) + 1;
    text.replace(start, text.find('\r', start) - start, to);
    std::ofstream(t.work() / file, std::ios::binary) << text;
}

void WriteForces(RunSetup& t, const armaton::testing::ForceEdit& edit) {
    std::ofstream(t.work() / "DR", std::ios::binary) << SlabForces(edit);
}

TEST(ArmatonRunFailure, EveryFailureEndsWithAFailureCodeAndAReportLine) {
    const std::string heights = "0,0.08,0.13,0.42,0.47,0.55,";
    const std::string widths = "0.99,0.99,0.39,0.39,0.99,0.99,";
    struct Case {
        const char* what;
        std::function<void(RunSetup&)> spoil;
        int status;
        const char* said;       // in the report line and on stderr
        bool designed = false;  // the design was reported before the failure
        const char* out = "";   // the message box's text, on stdout without a display
    } cases[] = {
        {"no input.dat", [](RunSetup& t) { fs::remove(t.work() / "input.dat"); }, 2, "input.dat"},
        {"no input1.dat", [](RunSetup& t) { fs::remove(t.work() / "input1.dat"); }, 2,
         "input1.dat"},
        {"no DR", [](RunSetup& t) { fs::remove(t.work() / "DR"); }, 2, "DR"},
        {"C15", [](RunSetup& t) { EditLine(t, "input1.dat", 1, "C15"); }, 2, "input1.dat 第1行"},
        {"malformed value", [](RunSetup& t) { Edit(t, "input.dat", "26,25,24", "2x,25,24"); }, 2,
         "input.dat 第8行"},
        {"asterisks in DR",
         [](RunSetup& t) {
             std::string text = SlabForces();
             text.replace(text.find("   320.00"), 9, "*********");
             std::ofstream(t.work() / "DR", std::ios::binary) << text;
         },
         2, "DR 第12行"},
        // Values no girder can have.
        {"a 10 m cover on a 0.55 m slab", [](RunSetup& t) { EditLine(t, "input1.dat", 4, "10"); },
         2, "input1.dat 第4行: 重心至梁底的距离(m)为10,不小于边梁第1截面的高度0.55 m"},
        {"a cover of 0", [](RunSetup& t) { EditLine(t, "input1.dat", 4, "0"); }, 2,
         "input1.dat 第4行: 重心至梁底的距离(m)第1个值(重心至梁底的距离(m))为0,应在0.01与10之间"},
        {"all heights 0", [&](RunSetup& t) { Edit(t, "input.dat", heights, "0,0,0,0,0,0,"); }, 2,
         "input.dat 第16行: "
         "边梁截面数据的第1截面至下缘高度第6个值(至下缘高度(m))为0,不高于第一个值0,"
         "截面应有高度"},
        {"heights out of order",
         [&](RunSetup& t) { Edit(t, "input.dat", heights, "0,0.08,0.42,0.13,0.47,0.55,"); }, 2,
         "input.dat 第16行: "
         "边梁截面数据的第1截面至下缘高度第4个值(至下缘高度(m))为0.13,小于前一个值"
         "0.42,应由下往上排列"},
        {"all widths 0", [&](RunSetup& t) { Edit(t, "input.dat", widths, "0,0,0,0,0,0,"); }, 2,
         "input.dat 第19行: 边梁截面数据的第1截面初始宽度第1个值(初始宽度(m))为0"},
        {"chord width 0", [](RunSetup& t) { Edit(t, "input.dat", "0.99,0.99,\r", "0,0.99,\r"); }, 2,
         "input.dat 第13行: 边梁截面数据的计算宽度第1个值(上缘计算宽度(m))为0"},
        {"stations in the wrong order",
         [](RunSetup& t) { Edit(t, "input.dat", "0,4.8,", "4.8,0,"); }, 2,
         "input.dat 第9行: 边梁截面数据的截面变化点位置第2个值(距左支点的距离(m))为0"},
        {"a moment of 1e30 in DR", [](RunSetup& t) { Edit(t, "DR", "   320.00", "   1.0e30"); }, 2,
         "DR 第12行: 弯矩第5个数\"   1.0e30\"超出F9.2的宽度(应在-99999.99与999999.99之间)"},
        {"no short-term moment at mid-span",
         [](RunSetup& t) {
             WriteForces(t, [](int k, int g, int r, double(&v)[5]) {
                 if (k == 1 && g == 2 && r == 14)
                     v[4] = 0;
             });
         },
         2, "DR 第31行: 第2号梁跨中的作用短期效应组合弯矩为0 kN·m,应大于0"},
        {"a negative long-term moment at mid-span",
         [](RunSetup& t) {
             WriteForces(t, [](int k, int g, int r, double(&v)[5]) {
                 if (k == 1 && g == 1 && r == 17)
                     v[4] = -5;
             });
         },
         2, "DR 第17行: 第1号梁跨中的作用长期效应组合弯矩为-5 kN·m,不应小于0"},
        {"no shear at h0/2",
         [](RunSetup& t) {
             WriteForces(t, [](int k, int g, int r, double(&v)[5]) {
                 if (k == 2 && g == 3 && r == 12) {
                     v[1] = -2000;  // from 400 kN at the support to 0 at 0.2525 m
                 }
             });
         },
         2, "DR 第114行: 第3号梁距支点0.2525 m处的设计剪力为", true},
        // Files that are not the project.
        {"no project", [](RunSetup& t) { fs::remove(t.project_); }, 3, "数据库连接失败", true,
         "数据库连接失败!\n"},
        {"an empty file", [](RunSetup& t) { std::ofstream(t.project_, std::ios::trunc); }, 3,
         "不是项目数据库", true},
        {"a database of another program",
         [](RunSetup& t) {
             fs::remove(t.project_);
             sqlite3* db = nullptr;
             sqlite3_open(t.project_.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE other (x int);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         3, "不是项目数据库", true},
        {"a project without 控制信息",
         [](RunSetup& t) { vantry::testing::ExecSql(t.project_, "DROP TABLE [控制信息];"); }, 3,
         "不是项目数据库", true},
        {"a path longer than SQLite opens",
         [](RunSetup& t) {
             fs::path deep = t.dir_.path();
             while (deep.string().size() < 600)
                 deep /= std::string(100, 'd');
             fs::create_directories(deep);
             t.project_ = deep / "p.vty";
             fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "examples" / "slab10.vty", t.project_);
             vantry::Registry(t.config() / "registry.ini")
                 .write("\\Software\\Vantry\\Current Database File", "1", t.project_.string());
         },
         3, "字节,数据库只能打开约512字节以内的路径)", true, "数据库连接失败!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunSetup t;
        c.spoil(t);
        const std::string before = fs::exists(t.project_) ? ReadBytes(t.project_) : "";
        const Outcome o = t.RunEngine();
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_EQ(o.out, c.out);
        const fs::path report = c.what == std::string("a path longer than SQLite opens")
                                    ? t.work() / "p配筋计算结果.txt"
                                    : t.report();
        const std::string text = vantry::GbkToUtf8Lossy(ReadBytes(report));
        EXPECT_NE(text.find("计算中止"), std::string::npos) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        if (c.designed && c.status == 3) {
            // The tables fail after the last girder: the report keeps the whole design, and
            // the failure line comes after it.
            const std::size_t lastGirder = text.find("梁号4");
            ASSERT_NE(lastGirder, std::string::npos) << text;
            EXPECT_EQ(text.substr(0, 33), std::string(31, ' ') + "**");
            EXPECT_GT(text.find("计算中止"), text.find("斜筋的面积", lastGirder));
        }
        // Nothing of the run reached the file named as the project.
        if (fs::exists(t.project_)) {
            EXPECT_TRUE(ReadBytes(t.project_) == before) << "the project file was changed";
        }
    }
}

TEST_F(ArmatonRun, ASectionTooSmallForItsMomentHasNoAreasInTheTable) {
    // Girder 1 at mid-span, M = 5000 kN·m: even the whole effective depth of the slab in
    // compression carries less (0.001 · 5000 / 13.8 = 0.362 m³ against A · e of about
    // 0.07 m³).
    WriteForces(*this, [](int k, int g, int r, double(&v)[5]) {
        if (k == 1 && g == 1 && r == 12)
            v[4] = 5000;
    });
    ASSERT_EQ(RunEngine().status, 232);
    EXPECT_NE(reportText().find("5号截面:(距支点距离4.8 m)\r\n\r\n"
                                "截面高度不够，请增大截面尺寸或提高混凝土等级\r\n"),
              std::string::npos);
    EXPECT_EQ(query("SELECT quote(上缘钢筋面积) || quote(上缘钢筋根数) || quote(下缘钢筋面积) || "
                    "quote(下缘钢筋根数) FROM 正截面抗弯设计 WHERE 梁号=1 AND 截面='1/2截面'"),
              "NULLNULLNULLNULL");
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计 WHERE 下缘钢筋面积 IS NULL"), "1");
    EXPECT_EQ(query("SELECT count(*) FROM 正截面抗弯设计 WHERE 下缘钢筋面积 >= 1000 OR "
                    "下缘钢筋根数 >= 100"),
              "0");
    // The shear design takes the crack-design area, 22.8407 cm² (see the slab worked by
    // hand), the mid-span section having none: P = 100 · 22.8407 / (1e4 · 0.39 · 0.505) =
    // 1.15972, Sv = 1.21 · 0.002 · (2 + 0.6 P) · √30 · 1.005 · 195 · 0.39 · 0.505² · 1e6 /
    // 227.375² = 13.472 cm.
    EXPECT_NEAR(std::stod(query("SELECT DISTINCT 箍筋间距 FROM 抗剪设计 WHERE 梁号=1")), 13.472,
                0.002);
}

}  // namespace
