/*
 * Implements a small part of the ODBC call interface on top of SQLite. Environment, connection and
 * statement handles are heap objects, kept in a registry keyed by address and type. Every entry
 * point looks its handle up there, clears its diagnostics and reports failures as records that
 * SQLGetDiagRec reads back. The calls must come in order: allocate an environment, set its
 * version, allocate a connection and open an existing file with SQLDriverConnect, then allocate
 * statements. Statements are prepared, bound and executed, then fetched with SQLGetData. After
 * that come SQLEndTran, SQLDisconnect and freeing. Parameters are read from the caller's buffers
 * at each execution. In manual-commit mode a transaction is begun just before a statement first
 * runs.
 */
#include "engines/common/odbcsqlite/OdbcSqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace odbcsqlite {

namespace {

struct DiagRecord {
    std::string state;  // SQLSTATE, five characters
    // For SQLite failures this holds the extended result code; otherwise it is 0.
    SQLINTEGER native = 0;
    std::string message;
};

struct Handle {
    explicit Handle(SQLSMALLINT t) : type(t) {}
    SQLSMALLINT type;
    std::vector<DiagRecord> diagnostics;

    // Returns SQL_ERROR, so callers can end with `return h.fail(...)`. Records pile up until the
    // handle's next call clears them.
    SQLRETURN fail(std::string state, std::string message, SQLINTEGER native = 0) {
        diagnostics.push_back({std::move(state), native, std::move(message)});
        return SQL_ERROR;
    }
    // Adds a record without failing; the caller returns SQL_SUCCESS_WITH_INFO itself.
    void warn(std::string state, std::string message) {
        diagnostics.push_back({std::move(state), 0, std::move(message)});
    }
};

struct Statement;
struct Connection;

struct Environment : Handle {
    Environment() : Handle(SQL_HANDLE_ENV) {}
    // Must be set through SQLSetEnvAttr before any connection can be allocated.
    bool versionSet = false;
    // Lets the environment refuse to be freed while connections remain, and lets SQLEndTran reach
    // every connection.
    std::vector<Connection*> connections;
};

struct Connection : Handle {
    explicit Connection(Environment* e) : Handle(SQL_HANDLE_DBC), env(e) {}
    Environment* env;
    // Null while disconnected. Allocating statements, ending transactions and disconnecting all
    // test this.
    sqlite3* db = nullptr;
    bool autocommit = true;
    // Freed with the connection at disconnect; their cursors close at every transaction end.
    std::vector<Statement*> statements;
};

// A parameter as bound: the caller's buffers, read at each execution.
struct Binding {
    SQLSMALLINT valueType = 0;
    SQLSMALLINT parameterType = 0;
    // Only pointers are stored, not values. The buffers are read at each execution, so they must
    // stay valid until then, and text bound without copying must outlive its use by the statement.
    SQLPOINTER value = nullptr;
    SQLLEN bufferLength = 0;
    SQLLEN* indicator = nullptr;
};

struct Statement : Handle {
    explicit Statement(Connection* c) : Handle(SQL_HANDLE_STMT), dbc(c) {}
    Connection* dbc;
    sqlite3_stmt* stmt = nullptr;
    // Kept across SQLPrepare calls and replaced per number by rebinding; parameters past the
    // statement's count are ignored.
    std::map<SQLUSMALLINT, Binding> bindings;
    // The cursor after an execution: a result set is open, its first row already stepped to
    // (rowPending) or the rows all read (atEnd); onRow while a fetched row can be read.
    bool cursorOpen = false;
    bool rowPending = false;
    bool atEnd = false;
    bool onRow = false;
    // SQLGetData in pieces: the column read last and the bytes of it handed out.
    int pieceColumn = 0;
    std::size_t pieceOffset = 0;
    bool pieceDone = false;

