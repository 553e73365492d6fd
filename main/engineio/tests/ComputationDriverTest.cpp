// The computation driver with fake engines: shell scripts written into a temporary program
// directory and started through the real launcher, or, where timing must be exact, engines
// inside the test process.
#include "main/engineio/ComputationDriver.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QLocale>
#include <QSqlDatabase>
#include <QTime>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "DeckTestSupport.h"
#include "main/project/ProjectCompaction.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ReadOnlyProject.h"
#include "main/project/ReportOrigins.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/FileLock.h"
#include "platform/Gbk.h"
#include "platform/WorkDir.h"

using namespace vantry;
using namespace vantry::engineio;
using vantry::engineio::testing::DataFile;
using vantry::engineio::testing::DeckLines;
using vantry::engineio::testing::ExampleSql;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;
namespace fs = std::filesystem;

namespace {

const QString kConn = QStringLiteral("driver-test");

using vantry::testing::ReadBytes;

void Touch(const fs::path& p, const std::string& text = "x\n") {
    std::ofstream(p, std::ios::binary) << text;
}

// A shell printf argument that writes the text in GBK followed by CR LF.
std::string PrintfGbkLine(const std::string& utf8) {
    std::string out = "printf '";
    for (const unsigned char c : Utf8ToGbk(utf8)) {
        if (c >= 0x80 || c == '\'' || c == '\\' || c == '%') {
            char oct[8];
            std::snprintf(oct, sizeof oct, "\\%03o", c);
            out += oct;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\\r\\n'";
}

// Writes an engine script into the program directory. Forsel and Tendra run in the test's
// current directory, so the scripts change to the program directory first, as the engines
// do with the directory of Girdova.ini.
void WriteEngine(const fs::path& dir, const char* name, const std::string& body) {
    const fs::path file = dir / name;
    std::ofstream(file) << "#!/bin/sh\ncd '" << dir.string() << "' || exit 9\n" << body << "\n";
    ::chmod(file.c_str(), 0755);
}

// Lines appended to a progress file, then an exit status.
std::string EngineBody(const char* progressFile, const std::vector<std::string>& lines,
                       const std::string& ending) {
    std::string body;
    for (const auto& line : lines)
        body += PrintfGbkLine(line) + " >> " + progressFile + "\n";
    return body + ending;
}

class FakeHost : public ComputationHost {
  public:
    QSqlDatabase db;
    QStringList log;
    QStringList messages;
    QStringList errors;         // "caption|text"
    QStringList events;         // settings, deck, restored, compact, pages
    int computeBeamCount = -1;  // as the deck (or the restored project) reported it
    int keepAlives = 0;
    int progress = -1;
    QDateTime clock = QDateTime(QDate(2024, 5, 6), QTime(9, 30, 0));
    std::function<void()> onKeepAlive;
    std::function<void()> onExport;

    // The connection of the test, taken again once the driver has closed and reopened it.
    QSqlDatabase database() override {
        if (!db.isOpen())
            db = QSqlDatabase::database(kConn, false);
        return db;
    }
    void addLogLine(const QString& line) override { log << line; }
    void clearLog() override { log.clear(); }
    void keepAlive() override {
        ++keepAlives;
        if (onKeepAlive)
            onKeepAlive();
    }
    void setProgress(int position) override { progress = position; }
    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text, const QString& caption) override {
        errors << caption + u'|' + text;
    }
    void writeEngineSettings() override { events << QStringLiteral("settings"); }
    void deckWritten(const DeckSummary& summary) override {
        events << QStringLiteral("deck");
        computeBeamCount = summary.computeBeamCount;
        if (onExport)
            onExport();
    }
    void projectRestored(int count) override {
        events << QStringLiteral("restored");
        computeBeamCount = count;
    }
    void projectNotRestored() override { events << QStringLiteral("not restored"); }
    void releaseStatements() override { db = QSqlDatabase(); }
    std::function<void()> onCompact;
    void compactProjectDatabase() override {
        events << QStringLiteral("compact");
        if (onCompact)
            onCompact();
    }
    void showResultPages() override { events << QStringLiteral("pages"); }
    QDateTime now() override { return clock; }
};

// A program directory holding a project, the host on its connection and the driver.
class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override {
        host.db = QSqlDatabase();
        CloseProjectDatabase(kConn);
    }

    // The T-girder example, which writes a whole deck, changed by sql.
    void open(const std::string& sql = {}) {
        project = MakeProject(dir.path(), ExampleSql("tgirder30") + sql);
        host.db = OpenProjectDatabase(QString::fromStdString(project.string()), kConn);
    }
    RunEnd run() {
        ComputationDriver driver(host, launcher, dir.path());
        driver.setPollInterval(std::chrono::milliseconds(5));
        return driver.run();
    }
    bool exists(const char* name) const { return fs::exists(dir / name); }

    TempDir dir;
    fs::path project;
    FakeHost host;
    SpawnLauncher launcher;
};

const char* const kRc = "update 控制信息 set 结构类型='钢筋混凝土结构';";

}  // namespace

// ---- Pure rules -------------------------------------------------------------------------

TEST(CodeAndGrade, BelongTogetherOnlyWithinTheirCode) {
    struct Case {
        const char* code;
        const char* grade;
        bool matches;
    };
    const Case cases[] = {
        {"2004桥梁规范", "公路I级", true},
        {"2004桥梁规范", "公路II级", true},
        {"2004桥梁规范", "城市A级", true},
        {"2004桥梁规范", "城市B级", true},
        {"2004桥梁规范", "汽车-20级", false},
        {"2004桥梁规范", "", false},
        {"2004桥梁规范", "公路i级", false},
        {"85桥梁规范", "公路I级", false},
        {"85桥梁规范", "城市B级", false},
        {"85桥梁规范", "汽车-超20级", true},
        {"85桥梁规范", "", true},
        {"", "公路II级", true},
        {"", "汽车-20级", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeMatchesGrade(QString::fromUtf8(c.code), QString::fromUtf8(c.grade)),
                  c.matches)
            << c.code << " / " << c.grade;
}

TEST(TimeLines, LongTimeFormatWithoutZone) {
    EXPECT_EQ(FormatTimeOfDay(QTime(0, 0, 42), QLocale::c()), QStringLiteral("00:00:42"));
    EXPECT_EQ(FormatTimeOfDay(QTime(14, 5, 9), QLocale(QLocale::Chinese, QLocale::China)),
              QStringLiteral("14:05:09"));
    EXPECT_EQ(FormatTimeOfDay(QTime(0, 0, 42), QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("12:00:42 AM"));
}

// The elapsed line's time: the long time format of the locale, without AM/PM (the hours count
// from 0) and with whole hours, so that 42 s read "0:00:42" where the hours have one digit.
TEST(TimeLines, ElapsedTimeAsATime) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);  // "h:mm:ss AP"
    const struct {
        qint64 seconds;
        QLocale locale;
        const char* text;
    } cases[] = {
        {42, us, "0:00:42"},
        {3725, us, "1:02:05"},
        {13 * 3600, us, "13:00:00"},
        {25 * 3600 + 61, us, "25:01:01"},  // a day and more does not wrap
        {42, QLocale::c(), "00:00:42"},
        {42, QLocale(QLocale::Chinese, QLocale::China), "00:00:42"},
        {0, us, "0:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatElapsedTime(c.seconds, c.locale), QString::fromUtf8(c.text))
            << c.seconds << " " << c.locale.name().toStdString();
}

// The compute date: the locale's short date and long time, a blank between them.
TEST(TimeLines, ComputeDateInTheLocalesShortDateAndLongTime) {
    const QDateTime moment(QDate(2024, 5, 6), QTime(10, 20, 30));
    EXPECT_EQ(CalculationDateText(moment, QLocale(QLocale::Chinese, QLocale::China)),
              QStringLiteral("2024/5/6 10:20:30"));
    EXPECT_EQ(CalculationDateText(moment, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("5/6/24 10:20:30 AM"));
    // A locale whose date GBK cannot write gives the C locale's: the deck can carry it.
    const QString arabic = CalculationDateText(moment, QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(arabic, CalculationDateText(moment, QLocale::c()));
    EXPECT_NO_THROW(Utf8ToGbk(arabic.toStdString())) << arabic.toStdString();
    // The Chinese locales' own texts, with their 上午/下午, go into the GBK deck as they are.
    const QDateTime evening(QDate(2024, 12, 31), QTime(22, 5, 9));
    for (const QLocale::Territory territory :
         {QLocale::China, QLocale::Taiwan, QLocale::HongKong, QLocale::Singapore}) {
        const QLocale chinese(QLocale::Chinese, territory);
        const QString text = CalculationDateText(evening, chinese);
        EXPECT_NE(text, CalculationDateText(evening, QLocale::c())) << text.toStdString();
        EXPECT_EQ(GbkToUtf8(Utf8ToGbk(text.toStdString())), text.toStdString());
    }
}

TEST(ProgressLines, LongLinesArriveInPiecesOf255Bytes) {
    const std::string ascii(300, 'a');
    const auto pieces = SplitProgressLine(ascii);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], std::string(255, 'a'));
    EXPECT_EQ(pieces[1], std::string(45, 'a'));

    EXPECT_EQ(SplitProgressLine(std::string(255, 'b')).size(), 1u);
    EXPECT_EQ(SplitProgressLine(std::string(510, 'b')).size(), 2u);
    ASSERT_EQ(SplitProgressLine("").size(), 1u);
    EXPECT_EQ(SplitProgressLine("")[0], "");

    // 254 ASCII bytes and a double-byte character: the character is not cut in two.
    const std::string zhong = Utf8ToGbk("中");
    const auto mixed = SplitProgressLine(std::string(254, 'c') + zhong + "d");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0], std::string(254, 'c'));
    EXPECT_EQ(mixed[1], zhong + "d");
}

