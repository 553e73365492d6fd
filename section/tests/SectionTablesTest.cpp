// The section tables written into and read from a project database.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "platform/FileLock.h"
#include "platform/Gbk.h"
#include "section/DxfImport.h"
#include "section/SectionDoc.h"
#include "section/tests/SectionTestSupport.h"
#include "templates/TemplateMessages.h"

using namespace section;
using namespace section::testing;
using vantry::testing::ExecSql;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

namespace {

class SectionTables : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("VANTRY_CONFIG_DIR", dir.path().c_str(), 1);
        old = templates::SetMessageSink(
            [this](std::string_view, std::string_view text) { messages.emplace_back(text); });
        // Tables a former save left: section 2 is gone from 截面信息 since.
        project = MakeProject(dir.path(),
                              "CREATE TABLE [第2类截面参数]([变宽点序号] LONG,初始宽度 double,"
                              "加浇宽度 double,至下缘高度 double);"
                              "CREATE TABLE [第2类截面参数HBT](HBT double);"
                              "CREATE TABLE [第12类截面参数X](a int);"
                              "CREATE TABLE 截面参数(a int);");
    }
    void TearDown() override { templates::SetMessageSink(old); }

    std::string Query(const std::string& sql) { return QueryText(project, sql); }
    int Count(const std::string& table) {
        return std::stoi(Query("select count(*) from [" + table + "]"));
    }
    bool Exists(const std::string& table) {
        return Query("select count(*) from sqlite_master where name='" + table + "'") == "1";
    }

    // A library template 箱形 2 with its parameters (names in the library's GBK bytes).
    std::unique_ptr<COrnavObj> BoxTemplate() {
        auto t = std::make_unique<COrnavObj>();
        t->m_nType1 = 1;
        t->m_nType2 = 2;
        t->m_strName = vantry::Utf8ToGbk("箱梁");
        for (const char* name :
             {"H", "TH", "BH", "D", "TW", "BW", "W", "H1", "H2", "H3", "C1", "C2", "a'b"})
            t->m_listParam.push_back(Param(name, 0.0));
        t->m_listParam.push_back(Param(vantry::Utf8ToGbk("宽度"), 0.0));
        t->m_listLine.push_back(Line("0", "0", "#TW#", "0"));
        t->SyncGeometry();
        return t;
    }

    // Section 1 from the box template, section 3 a polygon section.
    void FillDocument(CSectionDoc& doc) {
        doc.m_listTemplates.push_back(BoxTemplate());
        COrnavObj& box = AddSection(doc, 1, kKindTemplate);
        box.CopyFromTemplate(*doc.m_listTemplates[0]);
        const double values[] = {2.0, 0.25, 0.22, 0.3, 12.0, 6.0,       0.4,
                                 0.2, 0.25, 0.35, 0.5, 1.0,  1.0 / 3.0, 2.5};
        for (std::size_t i = 0; i < box.m_listParam.size(); ++i)
            box.m_listParam[i].m_dValue = values[i];
        box.m_strComposite = "否";
        box.m_nNodeCountAfter = 2;
        box.m_dTopCalcWidth = 12.0;
        box.m_dBottomCalcWidth = 6.0;
        box.m_listNodeLines = {{0.0, 0.0, 6.0, 1, 1}, {2.0, 0.0, 12.0, 2, 1}};

        COrnavObj& polygon = AddSection(doc, 3, kKindPolygon);
        AddPolygon(polygon, 1, {{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 0}});
        doc.CutAtVertexLevels(polygon);
        doc.NodeLinesFromPolygons(3);
    }

    // The T-girder example after the designer added two sections; its bytes.
    std::string DesignerOnTheTGirderExample();

    // The project written again as `saved`, then damaged by `sql`; its bytes. The messages
    // so far are cleared.
    std::string Damaged(const std::string& saved, const std::string& sql) {
        std::filesystem::remove(project);
        std::ofstream(project, std::ios::binary) << saved;
        ExecSql(project, sql);
        messages.clear();
        return vantry::testing::ReadBytes(project);
    }

    TempDir dir;
    std::filesystem::path project;
    std::vector<std::string> messages;
    templates::MessageSink old;
};

}  // namespace

TEST_F(SectionTables, SaveWritesEveryTableInTheMainProgramsForm) {
    CSectionDoc doc;
    FillDocument(doc);
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.SaveToDatabase(project.string())) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(doc.IsModified());

    EXPECT_EQ(Count("截面信息"), 2);
    EXPECT_EQ(Query("select group_concat(截面类型编号||'/'||组合截面||'/'||组合后节线数||'/'||"
                    "上缘计算宽度||'/'||翼缘平均厚度, ';') from 截面信息"),
              "1/否/2/12.0/0.275;3/否/2/1.0/2.0");  // 3: the top node line's height
    // One row per parameter with a running number; the values as six decimals give them.
    EXPECT_EQ(Count("截面类型"), 14);
    EXPECT_EQ(Query("select ID||','||截面编号||','||截面类型1||','||截面类型2 from 截面类型 "
                    "where 字段名称='TH'"),
              "2,1,1,2");
    EXPECT_EQ(Query("select 字段值 from 截面类型 where 字段名称='a''b'"), "0.333333");
    EXPECT_EQ(Query("select 字段值 from 截面类型 where 字段名称='宽度'"), "2.5");
    // Torsion dimensions of the box (hand values of its formulas), in row order.
    EXPECT_EQ(Query("select group_concat(HBT, ',') from (select HBT from [第1类截面参数HBT] "
                    "order by rowid)"),
              "1.765,0.0251,11.0,5.6,0.2,0.4,0.4,0.22");
    EXPECT_FALSE(Exists("第3类截面参数HBT"));  // a polygon section has no parameters
    EXPECT_EQ(Query("select group_concat(变宽点序号||':'||初始宽度||':'||加浇宽度||':'||至下缘高度,"
                    "';') from [第3类截面参数]"),
              "1:1.0:0.0:0.0;2:1.0:0.0:2.0");
    EXPECT_EQ(Count("第1类截面参数"), 2);
    EXPECT_EQ(Query("select group_concat(多边形编号||':'||坐标点编号||':'||X||':'||Y, ';') "
                    "from 截面坐标 where 截面编号=3"),
              "1:1:0.0:0.0;1:2:1.0:0.0;1:3:1.0:2.0;1:4:0.0:2.0;1:5:0.0:0.0");
    // 截面参数, which nothing creates, goes; the tables of a number that is no section the
    // designer read (section 2 is not in 截面信息) are the project's and stay, as do others.
    EXPECT_TRUE(Exists("第2类截面参数"));
    EXPECT_TRUE(Exists("第2类截面参数HBT"));
    EXPECT_FALSE(Exists("截面参数"));
    EXPECT_TRUE(Exists("第12类截面参数X"));
}