    // sqlite3_reset lets the statement run again from its start; it keeps the values already
    // bound.
    void closeCursor() {
        cursorOpen = rowPending = atEnd = onRow = false;
        pieceColumn = 0;
        if (stmt != nullptr)
            sqlite3_reset(stmt);
    }
};

// The live handles: a handle not in it (never allocated, or freed) is invalid.
std::mutex gHandlesMutex;
// Maps each live handle's address to its handle type. gHandlesMutex guards every access.
std::unordered_map<const void*, SQLSMALLINT>& LiveHandles() {
    static std::unordered_map<const void*, SQLSMALLINT> handles;
    return handles;
}

// Called right after construction and before the handle is handed out, so it is never seen
// unregistered.
void Register(Handle* h) {
    std::lock_guard lock(gHandlesMutex);
    LiveHandles().emplace(h, h->type);
}

void Unregister(Handle* h) {
    std::lock_guard lock(gHandlesMutex);
    LiveHandles().erase(h);
}

template <class T>
T* Find(SQLHANDLE handle, SQLSMALLINT type) {
    if (handle == nullptr)
        return nullptr;
    std::lock_guard lock(gHandlesMutex);
    auto it = LiveHandles().find(handle);
    if (it == LiveHandles().end() || it->second != type)
        return nullptr;
    auto* h = static_cast<T*>(static_cast<Handle*>(handle));
    return h;
}

// Every call but SQLGetDiagRec starts by clearing its handle's diagnostics.
template <class T>
T* Enter(SQLHANDLE handle, SQLSMALLINT type) {
    T* h = Find<T>(handle, type);
    if (h != nullptr)
        h->diagnostics.clear();
    return h;
}

// SQLSTATE for an SQLite result code.
const char* StateOf(int code) {
    // Extended result codes are enabled at connect, so the low byte picks the primary code. For
    // example, 2067, a unique constraint, gives 19, SQLITE_CONSTRAINT, and so "23000".
    switch (code & 0xFF) {
        case SQLITE_CONSTRAINT:
            return "23000";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "HYT00";
        case SQLITE_NOMEM:
            return "HY001";
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
            return "22001";
        default:
            return "HY000";
    }
}

// SQLite's message followed by its primary result code: "database is locked (5)".
std::string MessageOf(sqlite3* db, int code) {
    // Uses the connection's own message when there is a connection, otherwise SQLite's generic
    // text for the code.
    return std::string(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)) + " (" +
           std::to_string(code & 0xFF) + ")";
}

// `what` names the step that failed and goes before SQLite's message; the full code is kept as the
// native error.
SQLRETURN FailFromSqlite(Handle& h, sqlite3* db, int code, std::string_view what = {}) {
    std::string message(what);
    if (!message.empty())
        message += ": ";
    message += MessageOf(db, code);
    return h.fail(StateOf(code), message, code);
}

// Copies text into a caller's buffer of `capacity` bytes with its ending zero; false when cut.
bool CopyOut(std::string_view text, SQLCHAR* out, SQLLEN capacity) {
    // Without a buffer, the result is true only for empty text. With capacity 4, "hello" becomes
    // "hel" plus the zero and the result is false.
    if (out == nullptr || capacity <= 0)
        return text.empty();
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return n == text.size();
}