TEST(ProgressLines, TailReadsCompleteLinesAndTheRestAtTheEnd) {
    TempDir dir;
    const fs::path file = dir / "process1.txt";
    ProgressTail tail(file);
    EXPECT_TRUE(tail.read(false).empty());  // not created yet

    std::ofstream out(file, std::ios::binary);
    out << "  one\r\n  tw" << std::flush;
    EXPECT_EQ(tail.read(false), std::vector<std::string>{"  one"});
    out << "o\n\n  thr" << std::flush;
    EXPECT_EQ(tail.read(false), (std::vector<std::string>{"  two", ""}));
    out << "ee" << std::flush;
    EXPECT_EQ(tail.read(true), std::vector<std::string>{"  three"});
    EXPECT_TRUE(tail.read(true).empty());
}

// ---- Before any engine ------------------------------------------------------------------

TEST_F(DriverTest, EightyFiveCodeWithA2004GradeIsRefusedBeforeAnythingIsDropped) {
    open(
        "update 控制信息 set 采用规范='85桥梁规范'; update 荷载信息 set 汽车荷载等级='公路I级';"
        "create table 内力表 (x int);");
    WriteEngine(dir.path(), "Forsel.dll", "touch forsel-ran; exit 232");

    EXPECT_EQ(run(), RunEnd::Refused);
    EXPECT_EQ(host.messages,
              QStringList{QStringLiteral("汽车荷载等级与规范不符,请重新选择汽车荷载!")});
    EXPECT_TRUE(TableExists(host.db, QStringLiteral("内力表")));
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(host.events.isEmpty());
    EXPECT_FALSE(exists("forsel-ran"));
}

// A concrete grade without strengths: refused before the deck and the drops, naming the table
// and the grade; the last computation's results stay.
TEST_F(DriverTest, AnUnknownConcreteGradeIsRefusedBeforeAnythingIsDropped) {
    const QString unknown = QStringLiteral(
        "上构材料信息中的预制梁混凝土强度等级“C90”不是C15至C80之一，请在材料信息中选择混凝土强度"
        "等级");
    // A reinforced-concrete girder needs a grade the reinforced-concrete engine designs with.
    const auto notDesigned = [](const char* grade) {
        return QStringLiteral(
                   "上构材料信息中的预制梁混凝土强度等级“%1”不在C20至C70之间，普通钢筋"
                   "混凝土梁无法设计，请在材料信息中选择C20至C70之一")
            .arg(QString::fromUtf8(grade));
    };
    const struct {
        const char* structure;
        const char* grade;
        QString message;
    } cases[] = {
        {"预应力混凝土结构", "C90", unknown},
        {"钢筋混凝土结构", "C90", unknown},
        {"钢筋混凝土结构", "C15", notDesigned("C15")},
        {"钢筋混凝土结构", "C75", notDesigned("C75")},
        {"钢筋混凝土结构", "C80", notDesigned("C80")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.structure) + " " + c.grade);
        TearDown();
        host.messages.clear();
        open(std::string("update 控制信息 set 结构类型='") + c.structure +
             "'; update 上构材料信息 set 预制梁混凝土强度等级='" + c.grade +
             "';"
             "create table 内力表 (x int); insert into 内力表 values (7);");
        WriteEngine(dir.path(), "Forsel.dll", "touch forsel-ran; exit 232");

        EXPECT_EQ(run(), RunEnd::Refused);
        EXPECT_EQ(host.messages, QStringList{c.message});
        EXPECT_EQ(SelectAll(host.db, QStringLiteral("select x from 内力表")).size(), 1u);
        EXPECT_TRUE(host.events.isEmpty());
        EXPECT_FALSE(exists("forsel-ran"));
    }
}

// Edge and middle girders reinforced apart on a deck without a middle girder: refused before
// the deck and the drops, naming both values; the last computation's results stay.
TEST_F(DriverTest, DifferentReinforcementWithoutAMiddleGirderIsRefusedBeforeAnythingIsDropped) {
    for (const char* girders : {"1", "2"}) {
        SCOPED_TRACE(girders);
        TearDown();
        host.messages.clear();
        open(std::string(
                 "update 控制信息 set 结构类型='预应力混凝土结构', 边中梁配筋是否相同='不同';"
                 "update 上构主跨横向信息 set 主梁片数=") +
             girders + "; create table 内力表 (x int); insert into 内力表 values (7);");
        WriteEngine(dir.path(), "Forsel.dll", "touch forsel-ran; exit 232");

        EXPECT_EQ(run(), RunEnd::Refused);
        EXPECT_EQ(
            host.messages,
            QStringList{QStringLiteral("控制信息中的边中梁配筋是否相同为“不同”，但上构主跨横向"
                                       "信息中的主梁片数为%1，没有中梁：请将边中梁配筋是否相同"
                                       "改为“相同”，或输入3片及以上主梁")
                            .arg(QString::fromUtf8(girders))});
        EXPECT_EQ(SelectAll(host.db, QStringLiteral("select x from 内力表")).size(), 1u);
        EXPECT_TRUE(host.events.isEmpty());
        EXPECT_FALSE(exists("forsel-ran"));
        EXPECT_FALSE(exists("input.dat"));
    }
}

// A girder count that is no whole number is named as such, by the data check's rule or as
// the deck writer names a value it cannot take, and not as a count without a middle girder (a
// text or a NaN read as 0, 1.5 as 2); refused before anything is written or dropped.
TEST_F(DriverTest, AGirderCountThatIsNoWholeNumberIsNamedAsSuch) {
    const struct {
        const char* stored;
        const char* refusal;
    } cases[] = {
        {"'五'", "表“上构主跨横向信息”第1行的主梁片数的值“五”不是数值，无法写入计算数据文件"},
        {"'nan'", "主梁片数应在1到60之间，而不是nan"},
        {"1.5", "表“上构主跨横向信息”第1行的主梁片数的值“1.5”不是整数，无法写入计算数据文件"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        host.messages.clear();
        open(std::string(
                 "update 控制信息 set 结构类型='预应力混凝土结构', 边中梁配筋是否相同='不同';"
                 "update 上构主跨横向信息 set 主梁片数=") +
             c.stored + "; create table 内力表 (x int); insert into 内力表 values (7);");
        WriteEngine(dir.path(), "Forsel.dll", "touch forsel-ran; exit 232");

        EXPECT_EQ(run(), RunEnd::Refused);
        EXPECT_EQ(host.messages, QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(SelectAll(host.db, QStringLiteral("select x from 内力表")).size(), 1u);
        EXPECT_FALSE(exists("forsel-ran"));
        EXPECT_FALSE(exists("input.dat"));
    }
}

TEST_F(DriverTest, NoResultTableMeansNoDrop) {
    open();
    EXPECT_EQ(run(), RunEnd::EngineNotStarted);  // no engine in the program directory
    EXPECT_TRUE(host.messages.isEmpty());
}

// The drops as the engines see them: Forsel finds the result tables of the last run gone and
// every other table there. A missing second engine then stops the run, with the project put
// back and no clean-up.
TEST_F(DriverTest, PresentResultTablesAreDroppedAndAMissingEngineStopsTheRun) {
    open(
        "create table 截面特性表 (x int); create table 受压区高度表 (x int);"
        "create table 内力表 (x int); create table 内力 (x int);");
    Touch(dir / "fort.26");
    WriteEngine(dir.path(), "Forsel.dll",
                "sqlite3 '" + project.string() +
                    "' \"select name from sqlite_master where name in ('截面特性表', "
                    "'受压区高度表', '内力表', '内力')\" > forsel-saw.txt; exit 232");
    const std::string before = ReadBytes(project);

    EXPECT_EQ(run(), RunEnd::EngineNotStarted);
    EXPECT_EQ(ReadBytes(dir / "forsel-saw.txt"), "内力\n");
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("错误|计算模块未正确安装或运行错误.")});
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("settings"), QStringLiteral("deck"),
                                        QStringLiteral("restored")}));
    EXPECT_TRUE(ReadBytes(project) == before);
    EXPECT_TRUE(TableExists(host.database(), QStringLiteral("截面特性表")));
    EXPECT_TRUE(exists("fort.26"));
}

