/*
 * Exercises the project database layer through its public functions: opening a project file under
 * a named connection, asking which tables and columns exist, reading and writing with bound
 * values, transactions, savepoints and read snapshots, and turning SQLite failures into messages
 * that name the file. Each test builds a project file in a TempDir with MakeProject, opens it
 * under kConn (or a second name), and calls CloseProjectDatabase only after the QSqlDatabase
 * handles in an inner scope are gone. The settings-row tests check that each Read*Row function
 * takes each field from its own column and fails, or reads empty, as a direct read of that table
 * would.
 */
#include "main/project/ProjectDb.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QSqlQuery>
#include <fstream>
#include <functional>

#include "main/project/SettingsRows.h"
#include "main/testsupport/ProjectFixture.h"

using namespace vantry;
using vantry::testing::MakeProject;
using vantry::testing::TempDir;

namespace {
// Connection name used by every test. Each test closes it before it ends so the next test can open
// it afresh, and the failed-open test checks that no connection is left registered under it.
const QString kConn = QStringLiteral("project-db-test");

// Turns a std::filesystem path into the QString the project functions take, by way of the path's
// narrow string form.
QString q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}
}  // namespace

// The probes differ from the real names only by case, by a prefix or trailing space, by a LIKE
// wildcard, or by naming a view. A TableExists that matched with LIKE, ignored case, or read
// sqlite_master without filtering on type would answer true for one of them.
TEST(ProjectDb, OpensAProjectAndTellsTablesApartByExactName) {
    TempDir dir;
    // The autoincrement key makes SQLite create its own sqlite_sequence table, so that probe shows
    // internal tables are left out rather than merely absent.
    const auto file =
        MakeProject(dir.path(),
                    "create table 特载信息 (GT1 double); create table Abc (x int);"
                    "create view 视图 as select 1; create table 序号 (n integer primary key "
                    "autoincrement); create table [a_c] (x int);");
    {
        // The handle lives only inside this scope, so it is gone before the connection is closed
        // below.
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        EXPECT_TRUE(TableExists(db, QStringLiteral("特载信息")));
        EXPECT_TRUE(TableExists(db, QStringLiteral("Abc")));
        EXPECT_TRUE(TableExists(db, QStringLiteral("a_c")));
        // Names compare byte for byte, whole, as tables only, and SQLite's own are none.
        for (const char* other : {"abc", "特载", "特载信息 ", "a%c", "abc_", "视图",
                                  "sqlite_sequence", "sqlite_master"})
            EXPECT_FALSE(TableExists(db, QString::fromUtf8(other))) << other;
        // This table comes from the project template and is not in the SQL above. Its first of
        // three columns shows that ColumnNames keeps the table's declared order.
        const auto cols = ColumnNames(db, QStringLiteral("上构主跨边梁纵向信息"));
        ASSERT_EQ(cols.size(), 3u);
        EXPECT_EQ(cols[0], QStringLiteral("截面变化点序号"));
    }
    // Runs after the scope has ended, so no handle still refers to the connection.
    CloseProjectDatabase(kConn);
}

// The deck export's snapshot answers as the query does, for its own connection only and only
// while it lives.
TEST(ProjectDb, ATableNamesSnapshotAnswersAsTheQueryForItsConnectionWhileItLives) {
    TempDir dir;
    const auto file = MakeProject(dir.path(),
                                  "create table Abc (x int); create view 视图 as select 1; create "
                                  "table 序号 (n integer primary key autoincrement);");
    // A second connection to the same file. Its changes must not reach the snapshot on the first
    // connection, and its own TableExists must keep querying.
    const QString other = QStringLiteral("project-db-test-other");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        QSqlDatabase second = OpenProjectDatabase(q(file), other);
        // A mix of probes: a template table, a table and its case variant, a view, an
        // autoincrement table, SQLite's own table, and a table not yet created.
        const QStringList names = {QStringLiteral("控制信息"), QStringLiteral("Abc"),
                                   QStringLiteral("abc"),      QStringLiteral("视图"),
                                   QStringLiteral("序号"),     QStringLiteral("sqlite_sequence"),
                                   QStringLiteral("新表")};
        // Answers taken before any snapshot exists. The snapshot must give back each one exactly,
        // the false answers included.
        std::vector<bool> live;
        for (const QString& name : names)
            live.push_back(TableExists(db, name));
        {
            const TableNamesSnapshot snapshot(db);
            for (int i = 0; i < names.size(); ++i)
                EXPECT_EQ(TableExists(db, names[i]), live[i]) << names[i].toStdString();
            // The table is created through the other connection. The snapshot on db keeps
            // answering from the names it read when it was made, so db still reports the table as
            // absent.
            Exec(second, QStringLiteral("create table 新表 (x int)"));
            EXPECT_FALSE(TableExists(db, QStringLiteral("新表")));     // as it was
            EXPECT_TRUE(TableExists(second, QStringLiteral("新表")));  // asked anew
            {
                // A nested snapshot reads the names afresh and answers for db while it lives. When
                // it ends, the outer snapshot's older answers come back, so snapshots stack.
                const TableNamesSnapshot inner(db);
                EXPECT_TRUE(TableExists(db, QStringLiteral("新表")));
            }
            EXPECT_FALSE(TableExists(db, QStringLiteral("新表")));
        }
        // With both snapshots gone, db queries live again and finds the table.
        EXPECT_TRUE(TableExists(db, QStringLiteral("新表")));
    }
    CloseProjectDatabase(other);
    CloseProjectDatabase(kConn);
}

