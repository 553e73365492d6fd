#pragma once
// The project database under Qt Sql: opening a project file the way every part of the main
// program needs it, and the few query helpers all of them use. Queries are read whole and
// finished before they return, so no open statement blocks an engine that writes the file.

#include <QDateTime>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;

namespace vantry {

class DatabaseError : public std::runtime_error {
  public:
    // message: what the user reads, in Chinese, naming the file; detail: what the database
    // itself said and the statement, for whoever looks further (a debugger, a test), never
    // shown in a box.
    explicit DatabaseError(const QString& message, const QString& detail = QString())
        : std::runtime_error(message.toStdString()), message_(message), detail_(detail) {}
    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }

  private:
    QString message_;
    QString detail_;
};

// A write refused because the project is read-only (an installed example, a file without
// write permission); its message says so in the user's words (ReadOnlyProjectWriteText).
class ReadOnlyProjectError : public DatabaseError {
  public:
    using DatabaseError::DatabaseError;
};

// A write refused because the project's file was moved, renamed or replaced since the
// connection opened it (in a file manager, by another program): SQLite writes nothing more to
// such a file. Its message says so (ProjectMovedText). Like a read-only project, it takes
// nothing a dialog holds.
class ProjectMovedError : public ReadOnlyProjectError {
  public:
    using ReadOnlyProjectError::ReadOnlyProjectError;
};

// A database failure as the user reads it: the file and what SQLite's message means, in
// Chinese ("数据库文件 /x/桥.vty 出错：文件不是数据库，或已损坏"); SQLite's own text is the
// DatabaseError's detail. `action` replaces "出错" ("无法打开" reads "无法打开数据库文件 …：…").
QString DatabaseFailureText(const QString& file, const QString& sqliteText,
                            const QString& action = QString());
QString DatabaseFailureText(const QString& file, const QSqlError& error,
                            const QString& action = QString());
// The failure of the statement sql, as DatabaseFailureText reads it; a missing column is
// named with the one table the statement reads or writes, as MissingColumnText words it
// ("数据库文件 … 出错：表 内力表 中没有字段 梁号").
QString StatementFailureText(const QString& file, const QString& sqliteText, const QString& sql);
// The file of a connection opened by OpenProjectDatabase (its name is a file: URI).
QString DatabaseFile(const QSqlDatabase& db);

// The SQLite connection under db (Qt's driver hands it out), or null for a closed one.
sqlite3* SqliteHandle(const QSqlDatabase& db);
// Whether the file db has open no longer stands at the path it was opened by: moved, renamed,
// deleted or replaced since. False for a connection to no file.
bool ProjectFileMoved(const QSqlDatabase& db);

// The project database password: one setting shared by every program (SQLite files carry
// none, so it is handed to the connection and has no effect).
QString ProjectDatabasePassword();

// Opens an existing project file read-write, never creating it, with a busy timeout, and
// probes it with a query: a missing, unreadable or damaged file throws DatabaseError with a
// message naming the file. The connection is registered under connectionName.
QSqlDatabase OpenProjectDatabase(const QString& path, const QString& connectionName);
void CloseProjectDatabase(const QString& connectionName);

// Whether the database holds a table of exactly this name (case-sensitive), asked anew
// (within a TableNamesSnapshot of the connection, answered from it).
bool TableExists(QSqlDatabase db, const QString& name);
std::vector<QString> TableNames(QSqlDatabase db);

// While it lives, TableExists on db's connection answers from the table names read once
// when it was made, as TableNames reads them, in place of one query a name: for a reader
// that asks after dozens of tables and creates, drops and renames none meanwhile (the deck
// export). Snapshots nest; each thread has its own.
class TableNamesSnapshot {
  public:
    explicit TableNamesSnapshot(QSqlDatabase db);
    ~TableNamesSnapshot();
    TableNamesSnapshot(const TableNamesSnapshot&) = delete;
    TableNamesSnapshot& operator=(const TableNamesSnapshot&) = delete;

    // The answer for name on connection, or nothing when no snapshot of it lives.
    static std::optional<bool> Lookup(const QString& connection, const QString& name);

  private:
    QString connection_;
    std::vector<QString> names_;  // sorted
    TableNamesSnapshot* outer_;
};
// Each column of table with its declared type (as table_info gives it), in their order;
// inside a read snapshot, from its one read of the table's columns.
std::vector<std::pair<QString, QString>> DeclaredColumns(QSqlDatabase db, const QString& table);
std::vector<QString> ColumnNames(QSqlDatabase db, const QString& table);
// A column that a table of the project lacks, in the one wording every reader and check
// gives it: "表 控制信息 中没有字段 预应力构件".
QString MissingColumnText(const QString& table, const QString& column);
// The one way to add a column that older project files lack: nothing when the table has a
// column of that name (compared as SQLite does, without regard to ASCII case), else
// "Alter Table [table] Add Column [column] declType". True when the column was added.
// table and column come from the program's own definitions, never from the user.
bool AddColumnIfMissing(QSqlDatabase db, const QString& table, const QString& column,
                        const QString& declType);

// name quoted for SQL, whatever its characters: [name], or `name` when it holds a "]".
QString QuoteIdentifier(const QString& name);