// The deck's date and the drops are committed together or not at all. A drop fails here on
// a row another table refers to (foreign keys on), as a drop fails on a disk without room
// for its journal: the error says, before the database's words and statement, that nothing
// was computed and the previous results are still there.
TEST_F(DriverTest, TheDecksDateAndTheDropsAreKeptTogetherOrNotAtAll) {
    const char* const tables =
        "create table 内力表 (x int); create table 截面特性表 (id integer primary key);"
        "insert into 截面特性表 values (1);"
        "create table 引用 (r int references 截面特性表 (id)); insert into 引用 values (1);"
        "create table 标记 (v text); insert into 标记 values ('旧');";
    const auto mark = [this] {
        return SelectAll(host.database(), QStringLiteral("select v from 标记"))
            .at(0)
            .value(0)
            .toString();
    };
    // The deck stores its date, then a drop fails: the date and the drop before it go back.
    open(tables);
    Exec(host.db, QStringLiteral("pragma foreign_keys=on"));
    host.onExport = [this] { Exec(host.db, QStringLiteral("update 标记 set v='新'")); };
    try {
        run();
        ADD_FAILURE() << "a drop that fails";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral(
            "未进行计算,项目文件保持计算前的内容,上次的计算结果未删除:\n数据库文件 ")))
            << e.message().toStdString();
        // The failed Drop Table is the detail, out of the box.
        EXPECT_FALSE(e.message().contains(QStringLiteral("Drop Table")))
            << e.message().toStdString();
        EXPECT_TRUE(e.detail().contains(QStringLiteral("Drop Table"))) << e.detail().toStdString();
    }
    EXPECT_EQ(mark(), QStringLiteral("旧"));
    EXPECT_TRUE(TableExists(host.db, QStringLiteral("内力表")));
    EXPECT_TRUE(TableExists(host.db, QStringLiteral("截面特性表")));
    Exec(host.db, QStringLiteral("pragma foreign_keys=off"));

    // A deck refused before any drop keeps the old date and every table.
    host.onExport = [this] {
        Exec(host.db, QStringLiteral("update 标记 set v='新'"));
        throw std::runtime_error("deck refused");
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(mark(), QStringLiteral("旧"));
    EXPECT_TRUE(TableExists(host.db, QStringLiteral("内力表")));

    // Both succeed: committed together before Forsel starts, and no transaction is left
    // open after the run.
    host.onExport = [this] { Exec(host.db, QStringLiteral("update 标记 set v='新'")); };
    WriteEngine(dir.path(), "Forsel.dll",
                "sqlite3 '" + project.string() +
                    "' \"select v || (select count(*) from sqlite_master where name in "
                    "('内力表', '截面特性表')) from 标记\" > forsel-saw.txt; exit 232");
    WriteEngine(dir.path(), "Tendra.dll", "exit 233");
    EXPECT_EQ(run(), RunEnd::SecondEngineFailed);
    EXPECT_EQ(ReadBytes(dir / "forsel-saw.txt"), "新0\n");
    EXPECT_NO_THROW(Exec(host.db, QStringLiteral("Begin")));
    Exec(host.db, QStringLiteral("Rollback"));
    EXPECT_EQ(mark(), QStringLiteral("新"));
    EXPECT_FALSE(TableExists(host.db, QStringLiteral("内力表")));
}

// The driver writes the deck itself, into its working directory: Forsel reads the project's
// whole deck (the hand-written one of the example but for its date line), dated by the
// run's clock as 注释信息.计算日期 is (in the locale's short date and long time: Chinese here),
// and the host learns the girders to compute: 5 girders on sidewalks of equal width,
// (5 + 1) / 2 = 3.
TEST_F(DriverTest, TheDriverWritesTheDeckForselReads) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    struct Restore {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{before};
    open();
    Touch(dir / "input.dat", "an earlier deck\r\n");
    WriteEngine(dir.path(), "Forsel.dll", "cp input.dat forsel-read.dat; exit 232");
    WriteEngine(dir.path(), "Tendra.dll", "exit 232");

    EXPECT_EQ(run(), RunEnd::Completed);
    EXPECT_EQ(host.events.mid(0, 2),
              (QStringList{QStringLiteral("settings"), QStringLiteral("deck")}));
    EXPECT_EQ(host.computeBeamCount, 3);
    const auto read = DeckLines(ReadBytes(dir / "forsel-read.dat"));
    const auto written = DeckLines(DataFile("tgirder30.dat"));
    ASSERT_EQ(read.size(), written.size());
    ASSERT_GT(read.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(read.begin() + 5, read.end()),
              std::vector<std::string>(written.begin() + 5, written.end()));
    EXPECT_EQ(read[4], "2024/5/6 09:30:00");
    EXPECT_EQ(TextField(FirstRow(host.db, QStringLiteral("注释信息")), QStringLiteral("计算日期")),
              QStringLiteral("2024/5/6 09:30:00"));
}

TEST_F(DriverTest, AnEngineFileThatCannotBeExecutedCountsAsMissing) {
    open();
    Touch(dir / "Forsel.dll", "not a program");
    ::chmod((dir / "Forsel.dll").c_str(), 0644);
    EXPECT_EQ(run(), RunEnd::EngineNotStarted);
    EXPECT_EQ(host.errors.size(), 1);
}

// ---- Whole runs with fake engines -------------------------------------------------------

TEST_F(DriverTest, CompletedPrestressedRunShowsLinesTimesAndCleansUp) {
    open("create table 横向分配系数 (x int);");
    // The elapsed time must leave out the deck and the drops after it.
    host.onExport = [this] { host.clock = host.clock.addSecs(100); };
    Touch(dir / "process1.txt", "  stale line\r\n");
    WriteEngine(dir.path(), "Forsel.dll",
                EngineBody("process1.txt", {"  读入原始数据", "  读入原始数据", "  计算内力"},
                           "touch fort.26; printf '5.123 1.245\\r\\n' > cjxs.out; exit 232"));
    WriteEngine(dir.path(), "Tendra.dll",
                EngineBody("process2.txt", {"  计算内力", "  钢束设计", "  计算内力"},
                           "touch fort.18 fort.36; exit 232"));
    Touch(dir / "input.dat", "deck\r\n");
    host.onKeepAlive = [this] { host.clock = host.clock.addMSecs(500); };

    EXPECT_EQ(run(), RunEnd::Completed);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.errors.isEmpty());
    // Equal neighbours once, the same line again after another one; the previous line carries
    // over from Forsel to Tendra.
    const QStringList expectedStart = {
        QStringLiteral("  导出数据文件结束......"), QStringLiteral("  读入原始数据"),
        QStringLiteral("  计算内力"), QStringLiteral("  钢束设计"), QStringLiteral("  计算内力")};
    ASSERT_GE(host.log.size(), 7);
    EXPECT_EQ(host.log.mid(0, 5), expectedStart);
    // 09:31:40 after the deck and the drop; every keep-alive adds half a second.
    const QTime end = host.clock.time();
    const int elapsed = QTime(9, 31, 40).secsTo(end);
    EXPECT_EQ(host.log[5], QStringLiteral("  计算完成时间：") + end.toString(u"HH:mm:ss"));
    // The elapsed time as a time in the process's locale (C here: "HH:mm:ss").
    EXPECT_EQ(host.log[6], QStringLiteral("  计算累计时间：%1 秒")
                               .arg(QTime(0, 0).addSecs(elapsed).toString(u"HH:mm:ss")));
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("settings"), QStringLiteral("deck"),
                                        QStringLiteral("compact"), QStringLiteral("pages")}));
    EXPECT_EQ(host.progress, 42);
    // cjxs.out read back into 控制信息; nothing else in the memo.
    EXPECT_EQ(host.log.size(), 7);
    const QSqlRecord control = FirstRow(host.db, QStringLiteral("控制信息"));
    EXPECT_DOUBLE_EQ(DoubleField(control, QStringLiteral("简支梁结构基频")), 5.123);
    EXPECT_DOUBLE_EQ(DoubleField(control, QStringLiteral("汽车荷载冲击系数")), 1.245);

    for (const char* gone :
         {"fort.18", "fort.26", "fort.36", "process1.txt", "process2.txt", "cjxs.out"})
        EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_TRUE(exists("input.dat"));
}

// Each engine's report is recorded as this run's once the engine has ended: the project's
// file and the date the deck stored, with the report as written. A report a namesake project
// left under the same name goes before the engine starts, so an engine that writes none (or
// dies first) leaves nothing that could pass for this run's.
TEST_F(DriverTest, EachEnginesReportIsRecordedAsThisRunsAndANamesakesGoesFirst) {
    open();
    const QString force = QStringLiteral("test内力计算结果.txt");
    const QString design = QStringLiteral("test配筋计算结果.txt");
    const ReportOrigin namesake{QStringLiteral("/方案二/test.vty"),
                                QStringLiteral("2024/1/1 8:00:00")};
    for (const QString& name : {force, design}) {
        Touch(dir / name.toStdString(), "namesake's\r\n");
        RecordReportOrigin(dir.path(), name, namesake);
    }
    WriteEngine(dir.path(), "Forsel.dll", "printf 'forces\\r\\n' > test内力计算结果.txt; exit 232");
    WriteEngine(dir.path(), "Tendra.dll", "exit 232");

    EXPECT_EQ(run(), RunEnd::Completed);
    const ReportOrigin thisRun{
        QString::fromStdString(project.string()),
        QString::fromStdString(QueryText(project, "select 计算日期 from 注释信息"))};
    ASSERT_FALSE(thisRun.computeDate.isEmpty());
    EXPECT_TRUE(IsReportOf(dir.path(), force, ReadBytes(dir / force.toStdString()), thisRun));
    EXPECT_FALSE(IsReportOf(dir.path(), force, ReadBytes(dir / force.toStdString()), namesake));
    EXPECT_FALSE(exists("test配筋计算结果.txt"));
    EXPECT_FALSE(IsReportOf(dir.path(), design, "namesake's\r\n", namesake));
}

