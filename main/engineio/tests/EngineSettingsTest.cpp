#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "DeckTestSupport.h"
#include "main/engineio/EngineSettings.h"
#include "main/engineio/InputDeckWriter.h"
#include "platform/IniFile.h"

namespace vantry::engineio {
namespace {
using testing::ReadBytes;
using testing::TestProject;

// ---- Girdova.ini -------------------------------------------------------------------------

TEST(EngineSettings, WritesTheFiveSectionsForTheOpenProject) {
    TestProject p("");
    const QString base = WriteEngineSettings(p.programDir(), QStringLiteral("/data/桥梁/abc.vty"));
    EXPECT_EQ(base, QStringLiteral("abc"));
    ASSERT_EQ(EngineSettingsFile().parent_path(), p.file().parent_path() / "config");
    const IniFile ini(EngineSettingsFile());
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{
                                      "Current Directory", "Current Data File",
                                      "Current Database File", "ForceFileName", "PeiJinFileName"}));
    EXPECT_EQ(ini.readString("Current Directory", "CurrentDir", "None"),
              p.programDir().string() + "/");
    EXPECT_EQ(ini.readString("Current Data File", "InputDataFile", "None"), "Input.dat");
    EXPECT_EQ(ini.readString("Current Database File", "CurrentDatabaseFile", "None"),
              "/data/桥梁/abc.vty");
    EXPECT_EQ(ini.readString("ForceFileName", "ForceFileName", "None"), "abc内力计算结果.txt");
    EXPECT_EQ(ini.readString("PeiJinFileName", "PeiJinFileName", "None"), "abc配筋计算结果.txt");

    // A later project replaces the values; a path without a directory keeps its whole name.
    EXPECT_EQ(WriteEngineSettings(p.programDir(), QStringLiteral("二号桥.vty")),
              QStringLiteral("二号桥"));
    EXPECT_EQ(IniFile(EngineSettingsFile()).readString("ForceFileName", "ForceFileName", ""),
              "二号桥内力计算结果.txt");
    // A file name ending in blanks is refused and the file kept: the engines would connect to
    // the name without them, another project.
    try {
        WriteEngineSettings(p.programDir(), QStringLiteral("/data/桥梁一号.vty  "));
        ADD_FAILURE() << "a project named with trailing blanks was handed to the engines";
    } catch (const DeckError& e) {
        EXPECT_NE(std::string(e.what()).find("以空格结尾"), std::string::npos) << e.what();
    }
    EXPECT_EQ(IniFile(EngineSettingsFile())
                  .readString("Current Database File", "CurrentDatabaseFile", "None"),
              "二号桥.vty");
    EXPECT_EQ(IniFile(EngineSettingsFile()).readString("PeiJinFileName", "PeiJinFileName", ""),
              "二号桥配筋计算结果.txt");
}

TEST(EngineSettings, AFileThatCannotBeWrittenIsRefusedNamedAndKept) {
    TestProject p("");
    WriteEngineSettings(p.programDir(), QStringLiteral("/data/old.vty"));
    const std::filesystem::path settings = EngineSettingsFile();
    std::filesystem::path blocker = settings;
    blocker += ".tmp" + std::to_string(::getpid());
    std::filesystem::create_directory(blocker);
    try {
        WriteEngineSettings(p.programDir(), QStringLiteral("/data/new.vty"));
        ADD_FAILURE() << "a settings file that cannot be written passed";
    } catch (const DeckError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromStdString(settings.string())))
            << e.what();
    }
    EXPECT_EQ(IniFile(settings).readString("Current Database File", "CurrentDatabaseFile", ""),
              "/data/old.vty");
    std::filesystem::remove(blocker);
}