TEST_F(SectionTables, ReadBackRebuildsTheSections) {
    {
        CSectionDoc doc;
        FillDocument(doc);
        ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    }
    // A section whose rows are only in its node-line table.
    ExecSql(project,
            "insert into 截面信息 values(5,'是',2,3,1.5,0.5,0.1);"
            "create table [第5类截面参数]([变宽点序号] LONG,初始宽度 double,加浇宽度 double,"
            "至下缘高度 double);"
            "insert into [第5类截面参数] values(1,0.5,0,0),(2,0.5,0,0.8),(3,1.2,0.3,1.0);");
    CSectionDoc doc;
    doc.m_listTemplates.push_back(BoxTemplate());
    ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
    ASSERT_EQ(doc.m_listSections.size(), 3u);

    const COrnavObj& box = *doc.GetSection(1);
    EXPECT_EQ(box.m_nKind, kKindTemplate);
    EXPECT_EQ(box.m_nType1, 1u);
    EXPECT_EQ(box.m_nType2, 2u);
    ASSERT_EQ(box.m_listParam.size(), 14u);  // exactly the stored rows, in row order
    EXPECT_EQ(box.m_listParam[12].m_strName, "a'b");
    EXPECT_EQ(box.m_listParam[12].m_dValue, 0.333333);
    EXPECT_EQ(box.m_listParam[13].m_strName, vantry::Utf8ToGbk("宽度"));
    EXPECT_EQ(box.m_listLine.size(), 1u);  // the template's elements came along
    EXPECT_EQ(box.m_listNodeLines.size(), 2u);
    EXPECT_EQ(box.m_dTopCalcWidth, 12.0);

    const COrnavObj& polygon = *doc.GetSection(3);
    EXPECT_EQ(polygon.m_nKind, kKindPolygon);
    ASSERT_EQ(polygon.m_listPolygonGeo.size(), 1u);
    EXPECT_EQ(polygon.m_listPolygonGeo[0].m_listGeoPoint.size(), 5u);
    EXPECT_EQ(polygon.m_listPolygonGeo[0].m_listGeoPoint[2].m_nNo, 3);
    EXPECT_EQ(polygon.m_listNodeLines.size(), 2u);

    const COrnavObj& nodes = *doc.GetSection(5);
    EXPECT_EQ(nodes.m_nKind, kKindNodeLines);
    EXPECT_EQ(nodes.m_strComposite, "是");
    EXPECT_EQ(nodes.m_nNodeCountBefore, 2);
    EXPECT_EQ(nodes.m_dBottomWidth, 0.5);
    EXPECT_EQ(nodes.m_dTopWidth, 1.5);
    EXPECT_EQ(nodes.m_dHeight, 1.0);
    ASSERT_EQ(nodes.m_listPolygonGeo.size(), 1u);  // its outline from the node lines
    EXPECT_EQ(nodes.m_listPolygonGeo[0].m_listGeoPoint.size(), 7u);
}

// A section keeps its parameters under the names its library template gives them, compared
// byte for byte: an empty name (the template editor takes one), names differing in case
// only, a quote, GBK. A project so saved opens again without a message, also once the
// library lists the template's parameters in another order.
TEST_F(SectionTables, ParametersUnderTheTemplatesOwnNamesReopen) {
    auto other = std::make_unique<COrnavObj>();
    other->m_nType1 = 4;
    other->m_nType2 = 1;
    other->m_strName = vantry::Utf8ToGbk("其它");
    for (const std::string& name :
         {std::string("H"), std::string(""), std::string("c"), std::string("C"), std::string("a'b"),
          vantry::Utf8ToGbk("宽度")})
        other->m_listParam.push_back(Param(name, 0.0));
    std::vector<std::string> saved;
    {
        CSectionDoc doc;
        doc.m_listTemplates.push_back(std::make_unique<COrnavObj>(*other));
        COrnavObj& s = AddSection(doc, 1, kKindTemplate);
        s.CopyFromTemplate(*doc.m_listTemplates[0]);
        for (std::size_t i = 0; i < s.m_listParam.size(); ++i) {
            s.m_listParam[i].m_dValue = 0.5 * static_cast<double>(i);
            saved.push_back(s.m_listParam[i].m_strName);
        }
        ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    }
    for (const bool reordered : {false, true}) {
        SCOPED_TRACE(reordered ? "library reordered" : "library as saved");
        if (reordered)
            std::reverse(other->m_listParam.begin(), other->m_listParam.end());
        messages.clear();
        CSectionDoc doc;
        doc.m_listTemplates.push_back(std::make_unique<COrnavObj>(*other));
        ASSERT_TRUE(doc.LoadFromDatabase(project.string())) << messages.front();
        EXPECT_TRUE(messages.empty()) << messages.front();
        std::vector<std::string> names;
        for (const CCrossParam& p : doc.GetSection(1)->m_listParam)
            names.push_back(p.m_strName);
        EXPECT_EQ(names, saved);
    }
}

TEST_F(SectionTables, StandardCategoriesInTheTables) {
    CSectionDoc doc;
    ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
    COrnavObj& other = AddSection(doc, 1, kKindTemplate);
    other.m_nType1 = 4;
    other.m_nType2 = 1;
    other.m_listParam = {Param("H", 1.0)};
    other.m_listNodeLines = {{0, 0, 1, 1, 1}, {1.2, 0, 1, 2, 1}, {1.5, 0, 1, 3, 1}};
    other.m_nNodeCountAfter = 3;
    COrnavObj& slab = AddSection(doc, 2, kKindTemplate);
    slab.m_nType1 = 3;
    slab.m_nType2 = 1;
    slab.m_listParam = {Param("H", 0.6),  Param("H1", 0.1), Param("H2", 0.1), Param("B", 1.0),
                        Param("B1", 0.1), Param("B2", 0.1), Param("a", 0.1),  Param("b", 0.1)};
    ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    EXPECT_EQ(Query("select distinct 截面类型1 from 截面类型 where 截面编号=1"), "4");
    EXPECT_EQ(Query("select group_concat(HBT, ',') from [第1类截面参数HBT]"),
              "0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0");
    EXPECT_EQ(Query("select 翼缘平均厚度 from 截面信息 where 截面类型编号=1"), "0.3");
    EXPECT_EQ(Query("select 翼缘平均厚度 from 截面信息 where 截面类型编号=2"), "-1.0");
}

