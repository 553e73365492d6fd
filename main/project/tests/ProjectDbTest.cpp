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

// The control row read in one place: each field from its own column (distinct values, so a
// field read from a neighbouring column shows); a project without the row reads as empty
// texts and null numbers.
TEST(ProjectDb, ControlRowReadsEachFieldFromItsColumn) {
    TempDir dir;
    const auto file = MakeProject(
        dir.path(),
        "delete from 控制信息; insert into 控制信息 (采用规范, 结构类型, 计算信息, 预应力工艺, "
        "预应力构件, 边中梁截面是否相同, 边中梁配筋是否相同, 结构重要性系数, 简支梁结构基频, "
        "汽车荷载冲击系数) values ('85桥梁规范', '预应力混凝土结构', '预应力筋验算', '先张法', "
        "'全预应力构件', '不同', '相同', 1.1, 4.25, 1.3);");
    const auto empty = MakeProject(dir.path() / "empty", "delete from 控制信息;");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const ControlRow row = ReadControlRow(db);
        EXPECT_EQ(row.code, QStringLiteral("85桥梁规范"));
        EXPECT_EQ(row.structureType, QStringLiteral("预应力混凝土结构"));
        EXPECT_EQ(row.calculation, QStringLiteral("预应力筋验算"));
        EXPECT_EQ(row.method, QStringLiteral("先张法"));
        EXPECT_EQ(row.member, QStringLiteral("全预应力构件"));
        EXPECT_EQ(row.sectionsAlike, QStringLiteral("不同"));
        EXPECT_EQ(row.reinforcementAlike, QStringLiteral("相同"));
        EXPECT_EQ(row.importanceFactor(), 1.1);
        EXPECT_EQ(row.frequency.toDouble(), 4.25);
        EXPECT_EQ(row.impact.toDouble(), 1.3);
    }
    CloseProjectDatabase(kConn);
    {
        QSqlDatabase db = OpenProjectDatabase(q(empty), kConn);
        const ControlRow row = ReadControlRow(db);
        EXPECT_TRUE(row.code.isEmpty() && row.structureType.isEmpty() &&
                    row.calculation.isEmpty() && row.method.isEmpty() && row.member.isEmpty() &&
                    row.sectionsAlike.isEmpty() && row.reinforcementAlike.isEmpty());
        EXPECT_TRUE(row.importance.isNull() && row.frequency.isNull() && row.impact.isNull());
        EXPECT_EQ(row.importanceFactor(), 0.0);
    }
    CloseProjectDatabase(kConn);
}

// A damaged control table fails the read as the direct reads did: a missing table with the
// query's own message, a missing column naming table and column; the row stays as it was.
// The two columns that older files lack until the open adds them read as null.
TEST(ProjectDb, ControlRowFailsOnAMissingTableOrColumn) {
    TempDir dir;
    struct Case {
        const char* sql;
        const char* message;  // part of the DatabaseError's message; "" when the read succeeds
    };
    const Case cases[] = {
        {"drop table 控制信息;", "no such table: 控制信息"},
        {"alter table 控制信息 drop column 预应力构件;", "表 控制信息 中没有字段 预应力构件"},
        {"alter table 控制信息 drop column 结构重要性系数;",
         "表 控制信息 中没有字段 结构重要性系数"},
        {"alter table 控制信息 drop column 汽车荷载冲击系数;", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = MakeProject(dir.path() / std::to_string(++n), c.sql);
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const std::string expected = c.message;
        if (expected.empty()) {
            const ControlRow row = ReadControlRow(db);
            EXPECT_TRUE(row.impact.isNull()) << c.sql;
            EXPECT_FALSE(row.structureType.isEmpty()) << c.sql;
        } else {
            try {
                ReadControlRow(db);
                ADD_FAILURE() << "no error: " << c.sql;
            } catch (const DatabaseError& e) {
                EXPECT_NE(e.message().toStdString().find(expected), std::string::npos)
                    << e.message().toStdString();
            }
            // The direct read of a missing table fails alike.
            if (!TableExists(db, ControlTable()))
                EXPECT_THROW(FirstRow(db, ControlTable()), DatabaseError);
            else
                EXPECT_EQ(SelectAll(db, QStringLiteral("select count(*) from 控制信息"))
                              .front()
                              .value(0)
                              .toInt(),
                          1)
                    << c.sql;
        }
        db = QSqlDatabase();
        CloseProjectDatabase(kConn);
    }
}
