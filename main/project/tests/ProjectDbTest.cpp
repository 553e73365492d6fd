#include "main/project/ProjectDb.h"

#include <gtest/gtest.h>
#include <QSqlQuery>
#include <fstream>

#include "main/project/SettingsRows.h"
#include "main/testsupport/ProjectFixture.h"

using namespace vantry;
using vantry::testing::MakeProject;
using vantry::testing::TempDir;

namespace {
const QString kConn = QStringLiteral("project-db-test");

QString q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}
}  // namespace

TEST(ProjectDb, OpensAProjectAndTellsTablesApartByExactName) {
    TempDir dir;
    const auto file =
        MakeProject(dir.path(), "create table 特载信息 (GT1 double); create table Abc (x int);");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        EXPECT_TRUE(TableExists(db, QStringLiteral("特载信息")));
        EXPECT_TRUE(TableExists(db, QStringLiteral("Abc")));
        EXPECT_FALSE(TableExists(db, QStringLiteral("abc")));
        EXPECT_FALSE(TableExists(db, QStringLiteral("特载")));
        const auto cols = ColumnNames(db, QStringLiteral("上构主跨边梁纵向信息"));
        ASSERT_EQ(cols.size(), 3u);
        EXPECT_EQ(cols[0], QStringLiteral("截面变化点序号"));
    }
    CloseProjectDatabase(kConn);
}

TEST(ProjectDb, MissingOrDamagedFilesFailAtOpenAndNothingIsCreated) {
    TempDir dir;
    const auto missing = dir / "none.vty";
    EXPECT_THROW(OpenProjectDatabase(q(missing), kConn), DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(missing));

    const auto junk = dir / "junk.vty";
    std::ofstream(junk) << "this is not a database file, only some text that is long enough";
    try {
        OpenProjectDatabase(q(junk), kConn);
        FAIL() << "a text file opened as a project";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("junk.vty")));
    }
    EXPECT_FALSE(QSqlDatabase::contains(kConn));
}

TEST(ProjectDb, SettingsRowsReadEmptyWhenMissingAndMissingColumnsAreErrors) {
    TempDir dir;
    const auto file = MakeProject(dir.path(), "delete from 注释信息;");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const auto notes = FirstRow(db, QStringLiteral("注释信息"));
        EXPECT_EQ(TextField(notes, QStringLiteral("桥梁名称")), QString());
        const auto control = FirstRow(db, QStringLiteral("控制信息"));
        EXPECT_EQ(TextField(control, QStringLiteral("采用规范")), QStringLiteral("2004桥梁规范"));
        EXPECT_DOUBLE_EQ(DoubleField(control, QStringLiteral("结构重要性系数")), 1.0);
        EXPECT_THROW(TextField(control, QStringLiteral("不存在")), DatabaseError);
        EXPECT_THROW(SelectAll(db, QStringLiteral("select * from 没有的表")), DatabaseError);
    }
    CloseProjectDatabase(kConn);
}

TEST(ProjectDb, BoundValuesAndTransactionsRollBackOnFailure) {
    TempDir dir;
    const auto file = MakeProject(dir.path());
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const QString hostile = QStringLiteral("x'); drop table 控制信息; --");
        Exec(db, QStringLiteral("update 注释信息 set 桥梁名称=?"), {hostile});
        EXPECT_EQ(TextField(FirstRow(db, QStringLiteral("注释信息")), QStringLiteral("桥梁名称")),
                  hostile);
        EXPECT_TRUE(TableExists(db, QStringLiteral("控制信息")));

        EXPECT_THROW(InTransaction(db,
                                   [&] {
                                       Exec(db, QStringLiteral("delete from 荷载信息"));
                                       Exec(db, QStringLiteral("insert into 无此表 values (1)"));
                                   }),
                     DatabaseError);
        EXPECT_EQ(SelectAll(db, QStringLiteral("select * from 荷载信息")).size(), 1u);
        EXPECT_EQ(QuoteIdentifier(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
    }
    CloseProjectDatabase(kConn);
}

// A column the table has under another ASCII case is there for SQLite: adding it again
// would fail, so nothing is added. A missing one is added once, with its type.
TEST(ProjectDb, AddColumnIfMissingComparesNamesAsSqliteDoes) {
    TempDir dir;
    const auto file = MakeProject(dir.path(), "create table Abc (GT1 double);");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const QString table = QStringLiteral("Abc");
        EXPECT_FALSE(AddColumnIfMissing(db, table, QStringLiteral("gt1"), QStringLiteral("int")));
        EXPECT_TRUE(AddColumnIfMissing(db, table, QStringLiteral("纵向受拉钢筋面积"),
                                       QStringLiteral("int")));
        EXPECT_FALSE(AddColumnIfMissing(db, table, QStringLiteral("纵向受拉钢筋面积"),
                                        QStringLiteral("int")));
        EXPECT_EQ(
            ColumnNames(db, table),
            (std::vector<QString>{QStringLiteral("GT1"), QStringLiteral("纵向受拉钢筋面积")}));
        QSqlQuery type(db);
        ASSERT_TRUE(
            type.exec(QStringLiteral("select type from pragma_table_info('Abc') where cid = 1")));
        ASSERT_TRUE(type.next());
        EXPECT_EQ(type.value(0).toString().toLower(), QStringLiteral("int"));
    }
    CloseProjectDatabase(kConn);
}

// The control row read in one place: each field from its own column; a project without
// the row reads as empty texts.
TEST(ProjectDb, ControlRowReadsEachFieldFromItsColumn) {
    TempDir dir;
    const auto file = MakeProject(
        dir.path(),
        "delete from 控制信息; insert into 控制信息 (结构类型, 计算信息, 边中梁截面是否相同, "
        "边中梁配筋是否相同) values ('预应力混凝土', '预应力筋验算', '不同', '相同');");
    const auto empty = MakeProject(dir.path() / "empty", "delete from 控制信息;");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const ControlRow row = ReadControlRow(db);
        EXPECT_EQ(row.structureType, QStringLiteral("预应力混凝土"));
        EXPECT_EQ(row.calculation, QStringLiteral("预应力筋验算"));
        EXPECT_EQ(row.sectionsAlike, QStringLiteral("不同"));
        EXPECT_EQ(row.reinforcementAlike, QStringLiteral("相同"));
    }
    CloseProjectDatabase(kConn);
    {
        QSqlDatabase db = OpenProjectDatabase(q(empty), kConn);
        const ControlRow row = ReadControlRow(db);
        EXPECT_TRUE(row.structureType.isEmpty() && row.calculation.isEmpty() &&
                    row.sectionsAlike.isEmpty() && row.reinforcementAlike.isEmpty());
    }
    CloseProjectDatabase(kConn);
}