TEST_F(SectionTables, FailedWriteLeavesTheProjectUnchanged) {
    ExecSql(project,
            "insert into 截面信息 values(2,'否',0,1,1.0,1.0,0.0);"
            "insert into [第2类截面参数] values(1,1.0,0,0);");
    CSectionDoc doc;
    FillDocument(doc);
    // A value no number text can hold, in the last section: everything before it is undone.
    AddSection(doc, 4, kKindPolygon).m_dTopCalcWidth = std::numeric_limits<double>::quiet_NaN();
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.SaveToDatabase(project.string()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(project.string()), std::string::npos);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Query("select group_concat(截面类型编号) from 截面信息"), "2");
    EXPECT_TRUE(Exists("第2类截面参数"));
    EXPECT_TRUE(Exists("截面参数"));
    EXPECT_FALSE(Exists("第1类截面参数"));
    EXPECT_FALSE(Exists("截面类型"));
    // The failed save has given its write lock back: the main program can write the project
    // while the designer stays open, before any later save of the designer.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(project.c_str(), &other), SQLITE_OK);
    const int written = sqlite3_exec(other, "insert into 截面信息 values(5,'否',0,1,1.0,1.0,0.0)",
                                     nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(written, SQLITE_OK);

    // The next save goes through on the same connection; the main program's rows, 2 and the
    // 5 it wrote meanwhile, stay.
    doc.m_listSections.pop_back();
    messages.clear();
    EXPECT_TRUE(doc.SaveToDatabase(project.string()));
    EXPECT_EQ(Query("select group_concat(截面类型编号) from 截面信息"), "2,5,1,3");
}