// Refused before anything is written, the settings and the deck included: a project whose
// file was renamed or replaced since it was opened (the engines would open what stands at its
// path now) and one whose path leaves no room for the compaction's scratch file.
TEST_F(DriverTest, AMovedProjectOrAPathTooLongIsRefusedBeforeAnythingIsWritten) {
    WriteEngine(dir.path(), "Forsel.dll", "touch forsel-ran; exit 232");
    const struct {
        const char* what;
        std::function<fs::path()> make;  // the project, opened; returns the file to keep whole
    } cases[] = {
        {"renamed",
         [this] {
             open();
             fs::rename(project, dir / "renamed.vty");
             return dir / "renamed.vty";
         }},
        {"replaced",
         [this] {
             open();
             fs::rename(project, dir / "renamed.vty");
             MakeProject(dir.path(), ExampleSql("tgirder30"));
             return project;
         }},
        {"path too long",
         [this] {
             const fs::path path = vantry::testing::PathOfLength(dir / "long", 495);
             project =
                 MakeProject(path.parent_path(), ExampleSql("tgirder30"), path.filename().string());
             host.db = OpenProjectDatabase(QString::fromStdString(project.string()), kConn);
             return project;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path kept = c.make();
        const std::string before = ReadBytes(kept);
        host.messages.clear();
        host.events.clear();
        EXPECT_EQ(run(), RunEnd::Refused);
        ASSERT_EQ(host.messages.size(), 1);
        const QString file = QString::fromStdString(project.string());
        if (std::string_view(c.what) == "path too long")
            EXPECT_EQ(host.messages[0], *TooLongProjectPath(project));
        else
            EXPECT_EQ(host.messages[0], ProjectMovedText(file));
        EXPECT_TRUE(host.events.isEmpty());
        EXPECT_FALSE(exists("input.dat"));
        EXPECT_FALSE(exists("forsel-ran"));
        EXPECT_TRUE(ReadBytes(kept) == before);
        host.db = QSqlDatabase();
        CloseProjectDatabase(kConn);
        fs::remove(dir / "renamed.vty");
    }
}

// A compaction that finds no room for its copy leaves the computed project as it is: the run
// completes, cjxs.out is read back all the same (also a frequency beyond its field), and the
// information box (no error box) says in words that the results are stored and only the
// compaction failed.
TEST_F(DriverTest, ACompactionWithoutRoomStillCompletesTheRun) {
    const struct {
        const char* error;
        const char* said;
    } cases[] = {
        {"数据库文件 /p.vty 出错：磁盘已满",
         "计算已完成,计算结果已保存在项目文件中,只是项目文件未能压缩(磁盘空间不足)。"
         "项目文件完整可用,只是比压缩后的大;请清理磁盘后重新计算,以便压缩项目文件。"},
        {"无法用压缩后的文件替换 /p.vty: 权限不够",
         "计算已完成,计算结果已保存在项目文件中,只是项目文件未能压缩。项目文件完整可用,"
         "只是比压缩后的大。原因:\n无法用压缩后的文件替换 /p.vty: 权限不够"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        TearDown();
        host = FakeHost();
        open("update 控制信息 set 简支梁结构基频=4.693, 汽车荷载冲击系数=1.258;");
        WriteEngine(dir.path(), "Forsel.dll", "printf '  ******1.450\\r\\n' > cjxs.out; exit 232");
        WriteEngine(dir.path(), "Tendra.dll", "exit 232");
        host.onCompact = [&] { throw DatabaseError(QString::fromUtf8(c.error)); };

        EXPECT_EQ(run(), RunEnd::Completed);
        EXPECT_EQ(host.messages, QStringList{QString::fromUtf8(c.said)});
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
        EXPECT_TRUE(host.events.contains(QStringLiteral("pages")));
        const QSqlRecord control = FirstRow(host.db, QStringLiteral("控制信息"));
        EXPECT_DOUBLE_EQ(DoubleField(control, QStringLiteral("简支梁结构基频")), 100);
        EXPECT_DOUBLE_EQ(DoubleField(control, QStringLiteral("汽车荷载冲击系数")), 1.45);
        EXPECT_TRUE(host.log.last().contains(QStringLiteral("不小于100Hz")));
        EXPECT_FALSE(exists("cjxs.out"));
    }
}

TEST_F(DriverTest, TensionBatchFilesOnlyInCheckModeAndTheirErrorWaitsForForsel) {
    open("update 控制信息 set 计算信息='预应力筋验算';");
    WriteEngine(dir.path(), "Forsel.dll", "exit 232");
    WriteEngine(dir.path(), "Tendra.dll", "exit 232");
    EXPECT_EQ(run(), RunEnd::Completed);
    EXPECT_TRUE(exists("ZL.out"));

    // A batch file that cannot be written ends the run with its error, once Forsel has ended.
    fs::remove(dir / "ZL.out");
    fs::create_directories(dir / "ZL.out" / "in the way");
    WriteEngine(dir.path(), "Forsel.dll", "sleep 0.2; touch forsel-done; exit 232");
    WriteEngine(dir.path(), "Tendra.dll", "touch tendra-ran; exit 232");
    EXPECT_THROW(run(), DeckError);
    EXPECT_TRUE(exists("forsel-done"));
    EXPECT_FALSE(exists("tendra-ran"));
}

TEST_F(DriverTest, DesignModeWritesNoTensionBatchFiles) {
    open();
    WriteEngine(dir.path(), "Forsel.dll", "exit 232");
    WriteEngine(dir.path(), "Tendra.dll", "exit 232");
    EXPECT_EQ(run(), RunEnd::Completed);
    EXPECT_FALSE(exists("ZL.out"));
}

// The structure type and the mode read before the deck serve the whole run: 控制信息 changed
// while the deck is written or while Forsel runs changes neither the batch files nor the
// second engine, which follow the deck the engines read.
TEST_F(DriverTest, TheControlRowReadBeforeTheDeckServesTheWholeRun) {
    open("update 控制信息 set 计算信息='预应力筋验算';");
    WriteEngine(dir.path(), "Forsel.dll", "exit 232");
    WriteEngine(dir.path(), "Tendra.dll", "touch tendra-ran; exit 232");
    WriteEngine(dir.path(), "Armaton.dll", "touch armaton-ran; exit 232");
    host.onExport = [this] {
        Exec(host.db, QStringLiteral("update 控制信息 set 计算信息='预应力筋设计'"));
    };
    host.onKeepAlive = [this] {
        Exec(host.db, QStringLiteral("update 控制信息 set 结构类型='钢筋混凝土结构'"));
    };

    EXPECT_EQ(run(), RunEnd::Completed);
    EXPECT_TRUE(exists("ZL.out"));
    EXPECT_TRUE(exists("tendra-ran"));
    EXPECT_FALSE(exists("armaton-ran"));
}

struct SecondEngineCase {
    const char* name;
    const char* ending;   // how the fake Tendra ends
    const char* message;  // nullptr: the run completes
};

class SecondEngineVerdict : public DriverTest,
                            public ::testing::WithParamInterface<SecondEngineCase> {};

TEST_P(SecondEngineVerdict, JudgesTheExitOfTendra) {
    const SecondEngineCase& c = GetParam();
    open();
    WriteEngine(dir.path(), "Forsel.dll",
                EngineBody("process1.txt", {"  一"}, "touch fort.26 cjxs.out; exit 232"));
    WriteEngine(dir.path(), "Tendra.dll", EngineBody("process2.txt", {"  二"}, c.ending));

    const RunEnd end = run();
    if (!c.message) {
        EXPECT_EQ(end, RunEnd::Completed);
        EXPECT_TRUE(host.messages.isEmpty());
        EXPECT_TRUE(host.events.contains(QStringLiteral("compact")));
        EXPECT_FALSE(exists("fort.26"));
        return;
    }
    EXPECT_EQ(end, RunEnd::SecondEngineFailed);
    EXPECT_EQ(host.messages, QStringList{QString::fromUtf8(c.message)});
    // A stop: no compaction, no time lines, nothing deleted, the result pages untouched.
    EXPECT_FALSE(host.events.contains(QStringLiteral("compact")));
    EXPECT_FALSE(host.events.contains(QStringLiteral("pages")));
    EXPECT_EQ(host.log.last(), QStringLiteral("  二"));
    for (const char* kept : {"fort.26", "process1.txt", "process2.txt", "cjxs.out"})
        EXPECT_TRUE(exists(kept)) << kept;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SecondEngineVerdict,
    ::testing::Values(
        SecondEngineCase{"Success", "exit 232", nullptr},
        SecondEngineCase{"TooFewTendons", "exit 233", "钢束根数不够!"},
        SecondEngineCase{"AreaShort", "exit 234", "简支梁钢束面积不够!"},
        SecondEngineCase{"TooHigh", "exit 235", "简支梁钢束布置过高!"},
        SecondEngineCase{"RunTimeError", "exit 2", "简支梁配筋计算失败,请检查原始数据!"},
        SecondEngineCase{"ZeroIsNoSuccess", "exit 0", "简支梁配筋计算失败,请检查原始数据!"},
        SecondEngineCase{"Killed", "kill -9 $$", "简支梁配筋计算失败,请检查原始数据!"},
        SecondEngineCase{"Crashed", "kill -SEGV $$", "简支梁配筋计算失败,请检查原始数据!"}),
    [](const auto& tested) { return std::string(tested.param.name); });

class ForselVerdict : public DriverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ForselVerdict, AnythingButSuccessStopsBeforeTheSecondEngine) {
    open();
    WriteEngine(dir.path(), "Forsel.dll", EngineBody("process1.txt", {"  一"}, GetParam()));
    WriteEngine(dir.path(), "Tendra.dll", "touch tendra-ran; exit 232");

    EXPECT_EQ(run(), RunEnd::FirstEngineFailed);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("简支梁内力计算失败,请检查原始数据!")});
    EXPECT_FALSE(host.events.contains(QStringLiteral("compact")));
    EXPECT_FALSE(exists("tendra-ran"));
    EXPECT_TRUE(exists("process1.txt"));
}

INSTANTIATE_TEST_SUITE_P(Endings, ForselVerdict,
                         ::testing::Values("exit 1", "exit 0", "exit 233", "kill -9 $$"));

