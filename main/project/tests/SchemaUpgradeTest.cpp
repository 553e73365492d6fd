#include "main/project/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include "main/project/ProjectDb.h"
#include "main/tables/InputTables.h"
#include "main/testsupport/ProjectFixture.h"

using namespace vantry;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

namespace {
const QString kConn = QStringLiteral("schema-upgrade-test");

// Opens the file, upgrades it and closes it again.
std::vector<AddedColumn> Upgrade(const std::filesystem::path& file) {
    std::vector<AddedColumn> added;
    {
        QSqlDatabase db = OpenProjectDatabase(QString::fromStdString(file.string()), kConn);
        added = UpgradeProjectSchema(db);
    }
    CloseProjectDatabase(kConn);
    return added;
}

std::string Columns(const std::filesystem::path& file, const std::string& table) {
    return QueryText(file,
                     "select group_concat(name, ',') from pragma_table_info('" + table + "')");
}

std::string DefinedColumns(const std::string& table) {
    std::string names;
    for (const auto& c : FindInputTable(table)->columns)
        names += (names.empty() ? "" : ",") + c.name;
    return names;
}
}  // namespace

TEST(SchemaUpgrade, CurrentFileIsLeftAlone) {
    TempDir dir;
    const auto file = MakeProject(dir.path());
    const auto before = QueryText(file, "select group_concat(sql, ';') from sqlite_master");
    EXPECT_TRUE(Upgrade(file).empty());
    EXPECT_EQ(QueryText(file, "select group_concat(sql, ';') from sqlite_master"), before);
}

TEST(SchemaUpgrade, FileLackingOneColumnGetsOnlyThatOneAndKeepsItsRow) {
    TempDir dir;
    const auto file =
        MakeProject(dir.path(),
                    "update 控制信息 set 结构类型='钢筋混凝土结构', 结构重要性系数=1.1;"
                    "alter table 控制信息 drop column 汽车荷载冲击系数;");
    EXPECT_EQ(Upgrade(file), (std::vector<AddedColumn>{{"控制信息", "汽车荷载冲击系数"}}));
    EXPECT_EQ(Columns(file, "控制信息"), DefinedColumns("控制信息"));
    EXPECT_EQ(QueryText(file, "select 结构类型 || '|' || 结构重要性系数 from 控制信息"),
              "钢筋混凝土结构|1.1");
    EXPECT_EQ(QueryText(file, "select count(*) from 控制信息"), "1");
}

TEST(SchemaUpgrade, EveryMissingColumnOfEveryTableIsAddedAtTheEndOfItsTable) {
    TempDir dir;
    // An old file: every column added in later versions is missing, and one column from the
    // middle of a table as well.
    std::string sql;
    std::vector<AddedColumn> expected;
    for (const auto& table : InputTables())
        for (const auto& column : table.columns)
            if (column.addedLater) {
                sql += "alter table [" + table.name + "] drop column [" + column.name + "];";
                expected.push_back(
                    {QString::fromStdString(table.name), QString::fromStdString(column.name)});
            }
    ASSERT_GE(expected.size(), 3u);
    sql +=
        "alter table 上构材料信息 drop column 抗弯弹性模量折减系数;"
        "update 上构材料信息 set 预制梁混凝土强度等级='C40';";
    const auto file = MakeProject(dir.path(), sql);

    auto added = Upgrade(file);
    const AddedColumn middle{"上构材料信息", "抗弯弹性模量折减系数"};
    ASSERT_EQ(std::count(added.begin(), added.end(), middle), 1);
    added.erase(std::find(added.begin(), added.end(), middle));
    EXPECT_EQ(added, expected);

    for (const auto& table : InputTables()) {
        if (table.name == "上构材料信息")
            continue;
        EXPECT_EQ(Columns(file, table.name), DefinedColumns(table.name)) << table.name;
    }
    EXPECT_EQ(Columns(file, "上构材料信息"),
              "预制梁容重,现浇部分容重,桥面铺装容重,预制梁弹性模量,现浇部分弹性模量,"
              "预制梁混凝土强度等级,抗弯弹性模量折减系数");
    EXPECT_EQ(QueryText(file, "select 预制梁混凝土强度等级 from 上构材料信息"), "C40");
    EXPECT_EQ(QueryText(file, "pragma integrity_check"), "ok");
    EXPECT_TRUE(Upgrade(file).empty());  // a second open finds nothing to do
}

TEST(SchemaUpgrade, TablesTheFileDoesNotHoldAreNotCreated) {
    TempDir dir;
    const auto file = MakeProject(dir.path(), "drop table 普通钢筋信息;");
    EXPECT_TRUE(Upgrade(file).empty());
    EXPECT_EQ(QueryText(file, "select count(*) from sqlite_master where name='普通钢筋信息'"), "0");
}