// A read snapshot reads in one transaction that ends with it, on an error too, answers a
// statement it has run from its first answer until a statement of Exec's, and nested in an
// open savepoint leaves that savepoint's changes as they are.
TEST(ProjectDb, AReadSnapshotReadsInOneTransactionAndEachStatementOnce) {
    TempDir dir;
    const auto file =
        MakeProject(dir.path(), "create table 标记 (v text); insert into 标记 values ('旧');");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        // Reads the single marker value through SelectAll, the path a snapshot is expected to
        // answer from.
        const auto mark = [&] {
            return SelectAll(db, QStringLiteral("select v from 标记")).at(0).value(0).toString();
        };
        // Changed past SelectAll's and Exec's backs, as another reader of the file would see
        // it change.
        const auto setBehind = [&](const char* v) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("update 标记 set v='%1'").arg(v)));
        };
        // Probes for an open transaction. SQLite refuses a Begin inside a transaction, which Exec
        // reports as DatabaseError. Otherwise the probe rolls back its own transaction, so it
        // leaves nothing behind.
        const auto inTransaction = [&] {
            try {
                Exec(db, QStringLiteral("Begin"));
            } catch (const DatabaseError&) {
                return true;
            }
            Exec(db, QStringLiteral("Rollback"));
            return false;
        };
        // The last name is a table that does not exist. Its empty column list must also be given
        // back unchanged while the snapshot lives.
        const QStringList tables = {QStringLiteral("上构主跨边梁纵向信息"), QStringLiteral("标记"),
                                    QStringLiteral("无此表")};
        // Column lists read before the snapshot, to compare against what the snapshot answers.
        std::vector<std::vector<QString>> columns;
        for (const QString& table : tables)
            columns.push_back(ColumnNames(db, table));
        {
            const ReadSnapshot reads(db);
            EXPECT_TRUE(inTransaction());
            for (int i = 0; i < tables.size(); ++i)  // from its one read of the catalogue
                EXPECT_EQ(ColumnNames(db, tables[i]), columns[i]) << tables[i].toStdString();
            EXPECT_EQ(mark(), QStringLiteral("旧"));
            // The update runs inside the snapshot's transaction on the same connection, so the
            // database now holds the new value. Only the snapshot's kept answer hides it.
            setBehind("新");
            EXPECT_EQ(mark(), QStringLiteral("旧"));  // its first answer
            // Any statement run through Exec makes later SelectAll calls ask the database again,
            // as the next line shows.
            Exec(db, QStringLiteral("select 1"));
            EXPECT_EQ(mark(), QStringLiteral("新"));  // asked anew after Exec
        }
        // The snapshot has ended its transaction, and the check below shows the update made inside
        // it was not kept.
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(mark(), QStringLiteral("旧"));  // it wrote nothing

        // The exception unwinds through the snapshot's destructor, which must still end its
        // transaction, as the check after EXPECT_THROW shows.
        const auto failing = [&] {
            const ReadSnapshot reads(db);
            mark();
            throw DatabaseError(QStringLiteral("失败"));
        };
        EXPECT_THROW(failing(), DatabaseError);
        EXPECT_FALSE(inTransaction());

        // Inside an already open savepoint, a snapshot sees the savepoint's uncommitted change.
        // Its ending leaves that change in place rather than rolling it back.
        Savepoint dialog(db);
        Exec(db, QStringLiteral("update 标记 set v='改'"));
        {
            const ReadSnapshot reads(db);
            EXPECT_EQ(mark(), QStringLiteral("改"));
        }
        EXPECT_EQ(mark(), QStringLiteral("改"));
        // Releasing this savepoint leaves no transaction open, so its change is committed.
        dialog.release();
        EXPECT_FALSE(inTransaction());
    }
    CloseProjectDatabase(kConn);
    // Reads the file by a separate route after the connection is closed, showing that the released
    // change reached the file.
    EXPECT_EQ(vantry::testing::QueryText(file, "select v from 标记"), "改");
}