std::string_view TextOf(const SQLCHAR* text, SQLLEN length) {
    const char* p = reinterpret_cast<const char*>(text);
    // SQL_NTS means the text ends at its zero byte; any other length is taken as a byte count.
    if (length == SQL_NTS)
        return std::string_view(p);
    return std::string_view(p, static_cast<std::size_t>(length));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The attributes of a connection string: key=value pairs separated by ';', a value in braces
// taken up to the closing brace. Keys compare without regard to case.
std::vector<std::pair<std::string, std::string>> Attributes(std::string_view s) {
    std::vector<std::pair<std::string, std::string>> attributes;
    while (!s.empty()) {
        const std::size_t equals = s.find('=');
        if (equals == std::string_view::npos)
            break;
        std::string key(Trim(s.substr(0, equals)));
        s.remove_prefix(equals + 1);
        std::string value;
        if (!s.empty() && s.front() == '{') {
            const std::size_t close = s.find('}');
            value = s.substr(1, close == std::string_view::npos ? s.size() - 1 : close - 1);
            s.remove_prefix(close == std::string_view::npos ? s.size() : close + 1);
            const std::size_t semicolon = s.find(';');
            s.remove_prefix(semicolon == std::string_view::npos ? s.size() : semicolon + 1);
        } else {
            const std::size_t semicolon = s.find(';');
            value = s.substr(0, semicolon);
            s.remove_prefix(semicolon == std::string_view::npos ? s.size() : semicolon + 1);
        }
        attributes.emplace_back(std::move(key), std::move(value));
    }
    return attributes;
}

// Opens the transaction of a connection without autocommit before its first statement.
SQLRETURN BeginIfManual(Statement& s) {
    Connection& c = *s.dbc;
    // sqlite3_get_autocommit returns 0 while a transaction is open, so BEGIN runs once per
    // transaction and not before every statement.
    if (c.autocommit || sqlite3_get_autocommit(c.db) == 0)
        return SQL_SUCCESS;
    const int rc = sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return FailFromSqlite(s, c.db, rc, "BEGIN");
    return SQL_SUCCESS;
}

template <class T>
std::string DecimalText(T value) {
    char text[64];
    // to_chars writes the shortest text that reads back to the same value. On failure the result
    // is empty.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

bool IsCharacterType(SQLSMALLINT type) {
    return type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR;
}

// Binds parameter `number` from its caller's buffers as they are now.
SQLRETURN BindNow(Statement& s, int number, const Binding& b) {
    sqlite3_stmt* st = s.stmt;
    // Without an indicator, text is treated as ending at its zero byte.
    const SQLLEN indicator = b.indicator != nullptr ? *b.indicator : SQL_NTS;
    int rc = SQLITE_OK;
    if (indicator == SQL_NULL_DATA) {
        rc = sqlite3_bind_null(st, number);
    } else if (b.value == nullptr) {
        return s.fail("HY009", "parameter " + std::to_string(number) + " has no buffer");
    } else if (b.valueType == SQL_C_CHAR) {
        const char* text = static_cast<const char*>(b.value);
        SQLLEN length = indicator;
        // With a positive buffer length, the search for the zero byte stops at that length, so a
        // full buffer without one gives bufferLength bytes.
        if (length == SQL_NTS)
            length = static_cast<SQLLEN>(
                b.bufferLength > 0 ? strnlen(text, static_cast<std::size_t>(b.bufferLength))
                                   : std::strlen(text));
        if (length < 0)
            return s.fail("HY090", "parameter " + std::to_string(number) +
                                       " has the invalid length " + std::to_string(length));
        // SQLITE_STATIC binds the caller's bytes without copying them.
        rc = sqlite3_bind_text64(st, number, text, static_cast<sqlite3_uint64>(length),
                                 SQLITE_STATIC, SQLITE_UTF8);
    } else {
        // A number: as the number itself, or as its decimal text for a character parameter.
        std::string text;
        switch (b.valueType) {
            case SQL_C_LONG:
            case SQL_C_SLONG: {
                std::int32_t v;
                // memcpy reads the caller's buffer whatever its alignment.
                std::memcpy(&v, b.value, sizeof v);
                if (IsCharacterType(b.parameterType))
                    text = DecimalText(v);
                else
                    rc = sqlite3_bind_int(st, number, v);
                break;
            }
            case SQL_C_SBIGINT: {
                std::int64_t v;
                std::memcpy(&v, b.value, sizeof v);
                if (IsCharacterType(b.parameterType))
                    text = DecimalText(v);
                else
                    rc = sqlite3_bind_int64(st, number, v);
                break;
            }
            case SQL_C_FLOAT: {
                float v;
                std::memcpy(&v, b.value, sizeof v);
                if (IsCharacterType(b.parameterType))
                    text = DecimalText(v);
                else
                    rc = sqlite3_bind_double(st, number, static_cast<double>(v));
                break;
            }
            default: {  // SQL_C_DOUBLE, the only other type SQLBindParameter takes
                double v;
                std::memcpy(&v, b.value, sizeof v);
                if (IsCharacterType(b.parameterType))
                    text = DecimalText(v);
                else
                    rc = sqlite3_bind_double(st, number, v);
                break;
            }
        }
        // Decimal text is a local string, so SQLITE_TRANSIENT makes SQLite copy it before it goes.
        if (!text.empty())
            rc = sqlite3_bind_text64(st, number, text.data(), text.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        return FailFromSqlite(s, s.dbc->db, rc, "binding parameter " + std::to_string(number));
    return SQL_SUCCESS;
}

SQLRETURN Execute(Statement& s) {
    if (s.stmt == nullptr)
        return s.fail("HY010", "no statement is prepared");
    // Closing first resets the statement, so an open cursor from an earlier run is dropped before
    // rebinding.
    s.closeCursor();
    const int count = sqlite3_bind_parameter_count(s.stmt);
    // Every placeholder from 1 to the statement's count needs a binding. For count 2 with only 1
    // bound, this fails with "07002" before anything runs.
    for (int number = 1; number <= count; ++number) {
        auto it = s.bindings.find(static_cast<SQLUSMALLINT>(number));
        if (it == s.bindings.end())
            return s.fail("07002", "parameter " + std::to_string(number) + " of " +
                                       std::to_string(count) + " is not bound");
        if (SQLRETURN rc = BindNow(s, number, it->second); rc != SQL_SUCCESS)
            return rc;
    }
    if (SQLRETURN rc = BeginIfManual(s); rc != SQL_SUCCESS)
        return rc;
    // One step runs the statement. For a query, that step also produces the first row, which
    // SQLFetch then hands out without stepping again.
    const int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) {
        s.cursorOpen = s.rowPending = true;
        return SQL_SUCCESS;
    }
    // Reset after DONE or an error so the statement can run again. The column count is still known
    // after the reset.
    sqlite3_reset(s.stmt);
    if (rc == SQLITE_DONE) {
        // A query without rows still opens a result set, found empty at the first fetch.
        s.cursorOpen = s.atEnd = sqlite3_column_count(s.stmt) > 0;
        return SQL_SUCCESS;
    }
    return FailFromSqlite(s, s.dbc->db, rc);
}

SQLRETURN Prepare(Statement& s, SQLCHAR* text, SQLINTEGER length) {
    if (text == nullptr)
        return s.fail("HY009", "no statement text");
    if (length < 0 && length != SQL_NTS)
        return s.fail("HY090", "invalid statement length " + std::to_string(length));
    const std::string_view sql = TextOf(text, length);
    // The old statement's cursor is closed and the statement finalized before preparing, so a
    // failed prepare leaves no statement.
    s.closeCursor();
    sqlite3_finalize(s.stmt);
    s.stmt = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(s.dbc->db, sql.data(), static_cast<int>(sql.size()), &s.stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s.stmt);
        s.stmt = nullptr;
        // A plain SQLITE_ERROR from prepare is reported as a syntax or access error.
        return s.fail((rc & 0xFF) == SQLITE_ERROR ? "42000" : StateOf(rc), MessageOf(s.dbc->db, rc),
                      rc);
    }
    // Empty text, or text holding only a comment, prepares to no statement.
    if (s.stmt == nullptr)
        return s.fail("42000", "the statement text holds no statement");
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    // Only whitespace and semicolons may follow the first statement: "SELECT 1;" passes, "SELECT
    // 1; SELECT 2" is refused.
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        sqlite3_finalize(s.stmt);
        s.stmt = nullptr;
        return s.fail("42000", "more than one statement in one text");
    }
    return SQL_SUCCESS;
}

SQLRETURN EndTransaction(Connection& c, SQLSMALLINT completion) {
    if (c.db == nullptr)
        return c.fail("08003", "the connection is not open");
    // Cursors close at the end of a transaction.
    for (Statement* s : c.statements)
        s->closeCursor();
    if (sqlite3_get_autocommit(c.db) != 0)
        return SQL_SUCCESS;  // nothing open
    // Any completion other than SQL_COMMIT rolls back. SQLEndTran passes only commit or rollback.
    const char* sql = completion == SQL_COMMIT ? "COMMIT" : "ROLLBACK";
    const int rc = sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return FailFromSqlite(c, c.db, rc, sql);
    return SQL_SUCCESS;
}

void FreeStatement(Statement* s) {
    // Callers remove the statement from its connection's list first; SQLDisconnect clears the
    // whole list afterwards.
    sqlite3_finalize(s->stmt);
    Unregister(s);
    delete s;
}

}  // namespace

