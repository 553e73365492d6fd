#include "engines/common/EngineDatabase.h"
#include "main/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "main/testsupport/BaseNameCases.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using vantry::testing::ExecSql;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

// Restores the current directory that ReadIniPaths changes.
using vantry::testing::KeepCurrentDir;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ReadIniPaths, ReadsTheThreeValuesAndEntersTheWorkingDirectory) {
    KeepCurrentDir keep;
    TempDir dir;
    // Paths far beyond 255 characters are kept whole.
    const std::string longName(200, 'x');
    std::filesystem::create_directories(dir / longName / longName);
    const std::string work = (dir / longName / longName).string();
    const std::string project = work + "/" + std::string(280, 'p') + ".vty";
    WriteFile(dir / "Girdova.ini", "[Current Directory]\nCurrentDir=" + work +
                                       "\n[Current Data File]\nInputDataFile=Input.dat\n"
                                       "[Current Database File]\nCurrentDatabaseFile=" +
                                       project + "\n");
    const engine::IniPaths paths = engine::ReadIniPaths(dir / "Girdova.ini");
    EXPECT_EQ(paths.workingDirectory, work);
    EXPECT_EQ(paths.inputDataFile, "Input.dat");
    EXPECT_EQ(paths.databasePath, project);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(work));
}

TEST(ReadIniPaths, MissingKeysReadNoneAndLeaveTheDirectory) {
    KeepCurrentDir keep;
    TempDir dir;
    const auto before = std::filesystem::current_path();
    WriteFile(dir / "Girdova.ini", "[Current Data File]\nInputDataFile=\n");
    const engine::IniPaths paths = engine::ReadIniPaths(dir / "Girdova.ini");
    EXPECT_EQ(paths.workingDirectory, "None");
    EXPECT_EQ(paths.inputDataFile, "");  // present but empty: not "None"
    EXPECT_EQ(paths.databasePath, "None");
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(ReadIniPaths, MissingFileOrDirectoryIsAnError) {
    KeepCurrentDir keep;
    TempDir dir;
    EXPECT_THROW(engine::ReadIniPaths(dir / "Girdova.ini"), engine::EngineError);
    WriteFile(dir / "Girdova.ini",
              "[Current Directory]\nCurrentDir=" + (dir / "gone").string() + "\n");
    EXPECT_THROW(engine::ReadIniPaths(dir / "Girdova.ini"), engine::EngineError);
}

TEST(ReadIniPaths, AFileFarLargerThanFiveKeysIsRefusedBeforeItIsRead) {
    KeepCurrentDir keep;
    TempDir dir;
    // The largest file read: its keys hold paths of 4096 bytes, whatever pads it.
    const std::string key = "[Current Directory]\nCurrentDir=" + dir.path().string() + "\n";
    WriteFile(dir / "Girdova.ini",
              key + std::string(engine::kMaxSettingsFileSize - key.size(), '\n'));
    EXPECT_EQ(engine::ReadIniPaths(dir / "Girdova.ini").workingDirectory, dir.path().string());
    // One byte more, or twelve megabytes of keys: refused, naming the file and its size.
    std::string big = key + std::string(engine::kMaxSettingsFileSize - key.size() + 1, '\n');
    WriteFile(dir / "Girdova.ini", big);
    try {
        engine::ReadIniPaths(dir / "Girdova.ini");
        ADD_FAILURE() << "read";
    } catch (const engine::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Girdova.ini 有65537字节,超过65536字节"),
                  std::string::npos)
            << e.what();
    }
    big.clear();
    while (big.size() < 12'000'000)
        big += "[Current Directory]\nCurrentDir=" + std::string(4000, 'x') + "\n";
    WriteFile(dir / "Girdova.ini", big);
    EXPECT_THROW(engine::ReadIniPaths(dir / "Girdova.ini"), engine::EngineError);
}

TEST(ProjectBaseName, DropsTheDirectoryTrailingBlanksAndFourCharacters) {
    // The main program's ProjectBaseName is checked against the same table.
    for (const auto& c : vantry::testing::kBaseNameCases)
        EXPECT_EQ(engine::ProjectBaseName(c.path), c.base) << c.path;
}

