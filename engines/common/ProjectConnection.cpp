/*
 * Connects to the project's SQLite file through ODBC calls and runs statements on that one
 * connection, turning every failed call into DatabaseError with the driver's diagnostic records.
 * Database owns the environment and connection handles. connect turns autocommit off, so
 * everything written stays in one transaction until disconnect commits it, and a Database
 * destroyed while still connected rolls that transaction back. ConnectDatabase builds the
 * connection string from the absolute path and connects. It then uses queryText to check that the
 * opened file is the project and holds its input tables, and closes the connection again if not.
 */
#include "engines/common/ProjectConnection.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engines/common/OdbcFailure.h"
#include "engines/common/ProjectCheck.h"
#include "engines/common/ResultCatalogue.h"
#include "engines/common/SettingsAndWorkingDirectory.h"
#include "engines/common/odbcsqlite/OdbcSqlite.h"

namespace engine {

using namespace odbcsqlite;

// Joins every diagnostic record of the handle as "state: message", separated by "; ", reading
// records from 1 until SQLGetDiagRec stops succeeding. With no record at all, it returns a fixed
// text rather than an empty string.
std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::string text;
    for (SQLSMALLINT record = 1;; ++record) {
        // Five state characters plus the terminator.
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native, message,
                                     sizeof message, &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        if (!text.empty())
            text += "; ";
        text += reinterpret_cast<const char*>(state);
        text += ": ";
        text += reinterpret_cast<const char*>(message);
    }
    return text.empty() ? std::string("数据库没有给出诊断信息") : text;
}

void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view what) {
    if (SQL_SUCCEEDED(rc))
        return;
    std::string message = std::string(what) + "失败";
    // A null handle has no diagnostics to read, as when the environment itself could not be
    // allocated.
    if (handle != SQL_NULL_HANDLE)
        message += "(" + Diagnostics(handleType, handle) + ")";
    throw DatabaseError(message);
}

std::string ConnectionString(std::string_view databaseName) {
    // A connection string's value ends at the next ';' (one begun with '{' at the next
    // '}'); SQLite reads it as a URI whose path ends at '?' or '#' and decodes "%HH". Those
    // bytes, '%', braces and control bytes are percent-encoded; every other byte (blanks,
    // brackets, UTF-8) is handed over as it is, so that a name does not grow threefold.
    // mode=rw opens an existing file only; a missing one is never created.
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char c : databaseName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '%' || c == '?' || c == '#' || c == ';' ||
            c == '{' || c == '}') {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        } else {
            uri += c;
        }
    }
    // For example, the name C:/p#1.db gives
    // Driver=SQLite3;Database=file:C:/p%231.db?mode=rw;Timeout=5000;.
    return "Driver=SQLite3;Database=" + uri + "?mode=rw;Timeout=5000;";
}

// connected is true from a successful SQLDriverConnect until disconnect succeeds, and the
// destructor and connectionHandle decide by it.
struct Database::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
};

Database::Database() : h_(std::make_unique<Handles>()) {}

Database::~Database() {
    if (h_->connected) {
        // The rollback comes before disconnecting, so a run that never reached disconnect leaves
        // none of its uncommitted rows behind.
        SQLEndTran(SQL_HANDLE_DBC, h_->dbc, SQL_ROLLBACK);
        SQLDisconnect(h_->dbc);
    }
    if (h_->dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
    if (h_->env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, h_->env);
}

void Database::connect(const std::string& connectionString) {
    if (h_->connected)
        throw DatabaseError("数据库已经连接");
    // The environment and connection handles are allocated only when absent, so after a failed
    // connect they are kept and a later connect reuses them.
    if (h_->env == SQL_NULL_HENV) {
        Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h_->env), SQL_HANDLE_ENV,
              SQL_NULL_HANDLE, "分配ODBC环境");
        Check(SQLSetEnvAttr(h_->env, SQL_ATTR_ODBC_VERSION,
                            reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(SQL_OV_ODBC3)),
                            0),
              SQL_HANDLE_ENV, h_->env, "设置ODBC 3版本");
        Check(SQLAllocHandle(SQL_HANDLE_DBC, h_->env, &h_->dbc), SQL_HANDLE_ENV, h_->env,
              "分配ODBC连接");
    }
    std::string in = connectionString;
    SQLCHAR out[2048] = {};
    SQLSMALLINT outLength = 0;
    // No window: nothing prompts for what the string lacks.
    Check(SQLDriverConnect(h_->dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
                           static_cast<SQLSMALLINT>(in.size()), out, sizeof out, &outLength,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, h_->dbc, "连接项目数据库");
    // The flag is set before autocommit is switched off, so if that call throws, the destructor
    // still rolls back and disconnects.
    h_->connected = true;
    Check(SQLSetConnectAttr(
              h_->dbc, SQL_ATTR_AUTOCOMMIT,
              reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(SQL_AUTOCOMMIT_OFF)), 0),
          SQL_HANDLE_DBC, h_->dbc, "关闭自动提交");
}

bool Database::connected() const {
    return h_->connected;
}

void* Database::connectionHandle() const {
    if (!h_->connected)
        throw DatabaseError("项目数据库没有连接");
    return h_->dbc;
}

