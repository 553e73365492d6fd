#include "ProjectDb.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <map>

#include "ReadOnlyProject.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

namespace vantry {
namespace {
QString describe(const QSqlError& e) {
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return text;
}

// A statement's failure: a write refused on a read-only project in the user's words (every
// save of the dialogs and grids comes here), any other in what SQLite's text means; that text
// and the statement are the error's detail.
[[noreturn]] void failed(QSqlDatabase db, const QSqlQuery& q, const QString& sql) {
    const QString why = describe(q.lastError());
    const QString detail = why + QStringLiteral("\n") + sql;
    // SQLite refuses a file moved since it was opened as it refuses a read-only one, in the
    // same words.
    if (IsReadOnlyWriteRefusal(why)) {
        if (ProjectFileMoved(db))
            throw ProjectMovedError(ProjectMovedText(DatabaseFile(db)), detail);
        throw ReadOnlyProjectError(ReadOnlyProjectWriteText(DatabaseFile(db)), detail);
    }
    throw DatabaseError(StatementFailureText(DatabaseFile(db), why, sql), detail);
}

QSqlQuery prepared(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        failed(db, q, sql);
    for (const auto& v : values)
        q.addBindValue(v);
    if (!q.exec())
        failed(db, q, sql);
    return q;
}

// What SQLite's message means, for its messages a user meets (a damaged, locked, read-only
// or missing file, a table or column an older file lacks).
QString ReadingOf(const QString& sqliteText) {
    struct Reading {
        const char* start;
        const char* chinese;  // %1: what follows the start ("no such table: 控制信息")
    };
    static const Reading readings[] = {
        {"file is not a database", "文件不是数据库，或已损坏"},
        {"database disk image is malformed", "数据库文件已损坏"},
        {"database is locked", "数据库文件正被其他程序使用（已锁定）"},
        {"database table is locked", "数据表正被其他程序使用（已锁定）"},
        {"unable to open database file", "文件不存在、不可读或其目录不可写"},
        {"attempt to write a readonly database", "数据库文件是只读的，不能写入"},
        {"disk I/O error", "磁盘读写错误"},
        {"database or disk is full", "磁盘已满"},
        {"no such table: ", "缺少数据表 %1"},
        {"no such column: ", "缺少字段 %1"},
    };
    for (const Reading& r : readings) {
        const QString start = QString::fromLatin1(r.start);
        if (sqliteText.startsWith(start, Qt::CaseInsensitive)) {
            QString rest = sqliteText.mid(start.size()).trimmed();
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            if (blank >= 0)
                rest.truncate(blank);
            QString text = QString::fromUtf8(r.chinese);
            return text.contains(QStringLiteral("%1")) ? text.arg(rest) : text;
        }
    }
    return QStringLiteral("数据库操作失败");
}

// The one table a statement reads or writes ("select … from [内力表] where …"), or none when
// it names several or none: SQLite's "no such column" does not say whose column it missed.
QString StatementTable(const QString& sql) {
    static const QRegularExpression named(
        QStringLiteral(
            R"re(\b(?:from|update|into)\s+(\[[^\]]+\]|`(?:[^`]|``)+`|[^\s,;()\[`]+)\s*(,|\bjoin\b)?)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString table;
    int found = 0;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(2).isEmpty())
            return {};
        table = m.captured(1);
        ++found;
    }
    if (found != 1)
        return {};
    if (table.startsWith(u'['))
        return table.mid(1, table.size() - 2);
    if (table.startsWith(u'`'))
        return table.mid(1, table.size() - 2).replace(QStringLiteral("``"), QStringLiteral("`"));
    return table;
}
}  // namespace

QString StatementFailureText(const QString& file, const QString& sqliteText, const QString& sql) {
    static const QString noColumn = QStringLiteral("no such column: ");
    const QString text = sqliteText.trimmed();
    const QString table = StatementTable(sql);
    if (!text.startsWith(noColumn, Qt::CaseInsensitive) || table.isEmpty())
        return DatabaseFailureText(file, sqliteText);
    QString column = text.mid(noColumn.size()).trimmed();
    column.truncate(column.indexOf(u' ') < 0 ? column.size() : column.indexOf(u' '));
    return QStringLiteral("数据库文件 %1 出错：%2").arg(file, MissingColumnText(table, column));
}

QString DatabaseFailureText(const QString& file, const QString& sqliteText, const QString& action) {
    const QString what = action.isEmpty() ? QStringLiteral("数据库文件 %1 出错").arg(file)
                                          : QStringLiteral("%1数据库文件 %2").arg(action, file);
    const QString text = sqliteText.trimmed();
    if (text.isEmpty())
        return what;
    return QStringLiteral("%1：%2").arg(what, ReadingOf(text));
}

QString DatabaseFailureText(const QString& file, const QSqlError& error, const QString& action) {
    return DatabaseFailureText(file, describe(error), action);
}

QString DatabaseFile(const QSqlDatabase& db) {
    const QString name = db.databaseName();
    const QUrl url(name);
    if (url.isLocalFile())
        return url.toLocalFile();
    return name;
}

sqlite3* SqliteHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || db.driver() == nullptr)
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool ProjectFileMoved(const QSqlDatabase& db) {
    sqlite3* handle = SqliteHandle(db);
    int moved = 0;
    return handle != nullptr &&
           sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

QString ProjectDatabasePassword() {
    return QString::fromStdString(
        Registry().read("\\Software\\Vantry", "DatabasePassword", "marigold"));
}

namespace {
// Opens db on the existing project file at path; what SQLite said when it fails.
QString OpenProjectFileOn(QSqlDatabase& db, const QString& path) {
    const QFileInfo info(path);
    // mode=rw: an existing file only, never a new empty one. A read-only project (an
    // installed example) is opened read-only, for root too: no write reaches it, and no
    // journal goes beside it.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(ProjectIsReadOnly(info.absoluteFilePath().toStdString())
                     ? QStringLiteral("mode=ro")
                     : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString());
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setPassword(ProjectDatabasePassword());
    if (!db.open())
        return describe(db.lastError());
    QString why;
    {
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("select count(*) from sqlite_master")) && probe.next())
            return {};
        why = describe(probe.lastError());
    }
    db.close();
    return why.isEmpty() ? QStringLiteral("unable to open database file") : why;
}
}  // namespace