// While the main program computes the project (from its deck to its compaction, which
// replaces the file), a save waits; one that would wait longer writes nothing, says so and
// may be made again. A save that waited writes the file that stands at the path once the
// computation is over, never the one the compaction replaced.
TEST_F(SectionTables, ASaveWaitsForAComputationOfTheProjectAndWritesTheFileItLeaves) {
    const std::filesystem::path lockFile =
        vantry::LockFileOf(project, vantry::kComputationLockSuffix);
    std::optional<vantry::ScopedFileLock> computing = vantry::TakeLockWithin(lockFile, 0);
    ASSERT_TRUE(computing);
    {
        CSectionDoc doc;
        FillDocument(doc);
        doc.SetModifiedFlag();
        doc.m_nComputationWaitMs = 50;
        const std::string before = vantry::testing::ReadBytes(project);
        EXPECT_FALSE(doc.SaveToDatabase(project.string()));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], WithPath(kSaveWhileComputingFormat, project.string()));
        EXPECT_TRUE(doc.m_bSaveLocked);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(vantry::testing::ReadBytes(project) == before);
    }
    messages.clear();

    // The designer's first connection to the project, opened before the save waits: a
    // descriptor of the project's file appears among the process's.
    const auto projectOpen = [&] {
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec))
            if (std::filesystem::read_symlink(fd.path(), ec) == project)
                return true;
        return false;
    };
    ASSERT_FALSE(projectOpen());
    CSectionDoc doc;
    FillDocument(doc);
    doc.SetModifiedFlag();
    doc.m_nComputationWaitMs = 60000;
    bool saved = false;
    std::thread designer([&] { saved = doc.SaveToDatabase(project.string()); });
    for (int i = 0; i < 1000 && !projectOpen(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(projectOpen());
    // The compaction's copy takes the project's name.
    const std::filesystem::path compacted = dir / "compacted.vty";
    std::filesystem::copy_file(project, compacted);
    ExecSql(compacted, "update 注释信息 set 桥梁名称='计算后'");
    std::filesystem::rename(compacted, project);
    computing.reset();
    designer.join();
    EXPECT_TRUE(saved) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(Query("select 桥梁名称 from 注释信息"), "计算后");
    EXPECT_EQ(Count("截面信息"), 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(std::filesystem::exists(lockFile));
}

TEST_F(SectionTables, MissingProjectIsReported) {
    CSectionDoc doc;
    EXPECT_FALSE(doc.LoadFromDatabase((dir / "none.vty").string()));
    EXPECT_FALSE(doc.SaveToDatabase((dir / "none.vty").string()));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "数据库连接失败!");
    EXPECT_EQ(messages[1], "连接数据库 " + (dir / "none.vty").string() + " 失败!");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.vty"));
}

// A damaged 截面信息 is refused naming row and value, with nothing read and nothing written;
// a section number far beyond the others no longer makes the reading count up to it.
TEST_F(SectionTables, DamagedSectionNumbersAreRefused) {
    const std::string create =
        "drop table if exists 截面信息;"
        "CREATE TABLE 截面信息(截面类型编号 int,组合截面 NCHAR VARYING(5),组合前节线数 int,"
        "组合后节线数 int,上缘计算宽度 double,下缘计算宽度 double,翼缘平均厚度 double);";
    const auto rows = [](std::vector<std::string> numbers) {
        std::string sql;
        for (const std::string& n : numbers)
            sql += "insert into 截面信息 values(" + n + ",'否',0,2,1,1,0.1);";
        return sql;
    };
    const std::string range = "应为 1 至 99999 的整数";
    struct Case {
        std::vector<std::string> numbers;
        std::string fault;
    } cases[] = {
        {{"1", "2147483647"}, "表 截面信息 第 2 行：截面类型编号 \"2147483647\" " + range},
        {{"0"}, "表 截面信息 第 1 行：截面类型编号 \"0\" " + range},
        {{"-5"}, "表 截面信息 第 1 行：截面类型编号 \"-5\" " + range},
        {{"1.5"}, "表 截面信息 第 1 行：截面类型编号 \"1.5\" " + range},
        {{"1e30"}, "表 截面信息 第 1 行：截面类型编号 \"1e+30\" " + range},
        {{"100000"}, "表 截面信息 第 1 行：截面类型编号 \"100000\" " + range},
        {{"'abc'"}, "表 截面信息 第 1 行：截面类型编号 \"abc\" " + range},
        {{"NULL"}, "表 截面信息 第 1 行：截面类型编号 \"\" " + range},
        {{"1", "2", "1"}, "表 截面信息 第 3 行：截面类型编号 1 与第 1 行重复"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ExecSql(project, create + rows(c.numbers));
        const std::string before = Query("select group_concat(截面类型编号) from 截面信息");
        messages.clear();
        CSectionDoc doc;
        EXPECT_FALSE(doc.LoadFromDatabase(project.string()));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "项目数据库 " + project.string() +
                                   " 的截面数据有误，截面设计程序不能打开。\n" + c.fault);
        EXPECT_TRUE(doc.m_listSections.empty());
        EXPECT_EQ(Query("select group_concat(截面类型编号) from 截面信息"), before);
    }

    // 20,000 rows repeating one number: refused at the second row, at once.
    std::string sql = create + "insert into 截面信息 values(7,'否',0,2,1,1,0.1);";
    sql +=
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 19999) "
        "insert into 截面信息 select 7,'否',0,2,1,1,0.1 from n;";
    ExecSql(project, sql);
    messages.clear();
    CSectionDoc repeated;
    EXPECT_FALSE(repeated.LoadFromDatabase(project.string()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("第 2 行：截面类型编号 7 与第 1 行重复"), std::string::npos);

    // The largest number allowed beside a small one: two node-line tables are opened.
    ExecSql(project, create + rows({"99999", "1"}) +
                         "create table [第99999类截面参数]([变宽点序号] LONG,初始宽度 double,"
                         "加浇宽度 double,至下缘高度 double);"
                         "insert into [第99999类截面参数] values(1,0.5,0,0),(2,0.5,0,0.8);");
    messages.clear();
    CSectionDoc doc;
    ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(doc.m_listSections.size(), 2u);
    EXPECT_EQ(doc.GetSection(99999)->m_nKind, kKindNodeLines);
    EXPECT_EQ(doc.GetSection(99999)->m_dHeight, 0.8);
}

namespace {

const char* kCreateSectionInfo =
    "CREATE TABLE 截面信息(截面类型编号 int,组合截面 NCHAR VARYING(5),组合前节线数 int,"
    "组合后节线数 int,上缘计算宽度 double,下缘计算宽度 double,翼缘平均厚度 double);";

std::string NodeLineTableSql(int n, const std::string& rows) {
    const std::string table = "[第" + std::to_string(n) + "类截面参数]";
    return "CREATE TABLE " + table +
           "([变宽点序号] LONG,初始宽度 double,加浇宽度 double,至下缘高度 double);"
           "INSERT INTO " +
           table + " VALUES" + rows + ";";
}

}  // namespace

// Damage that 退出 would turn into lost sections or a failed save is refused at opening,
// naming table, row and column; the project file keeps every byte. A new project (an empty
// 截面信息 and nothing else of sections) and a row the main program's section dialog added
// (its number only) open.
TEST_F(SectionTables, DamagedProjectsAreRefusedAndLeftAsTheyAre) {
    const std::string sound = "drop table if exists 截面信息;" + std::string(kCreateSectionInfo) +
                              "insert into 截面信息 values(1,'否',0,2,1.0,1.0,0.1);" +
                              NodeLineTableSql(1, "(1,1.0,0,0),(2,1.0,0,1.5)");
    const std::string head =
        "项目数据库 " + project.string() + " 的截面数据有误，截面设计程序不能打开。\n";
    struct Case {
        const char* what;
        std::string damage;  // run after `sound`
        std::string fault;   // "" when the project opens
    } cases[] = {
        {"截面信息 dropped", "drop table 截面信息;", "缺少表 截面信息"},
        {"截面信息 emptied", "delete from 截面信息;",
         "表 截面信息 没有记录，而表 第1类截面参数 存有截面数据"},
        {"截面信息 emptied, parameters left",
         "delete from 截面信息; drop table [第1类截面参数];"
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float); insert into 截面类型 values(1,1,1,1,'H',1.0);",
         "表 截面信息 没有记录，而表 截面类型 存有截面数据"},
        {"infinite bottom width", "update 截面信息 set 下缘计算宽度=9e999;",
         "表 截面信息 第 1 行：下缘计算宽度 \"Inf\" 应为有限的数值"},
        {"text as flange thickness", "update 截面信息 set 翼缘平均厚度='中文';",
         "表 截面信息 第 1 行：翼缘平均厚度 \"中文\" 应为有限的数值"},
        {"text as node-line count", "update 截面信息 set 组合后节线数='两';",
         "表 截面信息 第 1 行：组合后节线数 \"两\" 应为有限的数值"},
        {"infinite node-line width",
         "update [第1类截面参数] set 初始宽度=-9e999 where 变宽点序号=2;",
         "表 第1类截面参数 第 2 行：初始宽度 \"-Inf\" 应为有限的数值"},
        {"text as node-line height",
         "update [第1类截面参数] set 至下缘高度='abc' where 变宽点序号=2;",
         "表 第1类截面参数 第 2 行：至下缘高度 \"abc\" 应为有限的数值"},
        {"new project", "delete from 截面信息; drop table [第1类截面参数];", ""},
        {"row of the main program's dialog", "insert into 截面信息(截面类型编号) values(2);", ""},
        {"number stored as text", "update 截面信息 set 上缘计算宽度='1.25';", ""},
        // Columns of no type keep texts as they were written.
        {"numbers as texts in columns of no type, blanks around them, a blank cell",
         "drop table 截面信息; create table 截面信息(截面类型编号,组合截面,组合前节线数,"
         "组合后节线数,上缘计算宽度,下缘计算宽度,翼缘平均厚度);"
         "insert into 截面信息 values('1','否','0',' 2 ','1.0 ',' 1.0','');",
         ""},
        {"blank text as a width", "update 截面信息 set 下缘计算宽度='';", ""},
        {"infinite parameter value",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,1,1,'H',1.5),(2,1,1,1,'B',9e999);",
         "表 截面类型 第 2 行：字段值 \"Inf\" 应为有限的数值"},
        {"text as a coordinate",
         "create table 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X double,Y double);"
         "insert into 截面坐标 values(1,1,1,0,0),(1,1,2,1,'x');",
         "表 截面坐标 第 2 行：Y \"x\" 应为有限的数值"},
        {"infinite coordinate of a section not listed",
         "create table 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X double,Y double);"
         "insert into 截面坐标 values(5,1,1,9e999,0);",
         ""},
        // A table of a section deleted by an earlier version stays an orphan, as before.
        {"orphan node-line table", NodeLineTableSql(7, "(1,1.0,0,0)"), ""},
        // A column missing, a blob, an empty cell: 退出 would write a 0 in its place.
        {"node-line table without 至下缘高度",
         "drop table [第1类截面参数]; create table [第1类截面参数]([变宽点序号] LONG,初始宽度 "
         "double,加浇宽度 double); insert into [第1类截面参数] values(1,1.0,0),(2,1.0,0);",
         "表 第1类截面参数 缺少列 至下缘高度"},
        {"blob as node-line width",
         "update [第1类截面参数] set 初始宽度=x'00ff' where 变宽点序号=2;",
         "表 第1类截面参数 第 2 行：初始宽度 存有二进制数据，应为有限的数值"},
        {"blob in 截面信息", "update 截面信息 set 上缘计算宽度=x'01';",
         "表 截面信息 第 1 行：上缘计算宽度 存有二进制数据，应为有限的数值"},
        // A blob in a text column would be written back as the text "[BLOB]".
        {"blob as 组合截面", "update 截面信息 set 组合截面=x'e590a6';",
         "表 截面信息 第 1 行：组合截面 存有二进制数据，应为文本"},
        {"blob as a field name",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,1,1,'H',1.5),(2,1,1,1,x'42',0.5);",
         "表 截面类型 第 2 行：字段名称 存有二进制数据，应为文本"},
        // Of a section not listed, the row goes at 退出 whatever it holds.
        {"blob as a field name of a section not listed",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,5,1,1,x'42',0.5);",
         ""},
        // The rows the main program's node-line editor adds hold only their key, and it never
        // shows 加浇宽度: empty node-line cells read as 0, as its deck reads them.
        {"node-line rows of the main program's editor",
         "insert into [第1类截面参数](变宽点序号) values(3);"
         "update [第1类截面参数] set 加浇宽度=NULL, 至下缘高度=' ' where 变宽点序号=2;",
         ""},
        {"截面类型 without 字段值",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50)); insert into 截面类型 values(1,1,1,1,'H');",
         "表 截面类型 缺少列 字段值"},
        {"截面类型 without 字段名称",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段值 float); insert into 截面类型 values(1,1,1,1,1.5);",
         "表 截面类型 缺少列 字段名称"},
        {"NULL parameter value",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,1,1,'H',1.5),(2,1,1,1,'B',NULL);",
         "表 截面类型 第 2 行：字段值 \"\" 应为有限的数值"},
        {"empty text as template number",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,1,'','H',1.5);",
         "表 截面类型 第 1 行：截面类型2 \"\" 应为有限的数值"},
        // Section 1's template is not in the library (here none is attached): it could be
        // neither checked nor written back.
        {"template not in the library",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,1,1,'H',1.5),(2,NULL,NULL,NULL,'B',9e999);",
         "截面 1 的模板（箱形 第 1 个）不在截面模板库  中：模板库可能在建立该截面后已更改（模板被"
         "删除），或不是建立该截面时所用的模板库。"},
        // A template number or category stored as −1 is named so, not as the 32 bits it
        // becomes in the section (4294967295).
        {"template number -1",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,1,-1,'H',1.5);",
         "截面 1 的模板（箱形 第 -1 个）不在截面模板库  中：模板库可能在建立该截面后已更改（模板"
         "被删除），或不是建立该截面时所用的模板库。"},
        {"category -1",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,-1,2,'H',1.5);",
         "截面 1 的模板（类别 -1 第 2 个）不在截面模板库  中：模板库可能在建立该截面后已更改（模板"
         "被删除），或不是建立该截面时所用的模板库。"},
        // A row without a section number that a listed section could have lost
        // (SectionsThatLostARowAreRefused): section 1 is, as far as 截面信息 and its node lines
        // tell, what a polygon gives, so it may have lost every vertex.
        {"empty and blank section numbers of points",
         "create table 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X double,Y double);"
         "insert into 截面坐标 values('',1,1,0,0),(' ',x'01',1,'x',0);",
         "表 截面坐标 第 1 行：没有截面编号，可能是截面 1 的坐标点"},
        {"text as section number of a parameter",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,1,1,'H',1.5),(2,'一',1,1,'B',0.5);",
         "表 截面类型 第 2 行：截面编号 \"一\" 应为有限的数值"},
        {"blob as section number of a point",
         "create table 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X double,Y double);"
         "insert into 截面坐标 values(x'01',1,1,0,0);",
         "表 截面坐标 第 1 行：截面编号 存有二进制数据，应为有限的数值"},
        {"截面坐标 without 截面编号",
         "create table 截面坐标(多边形编号 int,坐标点编号 int,X double,Y double);"
         "insert into 截面坐标 values(1,1,0,0);",
         "表 截面坐标 缺少列 截面编号"},
        {"blob as a parameter value",
         "create table 截面类型([ID] LONG,截面编号 long,截面类型1 long,截面类型2 long,"
         "字段名称 NCHAR VARYING(50),字段值 float);"
         "insert into 截面类型 values(1,1,1,1,'H',x'3f');",
         "表 截面类型 第 1 行：字段值 存有二进制数据，应为有限的数值"},
        {"截面坐标 without Y",
         "create table 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X double);"
         "insert into 截面坐标 values(1,1,1,0);",
         "表 截面坐标 缺少列 Y"},
        {"NULL coordinate",
         "create table 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X double,Y double);"
         "insert into 截面坐标 values(1,1,1,0,0),(1,1,2,NULL,1);",
         "表 截面坐标 第 2 行：X \"\" 应为有限的数值"},
        {"empty point number",
         "create table 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X double,Y double);"
         "insert into 截面坐标 values(1,1,'',0,0);",
         "表 截面坐标 第 1 行：坐标点编号 \"\" 应为有限的数值"},
        {"blob as polygon number",
         "create table 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X double,Y double);"
         "insert into 截面坐标 values(1,x'01',1,0,0);",
         "表 截面坐标 第 1 行：多边形编号 存有二进制数据，应为有限的数值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(project);
        project = MakeProject(dir.path(), sound + c.damage);
        const std::string before = vantry::testing::ReadBytes(project);
        messages.clear();
        {
            CSectionDoc doc;
            const bool opened = doc.LoadFromDatabase(project.string());
            EXPECT_EQ(opened, c.fault.empty());
            if (c.fault.empty()) {
                EXPECT_TRUE(messages.empty()) << messages.front();
            } else {
                EXPECT_EQ(messages, std::vector<std::string>{head + c.fault});
                EXPECT_TRUE(doc.m_listSections.empty());
            }
        }
        EXPECT_EQ(vantry::testing::ReadBytes(project), before);
    }
}