// A statement asked with values that bind differently (a null text is bound as NULL, an empty
// one as '') is a statement of its own: the snapshot answers each as the file does.
TEST(ProjectDb, AReadSnapshotKeepsAnAnswerForEachBindingOfAStatement) {
    TempDir dir;
    const auto file = MakeProject(dir.path());
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        // quote() writes NULL for a null value and '' for an empty text, so each binding's answer
        // shows exactly what was bound.
        const QString sql = QStringLiteral("select quote(?), quote(?)");
        // The bindings differ only in a null QString, an empty QString or an invalid QVariant, in
        // either position, or in an integer against a text. A snapshot that keyed its answers on
        // the values' text forms would give two of them one answer.
        const std::vector<QVariantList> bindings = {
            {QString(), QStringLiteral("1")},          {QStringLiteral(""), QStringLiteral("1")},
            {QVariant(), QStringLiteral("1")},         {QStringLiteral("1"), QString()},
            {QStringLiteral("1"), QStringLiteral("")}, {1, QString()},
        };
        // Reference answers taken with no snapshot, straight from the database.
        std::vector<QString> asked;
        for (const QVariantList& values : bindings) {
            const QSqlRecord r = SelectAll(db, sql, values).at(0);
            asked.push_back(r.value(0).toString() + u'|' + r.value(1).toString());
        }
        const ReadSnapshot reads(db);
        // The first round fills the snapshot's answers and the second reads them back, so each
        // binding must map to its own answer both times.
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < bindings.size(); ++i) {
                const QSqlRecord r = SelectAll(db, sql, bindings[i]).at(0);
                EXPECT_EQ((r.value(0).toString() + u'|' + r.value(1).toString()).toStdString(),
                          asked[i].toStdString())
                    << "binding " << i << ", round " << round;
            }
    }
    CloseProjectDatabase(kConn);
}

TEST(ProjectDb, MissingOrDamagedFilesFailAtOpenAndNothingIsCreated) {
    TempDir dir;
    // SQLite creates a missing file when it opens it by default. This open must fail instead and
    // leave no file behind.
    const auto missing = dir / "none.vty";
    EXPECT_THROW(OpenProjectDatabase(q(missing), kConn), DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(missing));

    const auto junk = dir / "junk.vty";
    // Non-empty text, so the file cannot pass as an empty database, which SQLite would accept.
    std::ofstream(junk) << "this is not a database file, only some text that is long enough";
    try {
        OpenProjectDatabase(q(junk), kConn);
        FAIL() << "a text file opened as a project";
    } catch (const DatabaseError& e) {
        // In Chinese, naming the file; SQLite's own text is kept apart.
        EXPECT_EQ(e.message(),
                  QStringLiteral("无法打开数据库文件 %1：文件不是数据库，或已损坏").arg(q(junk)));
        // SQLite's own wording is kept only in detail(), apart from the message the user reads.
        EXPECT_EQ(e.detail(), QStringLiteral("file is not a database"));
    }
    // A failed open leaves no connection registered under the name, so a later open with kConn
    // starts clean.
    EXPECT_FALSE(QSqlDatabase::contains(kConn));
}

// What the user reads is Chinese and names the file; neither SQLite's English nor the
// statement reaches it: they are the error's detail.
TEST(ProjectDb, DatabaseFailuresReadInChineseAndKeepSqlitesTextApart) {
    // Each known SQLite text maps to its own reading after the file prefix. An unknown text gets
    // the generic reading, and an empty text leaves only the prefix.
    const std::pair<const char*, const char*> cases[] = {
        {"database is locked", "数据库文件 /p/桥.vty 出错：数据库文件正被其他程序使用（已锁定）"},
        {"no such table: 箍筋间距表", "数据库文件 /p/桥.vty 出错：缺少数据表 箍筋间距表"},
        {"attempt to write a readonly database",
         "数据库文件 /p/桥.vty 出错：数据库文件是只读的，不能写入"},
        // A message without a reading of its own still names the file.
        {"near \"x\": syntax error", "数据库文件 /p/桥.vty 出错：数据库操作失败"},
        {"", "数据库文件 /p/桥.vty 出错"},
    };
    for (auto [sqlite, text] : cases)
        EXPECT_EQ(DatabaseFailureText(QStringLiteral("/p/桥.vty"), QString::fromUtf8(sqlite)),
                  QString::fromUtf8(text));
    // A missing column is named with the one table its statement reads or writes, which
    // SQLite's text does not say.
    const struct {
        const char* sql;
        const char* text;
    } statements[] = {
        {"select 梁号 from [内力表] where 梁号=?", "表 内力表 中没有字段 梁号"},
        {"Update `a]b` Set 梁号=1", "表 a]b 中没有字段 梁号"},
        {"insert into 内力表 (梁号) values (1)", "表 内力表 中没有字段 梁号"},
        {"select 梁号 from 内力表, 截面特性表", "缺少字段 梁号"},
        {"select 梁号 from 内力表 join 截面特性表 using (截面)", "缺少字段 梁号"},
        {"insert into 内力表 select 梁号 from 截面特性表", "缺少字段 梁号"},
    };
    for (const auto& c : statements)
        EXPECT_EQ(
            StatementFailureText(QStringLiteral("/p/桥.vty"),
                                 QStringLiteral("no such column: 梁号"), QString::fromUtf8(c.sql)),
            QStringLiteral("数据库文件 /p/桥.vty 出错：") + QString::fromUtf8(c.text))
            << c.sql;

    // A failing statement on an open project names its file.
    TempDir dir;
    const auto file = MakeProject(dir.path(), "");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        try {
            // The table is missing, so SelectAll fails and reports through the same mapping.
            SelectAll(db, QStringLiteral("select * from 没有的表"));
            FAIL();
        } catch (const DatabaseError& e) {
            // The message names the file by its absolute path, as QFileInfo gives it. The detail
            // joins SQLite's text and the failing statement with a newline.
            EXPECT_EQ(e.message(), QStringLiteral("数据库文件 %1 出错：缺少数据表 没有的表")
                                       .arg(QFileInfo(q(file)).absoluteFilePath()));
            EXPECT_EQ(e.detail(),
                      QStringLiteral("no such table: 没有的表\nselect * from 没有的表"));
        }
    }
    CloseProjectDatabase(kConn);
}