SQLRETURN SQLAllocHandle(SQLSMALLINT handleType, SQLHANDLE inputHandle, SQLHANDLE* outputHandle) {
    if (outputHandle == nullptr)
        return SQL_ERROR;
    *outputHandle = SQL_NULL_HANDLE;
    switch (handleType) {
        case SQL_HANDLE_ENV: {
            auto* env = new Environment;
            Register(env);
            *outputHandle = env;
            return SQL_SUCCESS;
        }
        case SQL_HANDLE_DBC: {
            auto* env = Enter<Environment>(inputHandle, SQL_HANDLE_ENV);
            if (env == nullptr)
                return SQL_INVALID_HANDLE;
            // A connection's environment must have its version set first.
            if (!env->versionSet)
                return env->fail("HY010", "the environment's ODBC version is not set");
            auto* dbc = new Connection(env);
            Register(dbc);
            env->connections.push_back(dbc);
            *outputHandle = dbc;
            return SQL_SUCCESS;
        }
        case SQL_HANDLE_STMT: {
            auto* dbc = Enter<Connection>(inputHandle, SQL_HANDLE_DBC);
            if (dbc == nullptr)
                return SQL_INVALID_HANDLE;
            // Statements exist only on an open connection.
            if (dbc->db == nullptr)
                return dbc->fail("08003", "the connection is not open");
            auto* stmt = new Statement(dbc);
            Register(stmt);
            dbc->statements.push_back(stmt);
            *outputHandle = stmt;
            return SQL_SUCCESS;
        }
        default:
            return SQL_ERROR;
    }
}

