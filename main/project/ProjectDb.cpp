#include "ProjectDb.h"

#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <map>

#include "platform/IniFile.h"

namespace vantry {
namespace {
QString describe(const QSqlError& e) {
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return text;
}

QSqlQuery prepared(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatabaseError(QStringLiteral("数据库错误: %1\n%2").arg(describe(q.lastError()), sql));
    for (const auto& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DatabaseError(QStringLiteral("数据库错误: %1\n%2").arg(describe(q.lastError()), sql));
    return q;
}
}  // namespace

QString ProjectDatabasePassword() {
    return QString::fromStdString(
        Registry().read("\\Software\\Vantry", "DatabasePassword", "marigold"));
}

QSqlDatabase OpenProjectDatabase(const QString& path, const QString& connectionName) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(QStringLiteral("数据库文件不存在: %1").arg(path));
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // mode=rw: an existing file only, never a new empty one.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString());
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setPassword(ProjectDatabasePassword());
    bool ok = db.open();
    QString why = ok ? QString() : describe(db.lastError());
    if (ok) {
        QSqlQuery probe(db);
        ok = probe.exec(QStringLiteral("select count(*) from sqlite_master")) && probe.next();
        if (!ok)
            why = describe(probe.lastError());
    }
    if (!ok) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(
            QStringLiteral("无法打开数据库文件 %1: %2").arg(path, why.isEmpty() ? "?" : why));
    }
    return db;
}

namespace {
// Open savepoints per connection: the outermost is a transaction of its own, so that giving
// it up is a rollback, which leaves the file untouched (a savepoint rolled back and then
// released would still commit, writing the file's change counter).
std::map<QString, int>& savepointDepths() {
    static std::map<QString, int> depths;
    return depths;
}
}  // namespace

Savepoint::Savepoint(QSqlDatabase db) : db_(db) {
    int& depth = savepointDepths()[db_.connectionName()];
    if (depth == 0) {
        Exec(db_, QStringLiteral("Begin"));
    } else {
        name_ = QStringLiteral("vantry_%1").arg(depth);
        Exec(db_, QStringLiteral("Savepoint %1").arg(name_));
    }
    ++depth;
    open_ = true;
}

Savepoint::~Savepoint() {
    if (!open_)
        return;
    try {
        rollback();
    } catch (const DatabaseError&) {
        // The connection is gone or broken: nothing is left to undo on it.
    }
}

void Savepoint::release() {
    if (!open_)
        return;
    Exec(db_, name_.isEmpty() ? QStringLiteral("Commit") : QStringLiteral("Release %1").arg(name_));
    open_ = false;
    --savepointDepths()[db_.connectionName()];
}

void Savepoint::rollback() {
    if (!open_)
        return;
    open_ = false;
    --savepointDepths()[db_.connectionName()];
    if (name_.isEmpty()) {
        Exec(db_, QStringLiteral("Rollback"));
        return;
    }
    Exec(db_, QStringLiteral("Rollback To %1").arg(name_));
    Exec(db_, QStringLiteral("Release %1").arg(name_));
}

void CloseProjectDatabase(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

std::vector<QString> TableNames(QSqlDatabase db) {
    std::vector<QString> names;
    for (const auto& r : SelectAll(db, QStringLiteral("select name from sqlite_master where "
                                                      "type='table' and name not like 'sqlite_%'")))
        names.push_back(r.value(0).toString());
    return names;
}

bool TableExists(QSqlDatabase db, const QString& name) {
    // sqlite_master keeps names as created; comparing here is exact, while SQLite's own
    // lookup ignores ASCII case.
    for (const auto& n : TableNames(db))
        if (n == name)
            return true;
    return false;
}

std::vector<QString> ColumnNames(QSqlDatabase db, const QString& table) {
    std::vector<QString> names;
    for (const auto& r :
         SelectAll(db, QStringLiteral("select name from pragma_table_info(?)"), {table}))
        names.push_back(r.value(0).toString());
    return names;
}

bool AddColumnIfMissing(QSqlDatabase db, const QString& table, const QString& column,
                        const QString& declType) {
    for (const QString& present : ColumnNames(db, table))
        if (present.compare(column, Qt::CaseInsensitive) == 0)
            return false;
    Exec(db, QStringLiteral("Alter Table %1 Add Column %2 %3")
                 .arg(QuoteIdentifier(table), QuoteIdentifier(column), declType));
    return true;
}

QString QuoteIdentifier(const QString& name) {
    QString inner = name;
    inner.replace(']', QStringLiteral("]]"));
    return '[' + inner + ']';
}

void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = prepared(db, sql, values);
    q.finish();
}

std::vector<QSqlRecord> SelectAll(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = prepared(db, sql, values);
    std::vector<QSqlRecord> rows;
    while (q.next())
        rows.push_back(q.record());
    q.finish();
    return rows;
}

QSqlRecord FirstRow(QSqlDatabase db, const QString& table) {
    auto rows = SelectAll(db, QStringLiteral("select * from %1").arg(QuoteIdentifier(table)));
    return rows.empty() ? QSqlRecord() : rows.front();
}

namespace {
// An empty record (a settings table without a row) reads as empty; a row without the
// column is an error, as a field lookup on the table would be.
int fieldIndex(const QSqlRecord& r, const QString& name) {
    if (r.isEmpty())
        return -1;
    const int i = r.indexOf(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("字段不存在: %1").arg(name));
    return i;
}
}  // namespace

QString TextField(const QSqlRecord& r, const QString& name) {
    const int i = fieldIndex(r, name);
    return i < 0 || r.isNull(i) ? QString() : r.value(i).toString();
}

double DoubleField(const QSqlRecord& r, const QString& name) {
    const int i = fieldIndex(r, name);
    return i < 0 || r.isNull(i) ? 0.0 : r.value(i).toDouble();
}

int IntField(const QSqlRecord& r, const QString& name) {
    const int i = fieldIndex(r, name);
    return i < 0 || r.isNull(i) ? 0 : r.value(i).toInt();
}

QString CalculationDateText(const QDateTime& moment) {
    // Digits only: the deck is GBK text, and a locale's month names or time-zone names would
    // differ from machine to machine.
    return QLocale::c().toString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace vantry