// The same project computed again leaves a file that already names it as it is; any key
// missing or different has the file written anew. A settings file that cannot be written
// tells which happened: only a rewrite fails.
TEST(EngineSettings, AFileThatNamesTheProjectAlreadyIsLeftAsItIs) {
    TestProject p("");
    const QString project = QStringLiteral("/data/桥梁/abc.vty");
    const std::filesystem::path settings = EngineSettingsFile();
    std::filesystem::create_directories(settings.parent_path());
    std::filesystem::path blocker = settings;
    blocker += ".tmp" + std::to_string(::getpid());
    struct Case {
        const char* what;
        std::string file;  // the file found, {} for none
        bool rewritten;
    };
    const std::string dir = p.programDir().string() + "/";
    const std::string whole = "[Current Directory]\nCurrentDir=" + dir +
                              "\n[Current Data File]\nInputDataFile=Input.dat\n"
                              "[Current Database File]\nCurrentDatabaseFile=/data/桥梁/abc.vty\n"
                              "[ForceFileName]\nForceFileName=abc内力计算结果.txt\n";
    const std::string peiJin = "[PeiJinFileName]\nPeiJinFileName=abc配筋计算结果.txt\n";
    const Case cases[] = {
        {"as written", whole + peiJin, false},
        // Sections and keys are found without regard to ASCII case, as they are written.
        {"other case, other order",
         "; comment\n[peijinfilename]\npeijinFileName=abc配筋计算结果.txt\n" + whole, false},
        {"no file", {}, true},
        {"a key missing", whole, true},
        {"a key empty", whole + "[PeiJinFileName]\nPeiJinFileName=\n", true},
        {"another project", whole + "[PeiJinFileName]\nPeiJinFileName=x配筋计算结果.txt\n", true},
        {"a value in other case",
         std::string(whole).replace(whole.find("Input.dat"), 9, "input.dat") + peiJin, true},
        // A key found twice is read, by the engines too, where it comes first.
        {"the right key first, a stale one after",
         whole + peiJin + "[PeiJinFileName]\nPeiJinFileName=x配筋计算结果.txt\n", false},
        {"a stale key first, the right one after",
         whole + "[PeiJinFileName]\nPeiJinFileName=x配筋计算结果.txt\n" + peiJin, true},
        // Another program's line ends, blanks and quotes, read away as the engines read them.
        {"CR LF, blanks and quotes",
         "[Current Directory]\r\nCurrentDir = " + dir +
             "\r\n[Current Data File]\r\nInputDataFile=\"Input.dat\"\r\n" +
             whole.substr(whole.find("[Current Database File]")) + peiJin,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(settings);
        if (!c.file.empty())
            std::ofstream(settings, std::ios::binary) << c.file;
        std::filesystem::create_directory(blocker);
        bool failed = false;
        try {
            WriteEngineSettings(p.programDir(), project);
        } catch (const DeckError&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.rewritten);
        std::filesystem::remove(blocker);
        // Written or not, the file names the project.
        WriteEngineSettings(p.programDir(), project);
        const IniFile ini(settings);
        EXPECT_EQ(ini.readString("Current Data File", "InputDataFile", ""), "Input.dat");
        EXPECT_EQ(ini.readString("PeiJinFileName", "PeiJinFileName", ""), "abc配筋计算结果.txt");
    }

    // A project name beginning with a blank: its report names are written between quotes,
    // found as written the next time, and rewritten where they stand unquoted (the blank then
    // reads away).
    const QString blank = QStringLiteral("/data/桥梁/ abc.vty");
    const std::string quoted = "\" abc内力计算结果.txt\"";
    std::filesystem::remove(settings);
    WriteEngineSettings(p.programDir(), blank);
    ASSERT_NE(ReadBytes(settings).find("ForceFileName=" + quoted), std::string::npos);
    std::filesystem::create_directory(blocker);
    EXPECT_NO_THROW(WriteEngineSettings(p.programDir(), blank));
    std::string unquoted = ReadBytes(settings);
    unquoted.replace(unquoted.find(quoted), quoted.size(), " abc内力计算结果.txt");
    std::ofstream(settings, std::ios::binary) << unquoted;
    EXPECT_THROW(WriteEngineSettings(p.programDir(), blank), DeckError);
    std::filesystem::remove(blocker);
}

// ---- ZL.out and ZL1.out ------------------------------------------------------------------

const std::string kCheckMode =
    "UPDATE [控制信息] SET [计算信息]='预应力筋验算', [预应力工艺]='后张法';";

std::string ZlFile(const TestProject& p, const char* name) {
    return ReadBytes(p.programDir() / name);
}

TEST(TensionBatches, OneBatchPerTendonInTheDecksTendonOrder) {
    // The deck lists the tendons by Y2, then tendon number, each row taken 根数 times: rows
    // stored out of Y2 order must come out in that order, one batch per tendon.
    TestProject p(kCheckMode + R"sql(
        INSERT INTO [后张法边梁钢束验算信息] ([钢束编号], [Y2], [根数], [张拉批次])
            VALUES (1, 0.30, 1, 2), (2, 0.10, 2, 1), (3, 0.20, 1, 3), (4, 0.10, 1, 4),
                   (5, 0.40, 0, 5);)sql");
    WriteTensionBatchFiles(p.db(), p.programDir());
    // Y2 0.10: tendon 2 twice, tendon 4; Y2 0.20: tendon 3; Y2 0.30: tendon 1; tendon 5 has
    // no tendon in the deck (根数 0) but still counts for the largest batch.
    EXPECT_EQ(ZlFile(p, "ZL.out"), "5\r\n1,1,4,3,2,\r\n");
    EXPECT_FALSE(std::filesystem::exists(p.programDir() / "ZL1.out"));
}

TEST(TensionBatches, EdgeCasesOfTheLargestBatch) {
    struct Case {
        const char* rows;
        const char* file;
    } cases[] = {
        {"", "1\r\n\r\n"},
        {"(1, 1, 1), (2, 1, 1)", "1\r\n1,1,\r\n"},
        {"(1, 1, 2), (2, 1, 1)", "2\r\n2,1,\r\n"},
    };
    for (const auto& c : cases) {
        const std::string rows = c.rows;
        TestProject p(
            kCheckMode +
            (rows.empty()
                 ? ""
                 : "INSERT INTO [后张法边梁钢束验算信息] ([钢束编号], [根数], [张拉批次]) VALUES " +
                       rows + ";"));
        WriteTensionBatchFiles(p.db(), p.programDir());
        EXPECT_EQ(ZlFile(p, "ZL.out"), c.file) << rows;
    }
}

// Tendra runs its anchoring check once per batch: a batch that is no whole number from 1 to
// the girder's tendons is refused before the file is written, naming table and tendon.
TEST(TensionBatches, BatchOutsideTheTendonsIsRefused) {
    const std::string table = "后张法边梁钢束验算信息";
    struct Case {
        const char* batch;
        const char* message;  // after "表“后张法边梁钢束验算信息”中第2号钢束的张拉批次"
    } cases[] = {
        {"2147483647", "“2147483647”应为1到3之间的整数"},
        {"1e9", "“1000000000”应为1到3之间的整数"},
        {"1e30", "“1e+30”应为1到3之间的整数"},
        {"0", "“0”应为1到3之间的整数"},
        {"-5", "“-5”应为1到3之间的整数"},
        {"0.5", "“0.5”应为1到3之间的整数"},
        {"4", "“4”应为1到3之间的整数"},
        {"'2x'", "“2x”应为1到3之间的整数"},
        {"X'01'", "“二进制数据”应为1到3之间的整数"},
        {"NULL", "为空，应为1到3之间的整数"},
    };
    for (const auto& c : cases) {
        TestProject p(kCheckMode + "INSERT INTO [" + table +
                      "] ([钢束编号], [根数], [张拉批次]) VALUES (1, 2, 1), (2, 1, " + c.batch +
                      ");");
        try {
            WriteTensionBatchFiles(p.db(), p.programDir());
            ADD_FAILURE() << "no error: " << c.batch;
        } catch (const DeckError& e) {
            EXPECT_EQ(std::string(e.what()), "表“" + table + "”中第2号钢束的张拉批次" + c.message +
                                                 "，无法写入张拉批次文件")
                << c.batch;
        }
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "ZL.out")) << c.batch;
    }
    // The middle girder's file alike; a pretensioned project's batches are read by no one.
    TestProject middle(kCheckMode + R"sql(
        UPDATE [控制信息] SET [边中梁配筋是否相同]='不同';
        INSERT INTO [后张法边梁钢束验算信息] ([钢束编号], [根数], [张拉批次]) VALUES (1, 1, 1);
        INSERT INTO [后张法中梁钢束验算信息] ([钢束编号], [根数], [张拉批次]) VALUES (7, 1, 2);)sql");
    EXPECT_THROW(WriteTensionBatchFiles(middle.db(), middle.programDir()), DeckError);
    middle.exec("UPDATE [控制信息] SET [预应力工艺]='先张法';");
    WriteTensionBatchFiles(middle.db(), middle.programDir());
    EXPECT_EQ(ZlFile(middle, "ZL1.out"), "2\r\n2,\r\n");
}