TEST(ProjectBaseName, NamesTheReports) {
    EXPECT_EQ(engine::ReportFileName("/data/桥梁一号.vty", engine::kForceReportSuffix),
              "桥梁一号内力计算结果.txt");
    EXPECT_EQ(engine::ReportFileName("/data/t30.vty ", engine::kDesignReportSuffix),
              "t30配筋计算结果.txt");
}

// Forsel's and Tendra's start: the report of the project named in the settings, in their
// working directory; settings that name no project open no report.
TEST(StartRun, OpensTheReportOfTheProjectInTheWorkingDirectory) {
    KeepCurrentDir keep;
    TempDir dir;
    const struct {
        const char* project;
        std::string_view suffix;
        const char* report;
    } cases[] = {
        {"/data/bridge.vty", engine::kForceReportSuffix, "bridge内力计算结果.txt"},
        {"D:\\工程\\桥梁一.vty", engine::kForceReportSuffix, "桥梁一内力计算结果.txt"},
        {"/data/t30.vty", engine::kDesignReportSuffix, "t30配筋计算结果.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        WriteFile(dir / "Girdova.ini",
                  "[Current Directory]\nCurrentDir=" + dir.path().string() +
                      "\n[Current Database File]\nCurrentDatabaseFile=" + c.project + "\n");
        std::unique_ptr<engine::EngineTextFile> report;
        const engine::IniPaths paths = engine::StartRun(dir / "Girdova.ini", c.suffix, report);
        EXPECT_EQ(paths.databasePath, c.project);
        ASSERT_TRUE(report && report->isOpen());
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path()));
        EXPECT_TRUE(std::filesystem::exists(dir / c.report));
    }

    const std::size_t before = std::distance(std::filesystem::directory_iterator(dir.path()),
                                             std::filesystem::directory_iterator());
    WriteFile(dir / "Girdova.ini", "[Current Directory]\nCurrentDir=" + dir.path().string() + "\n");
    std::unique_ptr<engine::EngineTextFile> report;
    try {
        engine::StartRun(dir / "Girdova.ini", engine::kForceReportSuffix, report);
        ADD_FAILURE() << "settings without a project started a run";
    } catch (const engine::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("中没有指定项目数据库"), std::string::npos);
    }
    EXPECT_FALSE(report);
    EXPECT_EQ(std::size_t(std::distance(std::filesystem::directory_iterator(dir.path()),
                                        std::filesystem::directory_iterator())),
              before);
}

TEST(ConnectionString, EncodesOnlyWhatCouldEndTheValueOrThePath) {
    EXPECT_EQ(engine::ConnectionString("a;b}c{d]e[f%g?h#i j桥.vty"),
              "Driver=SQLite3;Database=file:a%3Bb%7Dc%7Bd]e[f%25g%3Fh%23i j桥.vty?mode=rw;"
              "Timeout=5000;");
    EXPECT_EQ(engine::ConnectionString(std::string("t\tn\x7F.vty")),
              "Driver=SQLite3;Database=file:t%09n%7F.vty?mode=rw;Timeout=5000;");
}

// A directory path of `bytes` bytes less 15 or a little more under dir, made of Chinese folder
// names with blanks.
std::filesystem::path DeepChineseDirectory(const std::filesystem::path& dir, std::size_t bytes) {
    std::filesystem::path deep = dir;
    while (deep.string().size() + 15 < bytes)
        deep /= "桥梁 工程 第一 联";  // 25 bytes and the slash
    std::filesystem::create_directories(deep);
    return deep;
}

TEST(ConnectDatabase, PathsOfEveryAllowedCharacterReachTheProjectItself) {
    TempDir dir;
    std::vector<std::filesystem::path> projects;
    const auto deep = DeepChineseDirectory(dir.path(), 400);
    projects.push_back(MakeProject(deep, "", "桥 梁一.vty"));
    ASSERT_GE(projects.back().string().size(), 400u);
    for (const char* name : {";", "}", "{", "]", "%", "?", "#", "%3F", "a;b}c{d]e%f?g#h"}) {
        std::filesystem::create_directory(dir / name);
        projects.push_back(MakeProject(dir / name, "", std::string(name) + "桥.vty"));
    }
    for (const auto& project : projects) {
        SCOPED_TRACE(project.string());
        const auto before = std::filesystem::current_path();
        engine::Database db;
        engine::ConnectDatabase(db, project.string());
        EXPECT_EQ(std::filesystem::current_path(), before);
        db.execute("CREATE TABLE [t] ([v] int)");
        engine::DisconnectDatabase(db);
        EXPECT_EQ(QueryText(project, "SELECT count(*) FROM sqlite_master WHERE name='t'"), "1");
    }
    // Nothing was created beside the projects under a cut or decoded name.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, projects.size());
}