// The T-girder example as the designer leaves it with a template section (3, from the box
// template) and a polygon section (4) added: its two node-line sections were entered in the
// main program.
std::string SectionTables::DesignerOnTheTGirderExample() {
    std::filesystem::remove(project);
    project = MakeProject(dir.path(),
                          vantry::testing::ReadBytes(std::filesystem::path(LARKSPAN_SOURCE_DIR) /
                                                     "examples" / "tgirder30.sql"));
    CSectionDoc doc;
    doc.m_listTemplates.push_back(BoxTemplate());
    EXPECT_TRUE(doc.LoadFromDatabase(project.string()));
    CSectionDoc filled;
    FillDocument(filled);
    for (auto& s : filled.m_listSections) {
        s->m_nSectionNo = s->m_nKind == kKindTemplate ? 3 : 4;
        for (CNodeLine& line : s->m_listNodeLines)
            line.m_nSectionNo = s->m_nSectionNo;
        doc.m_listSections.push_back(std::move(s));
    }
    EXPECT_TRUE(doc.SaveToDatabase(project.string()));
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Section 3's parameters are rows 1 to 14 (BH the third), section 4's points rows 1 to 5.
    EXPECT_EQ(Query("select 字段名称 from 截面类型 where ID=3"), "BH");
    EXPECT_EQ(Query("select group_concat(HBT, ',') from [第3类截面参数HBT]"),
              "1.765,0.0251,11.0,5.6,0.2,0.4,0.4,0.22");
    return vantry::testing::ReadBytes(project);
}