TEST(ProjectDb, SettingsRowsReadEmptyWhenMissingAndMissingColumnsAreErrors) {
    TempDir dir;
    // The notes table is emptied so FirstRow meets a table with no rows.
    const auto file = MakeProject(dir.path(), "delete from 注释信息;");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const auto notes = FirstRow(db, QStringLiteral("注释信息"));
        // With no row, the text field reads as a null QString instead of failing.
        EXPECT_EQ(TextField(notes, QStringLiteral("桥梁名称")), QString());
        const auto control = FirstRow(db, QStringLiteral("控制信息"));
        // These values come from the template's control row.
        EXPECT_EQ(TextField(control, QStringLiteral("采用规范")), QStringLiteral("2004桥梁规范"));
        EXPECT_DOUBLE_EQ(DoubleField(control, QStringLiteral("结构重要性系数")), 1.0);
        // A column the row lacks is an error, not an empty value, so a misspelt field name cannot
        // pass unnoticed.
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
        // Text built to close a quoted literal and add a statement. Bound as a value, it is stored
        // as written and the table it names survives.
        const QString hostile = QStringLiteral("x'); drop table 控制信息; --");
        Exec(db, QStringLiteral("update 注释信息 set 桥梁名称=?"), {hostile});
        EXPECT_EQ(TextField(FirstRow(db, QStringLiteral("注释信息")), QStringLiteral("桥梁名称")),
                  hostile);
        EXPECT_TRUE(TableExists(db, QStringLiteral("控制信息")));

        // The delete runs and then the insert into a missing table throws. InTransaction passes
        // the error on, and the delete is undone, leaving the template's single row.
        EXPECT_THROW(InTransaction(db,
                                   [&] {
                                       Exec(db, QStringLiteral("delete from 荷载信息"));
                                       Exec(db, QStringLiteral("insert into 无此表 values (1)"));
                                   }),
                     DatabaseError);
        EXPECT_EQ(SelectAll(db, QStringLiteral("select * from 荷载信息")).size(), 1u);
        // Names SQLite's brackets cannot hold name their table all the same.
        for (const QString& name : {QStringLiteral("a]b"), QStringLiteral("a]`b"),
                                    QStringLiteral("x] ; drop table 控制信息; --")}) {
            SCOPED_TRACE(name.toStdString());
            Exec(db, QStringLiteral("create table %1 (v int)").arg(QuoteIdentifier(name)));
            Exec(db, QStringLiteral("insert into %1 values (7)").arg(QuoteIdentifier(name)));
            EXPECT_EQ(FirstRow(db, name).value(0).toInt(), 7);
        }
        EXPECT_TRUE(TableExists(db, QStringLiteral("控制信息")));
        // An ordinary name still gets SQLite's bracket form.
        EXPECT_EQ(QuoteIdentifier(QStringLiteral("控制信息")), QStringLiteral("[控制信息]"));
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
        // gt1 matches GT1 under SQLite's ASCII case folding, so nothing is added and the call
        // returns false.
        EXPECT_FALSE(AddColumnIfMissing(db, table, QStringLiteral("gt1"), QStringLiteral("int")));
        // Returns true only when the column was actually added.
        EXPECT_TRUE(AddColumnIfMissing(db, table, QStringLiteral("纵向受拉钢筋面积"),
                                       QStringLiteral("int")));
        EXPECT_FALSE(AddColumnIfMissing(db, table, QStringLiteral("纵向受拉钢筋面积"),
                                        QStringLiteral("int")));
        // The added column comes after the existing one, once only.
        EXPECT_EQ(
            ColumnNames(db, table),
            (std::vector<QString>{QStringLiteral("GT1"), QStringLiteral("纵向受拉钢筋面积")}));
        QSqlQuery type(db);
        // cid 1 is the second column, the one just added. The type is compared in lower case
        // because only the type name, not its spelling, is being checked.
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
    // Every field gets a distinct value, so a field read from a neighbouring column shows up as a
    // mismatch.
    const auto file = MakeProject(
        dir.path(),
        "delete from 控制信息; insert into 控制信息 (采用规范, 结构类型, 计算信息, 预应力工艺, "
        "预应力构件, 边中梁截面是否相同, 边中梁配筋是否相同, 结构重要性系数, 简支梁结构基频, "
        "汽车荷载冲击系数) values ('85桥梁规范', '预应力混凝土结构', '预应力筋验算', '先张法', "
        "'全预应力构件', '不同', '相同', 1.1, 4.25, 1.3);");
    // A second project in its own subdirectory whose control table has no row.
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
        // importanceFactor() gives a double directly, while the other numeric fields stay
        // QVariants that can be null.
        EXPECT_EQ(row.importanceFactor(), 1.1);
        EXPECT_EQ(row.frequency.toDouble(), 4.25);
        EXPECT_EQ(row.impact.toDouble(), 1.3);
    }
    // Closed before the same connection name is reused for the other file.
    CloseProjectDatabase(kConn);
    {
        QSqlDatabase db = OpenProjectDatabase(q(empty), kConn);
        const ControlRow row = ReadControlRow(db);
        EXPECT_TRUE(row.code.isEmpty() && row.structureType.isEmpty() &&
                    row.calculation.isEmpty() && row.method.isEmpty() && row.member.isEmpty() &&
                    row.sectionsAlike.isEmpty() && row.reinforcementAlike.isEmpty());
        EXPECT_TRUE(row.importance.isNull() && row.frequency.isNull() && row.impact.isNull());
        // With no row, the importance value is null and importanceFactor() gives 0.0.
        EXPECT_EQ(row.importanceFactor(), 0.0);
    }
    CloseProjectDatabase(kConn);
}

