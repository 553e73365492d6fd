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

// Only the two columns of the control row are added; a column missing elsewhere (one the
// dialogs add, or one of a damaged file) stays missing, for the data check to name.
TEST(SchemaUpgrade, OnlyTheTwoControlColumnsAreAdded) {
    TempDir dir;
    std::string sql;
    for (const auto& table : InputTables())
        for (const auto& column : table.columns)
            if (column.addedLater)
                sql += "alter table [" + table.name + "] drop column [" + column.name + "];";
    sql +=
        "alter table 上构材料信息 drop column 抗弯弹性模量折减系数;"
        "update 上构材料信息 set 预制梁混凝土强度等级='C40';";
    const auto file = MakeProject(dir.path(), sql);
    const auto othersBefore = QueryText(
        file, "select group_concat(sql, ';') from sqlite_master where name <> '控制信息'");

    EXPECT_EQ(Upgrade(file), (std::vector<AddedColumn>{{"控制信息", "简支梁结构基频"},
                                                       {"控制信息", "汽车荷载冲击系数"}}));
    EXPECT_EQ(Columns(file, "控制信息"), DefinedColumns("控制信息"));
    EXPECT_EQ(
        QueryText(file,
                  "select group_concat(sql, ';') from sqlite_master where name <> '控制信息'"),
        othersBefore);
    EXPECT_EQ(QueryText(file, "select 预制梁混凝土强度等级 from 上构材料信息"), "C40");
    EXPECT_TRUE(Upgrade(file).empty());  // a second open finds nothing to do
}

TEST(SchemaUpgrade, TablesTheFileDoesNotHoldAreNotCreated) {
    TempDir dir;
    const auto file = MakeProject(dir.path(), "drop table 控制信息;");
    EXPECT_TRUE(Upgrade(file).empty());
    EXPECT_EQ(QueryText(file, "select count(*) from sqlite_master where name='控制信息'"), "0");
}