// A row of 截面类型 or 截面坐标 that a listed section lost would have the section written back
// without it at 退出: section 3 recomputed with BH as −1 (HBT 2.375 … −1.0, which the main
// program's torsion array takes), section 4 without a vertex. Such a section is refused at
// opening, naming section, table and row, and the file is left as it was.
TEST_F(SectionTables, SectionsThatLostARowAreRefused) {
    // Follows a refusal of parameters that are not the template's (no library file named in
    // these documents).
    const std::string kLibraryChanged =
        "\n截面参数与模板不符：项目数据可能已损坏，或截面模板库  在建立该截面后已更改（模板 箱梁 "
        "的参数被改名或删除，或其前面的模板被删除而使模板编号改变）。";
    const std::string saved = DesignerOnTheTGirderExample();
    const std::string head =
        "项目数据库 " + project.string() + " 的截面数据有误，截面设计程序不能打开。\n";
    struct Case {
        const char* what;
        std::string damage;
        std::string fault;
        bool library = true;  // the box template attached
    } cases[] = {
        {"BH without its section number", "update 截面类型 set 截面编号=NULL where ID=3;",
         "表 截面类型 第 3 行：没有截面编号，截面 3 因此缺少参数 BH"},
        {"BH with a blank section number", "update 截面类型 set 截面编号=' ' where ID=3;",
         "表 截面类型 第 3 行：没有截面编号，截面 3 因此缺少参数 BH"},
        {"BH without its field name", "update 截面类型 set 字段名称=NULL where ID=3;",
         "表 截面类型 第 3 行：截面 3 的参数没有字段名称"},
        {"BH under a name the template lacks", "update 截面类型 set 字段名称='bh' where ID=3;",
         std::string("表 截面类型 第 3 行：截面 3 的字段名称 \"bh\" 不是其模板 箱梁 的参数") +
             kLibraryChanged},
        {"BH deleted", "delete from 截面类型 where ID=3;",
         std::string("表 截面类型：截面 3 缺少其模板 箱梁 的参数 BH") + kLibraryChanged},
        // Without a row, section 3 would be read as a section of node lines and 退出 would
        // write its flange thickness from them; its HBT table tells what it was.
        {"every parameter deleted", "delete from 截面类型 where 截面编号=3;",
         "表 截面类型：截面 3 没有参数，而表 第3类截面参数HBT 存有其抗扭尺寸，其参数可能已被删除"},
        {"every parameter deleted, template not in the library",
         "delete from 截面类型 where 截面编号=3;",
         "表 截面类型：截面 3 没有参数，而表 第3类截面参数HBT 存有其抗扭尺寸，其参数可能已被删除",
         false},
        {"every parameter deleted and the node lines dropped",
         "delete from 截面类型 where 截面编号=3; drop table [第3类截面参数];",
         "表 截面类型：截面 3 没有参数，而表 第3类截面参数HBT 存有其抗扭尺寸，其参数可能已被删除"},
        // Without the template in the library the section cannot be checked, nor written.
        {"BH without its section number, template not in the library",
         "update 截面类型 set 截面编号=NULL where ID=3;",
         "截面 3 的模板（箱形 第 2 个）不在截面模板库  中：模板库可能在建立该截面后已更改（模板被"
         "删除），或不是建立该截面时所用的模板库。",
         false},
        // A node-line section with an HBT table may be a template section that lost them all.
        {"parameter without a section number, HBT table of a node-line section",
         "create table [第1类截面参数HBT](HBT double);"
         "insert into 截面类型 values(15,NULL,2,1,'H',2.0);",
         "表 截面类型 第 15 行：没有截面编号，可能是截面 1 的参数"},
        {"middle vertex without its section number",
         "update 截面坐标 set 截面编号=NULL where 坐标点编号=3;",
         "表 截面坐标 第 3 行：没有截面编号，可能是截面 4 的坐标点"},
        {"closing vertex without its section number",
         "update 截面坐标 set 截面编号='' where 坐标点编号=5;",
         "表 截面坐标 第 5 行：没有截面编号，可能是截面 4 的坐标点"},
        {"middle vertex deleted", "delete from 截面坐标 where 坐标点编号=3;",
         "表 截面坐标：截面 4 的多边形 1 缺少坐标点 3"},
        // Section 1 as a polygon would leave it: every vertex of it may have lost its number.
        {"vertex without a section number, node-line section a polygon could give",
         "update 截面信息 set 组合前节线数=0 where 截面类型编号=1;"
         "insert into 截面坐标 values(NULL,1,1,0,0);",
         "表 截面坐标 第 6 行：没有截面编号，可能是截面 1 的坐标点"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = Damaged(saved, c.damage);
        {
            CSectionDoc doc;
            if (c.library)
                doc.m_listTemplates.push_back(BoxTemplate());
            EXPECT_FALSE(doc.LoadFromDatabase(project.string()));
            EXPECT_EQ(messages, std::vector<std::string>{head + c.fault});
            EXPECT_TRUE(doc.m_listSections.empty());
        }
        EXPECT_EQ(vantry::testing::ReadBytes(project), before);
    }
}

// An older designer left the HBT table of a deleted section in the project. A section the
// main program added later under that number is no template section that lost its rows: one
// holding only its key, and one entered there by hand (composite counts as the examples'),
// open; a template section's row as the designer writes it is still refused.
TEST_F(SectionTables, AnHbtTableLeftByADeletedSectionRefusesNoSectionOfTheMainProgram) {
    const std::string saved = DesignerOnTheTGirderExample();
    const std::string stale =
        "create table [第%1类截面参数HBT](HBT double);"
        "insert into [第%1类截面参数HBT] values(1.765),(0.0251),(11),(5.6),(0.2),(0.4),(0.4),"
        "(0.22);";
    const auto staleOf = [&](int n) {
        std::string sql = stale;
        for (std::size_t at; (at = sql.find("%1")) != std::string::npos;)
            sql.replace(at, 2, std::to_string(n));
        return sql;
    };
    struct Case {
        const char* what;
        std::string damage;
        bool opens;
    } cases[] = {
        {"a section just added in the main program",
         staleOf(5) + "insert into 截面信息(截面类型编号) values(5);", true},
        {"a node-line section entered by hand", staleOf(1), true},
        {"a node-line section entered by hand, composite",
         staleOf(2) + "update 截面信息 set 组合截面='是' where 截面类型编号=2;", true},
        {"a template section's row without its parameters",
         staleOf(1) + "update 截面信息 set 组合前节线数=0 where 截面类型编号=1;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = Damaged(saved, c.damage);
        {
            CSectionDoc doc;
            doc.m_listTemplates.push_back(BoxTemplate());
            EXPECT_EQ(doc.LoadFromDatabase(project.string()), c.opens);
            if (c.opens)
                EXPECT_TRUE(messages.empty()) << messages.front();
            else
                EXPECT_EQ(messages.size(), 1u);
        }
        EXPECT_EQ(vantry::testing::ReadBytes(project), before);
    }
}

// Rows that are no listed section's are the project's as they stand: a row without a section
// number repeating a parameter section 3 has, an empty one, vertices numbered as section 4
// already has them (sections 1 and 2, node-line sections of the main program, have no HBT
// table and are composite as no polygon leaves them), the twelve parameter rows and the HBT
// table of a template section 9 that lost its 截面信息 row, and points stored under the
// template section 3. Opening says nothing of them, and leaving with sections 3 and 4
// changed keeps every one of them, byte for byte.
TEST_F(SectionTables, RowsOfNoSectionStayAsTheyAre) {
    DesignerOnTheTGirderExample();
    std::string extra =
        "insert into 截面类型 values(15,NULL,1,2,'BH',0.5),(16,'',NULL,'',NULL,NULL);"
        "insert into 截面坐标 values(NULL,1,3,7,7),(' ',1,5,0,0);"
        "create table [第9类截面参数HBT](HBT double);"
        "insert into [第9类截面参数HBT] values(1.765),(0.0251),(11),(5.6),(0.2),(0.4),(0.4),"
        "(0.22);";
    for (int i = 0; i < 12; ++i)
        extra += "insert into 截面类型 values(" + std::to_string(17 + i) + ",9,1,2,'P" +
                 std::to_string(i) + "'," + std::to_string(i) + ".5);";
    for (int i = 1; i <= 9; ++i)
        extra += "insert into 截面坐标 values(3,1," + std::to_string(i) + "," + std::to_string(i) +
                 ",0);";
    ExecSql(project, extra);
    const auto loose = [&] {
        return Query(
                   "select group_concat(quote(截面编号)||':'||quote(字段名称)||':'||"
                   "quote(字段值), ';') from 截面类型 where ID>14") +
               "|" +
               Query(
                   "select group_concat(quote(截面编号)||':'||坐标点编号||':'||X, ';') from "
                   "截面坐标 where ifnull(截面编号,'') in ('',' ',3)") +
               "|" + Query("select group_concat(HBT) from [第9类截面参数HBT]");
    };
    const std::string before = loose();
    ASSERT_EQ(Count("截面类型"), 14 + 14);
    messages.clear();
    CSectionDoc doc;
    doc.m_listTemplates.push_back(BoxTemplate());
    ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(doc.m_listSections.size(), 4u);
    doc.GetSection(3)->m_dTopCalcWidth = 11.5;
    doc.GetSection(4)->m_listPolygonGeo[0].m_listGeoPoint[2].m_y = 2.5;
    ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(loose(), before);
    EXPECT_EQ(Count("截面类型"), 28);
    EXPECT_EQ(Count("截面坐标"), 5 + 2 + 9);
    EXPECT_EQ(Query("select 上缘计算宽度 from 截面信息 where 截面类型编号=3"), "11.5");
    EXPECT_EQ(Query("select Y from 截面坐标 where 截面编号=4 and 坐标点编号=3"), "2.5");

    // A section made under the number of section 9's rows would replace them: asked first,
    // and kept when the user keeps the project's.
    COrnavObj& polygon = AddSection(doc, 9, kKindPolygon);
    AddPolygon(polygon, 1, {{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 0}});
    doc.CutAtVertexLevels(polygon);
    doc.NodeLinesFromPolygons(9);
    std::vector<std::string> asked;
    doc.m_fnAskConflict = [&](const std::string& text) {
        asked.push_back(text);
        return ConflictChoice::KeepProject;
    };
    ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    EXPECT_EQ(asked, std::vector<std::string>{
                         std::string(kConflictHead) +
                         "\n截面 9（读入时项目中已有该编号的数据，但不是截面）：表 截面类型、"
                         "第9类截面参数HBT\n" +
                         kConflictChoices});
    EXPECT_EQ(loose(), before);
    EXPECT_FALSE(Exists("第9类截面参数"));
}

// No path writes a negative torsion dimension: a save whose section would get one (the box's
// HBT2 = TH/2 − 0.333·D = 0.125 − 0.333 = −0.208 with D = 1.0) is refused before anything is
// written, naming the section; a value that rounds to 0 in six decimals is written as 0.
TEST_F(SectionTables, NegativeTorsionDimensionIsNotWritten) {
    const std::string saved = DesignerOnTheTGirderExample();
    CSectionDoc doc;
    doc.m_listTemplates.push_back(BoxTemplate());
    ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
    COrnavObj& box = *doc.GetSection(3);
    box.m_listParam[3].m_dValue = 1.0;  // D
    messages.clear();
    EXPECT_FALSE(doc.SaveToDatabase(project.string()));
    EXPECT_TRUE(doc.m_bSaveRefused);
    EXPECT_EQ(messages,
              std::vector<std::string>{"截面 3 的抗扭尺寸 HBT2 为 -0.208000，不能为负值\n" +
                                       WithPath(kSaveRefusedFormat, project.string())});
    EXPECT_EQ(vantry::testing::ReadBytes(project), saved);

    // D = 0.125/0.333 + a hair: HBT2 = −2e-7, stored as 0.
    box.m_listParam[3].m_dValue = 0.125 / 0.333 + 6e-7;
    messages.clear();
    EXPECT_TRUE(doc.SaveToDatabase(project.string()));
    EXPECT_FALSE(doc.m_bSaveRefused);
    EXPECT_EQ(Query("select group_concat(HBT, ',') from [第3类截面参数HBT]"),
              "1.765,0.0,11.0,5.6,0.2,0.4,0.4,0.22");
}

// A file that is there but is no database is named as no project of this program; a missing
// one keeps the bare connection message (MissingProjectIsReported).
TEST_F(SectionTables, FileThatIsNoDatabaseIsNamed) {
    const auto path = dir.path() / "random.vty";
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 7919 + 13) % 251);
    std::ofstream(path, std::ios::binary) << bytes;
    CSectionDoc doc;
    EXPECT_FALSE(doc.LoadFromDatabase(path.string()));
    EXPECT_EQ(messages, std::vector<std::string>{"数据库连接失败!\n文件 " + path.string() +
                                                 " 不是本程序的项目数据库文件，未打开。"});
    EXPECT_EQ(vantry::testing::ReadBytes(path), bytes);
}