TEST(ConnectDatabase, ADatabaseWithoutTheProjectTablesIsRefused) {
    TempDir dir;
    // A project copy without the control table: some other database.
    const auto other = MakeProject(dir.path(), "DROP TABLE [控制信息];", "other.vty");
    engine::Database db;
    try {
        engine::ConnectDatabase(db, other.string());
        FAIL() << "connected to a database that is no project";
    } catch (const engine::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("不是项目数据库: 缺少输入数据表"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(db.connected());
}

TEST(ConnectDatabase, APathBeyondWhatTheDatabaseLibraryOpensFailsAndSaysWhy) {
    TempDir dir;
    const auto deep = DeepChineseDirectory(dir.path(), 700);
    // The template cannot be opened there either; a plain copy is enough.
    std::filesystem::copy_file(vantry::testing::TemplateDatabase(), deep / "p.vty");
    engine::Database db;
    try {
        engine::ConnectDatabase(db, (deep / "p.vty").string());
        FAIL() << "connected through a path SQLite does not open";
    } catch (const engine::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("字节以内的路径"), std::string::npos) << e.what();
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST(ConnectDatabase, MissingFileOrNoneFailsAndCreatesNothing) {
    TempDir dir;
    engine::Database db;
    EXPECT_THROW(engine::ConnectDatabase(db, (dir / "missing.vty").string()),
                 engine::DatabaseError);
    EXPECT_THROW(engine::ConnectDatabase(db, "None"), engine::DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.vty"));
    EXPECT_FALSE(db.connected());
}

TEST(ConnectDatabase, AFileThatIsNoDatabaseFailsAtTheFirstStatement) {
    TempDir dir;
    WriteFile(dir / "junk.vty", std::string(4096, 'j'));
    engine::Database db;
    try {
        engine::ConnectDatabase(db, (dir / "junk.vty").string());
    } catch (const engine::DatabaseError&) {
        return;  // refused at connect: as good
    }
    EXPECT_THROW(db.execute("CREATE TABLE [t] ([v] int)"), engine::DatabaseError);
}

const engine::TableDefinition kTable{"结果",
                                     {{"梁号", "varchar(10)"}, {"值", "double"}, {"次数", "int"}}};

TEST(RecreateTable, StatementTextHasNoBlankAfterCommas) {
    EXPECT_EQ(engine::CreateTableSql(kTable),
              "Create Table [结果] ([梁号] varchar(10),[值] double,[次数] int)");
    EXPECT_EQ(engine::DropTableSql("结果  "), "Drop Table If Exists [结果]");
}

TEST(RecreateTable, ReplacesATableOfOtherColumnsAndCreatesAMissingOne) {
    TempDir dir;
    const auto project = MakeProject(dir.path(),
                                     "CREATE TABLE [结果] (a text, b text); INSERT INTO [结果] "
                                     "VALUES ('x', 'y');");
    engine::Database db;
    engine::ConnectDatabase(db, project.string());
    const engine::ResultCatalogue catalogue{{"其它", {{"a", "int"}}}, kTable};
    engine::DefineResultTable(db, catalogue, "结果   ");
    engine::DefineResultTable(db, catalogue, "其它");
    EXPECT_THROW(engine::DefineResultTable(db, catalogue, "不在表中"), engine::EngineError);
    engine::DisconnectDatabase(db);
    EXPECT_EQ(QueryText(project,
                        "SELECT group_concat(name || ' ' || lower(type), ',') FROM "
                        "pragma_table_info('结果')"),
              "梁号 varchar(10),值 double,次数 int");
    EXPECT_EQ(QueryText(project, "SELECT count(*) FROM [结果]"), "0");
    EXPECT_EQ(QueryText(project, "SELECT count(*) FROM [其它]"), "0");
}

TEST(TruncateTowardZero, CutsTheValueTheFloatStandsForTowardZero) {
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    // The cut is of the shortest decimal that reads back as the float:
    //   7.7f    = 7.69999980926...   reads as 7.7    → 7.7 (a cut of the binary value gave 7.699)
    //   0.22f   = 0.21999999880...   reads as 0.22   → 0.22 (gave 0.219)
    //   7.6994f = 7.69939994812...   reads as 7.6994 → 7.699
    //   −7.7f                        → −7.7, toward zero as the positive value
    //   1234.5678f = 1234.5677490... reads as 1234.5677 → 1234.567, at two decimals 1234.56
    //   11217.861f = 11217.8613281   reads as 11217.861 → 11217.861
    //   −1.239f                      → −1.239; at two decimals −1.23
    //   −0.0004f                     → 0, stored without a sign
    // A computed value beyond 7 digits is rounded to 7 first, two places or more below the cut:
    //   the float just below 0.22f, 0.21999998 → 0.2200000 → 0.22
    //   the float just below 7.7f, 7.6999993 → 7.699999 → 7.699: a different number
    const Case cases[] = {
        {7.7f, 3, 7.7f},
        {0.22f, 3, 0.22f},
        {7.6994f, 3, 7.699f},
        {-7.7f, 3, -7.7f},
        {0.0f, 3, 0.0f},
        {std::nextafter(0.22f, 0.0f), 3, 0.22f},
        {std::nextafter(7.7f, 0.0f), 3, 7.699f},
        {0.7f, 3, 0.7f},
        {1234.5678f, 3, 1234.567f},
        {1234.5678f, 2, 1234.56f},
        {11217.861f, 3, 11217.861f},
        {-1.239f, 3, -1.239f},
        {-1.239f, 2, -1.23f},
        {19.23077f, 4, 19.2307f},
        {-0.0004f, 3, 0.0f},
        {2000000.0f, 3, 2000000.0f},
        {2147483.0f, 3, 2147483.0f},
    };
    for (const Case& c : cases) {
        const float cut = engine::TruncateTowardZero(c.value, c.decimals);
        EXPECT_EQ(cut, c.expected) << c.value << " to " << c.decimals;
        EXPECT_FALSE(std::signbit(cut) && cut == 0.0f) << c.value;
    }
    // Beyond the field width: the value times 10^d must fit a 32-bit integer
    // (2147483.647 at three decimals, 21474836.47 at two).
    for (float beyond : {3.0e6f, -3.0e6f, 2147484.0f, 1.0e30f})
        EXPECT_THROW(engine::TruncateTowardZero(beyond, 3), engine::EngineError) << beyond;
    EXPECT_THROW(engine::TruncateTowardZero(2.2e7f, 2), engine::EngineError);
    EXPECT_THROW(engine::TruncateTowardZero(std::nanf(""), 3), engine::EngineError);
    EXPECT_THROW(engine::TruncateTowardZero(std::numeric_limits<float>::infinity(), 2),
                 engine::EngineError);
}

// What a result table receives: StoredCut must give the very double that the shortest text of
// the cut float gives, bit for bit, on its own way for cuts of six digits or fewer and on the
// text's way beyond. Values near every cut of a sample of whole numbers at every decimal count
// (just below, on and above it: both sides of a cut), the six-to-seven digit boundary, values
// a float cannot carry to their last digit, both signs and zero.
TEST(StoredCut, IsTheStoredRealOfTheCutValue) {
    std::vector<std::pair<float, int>> values;
    double scale = 1.0;
    for (int decimals = 0; decimals <= 9; ++decimals, scale *= 10.0) {
        for (long long whole = 1; whole < 3000000; whole += whole < 2000 ? 1 : 7919) {
            const auto value = static_cast<float>(static_cast<double>(whole) / scale);
            for (const float v : {value, std::nextafter(value, 0.0f), std::nextafter(value, 1e9f)})
                for (const float signed_ : {v, -v})
                    values.emplace_back(signed_, decimals);
        }
        for (const float v : {999999.0f, 999999.9f, 1000000.0f, 99999.99f, 0.999999f, 1.0e-7f, 0.0f,
                              -0.0f, 16777217.0f, 0.3333333f, 2147483.5f})
            values.emplace_back(v, decimals);
    }
    int mismatches = 0;
    for (const auto& [value, decimals] : values) {
        double expected = 0.0;
        try {
            expected = engine::StoredReal(engine::TruncateTowardZero(value, decimals));
        } catch (const engine::EngineError&) {
            EXPECT_THROW(engine::StoredCut(value, decimals), engine::EngineError) << value;
            continue;
        }
        const double stored = engine::StoredCut(value, decimals);
        if (std::memcmp(&stored, &expected, sizeof stored) != 0 && ++mismatches <= 10)
            ADD_FAILURE() << value << " to " << decimals << ": " << stored << ", not " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(PreparedInsert, WritesTrimmedKeysCutRealsAndIntegers) {
    TempDir dir;
    const auto project = MakeProject(dir.path());
    engine::Database db;
    engine::ConnectDatabase(db, project.string());
    engine::RecreateTable(db, kTable);
    {
        using engine::ParamKind;
        engine::PreparedInsert insert(db, "结果",
                                      {ParamKind::Text, ParamKind::Real, ParamKind::Integer}, 3);
        insert.setText(1, "1号梁     ");
        insert.setReal(2, 7.7f);
        insert.setInteger(3, 4);
        insert.execute();
        // A key longer than the first buffer.
        insert.setText(2 - 1, std::string(200, 'k'));
        insert.setReal(2, -1.2394f);
        insert.setInteger(3, -2);
        insert.execute();
        EXPECT_THROW(insert.setReal(1, 1.0f), engine::EngineError);  // a text parameter
        // A value that is not a number names where it would have gone.
        try {
            insert.setReal(2, std::nanf(""));
            ADD_FAILURE() << "a value that is not a number was taken";
        } catch (const engine::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("结果表 结果 第3行第2列的结果值 nan 不是有限数"),
                      std::string::npos)
                << e.what();
        }
        insert.finish();
        EXPECT_EQ(insert.rowsWritten(), 2);
    }
    engine::DisconnectDatabase(db);
    EXPECT_EQ(QueryText(project,
                        "SELECT group_concat([梁号] || '|' || [值] || '|' || [次数], "
                        "';') FROM [结果]"),
              "1号梁|7.7|4;" + std::string(200, 'k') + "|-1.239|-2");
}

// A run drops and re-creates its tables and fills them; when it fails after the first
// table, the project keeps every table of the previous run as it was.
TEST(PreparedInsert, ARunThatFailsAfterItsFirstTableLeavesTheProjectAsItWas) {
    TempDir dir;
    const auto project =
        MakeProject(dir.path(),
                    "CREATE TABLE [结果] ([梁号] varchar(10), [值] double, [次数] int);"
                    "INSERT INTO [结果] VALUES ('旧', 1.5, 1), ('旧', 2.5, 2);"
                    "CREATE TABLE [受限] ([k] text, [v] double CHECK ([v] < 10));"
                    "INSERT INTO [受限] VALUES ('旧', 3.0);");
    const std::string before = vantry::testing::DumpDatabase(project);
    using engine::ParamKind;
    {
        engine::Database db;
        engine::ConnectDatabase(db, project.string());
        engine::RecreateTable(db, kTable);
        engine::PreparedInsert first(db, "结果",
                                     {ParamKind::Text, ParamKind::Real, ParamKind::Integer}, 3);
        first.setText(1, "新");
        first.setReal(2, 1.0f);
        first.setInteger(3, 1);
        first.execute();
        first.finish();
        engine::RecreateTable(db, {"受限", {{"k", "text"}, {"v", "double CHECK (v < 10)"}}});
        engine::PreparedInsert second(db, "受限", {ParamKind::Text, ParamKind::Real}, 3);
        second.setText(1, "a");
        second.setReal(2, 1.0f);
        second.execute();
        second.setText(1, "b");
        second.setReal(2, 20.0f);
        EXPECT_THROW(second.execute(), engine::DatabaseError);
        // The run ends here without DisconnectDatabase, as an engine's failure does.
    }
    EXPECT_EQ(vantry::testing::DumpDatabase(project), before);
}

TEST(PreparedInsert, AMissingTableFailsAtPrepareOrFirstRow) {
    TempDir dir;
    const auto project = MakeProject(dir.path());
    engine::Database db;
    engine::ConnectDatabase(db, project.string());
    using engine::ParamKind;
    // The driver may defer the prepare to the first execution.
    EXPECT_THROW(
        {
            engine::PreparedInsert insert(db, "没有的表", {ParamKind::Text}, 3);
            insert.setText(1, "a");
            insert.execute();
        },
        engine::DatabaseError);
}

}  // namespace