// Runs one statement with bound values; throws DatabaseError on failure.
void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
// Runs a SELECT and returns every row, finished.
std::vector<QSqlRecord> SelectAll(QSqlDatabase db, const QString& sql,
                                  const QVariantList& values = {});
// The first row of a settings table, or an empty record when it has none (readers then see
// empty texts and zero numbers).
QSqlRecord FirstRow(QSqlDatabase db, const QString& table);

// Field readers: NULL, or any field of an empty record, reads as empty text / zero; a
// record that lacks the column throws DatabaseError.
QString TextField(const QSqlRecord& r, const QString& name);
double DoubleField(const QSqlRecord& r, const QString& name);
int IntField(const QSqlRecord& r, const QString& name);

// The locale's long time format without its time-zone field ("HH:mm:ss", "h:mm:ss AP").
QString LongTimeFormat(const QLocale& locale);

// A calculation date as the project stores it, the input deck carries it and the notes
// dialog shows it: the locale's short date and long time (without the time zone), a blank
// between them ("2024/5/6 10:20:30").
QString CalculationDateText(const QDateTime& moment, const QLocale& locale = QLocale());

// A savepoint on the connection: outside any transaction it opens one, inside a transaction
// or another savepoint it nests, so a step that must be whole can run inside a dialog that
// holds its own savepoint over everything typed. Released (kept) or rolled back explicitly;
// one still open when the object goes is rolled back.
class Savepoint {
  public:
    // Throws DatabaseError when the savepoint cannot be taken.
    explicit Savepoint(QSqlDatabase db);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    bool isOpen() const { return open_; }
    // Keeps the changes since the savepoint (committed when it was the outermost).
    void release();
    // Undoes every change since the savepoint and ends it.
    void rollback();

  private:
    QSqlDatabase db_;
    QString name_;
    bool open_ = false;
};

// How many savepoints are open on db's connection (each open dialog holds one over what is
// typed into it, nested).
int OpenSavepoints(const QSqlDatabase& db);

// Moves the connection db, and with it every copy of it (a dialog's, a table's), to the project
// file at path, as OpenProjectDatabase opens it. copy, run first, makes that file from the
// connection: it runs outside the transaction the open savepoints hold, which SQLite's backup
// needs. That transaction is ended for it and begun again, with the same savepoints, on the file
// the connection then has open: the new one, or the old one when copy or a trial open of the
// copy fails (with its error). For a project whose file was moved, renamed or replaced since
// it was opened, after a write was refused for that: SQLite refuses the first write of a
// transaction there before it changes a page (once one is changed, it writes on to the moved
// file), so the transaction holds no change and nothing in it is lost.
void MoveProjectConnection(QSqlDatabase db, const QString& path, const std::function<void()>& copy);

// While it lives, db's connection reads inside one read transaction (a savepoint nested in
// one already open), so that the file's lock is taken once for every statement read in it,
// and over one state of the file: TableExists answers from one read of the catalogue (a
// TableNamesSnapshot), ColumnNames from one read of each table's columns, and SelectAll,
// with what reads through it (FirstRow, the settings rows), answers a statement it has
// answered before with the same values from that first answer. For a reader that writes
// nothing and asks after the same tables many times (the checks of the input before a
// computation); a statement run by Exec meanwhile forgets the answers kept (not the table
// names: like a TableNamesSnapshot it is for readers that create and drop no table). Ends
// when it goes, on an error too, writing nothing (rolled back). Snapshots nest; each thread
// has its own.
class ReadSnapshot {
  public:
    // Throws DatabaseError when the transaction cannot be begun.
    explicit ReadSnapshot(QSqlDatabase db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // The rows kept for sql with values on connection, or null when no snapshot of the
    // connection lives or it has not read them yet.
    static const std::vector<QSqlRecord>* Lookup(const QString& connection, const QString& sql,
                                                 const QVariantList& values);
    // Keeps rows as the answer of sql with values in the innermost snapshot of connection.
    static void Keep(const QString& connection, const QString& sql, const QVariantList& values,
                     const std::vector<QSqlRecord>& rows);
    // Forgets the answers kept for connection (a statement that may change them has run).
    static void Forget(const QString& connection);
    // The columns of a table of db's connection, each with its declared type (as table_info
    // gives it), from the snapshot's one read of that table's columns, or none when no
    // snapshot of the connection lives or no table has exactly that name.
    static std::optional<std::vector<std::pair<QString, QString>>> DeclaredColumnsOf(
        QSqlDatabase db, const QString& table);

  private:
    static QString key(const QString& sql, const QVariantList& values);
    static ReadSnapshot* innermost(const QString& connection);

    Savepoint transaction_;
    TableNamesSnapshot tables_;
    QString connection_;
    std::map<QString, std::vector<QSqlRecord>> answers_;
    // by table, each read once: each column's name and declared type
    std::map<QString, std::vector<std::pair<QString, QString>>> columns_;
    ReadSnapshot* outer_;
};

// Runs fn inside one transaction (a nested savepoint when one is already open): kept when it
// returns, rolled back when it throws.
template <typename Fn>
void InTransaction(QSqlDatabase db, Fn&& fn) {
    Savepoint step(db);
    fn();
    step.release();
}

}  // namespace vantry