// Every stop but the three design outcomes of Tendra leaves the project file as it was before
// the run, byte for byte: the results of the last computation, the notes' date and all. The
// boxes are those of the stop alone; the design outcomes keep the results dropped and what
// the engines wrote.
TEST_F(DriverTest, AStoppedRunLeavesTheProjectAsItWasButForTheDesignOutcomes) {
    const QString forceFailed = QStringLiteral("简支梁内力计算失败,请检查原始数据!");
    const QString designFailed = QStringLiteral("简支梁配筋计算失败,请检查原始数据!");
    const QString notInstalled = QStringLiteral("错误|计算模块未正确安装或运行错误.");
    // Forsel writes its table, as the real one does, before it ends so. "@P@" stands for
    // the project file.
    const auto forsel = [](const std::string& ending) {
        return "sqlite3 '@P@' 'create table 横向分配系数 (x int); insert into 横向分配系数 "
               "values (1)'; " +
               ending;
    };
    // Forsel writes into the project and is killed half way through its transaction: its
    // journal is left beside the project, and pages of its change in the file.
    const auto killedWriting = [] {
        return std::string(
            "n=$(wc -c < '@P@'); rm -f w; mkfifo w; sqlite3 '@P@' < w & s=$!; exec 3> w; "
            "printf 'pragma cache_size=10;\\nbegin;\\ncreate table 横向分配系数 (x blob);\\n"
            "insert into 横向分配系数 select randomblob(4000) from (with recursive n(i) as "
            "(select 1 union all select i + 1 from n where i < 300) select i from n);\\n' >&3; "
            "i=0; until [ -e '@P@-journal' ] && [ $(wc -c < '@P@') -gt $n ]; do sleep 0.01; "
            "i=$((i+1)); [ $i -lt 1000 ] || break; done; kill -9 $s; wait $s; kill -9 $$");
    };
    // Forsel is killed early in a small transaction, its change still in its cache: the
    // journal it leaves was never synced and SQLite never plays it back.
    const auto killedEarly = [] {
        return std::string(
            "rm -f w; mkfifo w; sqlite3 '@P@' < w & s=$!; exec 3> w; "
            "printf 'begin;\\nupdate 注释信息 set 计算日期=1;\\n' >&3; "
            "i=0; until [ -s '@P@-journal' ]; do sleep 0.01; "
            "i=$((i+1)); [ $i -lt 1000 ] || break; done; kill -9 $s; wait $s; kill -9 $$");
    };
    struct Case {
        const char* what;
        const char* structure;
        std::string forsel;  // empty: no Forsel.dll
        std::string second;  // empty: no second engine
        RunEnd end;
        QStringList boxes;  // messages, then "caption|text" of error boxes
        bool keepsProject;  // a design outcome
    };
    const Case cases[] = {
        {"Forsel fails",
         "预应力混凝土结构",
         forsel("exit 1"),
         "exit 232",
         RunEnd::FirstEngineFailed,
         {forceFailed},
         false},
        {"Forsel killed",
         "预应力混凝土结构",
         forsel("kill -9 $$"),
         "exit 232",
         RunEnd::FirstEngineFailed,
         {forceFailed},
         false},
        {"Forsel killed writing",
         "预应力混凝土结构",
         killedWriting(),
         "exit 232",
         RunEnd::FirstEngineFailed,
         {forceFailed},
         false},
        {"Forsel killed early",
         "预应力混凝土结构",
         killedEarly(),
         "exit 232",
         RunEnd::FirstEngineFailed,
         {forceFailed},
         false},
        {"Forsel missing",
         "预应力混凝土结构",
         "",
         "exit 232",
         RunEnd::EngineNotStarted,
         {notInstalled},
         false},
        {"Tendra missing",
         "预应力混凝土结构",
         forsel("exit 232"),
         "",
         RunEnd::EngineNotStarted,
         {notInstalled},
         false},
        {"Tendra fails",
         "预应力混凝土结构",
         forsel("exit 232"),
         "exit 2",
         RunEnd::SecondEngineFailed,
         {designFailed},
         false},
        {"Tendra ends with 0",
         "预应力混凝土结构",
         forsel("exit 232"),
         "exit 0",
         RunEnd::SecondEngineFailed,
         {designFailed},
         false},
        {"Tendra killed",
         "预应力混凝土结构",
         forsel("exit 232"),
         "kill -9 $$",
         RunEnd::SecondEngineFailed,
         {designFailed},
         false},
        {"Tendra crashed",
         "预应力混凝土结构",
         forsel("exit 232"),
         "kill -SEGV $$",
         RunEnd::SecondEngineFailed,
         {designFailed},
         false},
        {"Tendra terminated",
         "预应力混凝土结构",
         forsel("exit 232"),
         "kill -TERM $$",
         RunEnd::SecondEngineFailed,
         {designFailed},
         false},
        {"Armaton fails",
         "钢筋混凝土结构",
         forsel("exit 232"),
         "exit 2",
         RunEnd::SecondEngineFailed,
         {designFailed},
         false},
        {"Armaton with 1001",
         "钢筋混凝土结构",
         forsel("exit 232"),
         "exit 233",
         RunEnd::SecondEngineFailed,
         {designFailed},
         false},
        {"Armaton missing",
         "钢筋混凝土结构",
         forsel("exit 232"),
         "",
         RunEnd::EngineNotStarted,
         {notInstalled},
         false},
        {"Tendra 1001",
         "预应力混凝土结构",
         forsel("exit 232"),
         "exit 233",
         RunEnd::SecondEngineFailed,
         {QStringLiteral("钢束根数不够!")},
         true},
        {"Tendra 1002",
         "预应力混凝土结构",
         forsel("exit 232"),
         "exit 234",
         RunEnd::SecondEngineFailed,
         {QStringLiteral("简支梁钢束面积不够!")},
         true},
        {"Tendra 1003",
         "预应力混凝土结构",
         forsel("exit 232"),
         "exit 235",
         RunEnd::SecondEngineFailed,
         {QStringLiteral("简支梁钢束布置过高!")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        host = FakeHost();
        for (const char* engine : {"Forsel.dll", "Tendra.dll", "Armaton.dll", "w"})
            fs::remove(dir / engine);
        // Results of an earlier run, and the notes' date it stored.
        open(std::string("update 控制信息 set 结构类型='") + c.structure +
             "'; update 注释信息 set 计算日期='2001/1/1 0:00:00';"
             "create table 内力表 (x int); insert into 内力表 values (7);");
        const auto withProject = [this](std::string script) {
            for (auto at = script.find("@P@"); at != std::string::npos; at = script.find("@P@", at))
                script.replace(at, 3, project.string());
            return script;
        };
        if (!c.forsel.empty())
            WriteEngine(dir.path(), "Forsel.dll", withProject(c.forsel));
        const char* second =
            c.structure == std::string("钢筋混凝土结构") ? "Armaton.dll" : "Tendra.dll";
        if (!c.second.empty())
            WriteEngine(dir.path(), second, c.second);
        const std::string before = ReadBytes(project);

        EXPECT_EQ(run(), c.end);

        EXPECT_EQ(host.messages + host.errors, c.boxes);
        // No journal for SQLite to play into the file: one Forsel left before its first sync
        // may stay, never played.
        if (c.what != std::string("Forsel killed early")) {
            EXPECT_FALSE(fs::exists(project.string() + "-journal"));
        }
        if (c.keepsProject) {
            EXPECT_FALSE(host.events.contains(QStringLiteral("restored")));
            EXPECT_FALSE(TableExists(host.database(), QStringLiteral("内力表")));
            EXPECT_TRUE(TableExists(host.database(), QStringLiteral("横向分配系数")));
            continue;
        }
        EXPECT_TRUE(ReadBytes(project) == before);
        EXPECT_EQ(host.events.mid(1),
                  (QStringList{QStringLiteral("deck"), QStringLiteral("restored")}));
        // The girders of the restored project: 5 on sidewalks of equal width.
        EXPECT_EQ(host.computeBeamCount, 3);
        // The connection is open on the restored file and no transaction is left.
        EXPECT_EQ(SelectAll(host.database(), QStringLiteral("select x from 内力表")).size(), 1u);
        EXPECT_NO_THROW(Exec(host.database(), QStringLiteral("Begin")));
        Exec(host.database(), QStringLiteral("Rollback"));
        EXPECT_TRUE(ReadBytes(project) == before);
        EXPECT_EQ(QueryText(project, "pragma integrity_check"), "ok");
    }
}

// A tensioning batch file that cannot be written ends the run with its error once Forsel has
// ended, with the project put back.
TEST_F(DriverTest, ATensionBatchFileErrorPutsTheProjectBack) {
    open("update 控制信息 set 计算信息='预应力筋验算'; create table 内力表 (x int);");
    fs::create_directories(dir / "ZL.out" / "in the way");
    WriteEngine(dir.path(), "Forsel.dll",
                "sqlite3 '" + project.string() + "' 'create table 横向分配系数 (x int)'; exit 232");
    WriteEngine(dir.path(), "Tendra.dll", "touch tendra-ran; exit 232");
    const std::string before = ReadBytes(project);
    EXPECT_THROW(run(), DeckError);
    EXPECT_FALSE(exists("tendra-ran"));
    EXPECT_TRUE(ReadBytes(project) == before);
    EXPECT_TRUE(host.events.contains(QStringLiteral("restored")));
    EXPECT_TRUE(host.errors.isEmpty());
}

// A project file that cannot be put back stays as the stopped run left it, whole, and the
// run says so after the stop's own box.
TEST_F(DriverTest, AProjectThatCannotBePutBackIsSaidClearly) {
    open("create table 内力表 (x int);");
    WriteEngine(dir.path(), "Forsel.dll", "exit 1");
    ReplaceHooks failing;
    failing.beforeStep = [](CompactionStep step) {
        if (step == CompactionStep::WriteCopy)
            throw ProjectFileError(QStringLiteral("设备上没有空间"));
    };
    ComputationDriver driver(host, launcher, dir.path());
    driver.setPollInterval(std::chrono::milliseconds(5));
    driver.setReplaceHooks(failing);

    EXPECT_EQ(driver.run(), RunEnd::FirstEngineFailed);
    ASSERT_EQ(host.messages, QStringList{QStringLiteral("简支梁内力计算失败,请检查原始数据!")});
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.errors[0],
              QStringLiteral("错误|计算中止后，无法将项目文件 ") +
                  QString::fromStdString(project.string()) +
                  QStringLiteral(" 恢复为计算前的内容：设备上没有空间\n"
                                 "项目文件保持计算中止时的内容，上次的计算结果已删除。"));
    EXPECT_EQ(host.events.mid(1),
              (QStringList{QStringLiteral("deck"), QStringLiteral("not restored")}));
    EXPECT_FALSE(TableExists(host.database(), QStringLiteral("内力表")));
    EXPECT_EQ(QueryText(project, "pragma integrity_check"), "ok");
    // The room taken for the putting back goes with it.
    EXPECT_FALSE(fs::exists(CompactionScratchFile(project, static_cast<long>(::getpid()))));
}

// Nothing is dropped that cannot be put back. The room for the copy that puts the project
// back is taken on the project's disk before anything is written; a disk without it refuses
// the run there, saying how much room the run needs (that copy, the drops' journal, the
// results and the compaction's copy, in KB rounded up) and how much is left. Any other
// failure to take the room refuses it too.
TEST_F(DriverTest, ADiskWithoutRoomToPutTheProjectBackRefusesTheRunBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        int error;              // of the allocation; 0: a folder in the scratch file's way
        const char* beginning;  // of the refusal
    };
    const Case cases[] = {
        {"disk full", ENOSPC, "磁盘已满,无法计算:项目文件 "},
        {"quota used up", EDQUOT, "磁盘已满,无法计算:项目文件 "},
        {"folder in the way", 0, "无法建立恢复用的临时文件 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        host = FakeHost();
        fs::remove(dir / "Forsel.dll");
        open("create table 内力表 (x int);");
        WriteEngine(dir.path(), "Forsel.dll", "touch forsel-ran; exit 232");
        const fs::path scratch = CompactionScratchFile(project, static_cast<long>(::getpid()));
        if (c.error == 0)
            fs::create_directories(scratch / "in the way");
        ReplaceHooks hooks;
        std::uintmax_t asked = 0;
        hooks.allocate = [&](int, const fs::path& file, std::uintmax_t length) {
            EXPECT_EQ(file, scratch);
            asked = length;
            return c.error;
        };
        const std::string before = ReadBytes(project);
        ComputationDriver driver(host, launcher, dir.path());
        driver.setReplaceHooks(hooks);

        EXPECT_EQ(driver.run(), RunEnd::Refused);

        ASSERT_EQ(host.messages.size(), 1);
        const QString& message = host.messages[0];
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.beginning))) << message.toStdString();
        if (c.error != 0) {
            EXPECT_GT(asked, before.size());
            const QString kb = QString::number((asked + 1023) / 1024);
            EXPECT_TRUE(message.contains(QStringLiteral("计算至少需要 %1 KB").arg(kb)))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral(" KB 可用空间"))) << message.toStdString();
        }
        EXPECT_TRUE(host.errors.isEmpty());
        // Nothing written: no settings, no deck, no drop, no engine, no start line.
        EXPECT_TRUE(host.events.isEmpty()) << host.events.join('|').toStdString();
        EXPECT_TRUE(host.log.isEmpty());
        EXPECT_FALSE(exists("input.dat"));
        EXPECT_FALSE(exists("forsel-ran"));
        EXPECT_TRUE(ReadBytes(project) == before);
        EXPECT_TRUE(TableExists(host.database(), QStringLiteral("内力表")));
        if (c.error == 0)
            fs::remove_all(scratch);
        EXPECT_FALSE(fs::exists(scratch));
    }
}

