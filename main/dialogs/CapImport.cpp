/*
 * Copies a cap-beam SQLite database's superstructure tables into the project. OpenCapDatabase
 * opens the source read-only on its own connection and probes it. ImportCapTables then reads each
 * table into a SourceTable snapshot: every fixed table, and for each row of the section-type table
 * its node-line table and, where present, its torsion-dimension table. It checks column names, the
 * torsion dimensions and every value conversion before touching the project. Only then, in one
 * transaction, does it drop the project's node-line and torsion tables and recreate each copied
 * table with column types chosen by kindOf.
 */
#include "CapImport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <cmath>

#include "DialogConventions.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/tables/InputTables.h"

namespace vantry {

namespace {

// Every table and column name spliced into SQL in this file passes through here.
QString q(const QString& identifier) {
    return QuoteIdentifier(identifier);
}

enum class Kind { Text, Integer, Float, Other };

// size matters only for Kind::Text and is otherwise left at kindOf's default of 255.
struct SourceColumn {
    QString name;
    Kind kind;
    int size;  // characters of a text column
};

// rows are whole records, so value(i) of a row lines up with columns[i] only because both follow
// the table's declared column order.
struct SourceTable {
    QString file;  // the cap-beam database
    QString name;
    std::vector<SourceColumn> columns;
    std::vector<QSqlRecord> rows;
};

// Text types are found by substring, numeric types only by exact match. "NVARCHAR(50)" gives Text
// of 50, "VARCHAR(0)" gives Text of 255, "INTEGER" gives Integer, and "INT(11)" or "BIGINT" give
// Other.
Kind kindOf(const QString& declType, int& size) {
    const QString t = declType.trimmed().toUpper();
    size = 255;
    static const QRegularExpression sized(QStringLiteral("\\(\\s*([0-9]{1,4})\\s*\\)"));
    if (t.contains(QStringLiteral("CHAR")) || t.contains(QStringLiteral("TEXT")) ||
        t.contains(QStringLiteral("MEMO")) || t.contains(QStringLiteral("STRING"))) {
        const auto m = sized.match(t);
        if (m.hasMatch() && m.captured(1).toInt() > 0)
            size = m.captured(1).toInt();
        return Kind::Text;
    }
    if (t == QStringLiteral("INT") || t == QStringLiteral("INTEGER") ||
        t == QStringLiteral("LONG") || t == QStringLiteral("INT32"))
        return Kind::Integer;
    if (t == QStringLiteral("DOUBLE") || t == QStringLiteral("FLOAT") ||
        t == QStringLiteral("REAL") || t == QStringLiteral("DOUBLE PRECISION") ||
        t == QStringLiteral("SINGLE"))
        return Kind::Float;
    return Kind::Other;
}

// Other falls out of the switch into the same 255-character text as an unsized text column.
QString definition(const SourceColumn& c) {
    switch (c.kind) {
        case Kind::Text:
            return QStringLiteral("%1 NCHAR VARYING(%2)").arg(q(c.name)).arg(c.size);
        case Kind::Integer:
            return QStringLiteral("%1 int").arg(q(c.name));
        case Kind::Float:
            return QStringLiteral("%1 double").arg(q(c.name));
        case Kind::Other:
            break;
    }
    return QStringLiteral("%1 NCHAR VARYING(255)").arg(q(c.name));
}

// A refusal of the source: what is wrong with it, in the cap-beam database named by its file.
DatabaseError refusal(const QString& file, const QString& what) {
    return DatabaseError(
        QStringLiteral("盖梁计算程序数据库 %1 中%2，没有导入任何数据。").arg(file, what));
}

// A column name from the source: printable, at most 64 characters, not used twice.
void checkColumnName(const SourceTable& t, const QString& name, QSet<QString>& seen) {
    // Refuses control characters, DEL, square brackets, double quotes and backticks. Duplicates
    // are compared in lower case, so "Ab" after "aB" is refused.
    static const QRegularExpression bad(QStringLiteral("[\\x00-\\x1f\\x7f\\[\\]\"`]"));
    if (name.trimmed().isEmpty() || name.size() > 64 || bad.match(name).hasMatch() ||
        seen.contains(name.toLower()))
        throw refusal(t.file, QStringLiteral("数据表%1的字段名\"%2\"不能使用").arg(t.name, name));
    seen.insert(name.toLower());
}

SourceTable readSource(QSqlDatabase cap, const QString& table) {
    SourceTable s;
    s.file = DatabaseFile(cap);
    s.name = CheckedTableName(table);
    QSet<QString> seen;
    for (const QSqlRecord& r :
         SelectAll(cap, QStringLiteral("Select name, type From pragma_table_info(?) Order By cid"),
                   {s.name})) {
        SourceColumn c;
        c.name = r.value(0).toString();
        checkColumnName(s, c.name, seen);
        c.kind = kindOf(r.value(1).toString(), c.size);
        s.columns.push_back(c);
    }
    if (s.columns.empty())
        throw refusal(s.file, QStringLiteral("数据表%1没有字段").arg(s.name));
    s.rows = SelectAll(cap, QStringLiteral("Select * From %1 Order By rowid").arg(q(s.name)));
    return s;
}

// A source value as the target column holds it.
QVariant converted(const SourceTable& t, int row, const SourceColumn& c, const QVariant& v) {
    // Numbers are parsed from the trimmed text, so an empty string fails and is refused, while a
    // null stays null. An Integer value is range-checked and then truncated toward zero: "3.9"
    // gives 3 and "-3.9" gives -3. "1e10" is refused. Row numbers in the message are 1-based.
    if (v.isNull())
        return v;
    if (c.kind == Kind::Text || c.kind == Kind::Other)
        return v.toString();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || (c.kind == Kind::Integer && std::abs(d) > 2147483647.0))
        throw refusal(t.file, QStringLiteral("数据表%1第%2行的%3不是有效的数值 %4")
                                  .arg(t.name)
                                  .arg(row + 1)
                                  .arg(c.name, v.toString()));
    if (c.kind == Kind::Integer)
        return static_cast<int>(std::trunc(d));
    return d;
}

// The torsion dimensions of section type k: a negative one would go on into the torsion
// array of the main program's longitudinal-layout dialog. A value that is no number is left
// to the conversion's own check.
void checkTorsionDimensions(const SourceTable& t, int k) {
    // Every cell of every row is tested. A null reads as 0, and a text that is no number leaves ok
    // false, so neither is refused here.
    for (size_t r = 0; r < t.rows.size(); ++r)
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const QVariant v = t.rows[r].value(static_cast<int>(i));
            bool ok = false;
            const double d = v.isNull() ? 0.0 : v.toString().trimmed().toDouble(&ok);
            if (ok && d < 0.0)
                throw refusal(t.file, QStringLiteral("截面 %1 的抗扭尺寸 HBT%2 为负值 %3")
                                          .arg(k)
                                          .arg(r + 1)
                                          .arg(v.toString()));
        }
}