TEST(TensionBatches, MiddleGirderFileOnlyWithDifferentReinforcement) {
    TestProject p(kCheckMode + R"sql(
        UPDATE [控制信息] SET [边中梁配筋是否相同]='不同';
        INSERT INTO [后张法边梁钢束验算信息] ([钢束编号], [根数], [张拉批次]) VALUES (1, 1, 1), (2, 1, 2);
        INSERT INTO [后张法中梁钢束验算信息] ([钢束编号], [根数], [张拉批次])
            VALUES (1, 1, 3), (2, 1, 1), (3, 1, 2);)sql");
    WriteTensionBatchFiles(p.db(), p.programDir());
    EXPECT_EQ(ZlFile(p, "ZL.out"), "2\r\n1,2,\r\n");
    EXPECT_EQ(ZlFile(p, "ZL1.out"), "3\r\n3,1,2,\r\n");

    // Equal reinforcement leaves an earlier ZL1.out as it was.
    p.exec(
        "UPDATE [控制信息] SET [边中梁配筋是否相同]='相同';"
        "DELETE FROM [后张法中梁钢束验算信息];");
    WriteTensionBatchFiles(p.db(), p.programDir());
    EXPECT_EQ(ZlFile(p, "ZL1.out"), "3\r\n3,1,2,\r\n");
}