// The room is taken before the deck and held while the engines run, with the project's
// size; a stop puts the project back into those very blocks, and a completed run gives the
// room back before the compaction.
TEST_F(DriverTest, TheRoomForPuttingTheProjectBackIsHeldFromBeforeTheDeckToTheEnd) {
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "stopped" : "completed");
        TearDown();
        host = FakeHost();
        open("create table 内力表 (x int); insert into 内力表 values (7);");
        const fs::path scratch = CompactionScratchFile(project, static_cast<long>(::getpid()));
        // Forsel notes the room's size, as the disk holds it, and its tables' fate.
        WriteEngine(dir.path(), "Forsel.dll",
                    "stat -c %s '" + scratch.string() + "' > room.txt; sqlite3 '" +
                        project.string() + "' 'create table 横向分配系数 (x int)'; exit 232");
        WriteEngine(dir.path(), "Tendra.dll", stops ? "exit 2" : "exit 232");
        const std::string before = ReadBytes(project);
        ReplaceHooks hooks;
        ino_t room = 0;
        QStringList eventsAtAllocation;
        hooks.allocate = [&](int fd, const fs::path&, std::uintmax_t length) {
            struct stat info {};
            ::fstat(fd, &info);
            room = info.st_ino;
            eventsAtAllocation = host.events;
            return ::posix_fallocate(fd, 0, static_cast<off_t>(length));
        };
        std::optional<bool> roomAtCompaction;
        host.onCompact = [&] { roomAtCompaction = fs::exists(scratch); };
        ComputationDriver driver(host, launcher, dir.path());
        driver.setPollInterval(std::chrono::milliseconds(5));
        driver.setReplaceHooks(hooks);

        EXPECT_EQ(driver.run(), stops ? RunEnd::SecondEngineFailed : RunEnd::Completed);

        EXPECT_TRUE(eventsAtAllocation.isEmpty()) << eventsAtAllocation.join('|').toStdString();
        EXPECT_EQ(ReadBytes(dir / "room.txt"), std::to_string(before.size()) + "\n");
        EXPECT_FALSE(fs::exists(scratch));
        struct stat info {};
        ASSERT_EQ(::stat(project.c_str(), &info), 0);
        if (stops) {
            EXPECT_TRUE(ReadBytes(project) == before);
            EXPECT_EQ(info.st_ino, room);
            EXPECT_FALSE(roomAtCompaction.has_value());
        } else {
            EXPECT_NE(info.st_ino, room);
            EXPECT_EQ(roomAtCompaction, std::optional<bool>(false));
            EXPECT_TRUE(TableExists(host.database(), QStringLiteral("横向分配系数")));
        }
    }
}

// The driver refuses what an engine would of the input itself, before anything is written,
// in the data check's words: a host has no refusal of its own to forget.
TEST_F(DriverTest, WhatAnEngineWouldRefuseIsRefusedWithoutTheHostsHelp) {
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"update 上构主跨纵向信息 set 主梁计算跨径=400;",
         "主梁计算跨径(m)应在0.5到300之间，而不是400"},
        {"alter table 荷载信息 drop column 是否考虑履带车;",
         "表 荷载信息 中没有字段 是否考虑履带车"},
        // Without torsional stiffness Forsel cannot compute the distribution's influence lines.
        {"update 上构主跨抗扭刚度数组 set HBT1=0, HBT2=0, HBT3=0, HBT4=0, HBT5=0, HBT6=0,"
         " HBT7=0, HBT8=0, ZHBT1=0, ZHBT2=0, ZHBT3=0, ZHBT4=0, ZHBT5=0, ZHBT6=0, ZHBT7=0,"
         " ZHBT8=0;",
         "没有定义主梁抗扭刚度数组!"},
        {"delete from 边梁第2层钢束信息;", "没有定义边梁第2层钢束信息数据"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TearDown();
        host = FakeHost();
        open(std::string(c.sql) + "create table 内力表 (x int);");
        WriteEngine(dir.path(), "Forsel.dll", "touch forsel-ran; exit 232");
        fs::remove(dir / "input.dat");
        const std::string before = ReadBytes(project);

        EXPECT_EQ(run(), RunEnd::Refused);
        EXPECT_EQ(host.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(host.events.isEmpty());
        EXPECT_TRUE(ReadBytes(project) == before);
        EXPECT_FALSE(exists("input.dat"));
        EXPECT_FALSE(exists("forsel-ran"));
    }
}

TEST_F(DriverTest, MissingSecondEngineIsReportedAfterForsel) {
    open();
    WriteEngine(dir.path(), "Forsel.dll", "exit 232");
    EXPECT_EQ(run(), RunEnd::EngineNotStarted);
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("错误|计算模块未正确安装或运行错误.")});
    EXPECT_FALSE(host.events.contains(QStringLiteral("compact")));
}

TEST_F(DriverTest, ArmatonRunsInTheProgramDirectoryAndShowsNoStaleProgress) {
    open(kRc);
    WriteEngine(dir.path(), "Forsel.dll", "exit 232");
    // Armaton is started with the program directory as its current directory; the script
    // records it before any cd of its own.
    const fs::path armaton = dir / "Armaton.dll";
    std::ofstream(armaton) << "#!/bin/sh\npwd -P > \"" << dir.path().string()
                           << "/armaton-cwd.txt\"\nexit 232\n";
    ::chmod(armaton.c_str(), 0755);
    Touch(dir / "process2.txt", "  from an earlier run\r\n");

    EXPECT_EQ(run(), RunEnd::Completed);
    EXPECT_EQ(ReadBytes(dir / "armaton-cwd.txt"), fs::canonical(dir.path()).string() + "\n");
    EXPECT_FALSE(host.log.join(u'\n').contains(QStringLiteral("earlier")));
    EXPECT_EQ(host.log.first(), QStringLiteral("  导出数据文件结束......"));
}