QSqlDatabase OpenProjectDatabase(const QString& path, const QString& connectionName) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(QStringLiteral("数据库文件不存在: %1").arg(path));
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    const QString why = OpenProjectFileOn(db, path);
    if (!why.isEmpty()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(DatabaseFailureText(path, why, QStringLiteral("无法打开")), why);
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

int OpenSavepoints(const QSqlDatabase& db) {
    const auto at = savepointDepths().find(db.connectionName());
    return at == savepointDepths().end() ? 0 : at->second;
}

namespace {
// Takes again, empty, the savepoints open on db's connection, in their order and names.
void TakeSavepointsAgain(QSqlDatabase db) {
    const int depth = OpenSavepoints(db);
    for (int level = 0; level < depth; ++level)
        Exec(db, level == 0 ? QStringLiteral("Begin")
                            : QStringLiteral("Savepoint vantry_%1").arg(level));
}
}  // namespace

void MoveProjectConnection(QSqlDatabase db, const QString& path,
                           const std::function<void()>& copy) {
    // SQLite holds a transaction whose first write it refused as a write transaction, and
    // refuses a backup of it; nothing in it is lost when it ends (see the header).
    if (sqlite3* handle = SqliteHandle(db); handle != nullptr && !sqlite3_get_autocommit(handle))
        Exec(db, QStringLiteral("Rollback"));
    try {
        copy();
        // The copy is tried on a connection of its own before db leaves the file it has open:
        // a copy that does not open leaves db where it was.
        const QString trial = db.connectionName() + QStringLiteral("-move");
        OpenProjectDatabase(path, trial);
        CloseProjectDatabase(trial);
    } catch (...) {
        TakeSavepointsAgain(db);
        throw;
    }
    db.close();
    const QString why = OpenProjectFileOn(db, path);
    if (!why.isEmpty())
        throw DatabaseError(DatabaseFailureText(path, why, QStringLiteral("无法打开")), why);
    TakeSavepointsAgain(db);
}

namespace {
thread_local ReadSnapshot* gInnermostRead = nullptr;
}  // namespace

ReadSnapshot::ReadSnapshot(QSqlDatabase db)
    : transaction_(db), tables_(db), connection_(db.connectionName()), outer_(gInnermostRead) {
    gInnermostRead = this;
}

ReadSnapshot::~ReadSnapshot() {
    gInnermostRead = outer_;
    // The transaction ends with the members, rolled back: it read only.
}

QString ReadSnapshot::key(const QString& sql, const QVariantList& values) {
    // A null text or byte array is bound as NULL, an empty one as '': both read "" as text.
    const auto boundAsNull = [](const QVariant& v) {
        switch (v.typeId()) {
            case QMetaType::QString:
                return v.toString().isNull();
            case QMetaType::QByteArray:
                return v.toByteArray().isNull();
            default:
                return v.isNull();
        }
    };
    QString k = sql;
    for (const QVariant& v : values) {
        const QString text = v.toString();
        k += QChar(0) + QString::number(v.typeId()) + (boundAsNull(v) ? u'n' : u'v') +
             QString::number(text.size()) + u':' + text;
    }
    return k;
}

ReadSnapshot* ReadSnapshot::innermost(const QString& connection) {
    for (ReadSnapshot* s = gInnermostRead; s != nullptr; s = s->outer_)
        if (s->connection_ == connection)
            return s;
    return nullptr;
}

const std::vector<QSqlRecord>* ReadSnapshot::Lookup(const QString& connection, const QString& sql,
                                                    const QVariantList& values) {
    ReadSnapshot* s = innermost(connection);
    if (s == nullptr)
        return nullptr;
    const auto found = s->answers_.find(key(sql, values));
    return found == s->answers_.end() ? nullptr : &found->second;
}

void ReadSnapshot::Keep(const QString& connection, const QString& sql, const QVariantList& values,
                        const std::vector<QSqlRecord>& rows) {
    if (ReadSnapshot* s = innermost(connection))
        s->answers_[key(sql, values)] = rows;
}

void ReadSnapshot::Forget(const QString& connection) {
    for (ReadSnapshot* s = gInnermostRead; s != nullptr; s = s->outer_)
        if (s->connection_ == connection) {
            s->answers_.clear();
            s->columns_.clear();
        }
}

namespace {
std::vector<std::pair<QString, QString>> readDeclaredColumns(QSqlDatabase db,
                                                             const QString& table) {
    std::vector<std::pair<QString, QString>> declared;
    for (const QSqlRecord& r :
         SelectAll(db, QStringLiteral("select name, type from pragma_table_info(?)"), {table}))
        declared.emplace_back(r.value(0).toString(), r.value(1).toString());
    return declared;
}
}  // namespace

std::optional<std::vector<std::pair<QString, QString>>> ReadSnapshot::DeclaredColumnsOf(
    QSqlDatabase db, const QString& table) {
    ReadSnapshot* s = innermost(db.connectionName());
    if (s == nullptr || !TableExists(db, table))
        return std::nullopt;
    auto found = s->columns_.find(table);
    if (found == s->columns_.end())
        found = s->columns_.emplace(table, readDeclaredColumns(db, table)).first;
    return found->second;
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

namespace {
thread_local TableNamesSnapshot* gInnermostSnapshot = nullptr;
}  // namespace

TableNamesSnapshot::TableNamesSnapshot(QSqlDatabase db)
    : connection_(db.connectionName()), names_(TableNames(db)), outer_(gInnermostSnapshot) {
    std::sort(names_.begin(), names_.end());
    gInnermostSnapshot = this;
}

TableNamesSnapshot::~TableNamesSnapshot() {
    gInnermostSnapshot = outer_;
}

std::optional<bool> TableNamesSnapshot::Lookup(const QString& connection, const QString& name) {
    for (const TableNamesSnapshot* s = gInnermostSnapshot; s != nullptr; s = s->outer_)
        if (s->connection_ == connection)
            return std::binary_search(s->names_.begin(), s->names_.end(), name);
    return std::nullopt;
}

bool TableExists(QSqlDatabase db, const QString& name) {
    if (const auto known = TableNamesSnapshot::Lookup(db.connectionName(), name))
        return *known;
    // sqlite_master keeps names as created and compares them with "=" byte for byte (its
    // column has no collation), while SQLite's own lookup of a table ignores ASCII case. One
    // row looked up: the deck export asks for dozens of tables, and reading every name of
    // the catalogue each time made up a quarter of its cost.
    return !SelectAll(db,
                      QStringLiteral("select 1 from sqlite_master where type='table' and "
                                     "name not like 'sqlite_%' and name=?"),
                      {name})
                .empty();
}

std::vector<std::pair<QString, QString>> DeclaredColumns(QSqlDatabase db, const QString& table) {
    if (auto read = ReadSnapshot::DeclaredColumnsOf(db, table))
        return std::move(*read);
    return readDeclaredColumns(db, table);
}

std::vector<QString> ColumnNames(QSqlDatabase db, const QString& table) {
    std::vector<QString> names;
    for (auto& [name, type] : DeclaredColumns(db, table))
        names.push_back(std::move(name));
    return names;
}

QString MissingColumnText(const QString& table, const QString& column) {
    return QStringLiteral("表 %1 中没有字段 %2").arg(table, column);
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
    // SQLite's brackets have no escape for "]": such a name goes between grave accents, in
    // which a doubled one stands for itself (and which, unlike double quotes, never turn a
    // name into a string).
    if (!name.contains(']'))
        return '[' + name + ']';
    QString inner = name;
    inner.replace('`', QStringLiteral("``"));
    return '`' + inner + '`';
}

void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    ReadSnapshot::Forget(db.connectionName());
    QSqlQuery q = prepared(db, sql, values);
    q.finish();
}

std::vector<QSqlRecord> SelectAll(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    const QString connection = db.connectionName();
    if (const auto* kept = ReadSnapshot::Lookup(connection, sql, values))
        return *kept;
    QSqlQuery q = prepared(db, sql, values);
    std::vector<QSqlRecord> rows;
    while (q.next())
        rows.push_back(q.record());
    q.finish();
    ReadSnapshot::Keep(connection, sql, values, rows);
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

QString LongTimeFormat(const QLocale& locale) {
    // Drop the time-zone field (t, tt, ...) outside quoted text.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        kept += c;
    }
    return kept.simplified();
}

QString CalculationDateText(const QDateTime& moment, const QLocale& locale) {
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    const QString timeFormat = LongTimeFormat(locale);
    const QString text = locale.toString(moment.date(), dateFormat) + QStringLiteral(" ") +
                         locale.toString(moment.time(), timeFormat);
    // The deck carries the date as GBK text: a locale whose formats, digits or names GBK
    // lacks gives the C locale's date and time.
    try {
        Utf8ToGbk(text.toStdString());
        return text;
    } catch (const EncodingError&) {
        return CalculationDateText(moment, QLocale::c());
    }
}

}  // namespace vantry