SQLRETURN SQLFreeHandle(SQLSMALLINT handleType, SQLHANDLE handle) {
    switch (handleType) {
        case SQL_HANDLE_ENV: {
            auto* env = Enter<Environment>(handle, SQL_HANDLE_ENV);
            if (env == nullptr)
                return SQL_INVALID_HANDLE;
            // Every connection must be freed first.
            if (!env->connections.empty())
                return env->fail("HY010", "the environment still has connections");
            Unregister(env);
            delete env;
            return SQL_SUCCESS;
        }
        case SQL_HANDLE_DBC: {
            auto* dbc = Enter<Connection>(handle, SQL_HANDLE_DBC);
            if (dbc == nullptr)
                return SQL_INVALID_HANDLE;
            // The connection must be disconnected before it is freed.
            if (dbc->db != nullptr)
                return dbc->fail("HY010", "the connection is still open");
            auto& list = dbc->env->connections;
            list.erase(std::remove(list.begin(), list.end(), dbc), list.end());
            Unregister(dbc);
            delete dbc;
            return SQL_SUCCESS;
        }
        case SQL_HANDLE_STMT: {
            auto* stmt = Enter<Statement>(handle, SQL_HANDLE_STMT);
            if (stmt == nullptr)
                return SQL_INVALID_HANDLE;
            auto& list = stmt->dbc->statements;
            list.erase(std::remove(list.begin(), list.end(), stmt), list.end());
            FreeStatement(stmt);
            return SQL_SUCCESS;
        }
        default:
            return SQL_INVALID_HANDLE;
    }
}

SQLRETURN SQLSetEnvAttr(SQLHENV handle, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
    auto* env = Enter<Environment>(handle, SQL_HANDLE_ENV);
    if (env == nullptr)
        return SQL_INVALID_HANDLE;
    if (attribute != SQL_ATTR_ODBC_VERSION)
        return env->fail("HY092", "attribute " + std::to_string(attribute) + " is not supported");
    // ODBC passes this integer attribute value inside the pointer itself.
    const auto version = reinterpret_cast<std::intptr_t>(value);
    if (version != SQL_OV_ODBC2 && version != SQL_OV_ODBC3)
        return env->fail("HY024", "ODBC version " + std::to_string(version) + " is not known");
    env->versionSet = true;
    return SQL_SUCCESS;
}

SQLRETURN SQLSetConnectAttr(SQLHDBC handle, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
    auto* dbc = Enter<Connection>(handle, SQL_HANDLE_DBC);
    if (dbc == nullptr)
        return SQL_INVALID_HANDLE;
    if (attribute != SQL_ATTR_AUTOCOMMIT)
        return dbc->fail("HY092", "attribute " + std::to_string(attribute) + " is not supported");
    const auto mode = reinterpret_cast<std::intptr_t>(value);
    if (mode != SQL_AUTOCOMMIT_OFF && mode != SQL_AUTOCOMMIT_ON)
        return dbc->fail("HY024", "autocommit mode " + std::to_string(mode) + " is not known");
    // Turning autocommit on commits what is open.
    if (mode == SQL_AUTOCOMMIT_ON && !dbc->autocommit && dbc->db != nullptr) {
        if (SQLRETURN rc = EndTransaction(*dbc, SQL_COMMIT); rc != SQL_SUCCESS)
            return rc;
    }
    dbc->autocommit = mode == SQL_AUTOCOMMIT_ON;
    return SQL_SUCCESS;
}