TEST_F(DriverTest, ArmatonFailureIsNoCompletedRunAndGetsNoTendonMessage) {
    open(kRc);
    WriteEngine(dir.path(), "Forsel.dll", "exit 232");
    WriteEngine(dir.path(), "Armaton.dll", "exit 233");
    EXPECT_EQ(run(), RunEnd::SecondEngineFailed);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("简支梁配筋计算失败,请检查原始数据!")});
    EXPECT_FALSE(host.events.contains(QStringLiteral("compact")));
}

TEST_F(DriverTest, ALineOf300CharactersBecomesTwoMemoLines) {
    open();
    const std::string longLine(300, 'x');
    WriteEngine(dir.path(), "Forsel.dll", EngineBody("process1.txt", {longLine}, "exit 232"));
    WriteEngine(dir.path(), "Tendra.dll", "exit 232");
    EXPECT_EQ(run(), RunEnd::Completed);
    ASSERT_GE(host.log.size(), 3);
    EXPECT_EQ(host.log[1], QString(255, u'x'));
    EXPECT_EQ(host.log[2], QString(45, u'x'));
}

// ---- While an engine runs ---------------------------------------------------------------

TEST_F(DriverTest, LinesAppearWhileTheEngineRunsAndTheWaitSleeps) {
    open();
    // Forsel writes a line and waits (at most about 3 s) until the host has shown it.
    WriteEngine(dir.path(), "Forsel.dll",
                PrintfGbkLine("  第一步") +
                    " >> process1.txt\n"
                    "i=0; while [ ! -e go ] && [ $i -lt 300 ]; do sleep 0.01; i=$((i+1)); done\n"
                    "[ -e go ] || exit 1\n"
                    "sleep 0.5\n" +
                    PrintfGbkLine("  第二步") + " >> process1.txt\nexit 232");
    WriteEngine(dir.path(), "Tendra.dll", "exit 232");
    host.onKeepAlive = [this] {
        if (host.log.contains(QStringLiteral("  第一步")) && !exists("go"))
            Touch(dir / "go");
    };

    const std::clock_t cpuBefore = std::clock();
    const auto wallBefore = std::chrono::steady_clock::now();
    EXPECT_EQ(run(), RunEnd::Completed);
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.log.contains(QStringLiteral("  第二步")));
    EXPECT_GT(host.keepAlives, 5);
    // The figure, for the record of the run.
    RecordProperty("driver_cpu_ms", int(cpuSeconds * 1000));
    RecordProperty("driver_wall_ms", int(wallSeconds * 1000));
    // At least half a second of waiting: a loop without a pause keeps one core busy for all
    // of it, a sleeping wait uses a small part. The bound is a share of the time the run
    // took, loose enough for a loaded machine, where the busy loop gets less of a core.
    EXPECT_LT(cpuSeconds, 0.6 * wallSeconds)
        << cpuSeconds << " s of CPU in " << wallSeconds << " s";
}

namespace {
// An engine inside the test: it writes its last line and ends in the same poll, so the line
// can only be shown when the driver reads the file after the end.
class LastWordProcess : public EngineProcess {
  public:
    LastWordProcess(fs::path file, std::string line, int code)
        : file_(std::move(file)), line_(std::move(line)), code_(code) {}
    std::optional<EngineOutcome> poll() override {
        if (++polls_ < 3)
            return std::nullopt;
        std::ofstream(file_, std::ios::app | std::ios::binary) << line_;
        return EngineOutcome{true, false, code_};
    }

  private:
    fs::path file_;
    std::string line_;
    int code_;
    int polls_ = 0;
};

class InProcessLauncher : public EngineLauncher {
  public:
    explicit InProcessLauncher(fs::path dir) : dir_(std::move(dir)) {}
    std::vector<fs::path> started;
    std::unique_ptr<EngineProcess> start(const fs::path& program, const fs::path&) override {
        started.push_back(program);
        const bool first = program.filename() == "Forsel.dll";
        return std::make_unique<LastWordProcess>(dir_ / (first ? "process1.txt" : "process2.txt"),
                                                 first ? Utf8ToGbk("  内力完成\r\n") : "  end",
                                                 kEngineSuccess);
    }

  private:
    fs::path dir_;
};
}  // namespace

TEST_F(DriverTest, LastLinesWrittenJustBeforeTheEndAreShown) {
    open();
    InProcessLauncher engines(dir.path());
    ComputationDriver driver(host, engines, dir.path());
    driver.setPollInterval(std::chrono::milliseconds(1));

    EXPECT_EQ(driver.run(), RunEnd::Completed);
    ASSERT_EQ(engines.started.size(), 2u);
    EXPECT_EQ(engines.started[0], fs::absolute(dir / "Forsel.dll"));
    EXPECT_EQ(engines.started[1], fs::absolute(dir / "Tendra.dll"));
    // The GBK line of Forsel, and Tendra's last line without its line end.
    EXPECT_TRUE(host.log.contains(QStringLiteral("  内力完成")));
    EXPECT_TRUE(host.log.contains(QStringLiteral("  end")));
}

namespace {
// Whether this process has the file of `info` open (a descriptor of it, path ones too).
bool HeldOpen(const struct stat& info) {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        struct stat held {};
        const int fd = std::stoi(entry.path().filename().string());
        if (::fstat(fd, &held) == 0 && held.st_dev == info.st_dev && held.st_ino == info.st_ino)
            return true;
    }
    return false;
}

// Engines inside the test that note, as each starts, which of the given files the process
// holds open; Forsel is missing when told.
class HoldWatchLauncher : public EngineLauncher {
  public:
    HoldWatchLauncher(fs::path dir, std::vector<struct stat> files)
        : dir_(std::move(dir)), files_(std::move(files)) {}
    bool forselMissing = false;
    std::vector<std::vector<bool>> heldAtStart;  // per start, per file
    std::unique_ptr<EngineProcess> start(const fs::path& program, const fs::path&) override {
        std::vector<bool> held;
        for (const auto& file : files_)
            held.push_back(HeldOpen(file));
        heldAtStart.push_back(held);
        const bool first = program.filename() == "Forsel.dll";
        if (first && forselMissing)
            return nullptr;
        return std::make_unique<LastWordProcess>(dir_ / (first ? "process1.txt" : "process2.txt"),
                                                 "  end\r\n", kEngineSuccess);
    }

  private:
    fs::path dir_;
    std::vector<struct stat> files_;
};
}  // namespace

// The last run's input.dat and input1.dat stay open from before the new ones replace them
// until Forsel has started (their blocks are freed while the driver waits for it, not in
// the renames); the second engine starts with neither held, and however the run ends no
// descriptor of them is left.
TEST_F(DriverTest, TheLastRunsDecksAreHeldUntilForselStarts) {
    struct Case {
        const char* what;
        bool forselMissing;
        bool dropFails;
        int starts;
    };
    const Case cases[] = {
        {"completed", false, false, 2},
        {"Forsel missing", true, false, 1},
        {"a drop fails before Forsel", false, true, 0},
    };
    open(std::string(kRc) + "create table 内力表 (x integer primary key);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old files keep a second name, so that their inodes cannot pass to new files.
        std::vector<struct stat> old;
        for (const char* name : {"input.dat", "input1.dat"}) {
            Touch(dir / name, std::string("old ") + name);
            const fs::path keep = dir / (std::string("kept-") + name);
            fs::remove(keep);
            fs::create_hard_link(dir / name, keep);
            old.emplace_back();
            ASSERT_EQ(::stat(keep.c_str(), &old.back()), 0);
        }
        Exec(host.db, QStringLiteral("create table if not exists 内力表 (x integer primary key)"));
        // A drop fails on a row another table refers to.
        Exec(host.db,
             QStringLiteral("create table if not exists 引用 (r int references 内力表 (x))"));
        Exec(host.db, QStringLiteral("delete from 引用"));
        if (c.dropFails) {
            Exec(host.db, QStringLiteral("insert into 内力表 values (1)"));
            Exec(host.db, QStringLiteral("insert into 引用 values (1)"));
        }
        Exec(host.db, QStringLiteral("pragma foreign_keys=%1").arg(c.dropFails ? 1 : 0));
        HoldWatchLauncher engines(dir.path(), old);
        engines.forselMissing = c.forselMissing;
        ComputationDriver driver(host, engines, dir.path());
        driver.setPollInterval(std::chrono::milliseconds(1));
        if (c.dropFails) {
            EXPECT_THROW(driver.run(), std::runtime_error);
        } else {
            EXPECT_EQ(driver.run(), c.forselMissing ? RunEnd::EngineNotStarted : RunEnd::Completed);
        }
        ASSERT_EQ(engines.heldAtStart.size(), static_cast<std::size_t>(c.starts));
        if (c.starts > 0) {
            EXPECT_EQ(engines.heldAtStart[0], (std::vector<bool>{true, true}));
        }
        if (c.starts > 1) {
            EXPECT_EQ(engines.heldAtStart[1], (std::vector<bool>{false, false}));
        }
        // Replaced by this run's deck in every case, which is written before the drops.
        EXPECT_NE(ReadBytes(dir / "input.dat"), "old input.dat");
        EXPECT_FALSE(HeldOpen(old[0]));
        EXPECT_FALSE(HeldOpen(old[1]));
    }
}