TEST(TensionBatches, ExampleBridgeInCheckMode) {
    // Edge tendons 1 to 5 in batches 1, 1, 2, 2, 2; middle tendons 1 to 4 in 1, 1, 2, 2.
    TestProject p(testing::ExampleSql("tgirder30") + kCheckMode);
    WriteTensionBatchFiles(p.db(), p.programDir());
    EXPECT_EQ(ZlFile(p, "ZL.out"), "2\r\n1,1,2,2,2,\r\n");
    EXPECT_EQ(ZlFile(p, "ZL1.out"), "2\r\n1,1,2,2,\r\n");
}

TEST(TensionBatches, FailuresAreReported) {
    TestProject p(kCheckMode);
    EXPECT_THROW(WriteTensionBatchFiles(p.db(), p.programDir() / "missing"), DeckError);
    p.exec("DROP TABLE [后张法边梁钢束验算信息];");
    EXPECT_THROW(WriteTensionBatchFiles(p.db(), p.programDir()), DatabaseError);
}

// ---- cjxs.out ----------------------------------------------------------------------------

std::string StoredFactors(const TestProject& p) {
    return p.query(
        "select ifnull([简支梁结构基频],'null') || ' ' || "
        "ifnull([汽车荷载冲击系数],'null') from [控制信息]");
}

TEST(DynamicFactors, StoresFrequencyAndImpactFactor) {
    struct Case {
        const char* content;
        const char* stored;
    } cases[] = {
        {"  3.456 1.234\r\n", "3.456 1.234"},
        {"  0.000 1.182", "0.0 1.182"},  // urban classes: no frequency
        {"4.5\n1.3 trailing", "4.5 1.3"},
    };
    for (const auto& c : cases) {
        TestProject p("");
        std::ofstream(p.programDir() / "cjxs.out", std::ios::binary) << c.content;
        QString why;
        EXPECT_TRUE(ReadDynamicFactors(p.db(), p.programDir(), &why)) << why.toStdString();
        EXPECT_EQ(StoredFactors(p), c.stored) << c.content;
    }
}

// A frequency of 100 Hz or more fills its field of six characters with stars: the impact
// factor right after them is stored, and the frequency as 100, the least value beyond the
// field, never the previous run's; the reason says so.
TEST(DynamicFactors, AFrequencyBeyondItsFieldIsStoredAsSuch) {
    for (const char* content : {"  ******1.450\r\n", "******  1.45"}) {
        TestProject p("UPDATE [控制信息] SET [简支梁结构基频]=4.693, [汽车荷载冲击系数]=1.258;");
        std::ofstream(p.programDir() / "cjxs.out", std::ios::binary) << content;
        QString why;
        EXPECT_TRUE(ReadDynamicFactors(p.db(), p.programDir(), &why)) << content;
        EXPECT_EQ(StoredFactors(p), "100.0 1.45") << content;
        // In the user's words: the engine's file is not named.
        EXPECT_EQ(why, QStringLiteral(
                           "简支梁结构基频不小于100Hz,超出内力计算程序输出的位数,按100Hz保存"));
    }
}

TEST(DynamicFactors, UnreadableFileStoresNothing) {
    const char* contents[] = {"",          "  3.456",  "*******1.234", "  3.456 ******", "abc def",
                              "  nan 1.2", "3.4x 1.2", "******",       "***1.234",       "******x"};
    for (const char* content : contents) {
        TestProject p("UPDATE [控制信息] SET [简支梁结构基频]=2.5, [汽车荷载冲击系数]=1.25;");
        std::ofstream(p.programDir() / "cjxs.out", std::ios::binary) << content;
        QString why;
        EXPECT_FALSE(ReadDynamicFactors(p.db(), p.programDir(), &why)) << content;
        EXPECT_TRUE(why.contains(QStringLiteral("cjxs.out"))) << why.toStdString();
        EXPECT_EQ(StoredFactors(p), "2.5 1.25") << content;
    }
    TestProject p("");
    QString why;
    EXPECT_FALSE(ReadDynamicFactors(p.db(), p.programDir(), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(ReadDynamicFactors(p.db(), p.programDir(), nullptr));
}

TEST(DynamicFactors, EmptyControlTableGetsARow) {
    TestProject p("DELETE FROM [控制信息];");
    std::ofstream(p.programDir() / "cjxs.out") << "  3.100 1.250";
    EXPECT_TRUE(ReadDynamicFactors(p.db(), p.programDir(), nullptr));
    EXPECT_EQ(StoredFactors(p), "3.1 1.25");
    EXPECT_EQ(p.query("select count(*) from [控制信息]"), "1");
}

}  // namespace
}  // namespace vantry::engineio