void writeCopy(QSqlDatabase project, const SourceTable& t) {
    // Any project table of the same name is replaced outright. Each row is inserted with one
    // positional mark per source column.
    if (TableExists(project, t.name))
        Exec(project, QStringLiteral("Drop Table %1").arg(q(t.name)));
    QStringList defs, marks;
    for (const SourceColumn& c : t.columns) {
        defs << definition(c);
        marks << QStringLiteral("?");
    }
    Exec(project,
         QStringLiteral("Create Table %1 (%2)").arg(q(t.name), defs.join(QStringLiteral(", "))));
    const QString insert = QStringLiteral("Insert Into %1 Values (%2)")
                               .arg(q(t.name), marks.join(QStringLiteral(", ")));
    // converted throws here only for a value the dry run in ImportCapTables would already have
    // refused.
    for (size_t r = 0; r < t.rows.size(); ++r) {
        QVariantList values;
        for (size_t i = 0; i < t.columns.size(); ++i)
            values << converted(t, static_cast<int>(r), t.columns[i],
                                t.rows[r].value(static_cast<int>(i)));
        Exec(project, insert, values);
    }
}

}  // namespace

// SectionsTable must stay last. ImportCapTables takes the number of section types from
// copies.back().
const std::vector<QString>& CapFixedTables() {
    static const std::vector<QString> tables = {
        TransverseTable(), EdgeStationsTable(),        MiddleStationsTable(), LongitudinalTable(),
        TorsionTable(),    QStringLiteral("截面类型"), SectionsTable()};
    return tables;
}

// "TEXT" gives an NCHAR VARYING(255) column, and "REAL" a double column.
QString CapColumnDefinition(const QString& column, const QString& declType) {
    SourceColumn c{column, Kind::Other, 255};
    c.kind = kindOf(declType, c.size);
    return definition(c);
}