// A template section deleted and its number taken by an imported outline: the new polygon
// section takes none of the template's torsion dimensions over. A polygon section read from
// the project keeps the HBT table it came with (one a cap-beam import brought).
TEST_F(SectionTables, ReplacedSectionLeavesNoTorsionDimensions) {
    {
        CSectionDoc doc;
        FillDocument(doc);
        doc.GetSection(1)->m_nSectionNo = 4;  // the template section is the highest
        ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    }
    ASSERT_EQ(Query("select group_concat(HBT, ',') from [第4类截面参数HBT]"),
              "1.765,0.0251,11.0,5.6,0.2,0.4,0.4,0.22");
    ExecSql(project,
            "CREATE TABLE [第3类截面参数HBT](HBT double);"
            "INSERT INTO [第3类截面参数HBT] VALUES(0.5);");
    CSectionDoc doc;
    doc.m_listTemplates.push_back(BoxTemplate());
    ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
    std::erase_if(doc.m_listSections, [](const auto& s) { return s->m_nSectionNo == 4; });
    const auto dxf = dir.path() / "outline.dxf";
    std::ofstream(dxf) << "0\nLWPOLYLINE\n8\n截面\n90\n4\n70\n1\n10\n0\n20\n0\n10\n2\n20\n0\n"
                          "10\n2\n20\n1\n10\n0\n20\n1\n0\nEOF\n";
    ASSERT_EQ(ImportDxfOutline(doc, dxf), 1) << (messages.empty() ? "" : messages[0]);
    ASSERT_EQ(doc.GetSection(4)->m_nKind, kKindPolygon);
    ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    EXPECT_FALSE(Exists("第4类截面参数HBT"));
    EXPECT_EQ(Query("select group_concat(至下缘高度, ',') from [第4类截面参数]"), "0.0,1.0");
    EXPECT_EQ(Query("select group_concat(HBT, ',') from [第3类截面参数HBT]"), "0.5");

    // Saved again, the polygon section is the project's own: its number's tables stay.
    ExecSql(project,
            "CREATE TABLE [第4类截面参数HBT](HBT double);"
            "INSERT INTO [第4类截面参数HBT] VALUES(0.25);");
    ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    EXPECT_EQ(Query("select group_concat(HBT, ',') from [第4类截面参数HBT]"), "0.25");
}