SQLRETURN SQLDriverConnect(SQLHDBC handle, SQLHWND, SQLCHAR* inString, SQLSMALLINT inLength,
                           SQLCHAR* outString, SQLSMALLINT outMax, SQLSMALLINT* outLength,
                           SQLUSMALLINT) {
    auto* dbc = Enter<Connection>(handle, SQL_HANDLE_DBC);
    if (dbc == nullptr)
        return SQL_INVALID_HANDLE;
    if (dbc->db != nullptr)
        return dbc->fail("08002", "the connection is already open");
    if (inString == nullptr || (inLength < 0 && inLength != SQL_NTS))
        return dbc->fail("HY090", "invalid connection string");
    const std::string_view in = TextOf(inString, inLength);
    std::string database;
    // Milliseconds that SQLite waits on a locked database before failing as busy.
    int timeout = 5000;
    // How often a commit syncs: NORMAL, as the SQLite3 ODBC driver set it, syncs the journal
    // once (FULL twice) before the project is written.
    std::string sync = "NORMAL";
    // Later keys override earlier ones, and unknown keys are ignored.
    for (const auto& [key, value] : Attributes(in)) {
        if (EqualNoCase(key, "Database") || EqualNoCase(key, "DBQ")) {
            database = value;
        } else if (EqualNoCase(key, "Timeout")) {
            const std::string_view v = Trim(value);
            // The whole trimmed value must be a non-negative integer: "10" passes, "10ms" fails.
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), timeout);
            if (ec != std::errc() || end != v.data() + v.size() || timeout < 0)
                return dbc->fail("HY024", "invalid Timeout " + value);
        } else if (EqualNoCase(key, "SyncPragma")) {
            sync = Trim(value);
            if (!EqualNoCase(sync, "OFF") && !EqualNoCase(sync, "NORMAL") &&
                !EqualNoCase(sync, "FULL") && !EqualNoCase(sync, "EXTRA"))
                return dbc->fail("HY024", "invalid SyncPragma " + value);
        } else if (EqualNoCase(key, "Driver") && !EqualNoCase(Trim(value), "SQLite3") &&
                   !EqualNoCase(Trim(value), "{SQLite3}")) {
            return dbc->fail("IM002", "no driver " + value + ": only SQLite3 files are reached");
        }
    }
    // Checked only after all keys are parsed, so Database may appear anywhere in the string.
    if (database.empty())
        return dbc->fail("08001", "the connection string names no database");
    // SQLite's memory statistics, which nothing here reads, take a global lock around every
    // allocation; they can be switched off only before SQLite starts (later the call
    // fails and changes nothing).
    static const int memoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    static_cast<void>(memoryStatistics);
    // Nor the page caches' first block: by default every cache, a query's passing one for an
    // IN list or a sort too, takes room for twenty pages at its first page and writes a
    // header into each, new memory touched for pages a run mostly never reads. Without it,
    // a cache takes its pages one by one as they are read.
    static const int firstPageBlock = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    static_cast<void>(firstPageBlock);
    // Never created: read-write of an existing file only. One thread uses a connection
    // (see the header), so SQLite need not lock it around every call.
    sqlite3* db = nullptr;
    // SQLITE_OPEN_URI lets Database be a file: URI as well as a path.
    const int rc =
        sqlite3_open_v2(database.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        SQLRETURN result = dbc->fail("08001", MessageOf(db, rc) + ": " + database, rc);
        // The open can hand back a handle even when it fails, so it is closed after its message
        // has been taken.
        sqlite3_close(db);
        return result;
    }
    // From here on, failures carry extended codes; StateOf and MessageOf mask them down to the
    // primary code.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, timeout);
    // The value has already been matched against the four allowed names.
    const std::string pragma = "PRAGMA synchronous = " + sync;
    if (const int prc = sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
        prc != SQLITE_OK) {
        SQLRETURN result = FailFromSqlite(*dbc, db, prc, pragma);
        sqlite3_close(db);
        return result;
    }
    dbc->db = db;
    if (outLength != nullptr)
        *outLength = static_cast<SQLSMALLINT>(std::min<std::size_t>(in.size(), 32767));
    if (outString != nullptr && !CopyOut(in, outString, outMax)) {
        dbc->warn("01004", "the completed connection string was cut");
        return SQL_SUCCESS_WITH_INFO;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQLDisconnect(SQLHDBC handle) {
    auto* dbc = Enter<Connection>(handle, SQL_HANDLE_DBC);
    if (dbc == nullptr)
        return SQL_INVALID_HANDLE;
    if (dbc->db == nullptr)
        return dbc->fail("08003", "the connection is not open");
    // The connection's statements go with it; a transaction still open is rolled back.
    for (Statement* s : dbc->statements)
        FreeStatement(s);
    dbc->statements.clear();
    sqlite3_close_v2(dbc->db);
    dbc->db = nullptr;
    return SQL_SUCCESS;
}

SQLRETURN SQLEndTran(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT completionType) {
    if (completionType != SQL_COMMIT && completionType != SQL_ROLLBACK) {
        // The completion type is checked first. Any handle type other than SQL_HANDLE_ENV is
        // looked up as a connection to hold the error.
        Handle* h = handleType == SQL_HANDLE_ENV
                        ? static_cast<Handle*>(Enter<Environment>(handle, SQL_HANDLE_ENV))
                        : static_cast<Handle*>(Enter<Connection>(handle, SQL_HANDLE_DBC));
        if (h == nullptr)
            return SQL_INVALID_HANDLE;
        return h->fail("HY012", "completion type " + std::to_string(completionType) +
                                    " is neither commit nor rollback");
    }
    if (handleType == SQL_HANDLE_DBC) {
        auto* dbc = Enter<Connection>(handle, SQL_HANDLE_DBC);
        if (dbc == nullptr)
            return SQL_INVALID_HANDLE;
        return EndTransaction(*dbc, completionType);
    }
    if (handleType != SQL_HANDLE_ENV)
        return SQL_INVALID_HANDLE;
    auto* env = Enter<Environment>(handle, SQL_HANDLE_ENV);
    if (env == nullptr)
        return SQL_INVALID_HANDLE;
    SQLRETURN result = SQL_SUCCESS;
    // Every open connection is ended even after one fails. Each failing connection's records are
    // copied to the environment, and the result is SQL_ERROR if any failed.
    for (Connection* dbc : env->connections) {
        if (dbc->db == nullptr)
            continue;
        // Enter was called for the environment only, so each connection's old records are cleared
        // here.
        dbc->diagnostics.clear();
        if (EndTransaction(*dbc, completionType) != SQL_SUCCESS) {
            for (const DiagRecord& d : dbc->diagnostics)
                env->diagnostics.push_back(d);
            result = SQL_ERROR;
        }
    }
    return result;
}

SQLRETURN SQLPrepare(SQLHSTMT handle, SQLCHAR* text, SQLINTEGER length) {
    auto* s = Enter<Statement>(handle, SQL_HANDLE_STMT);
    if (s == nullptr)
        return SQL_INVALID_HANDLE;
    return Prepare(*s, text, length);
}

SQLRETURN SQLBindParameter(SQLHSTMT handle, SQLUSMALLINT parameterNumber,
                           SQLSMALLINT inputOutputType, SQLSMALLINT valueType,
                           SQLSMALLINT parameterType, SQLULEN, SQLSMALLINT,
                           SQLPOINTER parameterValue, SQLLEN bufferLength, SQLLEN* strLenOrInd) {
    auto* s = Enter<Statement>(handle, SQL_HANDLE_STMT);
    if (s == nullptr)
        return SQL_INVALID_HANDLE;
    if (parameterNumber < 1)
        return s->fail("07009", "parameter numbers count from 1");
    if (inputOutputType != SQL_PARAM_INPUT)
        return s->fail("HY105", "only input parameters are supported");
    switch (valueType) {
        case SQL_C_CHAR:
        case SQL_C_LONG:
        case SQL_C_SLONG:
        case SQL_C_SBIGINT:
        case SQL_C_FLOAT:
        case SQL_C_DOUBLE:
            break;
        default:
            return s->fail("HY003",
                           "value type " + std::to_string(valueType) + " is not supported");
    }
    // A null buffer with an indicator is accepted here. At execution, BindNow fails it with HY009
    // unless the indicator says SQL_NULL_DATA.
    if (parameterValue == nullptr && strLenOrInd == nullptr)
        return s->fail("HY009", "parameter " + std::to_string(parameterNumber) +
                                    " has neither a buffer nor an indicator");
    // Column size and decimal digits are ignored; rebinding the same number replaces the earlier
    // binding.
    s->bindings[parameterNumber] =
        Binding{valueType, parameterType, parameterValue, bufferLength, strLenOrInd};
    return SQL_SUCCESS;
}

SQLRETURN SQLExecute(SQLHSTMT handle) {
    auto* s = Enter<Statement>(handle, SQL_HANDLE_STMT);
    if (s == nullptr)
        return SQL_INVALID_HANDLE;
    return Execute(*s);
}

SQLRETURN SQLExecDirect(SQLHSTMT handle, SQLCHAR* text, SQLINTEGER length) {
    auto* s = Enter<Statement>(handle, SQL_HANDLE_STMT);
    if (s == nullptr)
        return SQL_INVALID_HANDLE;
    if (SQLRETURN rc = Prepare(*s, text, length); rc != SQL_SUCCESS)
        return rc;
    // Bindings made before SQLExecDirect still apply to the newly prepared text.
    return Execute(*s);
}

SQLRETURN SQLFetch(SQLHSTMT handle) {
    auto* s = Enter<Statement>(handle, SQL_HANDLE_STMT);
    if (s == nullptr)
        return SQL_INVALID_HANDLE;
    if (!s->cursorOpen)
        return s->fail("24000", "no result set is open");
    // A new row starts SQLGetData afresh on every column.
    s->pieceColumn = 0;
    // The first row was already stepped to by Execute and is handed out without another step.
    if (s->rowPending) {
        s->rowPending = false;
        s->onRow = true;
        return SQL_SUCCESS;
    }
    // Once the end has been reached, every further fetch returns SQL_NO_DATA.
    if (s->atEnd) {
        s->onRow = false;
        return SQL_NO_DATA;
    }
    const int rc = sqlite3_step(s->stmt);
    if (rc == SQLITE_ROW) {
        s->onRow = true;
        return SQL_SUCCESS;
    }
    s->onRow = false;
    s->atEnd = true;
    // An error during stepping also ends the result set.
    sqlite3_reset(s->stmt);
    if (rc == SQLITE_DONE)
        return SQL_NO_DATA;
    return FailFromSqlite(*s, s->dbc->db, rc);
}

SQLRETURN SQLGetData(SQLHSTMT handle, SQLUSMALLINT column, SQLSMALLINT targetType,
                     SQLPOINTER target, SQLLEN bufferLength, SQLLEN* strLenOrInd) {
    auto* s = Enter<Statement>(handle, SQL_HANDLE_STMT);
    if (s == nullptr)
        return SQL_INVALID_HANDLE;
    if (!s->onRow)
        return s->fail("24000", "no row has been fetched");
    if (column < 1 || column > sqlite3_column_count(s->stmt))
        return s->fail("07009", "column " + std::to_string(column) + " does not exist");
    const int index = column - 1;
    if (sqlite3_column_type(s->stmt, index) == SQLITE_NULL) {
        // A NULL column can be reported only through an indicator.
        if (strLenOrInd == nullptr)
            return s->fail("22002", "column " + std::to_string(column) +
                                        " is null and no indicator was given");
        *strLenOrInd = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    if (target == nullptr)
        return s->fail("HY009", "no buffer for column " + std::to_string(column));
    switch (targetType) {
        case SQL_C_LONG:
        case SQL_C_SLONG: {
            // Fixed-size types are converted by SQLite and can be read again any number of times.
            const std::int32_t v = sqlite3_column_int(s->stmt, index);
            std::memcpy(target, &v, sizeof v);
            if (strLenOrInd != nullptr)
                *strLenOrInd = sizeof v;
            return SQL_SUCCESS;
        }
        case SQL_C_DOUBLE: {
            const double v = sqlite3_column_double(s->stmt, index);
            std::memcpy(target, &v, sizeof v);
            if (strLenOrInd != nullptr)
                *strLenOrInd = sizeof v;
            return SQL_SUCCESS;
        }
        case SQL_C_CHAR:
            break;
        default:
            return s->fail("HY003",
                           "target type " + std::to_string(targetType) + " is not supported");
    }
    // Asking for another column starts it from its first byte.
    if (s->pieceColumn != column) {
        s->pieceColumn = column;
        s->pieceOffset = 0;
        s->pieceDone = false;
    }
    if (s->pieceDone)
        return SQL_NO_DATA;
    // The text is fetched before its byte count, so the count matches the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s->stmt, index));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s->stmt, index));
    // For "abcdef" with a 4-byte buffer, the first call gives "abc", indicator 6 and 01004. The
    // second gives "def", indicator 3, and succeeds. The third returns SQL_NO_DATA.
    const std::string_view rest(text + s->pieceOffset, size - s->pieceOffset);
    if (strLenOrInd != nullptr)
        *strLenOrInd = static_cast<SQLLEN>(rest.size());
    auto* out = static_cast<SQLCHAR*>(target);
    if (CopyOut(rest, out, bufferLength)) {
        s->pieceDone = true;
        return SQL_SUCCESS;
    }
    // Each cut piece fills bufferLength - 1 bytes plus the zero. With no usable buffer, the offset
    // stays where it is.
    s->pieceOffset += bufferLength > 0 ? static_cast<std::size_t>(bufferLength - 1) : 0;
    s->warn("01004", "the value of column " + std::to_string(column) + " was cut");
    return SQL_SUCCESS_WITH_INFO;
}

SQLRETURN SQLGetDiagRec(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recordNumber,
                        SQLCHAR* sqlState, SQLINTEGER* nativeError, SQLCHAR* message,
                        SQLSMALLINT bufferLength, SQLSMALLINT* textLength) {
    Handle* h = nullptr;
    switch (handleType) {
        case SQL_HANDLE_ENV:
            // Find, not Enter, is used so that the records being read are not cleared.
            h = Find<Environment>(handle, SQL_HANDLE_ENV);
            break;
        case SQL_HANDLE_DBC:
            h = Find<Connection>(handle, SQL_HANDLE_DBC);
            break;
        case SQL_HANDLE_STMT:
            h = Find<Statement>(handle, SQL_HANDLE_STMT);
            break;
        default:
            break;
    }
    if (h == nullptr)
        return SQL_INVALID_HANDLE;
    if (recordNumber < 1 || bufferLength < 0)
        return SQL_ERROR;
    // Records count from 1; asking past the last one returns SQL_NO_DATA.
    if (static_cast<std::size_t>(recordNumber) > h->diagnostics.size())
        return SQL_NO_DATA;
    const DiagRecord& d = h->diagnostics[static_cast<std::size_t>(recordNumber - 1)];
    if (sqlState != nullptr)
        CopyOut(d.state, sqlState, 6);
    if (nativeError != nullptr)
        *nativeError = d.native;
    // Reports the message's full length, capped at 32767, even when the copy below is cut.
    if (textLength != nullptr)
        *textLength = static_cast<SQLSMALLINT>(std::min<std::size_t>(d.message.size(), 32767));
    return CopyOut(d.message, message, bufferLength) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO;
}

}  // namespace odbcsqlite