// The failure box gives the failure message and, on a line of its own below it, the cause the
// engine gave on its standard error for its stop (its last line naming the engine), also for
// an engine that crashed after it; without one the message stands alone. A cause in the
// database's words for a full disk is said in the user's.
TEST_F(DriverTest, FailureBoxesAddTheEnginesOwnCause) {
    struct Case {
        const char* forsel;
        const char* tendra;
        const char* message;
    } cases[] = {
        {"exit 232",
         "echo 'Tendra: 正在读取' >&2; echo 'Tendra: 张拉批次文件ZL.out中没有批次数' >&2; exit 2",
         "简支梁配筋计算失败,请检查原始数据!\n张拉批次文件ZL.out中没有批次数"},
        {"exit 232", "printf 'Tendra: 验算截面1的结果不是有限数\\r\\n\\r\\n' >&2; kill -9 $$",
         "简支梁配筋计算失败,请检查原始数据!\n验算截面1的结果不是有限数"},
        {"echo 'Forsel: 横向分配影响线无法计算:请检查抗扭尺寸' >&2; echo '==1==note' >&2; exit 2",
         "exit 232", "简支梁内力计算失败,请检查原始数据!\n横向分配影响线无法计算:请检查抗扭尺寸"},
        // Lines of another program, or none: the message alone.
        {"echo 'Tendra: 别的程序' >&2; exit 2", "exit 232", "简支梁内力计算失败,请检查原始数据!"},
        {"exit 232", "kill -9 $$", "简支梁配筋计算失败,请检查原始数据!"},
        {"exit 232", "exit 233", "钢束根数不够!"},
        // A disk that filled up under an engine: the database's words in the user's.
        {"echo 'Forsel: 提交事务失败(HY000: COMMIT: database or disk is full (13))' >&2; exit 2",
         "exit 232",
         "简支梁内力计算失败,请检查原始数据!\n项目文件所在的磁盘已满,计算结果无法写入项目文件。"
         "请清理磁盘后重新计算!"},
        {"exit 232",
         "echo 'Tendra: 不能重建结果表 钢束应力表: database or disk is full' >&2; exit 2",
         "简支梁配筋计算失败,请检查原始数据!\n项目文件所在的磁盘已满,计算结果无法写入项目文件。"
         "请清理磁盘后重新计算!"},
    };
    open();
    for (const auto& c : cases) {
        host.messages.clear();
        WriteEngine(dir.path(), "Forsel.dll", c.forsel);
        WriteEngine(dir.path(), "Tendra.dll", c.tendra);
        EXPECT_NE(run(), RunEnd::Completed) << c.tendra;
        EXPECT_EQ(host.messages, QStringList{QString::fromUtf8(c.message)}) << c.tendra;
    }
}

// A structure type without an engine is refused before anything runs; a control table
// without the column is refused naming it.
TEST_F(DriverTest, StructureTypeWithoutAnEngineIsRefusedBeforeForsel) {
    open("update 控制信息 set 结构类型=NULL;");
    WriteEngine(dir.path(), "Forsel.dll", "touch forsel-ran; exit 232");
    EXPECT_EQ(run(), RunEnd::Refused);
    EXPECT_EQ(host.messages,
              QStringList{QStringLiteral("控制信息中的结构类型“”不是“预应力混凝土结构”或“钢筋混凝土"
                                         "结构”，请在控制信息中选择结构类型")});
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_FALSE(exists("forsel-ran"));

    host.messages.clear();
    Exec(host.db, QStringLiteral("alter table 控制信息 drop column 结构类型"));
    EXPECT_EQ(run(), RunEnd::Refused);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("表 控制信息 中没有字段 结构类型")});
    EXPECT_FALSE(exists("forsel-ran"));
}

// An engine that writes more to its standard error than a pipe holds is not held up until the
// driver's next timed poll: the driver wakes on what it writes and drains it. With a poll
// interval of an hour the run ends only so; the engine's own watchdog ends a stuck run.
TEST_F(DriverTest, AnEngineWritingMuchToStandardErrorIsNotHeldUp) {
    open();
    WriteEngine(dir.path(), "Forsel.dll",
                "( sleep 60; kill -9 $$ ) >/dev/null 2>&1 &\n"
                "watchdog=$!\n"
                "head -c 1048576 /dev/zero | tr '\\000' 'x' >&2\n"
                "printf '\\nForsel: 最后一行\\n' >&2\n"
                "kill $watchdog\n"
                "exit 2");
    ComputationDriver driver(host, launcher, dir.path());
    driver.setPollInterval(std::chrono::hours(1));
    EXPECT_EQ(driver.run(), RunEnd::FirstEngineFailed);
    EXPECT_EQ(host.messages,
              QStringList{QStringLiteral("简支梁内力计算失败,请检查原始数据!\n最后一行")});
}

// The engines' standard error is passed on to the main program's own. When that is a pipe
// whose reader has gone, the main program goes on (no SIGPIPE ends it) and the failure box
// still shows.
TEST_F(DriverTest, AStandardErrorNobodyReadsDoesNotEndTheMainProgram) {
    open();
    WriteEngine(dir.path(), "Forsel.dll", "echo 'Forsel: 原因' >&2; exit 2");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[1]);
    const RunEnd end = run();
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    EXPECT_EQ(end, RunEnd::FirstEngineFailed);
    EXPECT_EQ(host.messages,
              QStringList{QStringLiteral("简支梁内力计算失败,请检查原始数据!\n原因")});
}

// The main program killed while its engine runs: the engine still holds the working
// directory, so a main program started meanwhile takes another one and never has its deck
// and exchange files overwritten by the engine; once the engine has ended the directory is
// free again. Only the locks handed on reach the engine, no other descriptor.
TEST(EngineLaunch, AnEngineOutlivingItsMainProgramKeepsItsWorkingDirectory) {
    TempDir dir;
    const fs::path base = dir / "state";
    std::optional<InstanceWorkDir> killed = InstanceWorkDir::Take(base);
    ASSERT_EQ(killed->path(), base / "1");
    const std::vector<int> locks = LocksHandedOn();
    ASSERT_EQ(locks.size(), 1u);
    const int lock = locks.front();
    ASSERT_LT(lock, 50);
    // Descriptors of the main program that are not handed on.
    const int other = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::dup2(other, 50), 50);
    ASSERT_EQ(::dup2(other, 60), 60);
    ::close(other);
    // It notes which descriptors it has and runs until told to stop (at most a minute).
    const fs::path engine = dir / "engine";
    std::ofstream(engine) << "#!/bin/sh\n"
                             "for fd in "
                          << lock
                          << " 50 60; do [ -e /proc/$$/fd/$fd ] && echo $fd; done > fds\n"
                             "n=0\nwhile [ ! -e stop ] && [ $n -lt 3000 ]; do\n"
                             "  sleep 0.02; n=$((n + 1))\ndone\n";
    ::chmod(engine.c_str(), 0755);
    SpawnLauncher launcher;
    auto process = launcher.start(engine, dir.path());
    ASSERT_TRUE(process);
    killed.reset();
    ::close(50);
    ::close(60);
    {
        const auto next = InstanceWorkDir::Take(base);
        EXPECT_EQ(next.path(), base / "2");
    }
    Touch(dir / "stop");
    while (!process->poll())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(InstanceWorkDir::Take(base).path(), base / "1");
    EXPECT_EQ(ReadBytes(dir / "fds"), std::to_string(lock) + "\n");
}

// A section designer writing the project keeps a run from starting (after a wait for the few
// milliseconds a write takes): nothing is written and it says why. A run holds the designer's
// writes off from the deck to the compaction, and lets go at its end.
TEST_F(DriverTest, ARunAndTheSectionDesignersWritesNeverOverlap) {
    open("create table 横向分配系数 (x int);");
    const fs::path lockFile = vantry::LockFileOf(project, vantry::kComputationLockSuffix);
    {
        std::optional<vantry::ScopedFileLock> designer = vantry::TakeLockWithin(lockFile, 0);
        ASSERT_TRUE(designer);
        const std::string before = ReadBytes(project);
        EXPECT_EQ(run(), RunEnd::Refused);
        ASSERT_EQ(host.messages.size(), 1);
        EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("截面设计程序正在把截面写入项目 ") +
                                                QString::fromStdString(project.string())))
            << host.messages[0].toStdString();
        EXPECT_TRUE(host.events.isEmpty());
        EXPECT_FALSE(exists("input.dat"));
        EXPECT_TRUE(ReadBytes(project) == before);
    }
    host.messages.clear();
    WriteEngine(dir.path(), "Forsel.dll",
                EngineBody("process1.txt", {"  计算内力"}, "touch fort.26; exit 232"));
    WriteEngine(dir.path(), "Tendra.dll",
                EngineBody("process2.txt", {"  钢束设计"}, "touch fort.18 fort.36; exit 232"));
    int refusedToDesigner = 0;
    const auto designerTries = [&] {
        if (!vantry::TakeLockWithin(lockFile, 0))
            ++refusedToDesigner;
    };
    host.onExport = designerTries;
    host.onCompact = designerTries;
    EXPECT_EQ(run(), RunEnd::Completed);
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join('\n').toStdString();
    EXPECT_EQ(refusedToDesigner, 2);
    EXPECT_FALSE(fs::exists(lockFile));
    EXPECT_TRUE(vantry::TakeLockWithin(lockFile, 0));
}