// A damaged control table fails the read as the direct reads did: a missing table named as the
// query names it, a missing column naming table and column; the row stays as it was.
// The two columns that older files lack until the open adds them read as null.
TEST(ProjectDb, ControlRowFailsOnAMissingTableOrColumn) {
    TempDir dir;
    struct Case {
        const char* sql;
        const char* message;  // part of the DatabaseError's message; "" when the read succeeds
    };
    const Case cases[] = {
        {"drop table 控制信息;", "缺少数据表 控制信息"},
        {"alter table 控制信息 drop column 预应力构件;", "表 控制信息 中没有字段 预应力构件"},
        {"alter table 控制信息 drop column 结构重要性系数;",
         "表 控制信息 中没有字段 结构重要性系数"},
        {"alter table 控制信息 drop column 汽车荷载冲击系数;", ""},
    };
    // Numbers each case's subdirectory, so every case gets a fresh file from the template.
    int n = 0;
    for (const Case& c : cases) {
        const auto file = MakeProject(dir.path() / std::to_string(++n), c.sql);
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const std::string expected = c.message;
        if (expected.empty()) {
            const ControlRow row = ReadControlRow(db);
            // The column was dropped and then given back by the open without a value, so the field
            // is null while the rest of the row still reads.
            EXPECT_TRUE(row.impact.isNull()) << c.sql;
            EXPECT_FALSE(row.structureType.isEmpty()) << c.sql;
        } else {
            try {
                ReadControlRow(db);
                ADD_FAILURE() << "no error: " << c.sql;
            } catch (const DatabaseError& e) {
                // Only part of the message is matched, so the file prefix around it may vary.
                // Where the table survives, its single row must still be there after the failed
                // read.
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
        // The handle is dropped before the connection is closed, so no handle refers to it when
        // the next case reopens kConn.
        db = QSqlDatabase();
        CloseProjectDatabase(kConn);
    }
}

// The settings rows besides the control row, each column with a value of its own so that a
// field read from a neighbouring column shows.
TEST(ProjectDb, SettingsRowsReadEachFieldFromItsColumn) {
    TempDir dir;
    // Every column gets a value of its own. The 预应力筋设计 insert lists no columns, so its values fill
    // that table's columns in declared order: seventeen numbers and then one text.
    const auto file = MakeProject(
        dir.path(),
        "delete from 荷载信息; insert into 荷载信息 (汽车荷载等级, 验算荷载等级, 是否考虑履带车, "
        "人行道人群集度, 全桥满布人群集度, 人行道恒载, 栏杆恒载, 边主梁一块横隔板重, "
        "中主梁一块横隔板重, 安装方式, 现浇重量, 特载轴位个数) values ('汽车-20级', '挂车-100', "
        "1, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 50, 9.5, 3);"
        "delete from 上构主跨横向信息; insert into 上构主跨横向信息 (车行道宽度, 左侧人行道宽度, "
        "右侧人行道宽度, 行车道数, 主梁片数, 左栏杆内侧坐标, 边梁中轴线至左边缘的距离, "
        "边中梁中轴线之间的距离, 中梁中轴线之间的距离, 左边梁至盖梁左端点距离, 边梁是否对称, "
        "边中梁是否相同, 车行道中央处铺装层厚度, 路缘石处铺装层厚度, 边梁现浇接缝宽, "
        "中梁现浇接缝宽) values (1.5, 2.5, 3.5, 4, 5, 6.5, 7.5, 8.5, 9.5, 10.5, '否', '是', "
        "13.5, 14.5, 15.5, 16.5);"
        "delete from 上构材料信息; insert into 上构材料信息 (预制梁容重, 现浇部分容重, "
        "桥面铺装容重, "
        "预制梁弹性模量, 现浇部分弹性模量, 抗弯弹性模量折减系数, 预制梁混凝土强度等级) values (26, "
        "25, 24, 34500, 31500, 0.85, 'C40');"
        "delete from 上构主跨纵向信息; insert into 上构主跨纵向信息 (主梁计算跨径, "
        "相邻跨支座之间的距离, 主梁支点与跨中横向分配系数变化点到左支点距离, 每片梁的中横隔板数, "
        "横隔板的高度, 横隔板的厚度) values (29.1, 0.6, 7.5, 3, 1.7, 0.18);"
        "delete from 上构主跨抗扭刚度数组; insert into 上构主跨抗扭刚度数组 (主梁截面形式, HBT1, "
        "HBT2, "
        "HBT3, HBT4, HBT5, HBT6, HBT7, HBT8, ZHBT1, ZHBT2, ZHBT3, ZHBT4, ZHBT5, ZHBT6, ZHBT7, "
        "ZHBT8) values ('空心板', 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 11.5, 12.5, 13.5, 14.5, "
        "15.5, 16.5, 17.5, 18.5);"
        "delete from 预应力筋设计; insert into 预应力筋设计 values (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "
        "11, "
        "12, 13, 14, 15, 16, 17, '不同');"
        "delete from 普通钢筋信息; insert into 普通钢筋信息 (纵向受拉钢筋等级, 纵向受拉钢筋直径, "
        "重心至梁底的距离, 箍筋等级, 箍筋面积, 最大裂缝宽度, 剪力筋重叠宽, 混凝土箍筋承担剪力比, "
        "纵向受拉钢筋面积) values ('HRB400', 25, 0.045, 'R235', 1.005, 0.2, 150, 0.6, 12.57);"
        "delete from 注释信息; insert into 注释信息 values ('桥', '院', '甲', '乙', "
        "'2024-05-06 10:20:30');"
        "create table 特载信息 (GT1 double, GT2 double, GT3 double, GT4 double, GT5 double, "
        "GT6 double, GT7 double, 特载轴位个数 double); insert into 特载信息 values (0.5, 1.5, 2.5, "
        "3.5, 4.5, 5.5, 6.5, 4);");
    {
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const LoadRow l = ReadLoadRow(db);
        EXPECT_EQ(l.vehicle, QStringLiteral("汽车-20级"));
        EXPECT_EQ(l.checkLoad, QStringLiteral("挂车-100"));
        const std::vector<double> loads = {
            l.crawler.toDouble(),          l.sidewalkCrowd.toDouble(),   l.deckCrowd.toDouble(),
            l.sidewalkDeadLoad.toDouble(), l.railingDeadLoad.toDouble(), l.edgeDiaphragm.toDouble(),
            l.middleDiaphragm.toDouble(),  l.erection.toDouble(),        l.castWeight.toDouble(),
            l.axleCount.toDouble()};
        // The erection value 50 and the axle count 3 sit among the other values in insert order,
        // with crawler reading 1.
        EXPECT_EQ(loads, (std::vector<double>{1, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 50, 9.5, 3}));

        const TransverseInfoRow t = ReadTransverseInfoRow(db);
        const std::vector<double> numbers = {
            t.carriagewayWidth.toDouble(),   t.leftSidewalk.toDouble(),
            t.rightSidewalk.toDouble(),      t.laneCount.toDouble(),
            t.girderCount.toDouble(),        t.leftRailing.toDouble(),
            t.edgeAxisToLeftEdge.toDouble(), t.edgeToMiddleAxes.toDouble(),
            t.middleAxes.toDouble(),         t.leftGirderToCapEnd.toDouble(),
            t.middleSurfacing.toDouble(),    t.kerbSurfacing.toDouble(),
            t.edgeJoint.toDouble(),          t.middleJoint.toDouble()};
        // The numbers skip 11 and 12 because those positions in the insert hold the two texts
        // checked next.
        EXPECT_EQ(numbers, (std::vector<double>{1.5, 2.5, 3.5, 4, 5, 6.5, 7.5, 8.5, 9.5, 10.5, 13.5,
                                                14.5, 15.5, 16.5}));
        EXPECT_EQ(t.edgeSymmetric, QStringLiteral("否"));
        EXPECT_EQ(t.edgeMiddleAlike, QStringLiteral("是"));
        const MaterialRow m = ReadMaterialRow(db);
        EXPECT_EQ((std::vector<double>{m.precastWeight.toDouble(), m.castWeight.toDouble(),
                                       m.surfacingWeight.toDouble(), m.precastModulus.toDouble(),
                                       m.castModulus.toDouble(), m.bendingReduction.toDouble()}),
                  (std::vector<double>{26, 25, 24, 34500, 31500, 0.85}));
        EXPECT_EQ(m.concreteGrade, QStringLiteral("C40"));

        const LongitudinalRow g = ReadLongitudinalRow(db);
        EXPECT_EQ(
            (std::vector<double>{g.span.toDouble(), g.supportGap.toDouble(),
                                 g.distributionChange.toDouble(), g.diaphragmCount.toDouble(),
                                 g.diaphragmHeight.toDouble(), g.diaphragmThickness.toDouble()}),
            (std::vector<double>{29.1, 0.6, 7.5, 3, 1.7, 0.18}));
        const TorsionRow torsion = ReadTorsionRow(db);
        EXPECT_EQ(torsion.shape, QStringLiteral("空心板"));
        // HBT1 to HBT8 hold 1.5 to 8.5 and ZHBT1 to ZHBT8 hold 11.5 to 18.5. With i from 0, that
        // is i + 1.5 and i + 11.5.
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(torsion.edge[i].toDouble(), i + 1.5) << i;     // HBTi
            EXPECT_EQ(torsion.middle[i].toDouble(), i + 11.5) << i;  // ZHBTi
        }
        const PrestressDesignRow d = ReadPrestressDesignRow(db);
        EXPECT_EQ(
            (std::vector<double>{
                d.tensileStandard.toDouble(), d.tensileDesign.toDouble(), d.modulus.toDouble(),
                d.controlStress.toDouble(), d.perBend.toDouble(), d.anchorToTop.toDouble(),
                d.edgeAnchorSpacing.toDouble(), d.middleAnchorSpacing.toDouble(),
                d.cutRate.toDouble(), d.cutPerStep.toDouble(), d.relaxation.toDouble(),
                d.bedTemperature.toDouble(), d.ductFriction.toDouble(), d.anchorSlip.toDouble(),
                d.ductDeviation.toDouble(), d.creep.toDouble(), d.shrinkage.toDouble()}),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
        EXPECT_EQ(d.estimateAlike, QStringLiteral("不同"));
        const RebarRow b = ReadRebarRow(db);
        EXPECT_EQ(b.longGrade, QStringLiteral("HRB400"));
        EXPECT_EQ(b.stirrupGrade, QStringLiteral("R235"));
        EXPECT_EQ((std::vector<double>{b.longDiameter.toDouble(), b.centroidToBottom.toDouble(),
                                       b.stirrupArea.toDouble(), b.crackWidth.toDouble(),
                                       b.shearOverlap.toDouble(), b.stirrupShearShare.toDouble(),
                                       b.longArea.toDouble()}),
                  (std::vector<double>{25, 0.045, 1.005, 0.2, 150, 0.6, 12.57}));
        const NotesRow notes = ReadNotesRow(db);
        // present is true because the notes table has a row here.
        EXPECT_TRUE(notes.present);
        EXPECT_EQ(
            (std::vector<QString>{notes.bridgeName, notes.designUnit, notes.computedBy,
                                  notes.checkedBy, notes.computeDate}),
            (std::vector<QString>{QStringLiteral("桥"), QStringLiteral("院"), QStringLiteral("甲"),
                                  QStringLiteral("乙"), QStringLiteral("2024-05-06 10:20:30")}));
        const SpecialVehicleRow vehicle = ReadSpecialVehicleRow(db);
        // The special-vehicle table exists only because the SQL above created it.
        EXPECT_TRUE(vehicle.tableExists);
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(vehicle.gt[i].toDouble(), i + 0.5) << i;  // GTi
        // The special-vehicle table holds 4 axles and the load table holds 3, so a count read from
        // the wrong table shows.
        EXPECT_EQ(vehicle.axleCount.toDouble(), 4);
    }
    CloseProjectDatabase(kConn);
}

// The other owners fail as the control row does: a missing table named, a missing column
// naming table and column; a table without a row reads as empty.
TEST(ProjectDb, SettingsRowsFailOnAMissingTableOrColumnAndReadNoRowAsEmpty) {
    TempDir dir;
    struct Case {
        const char* sql;
        const char* message;  // part of the DatabaseError's message; "" for an empty row
        // Runs one Read*Row call and checks a sample of its fields. It returns false if any
        // sampled field holds a value.
        std::function<bool(QSqlDatabase)> readEmpty;  // reads; true when every field is empty
    };
    const auto load = [](QSqlDatabase db) {
        const LoadRow l = ReadLoadRow(db);
        return l.vehicle.isEmpty() && l.checkLoad.isEmpty() && l.erection.isNull() &&
               l.castWeight.isNull() && l.sidewalkCrowd.isNull();
    };
    const auto transverse = [](QSqlDatabase db) {
        const TransverseInfoRow t = ReadTransverseInfoRow(db);
        return t.edgeMiddleAlike.isEmpty() && t.girderCount.isNull() &&
               t.carriagewayWidth.isNull() && t.middleJoint.isNull();
    };
    const auto material = [](QSqlDatabase db) {
        const MaterialRow m = ReadMaterialRow(db);
        return m.concreteGrade.isEmpty() && m.precastWeight.isNull() && m.bendingReduction.isNull();
    };
    const auto longitudinal = [](QSqlDatabase db) {
        const LongitudinalRow l = ReadLongitudinalRow(db);
        return l.span.isNull() && l.diaphragmCount.isNull() && l.diaphragmThickness.isNull();
    };
    const auto torsion = [](QSqlDatabase db) {
        const TorsionRow t = ReadTorsionRow(db);
        return t.shape.isEmpty() && t.edge[0].isNull() && t.middle[7].isNull();
    };
    const auto design = [](QSqlDatabase db) {
        const PrestressDesignRow d = ReadPrestressDesignRow(db);
        return d.estimateAlike.isEmpty() && d.perBend.isNull() && d.shrinkage.isNull();
    };
    const auto rebar = [](QSqlDatabase db) {
        const RebarRow b = ReadRebarRow(db);
        return b.longGrade.isEmpty() && b.stirrupGrade.isEmpty() && b.longArea.isNull();
    };
    const auto notes = [](QSqlDatabase db) {
        const NotesRow n = ReadNotesRow(db);
        return !n.present && n.bridgeName.isEmpty() && n.computeDate.isEmpty();
    };
    // The template has no special vehicle: no table reads as none.
    const auto vehicle = [](QSqlDatabase db) {
        const SpecialVehicleRow v = ReadSpecialVehicleRow(db);
        return !v.tableExists && v.gt[0].isNull() && v.axleCount.isNull();
    };
    // Cases with an empty message expect the read to return an empty row. The others expect a
    // DatabaseError whose message contains the given part.
    const Case cases[] = {
        {"drop table 荷载信息;", "缺少数据表 荷载信息", load},
        {"alter table 荷载信息 drop column 现浇重量;", "表 荷载信息 中没有字段 现浇重量", load},
        {"delete from 荷载信息;", "", load},
        {"drop table 上构主跨横向信息;", "缺少数据表 上构主跨横向信息", transverse},
        {"alter table 上构主跨横向信息 drop column 主梁片数;",
         "表 上构主跨横向信息 中没有字段 主梁片数", transverse},
        {"delete from 上构主跨横向信息;", "", transverse},
        {"alter table 上构材料信息 drop column 预制梁混凝土强度等级;",
         "表 上构材料信息 中没有字段 预制梁混凝土强度等级", material},
        {"delete from 上构材料信息;", "", material},
        {"drop table 上构主跨纵向信息;", "缺少数据表 上构主跨纵向信息", longitudinal},
        {"alter table 上构主跨纵向信息 drop column 横隔板的厚度;",
         "表 上构主跨纵向信息 中没有字段 横隔板的厚度", longitudinal},
        {"delete from 上构主跨纵向信息;", "", longitudinal},
        {"alter table 上构主跨抗扭刚度数组 drop column ZHBT8;",
         "表 上构主跨抗扭刚度数组 中没有字段 ZHBT8", torsion},
        {"delete from 上构主跨抗扭刚度数组;", "", torsion},
        {"alter table 预应力筋设计 drop column 台座温差;", "表 预应力筋设计 中没有字段 台座温差",
         design},
        {"delete from 预应力筋设计;", "", design},
        {"alter table 普通钢筋信息 drop column 箍筋面积;", "表 普通钢筋信息 中没有字段 箍筋面积",
         rebar},
        {"delete from 普通钢筋信息;", "", rebar},
        {"alter table 注释信息 drop column 复核者;", "表 注释信息 中没有字段 复核者", notes},
        {"delete from 注释信息;", "", notes},
        {"", "", vehicle},
        {"create table 特载信息 (GT1 double); insert into 特载信息 values (1);",
         "表 特载信息 中没有字段 GT2", vehicle},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = MakeProject(dir.path() / std::to_string(++n), c.sql);
        QSqlDatabase db = OpenProjectDatabase(q(file), kConn);
        const std::string expected = c.message;
        // The checks run in both branches. A read that returns must have been expected to succeed,
        // and an error must carry a non-empty expected part, since find on an empty string always
        // matches and would let any error pass.
        try {
            EXPECT_TRUE(c.readEmpty(db)) << c.sql;
            EXPECT_TRUE(expected.empty()) << "no error: " << c.sql;
        } catch (const DatabaseError& e) {
            EXPECT_NE(e.message().toStdString().find(expected), std::string::npos)
                << e.message().toStdString();
            EXPECT_FALSE(expected.empty()) << e.message().toStdString();
        }
        // The handle is released before the close, as in the control-row cases.
        db = QSqlDatabase();
        CloseProjectDatabase(kConn);
    }
}