QSqlDatabase OpenCapDatabase(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(
            QStringLiteral("盖梁计算程序数据库文件 %1 不存在，没有导入任何数据。").arg(path));
    // A cap connection left open from an earlier import is closed before its name is registered
    // again.
    CloseCapDatabase();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCapConnection);
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // Read-only is requested both in the URI and as a connect flag. The busy timeout waits up to
    // 5000 ms on a locked file.
    url.setQuery(QStringLiteral("mode=ro"));
    db.setDatabaseName(url.toString());
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setPassword(ProjectDatabasePassword());
    bool ok = db.open();
    QSqlError why = ok ? QSqlError() : db.lastError();
    // SQLite reads an empty file as a database without tables.
    bool empty = false;
    // Opening alone does not prove the file is a database. Counting sqlite_master entries reads
    // it, and zero entries marks it as empty.
    if (ok) {
        QSqlQuery probe(db);
        ok = probe.exec(QStringLiteral("select count(*) from sqlite_master")) && probe.next();
        if (ok)
            empty = probe.value(0).toInt() == 0;
        else
            why = probe.lastError();
    }
    if (!ok || empty) {
        // The local handle is dropped before the named connection is closed.
        db = QSqlDatabase();
        CloseCapDatabase();
        if (empty)
            throw DatabaseError(
                QStringLiteral("盖梁计算程序数据库文件 %1 是空的，或不是数据库，没有导入任何数据。")
                    .arg(path));
        throw DatabaseError(DatabaseFailureText(path, why, QStringLiteral("无法打开盖梁计算程序")) +
                                QStringLiteral("，没有导入任何数据。"),
                            why.text());
    }
    return db;
}

void CloseCapDatabase() {
    CloseProjectDatabase(kCapConnection);
}

bool ImportTableExists(QSqlDatabase cap, const QString& name) {
    return TableExists(cap, name);
}

// Three phases run in order: existence of the fixed tables, then reading and checking, then
// writing. Anything thrown before the transaction leaves the project untouched.
void ImportCapTables(QSqlDatabase project, QSqlDatabase cap) {
    // Everything is read and checked first.
    const QString file = DatabaseFile(cap);
    const auto missing = [&](const QString& table) {
        return refusal(file, QStringLiteral("没有数据表%1").arg(table));
    };
    for (const QString& t : CapFixedTables())
        if (!ImportTableExists(cap, t))
            throw missing(t);
    std::vector<SourceTable> copies;
    for (const QString& t : CapFixedTables())
        copies.push_back(readSource(cap, t));
    // Section types are taken to be numbered 1 to n, with n the row count. For example, 3 rows
    // lead to node-line tables for types 1, 2 and 3, whatever numbers the rows store.
    const int sourceTypes = static_cast<int>(copies.back().rows.size());
    for (int k = 1; k <= sourceTypes; ++k) {
        // A section type without its node lines would leave the project a type whose table
        // is missing; one without its torsion dimensions is taken as it is.
        const QString nodes = QString::fromStdString(SectionNodeTableName(k));
        if (!ImportTableExists(cap, nodes))
            throw missing(nodes);
        copies.push_back(readSource(cap, nodes));
        const QString hbt = QString::fromStdString(SectionHbtTableName(k));
        if (!ImportTableExists(cap, hbt))
            continue;
        copies.push_back(readSource(cap, hbt));
        checkTorsionDimensions(copies.back(), k);
    }
    // Dry run of the conversions, so that a bad value is found before the project changes.
    for (const SourceTable& t : copies)
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (size_t i = 0; i < t.columns.size(); ++i)
                converted(t, static_cast<int>(r), t.columns[i],
                          t.rows[r].value(static_cast<int>(i)));

    // The project's own type count is read before the transaction. A project with 5 types
    // importing 3 loses its tables for types 4 and 5, while those for 1 to 3 are recreated by
    // writeCopy.
    const int projectTypes = RecordCount(project, SectionsTable());
    InTransaction(project, [&] {
        for (int k = 1; k <= projectTypes; ++k)
            for (const std::string& name : {SectionNodeTableName(k), SectionHbtTableName(k)}) {
                const QString table = QString::fromStdString(name);
                if (TableExists(project, table))
                    Exec(project, QStringLiteral("Drop Table %1").arg(q(table)));
            }
        for (const SourceTable& t : copies)
            writeCopy(project, t);
    });
}

}  // namespace vantry