void Database::execute(std::string_view sql) {
    SQLHDBC dbc = connectionHandle();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "分配SQL语句");
    std::string text(sql);
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()),
                                 static_cast<SQLINTEGER>(text.size()));
    std::string diagnostic;
    // SQL_NO_DATA counts as success, as for a statement that touches no row. The diagnostics are
    // read before the handle is freed, because freeing discards them.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        diagnostic = Diagnostics(SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (!diagnostic.empty())
        throw DatabaseError("SQL语句\"" + text + "\"执行失败(" + diagnostic + ")");
}

std::string Database::queryText(std::string_view sql, int column) {
    SQLHDBC dbc = connectionHandle();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "分配SQL语句");
    std::string text(sql);
    std::string value;
    std::string diagnostic;
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()),
                                 static_cast<SQLINTEGER>(text.size()));
    // A query with no row ends with SQL_NO_DATA from SQLFetch, which skips the read and returns an
    // empty string without an error.
    if (SQL_SUCCEEDED(rc))
        rc = SQLFetch(stmt);
    if (SQL_SUCCEEDED(rc)) {
        // Read in pieces: a path may be longer than any fixed buffer.
        std::vector<char> piece(4096);
        for (;;) {
            SQLLEN length = 0;
            rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, piece.data(),
                            static_cast<SQLLEN>(piece.size()), &length);
            // A null value leaves the result empty.
            if (rc == SQL_NO_DATA || length == SQL_NULL_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                break;
            // SQLGetData keeps one byte for the terminator, so a piece that filled the buffer
            // holds 4095 bytes. A 5000-byte value arrives as 4095 bytes, then 905, when length
            // falls below the buffer size and the loop stops.
            const bool more =
                rc == SQL_SUCCESS_WITH_INFO &&
                (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(piece.size()));
            value += more ? std::string(piece.data(), piece.size() - 1)
                          : std::string(piece.data(), static_cast<std::size_t>(length));
            if (!more) {
                // A final SQL_SUCCESS_WITH_INFO is turned into success so that the diagnostic
                // check below does not throw.
                rc = SQL_SUCCESS;
                break;
            }
        }
    }
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        diagnostic = Diagnostics(SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (!diagnostic.empty())
        throw DatabaseError("SQL语句\"" + text + "\"执行失败(" + diagnostic + ")");
    return value;
}

void Database::commit() {
    SQLHDBC dbc = connectionHandle();
    Check(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), SQL_HANDLE_DBC, dbc, "提交事务");
}

void Database::disconnect() {
    if (!h_->connected)
        return;
    // If the commit throws, the connection stays open and flagged, and the destructor rolls the
    // transaction back.
    commit();
    Check(SQLDisconnect(h_->dbc), SQL_HANDLE_DBC, h_->dbc, "断开数据库连接");
    // The flag is cleared only after SQLDisconnect succeeds, so a failed disconnect leaves the
    // rollback to the destructor.
    h_->connected = false;
    SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
    h_->dbc = SQL_NULL_HDBC;
    SQLFreeHandle(SQL_HANDLE_ENV, h_->env);
    h_->env = SQL_NULL_HENV;
}

namespace {

// After connecting: the file the connection has open must be the project itself, and hold
// the project's tables.
void CheckOpenedProject(Database& db, const std::filesystem::path& project) {
    const std::string opened = db.queryText("PRAGMA database_list", 3);
    std::error_code ec;
    // equivalent compares the files themselves, so another spelling of the project's path passes
    // and a different file of the same name does not. An error from it also counts as a mismatch.
    if (opened.empty() || !std::filesystem::equivalent(opened, project, ec) || ec)
        throw DatabaseError("数据库连接打开的" +
                            (opened.empty() ? std::string("不是任何文件") : "是 " + opened) +
                            ",而不是项目数据库 " + project.string());
    // The count comes back as text and must equal "3" exactly.
    if (db.queryText(kProjectTablesSql, 1) != kProjectTableCount)
        throw DatabaseError(NotAProjectMessage(project.string()));
}

}  // namespace

void ConnectDatabase(Database& db, const std::string& databasePath) {
    std::string path = TrimTrailingBlanks(databasePath);
    // The settings' marker for an unset project is refused before any file access.
    if (path == kMissingSetting)
        throw DatabaseError("设置文件中没有指定项目数据库");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw DatabaseError("项目数据库 " + path + " 不存在");
    // The same full path goes into the connection string and into the check of which file was
    // opened.
    const std::filesystem::path project = std::filesystem::absolute(path, ec);
    if (ec)
        throw DatabaseError("项目数据库 " + path + " 不能打开: " + ec.message());
    try {
        db.connect(ConnectionString(project.string()));
    } catch (const DatabaseError& e) {
        std::string message = std::string(e.what()) + " [" + path + "]";
        // The length note is added only when the full path exceeds kSqlitePathLimit bytes, e.g. a
        // 600-byte path.
        if (project.string().size() > kSqlitePathLimit)
            message += PathLengthNote(project.string().size(), kSqlitePathLimit);
        throw DatabaseError(message);
    }
    try {
        CheckOpenedProject(db, project);
    } catch (const DatabaseError&) {
        try {
            // Only the two queries have run on this connection, so the commit inside disconnect
            // writes nothing to the project.
            db.disconnect();
        } catch (const DatabaseError&) {
            // The failed check is the one to report.
        }
        throw;
    }
}

void DisconnectDatabase(Database& db) {
    db.disconnect();
}

}  // namespace engine