// The shipped examples, whose sections were entered as node lines in the main program's
// dialogs, open without a message, and leaving them unchanged keeps every node line and
// every 截面信息 value but the flange thickness, which each save computes afresh.
TEST_F(SectionTables, ExamplesOpenAndKeepTheirSections) {
    const std::string sectionInfo =
        "select group_concat(截面类型编号||'|'||组合截面||'|'||组合前节线数||'|'||组合后节线数||"
        "'|'||上缘计算宽度||'|'||下缘计算宽度, ';') from 截面信息";
    const auto nodeLines = [&](int n) {
        return Query(
            "select group_concat(变宽点序号||'|'||初始宽度||'|'||加浇宽度||'|'||"
            "至下缘高度, ';') from [第" +
            std::to_string(n) + "类截面参数]");
    };
    for (const char* example : {"tgirder30", "slab10"}) {
        SCOPED_TRACE(example);
        std::filesystem::remove(project);
        project = MakeProject(
            dir.path(), vantry::testing::ReadBytes(std::filesystem::path(LARKSPAN_SOURCE_DIR) /
                                                   "examples" / (std::string(example) + ".sql")));
        const std::string info = Query(sectionInfo);
        const std::string lines1 = nodeLines(1);
        ASSERT_FALSE(lines1.empty());
        messages.clear();
        {
            CSectionDoc doc;
            ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_FALSE(doc.m_listSections.empty());
            ASSERT_TRUE(doc.SaveToDatabase(project.string()));
        }
        EXPECT_EQ(Query(sectionInfo), info);
        EXPECT_EQ(nodeLines(1), lines1);
    }
}
