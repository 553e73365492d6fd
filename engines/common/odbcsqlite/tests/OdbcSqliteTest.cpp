#include "engines/common/odbcsqlite/OdbcSqlite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "main/testsupport/ProjectFixture.h"

namespace {

using namespace odbcsqlite;
using vantry::testing::ExecSql;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

SQLCHAR* Text(std::string& s) {
    return reinterpret_cast<SQLCHAR*>(s.data());
}

// The first diagnostic record of a handle as "STATE: message".
std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {};
    SQLSMALLINT length = 0;
    if (SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length) !=
        SQL_SUCCESS)
        return "";
    return std::string(reinterpret_cast<char*>(state)) + ": " + reinterpret_cast<char*>(message);
}

// An empty SQLite file (a file of no bytes is an empty database) with the given tables, and
// an environment and a connection on it without autocommit, as the engines connect.
class OdbcSqlite : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream{file_};  // a file of no bytes
        ExecSql(file_,
                "CREATE TABLE [行] ([键] varchar(10), [值] double, [数] int, [文] text);"
                "CREATE TABLE [限] ([v] double CHECK ([v] < 10));");
        ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_SUCCESS);
        ASSERT_EQ(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION,
                                reinterpret_cast<SQLPOINTER>(std::intptr_t{SQL_OV_ODBC3}), 0),
                  SQL_SUCCESS);
        ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_SUCCESS);
        std::string in = "Driver=SQLite3;Database=file:" + file_.string() + "?mode=rw;";
        ASSERT_EQ(SQLDriverConnect(dbc_, nullptr, Text(in), static_cast<SQLSMALLINT>(in.size()),
                                   nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
                  SQL_SUCCESS)
            << Diagnostic(SQL_HANDLE_DBC, dbc_);
        ASSERT_EQ(
            SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                              reinterpret_cast<SQLPOINTER>(std::intptr_t{SQL_AUTOCOMMIT_OFF}), 0),
            SQL_SUCCESS);
    }
    void TearDown() override {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }

    SQLHSTMT Statement() {
        SQLHSTMT stmt = SQL_NULL_HANDLE;
        EXPECT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt), SQL_SUCCESS);
        return stmt;
    }
    std::string Rows(const char* table) {
        return QueryText(file_, std::string("SELECT group_concat(quote([键]) || '|' || quote("
                                            "[值]) || '|' || quote([数]) || '|' || quote([文]), "
                                            "';') FROM ") +
                                    table);
    }

    TempDir dir_;
    std::filesystem::path file_ = dir_ / "p.vty";
    SQLHENV env_ = SQL_NULL_HANDLE;
    SQLHDBC dbc_ = SQL_NULL_HANDLE;
};

// One preparation, one binding; each execution reads the buffers and the length/indicators
// as they are at that moment.
TEST_F(OdbcSqlite, PreparedOnceAndExecutedManyTimesWithTheBuffersOfEachMoment) {
    SQLHSTMT stmt = Statement();
    std::string sql = "INSERT INTO [行] VALUES (?,?,?,?);          ";
    ASSERT_EQ(SQLPrepare(stmt, Text(sql), static_cast<SQLINTEGER>(sql.size())), SQL_SUCCESS)
        << Diagnostic(SQL_HANDLE_STMT, stmt);
    char key[10];
    SQLLEN keyLength = 0;
    double real = 0;
    std::int32_t whole = 0;
    float asText = 0;  // a real bound to a character parameter: stored as its decimal text
    SQLLEN nullable = 0;
    ASSERT_EQ(SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, key,
                               sizeof key, &keyLength),
              SQL_SUCCESS);
    ASSERT_EQ(SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &real, 0,
                               nullptr),
              SQL_SUCCESS);
    ASSERT_EQ(SQLBindParameter(stmt, 3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 5, 0, &whole, 0,
                               nullptr),
              SQL_SUCCESS);
    ASSERT_EQ(SQLBindParameter(stmt, 4, SQL_PARAM_INPUT, SQL_C_FLOAT, SQL_CHAR, 50, 0, &asText, 0,
                               &nullable),
              SQL_SUCCESS);
    struct Row {
        const char* key;  // blank-padded to 10 bytes; the indicator gives the length kept
        SQLLEN length;
        double real;
        std::int32_t whole;
        float asText;
        SQLLEN indicator;
    };
    const Row rows[] = {
        {"1号梁    ", 7, 7.7, 4, 0.7f, 0},  // "1号梁" is 7 bytes of UTF-8
        {"跨中      ", 6, -1.239, -2, 1.5f, 0},
        {"ab        ", SQL_NTS, 0.5, 0, 2.0f, SQL_NULL_DATA},  // the whole buffer: no zero byte
        {"k\0        ", SQL_NTS, 1e300, 2147483647, -0.125f, 0},
    };
    for (const Row& row : rows) {
        std::memcpy(key, row.key, sizeof key);
        keyLength = row.length;
        real = row.real;
        whole = row.whole;
        asText = row.asText;
        nullable = row.indicator;
        ASSERT_EQ(SQLExecute(stmt), SQL_SUCCESS) << Diagnostic(SQL_HANDLE_STMT, stmt);
    }
    ASSERT_EQ(SQLFreeHandle(SQL_HANDLE_STMT, stmt), SQL_SUCCESS);
    // Nothing reaches the file before the commit.
    EXPECT_EQ(Rows("[行]"), "");
    ASSERT_EQ(SQLEndTran(SQL_HANDLE_ENV, env_, SQL_COMMIT), SQL_SUCCESS);
    EXPECT_EQ(Rows("[行]"),
              "'1号梁'|7.7|4|'0.7';'跨中'|-1.239|-2|'1.5';'ab        '|0.5|0|NULL;"
              "'k'|1.0e+300|2147483647|'-0.125'");
}

// A failed insert leaves the rows before it in the transaction; a rollback takes all of it
// back, the re-created table included, and the file keeps what it had.
TEST_F(OdbcSqlite, ARollbackAfterAFailedInsertLeavesTheFileAsItWas) {
    ExecSql(file_, "INSERT INTO [限] VALUES (1.5)");
    const std::string before = vantry::testing::DumpDatabase(file_);
    SQLHSTMT stmt = Statement();
    std::string drop = "DROP TABLE [限]";
    std::string create = "CREATE TABLE [限] ([v] double CHECK ([v] < 10))";
    ASSERT_EQ(SQLExecDirect(stmt, Text(drop), SQL_NTS), SQL_SUCCESS);
    ASSERT_EQ(SQLExecDirect(stmt, Text(create), SQL_NTS), SQL_SUCCESS);
    std::string insert = "INSERT INTO [限] VALUES (?)";
    ASSERT_EQ(SQLPrepare(stmt, Text(insert), SQL_NTS), SQL_SUCCESS);
    double v = 2;
    ASSERT_EQ(
        SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &v, 0, nullptr),
        SQL_SUCCESS);
    ASSERT_EQ(SQLExecute(stmt), SQL_SUCCESS);
    v = 20;
    EXPECT_EQ(SQLExecute(stmt), SQL_ERROR);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_STMT, stmt).substr(0, 7), "23000: ")
        << Diagnostic(SQL_HANDLE_STMT, stmt);
    // The statement can still be executed: the failure took back only its own row.
    v = 3;
    EXPECT_EQ(SQLExecute(stmt), SQL_SUCCESS) << Diagnostic(SQL_HANDLE_STMT, stmt);
    ASSERT_EQ(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK), SQL_SUCCESS);
    EXPECT_EQ(vantry::testing::DumpDatabase(file_), before);
    // After the rollback a new transaction begins with the next statement.
    v = 4;
    ASSERT_EQ(SQLExecute(stmt), SQL_SUCCESS);
    ASSERT_EQ(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT), SQL_SUCCESS);
    EXPECT_EQ(QueryText(file_, "SELECT group_concat([v]) FROM [限]"), "1.5,4.0");
}

// Disconnecting frees the connection's statements: their handles are no longer valid, a new
// one cannot be had, and the transaction left open is rolled back.
TEST_F(OdbcSqlite, StatementsOnAClosedConnection) {
    SQLHSTMT stmt = Statement();
    std::string insert = "INSERT INTO [限] VALUES (5)";
    ASSERT_EQ(SQLExecDirect(stmt, Text(insert), SQL_NTS), SQL_SUCCESS);
    ASSERT_EQ(SQLDisconnect(dbc_), SQL_SUCCESS);
    EXPECT_EQ(SQLExecute(stmt), SQL_INVALID_HANDLE);
    EXPECT_EQ(SQLFreeHandle(SQL_HANDLE_STMT, stmt), SQL_INVALID_HANDLE);
    SQLHSTMT another = SQL_NULL_HANDLE;
    EXPECT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &another), SQL_ERROR);
    EXPECT_EQ(another, SQL_NULL_HANDLE);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_DBC, dbc_), "08003: the connection is not open");
    EXPECT_EQ(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT), SQL_ERROR);
    EXPECT_EQ(SQLDisconnect(dbc_), SQL_ERROR);
    EXPECT_EQ(QueryText(file_, "SELECT count(*) FROM [限]"), "0");
    // Connected again, the same handle serves as before.
    std::string in = "Database=" + file_.string();
    ASSERT_EQ(SQLDriverConnect(dbc_, nullptr, Text(in), SQL_NTS, nullptr, 0, nullptr,
                               SQL_DRIVER_COMPLETE),
              SQL_SUCCESS);
    EXPECT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &another), SQL_SUCCESS);
}

// A failed call leaves a record naming what failed; the next call on the handle clears it.
TEST_F(OdbcSqlite, TheDiagnosticsOfAFailedCall) {
    SQLHSTMT stmt = Statement();
    std::string missing = "INSERT INTO [没有] VALUES (?)";
    ASSERT_EQ(SQLPrepare(stmt, Text(missing), SQL_NTS), SQL_ERROR);
    SQLCHAR state[6] = {};
    SQLINTEGER native = -1;
    SQLCHAR message[16] = {};
    SQLSMALLINT length = 0;
    // A message longer than the buffer is cut, its full length given.
    EXPECT_EQ(
        SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 1, state, &native, message, sizeof message, &length),
        SQL_SUCCESS_WITH_INFO);
    EXPECT_STREQ(reinterpret_cast<char*>(state), "42000");
    EXPECT_EQ(native, 1);  // SQLITE_ERROR
    EXPECT_EQ(std::string(reinterpret_cast<char*>(message)), "no such table: ");
    EXPECT_EQ(length, static_cast<SQLSMALLINT>(std::strlen("no such table: 没有 (1)")));
    EXPECT_EQ(
        SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 2, state, &native, message, sizeof message, &length),
        SQL_NO_DATA);
    // Executing without a statement, and with a parameter left unbound.
    EXPECT_EQ(SQLExecute(stmt), SQL_ERROR);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_STMT, stmt), "HY010: no statement is prepared");
    std::string two = "INSERT INTO [行] ([键], [值]) VALUES (?, ?)";
    ASSERT_EQ(SQLPrepare(stmt, Text(two), SQL_NTS), SQL_SUCCESS);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_STMT, stmt), "");
    double v = 1;
    ASSERT_EQ(
        SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &v, 0, nullptr),
        SQL_SUCCESS);
    EXPECT_EQ(SQLExecute(stmt), SQL_ERROR);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_STMT, stmt), "07002: parameter 1 of 2 is not bound");
    // Two statements in one text, and a connection to a file that is not there (never made).
    std::string both = "DELETE FROM [行]; DELETE FROM [限]";
    EXPECT_EQ(SQLPrepare(stmt, Text(both), SQL_NTS), SQL_ERROR);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_STMT, stmt), "42000: more than one statement in one text");
    SQLHDBC other = SQL_NULL_HANDLE;
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env_, &other), SQL_SUCCESS);
    std::string gone = "Database=file:" + (dir_ / "gone.vty").string() + ";Timeout=5000;";
    EXPECT_EQ(SQLDriverConnect(other, nullptr, Text(gone), SQL_NTS, nullptr, 0, nullptr,
                               SQL_DRIVER_NOPROMPT),
              SQL_ERROR);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_DBC, other).substr(0, 7), "08001: ");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "gone.vty"));
    std::string odbc = "Driver=Microsoft Access Driver (*.mdb);DBQ=" + file_.string();
    EXPECT_EQ(SQLDriverConnect(other, nullptr, Text(odbc), SQL_NTS, nullptr, 0, nullptr,
                               SQL_DRIVER_NOPROMPT),
              SQL_ERROR);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_DBC, other).substr(0, 7), "IM002: ");
    std::string sometimes = "Database=" + file_.string() + ";SyncPragma=SOMETIMES;";
    EXPECT_EQ(SQLDriverConnect(other, nullptr, Text(sometimes), SQL_NTS, nullptr, 0, nullptr,
                               SQL_DRIVER_NOPROMPT),
              SQL_ERROR);
    EXPECT_EQ(Diagnostic(SQL_HANDLE_DBC, other), "HY024: invalid SyncPragma SOMETIMES");
    EXPECT_EQ(SQLFreeHandle(SQL_HANDLE_DBC, other), SQL_SUCCESS);
    // A handle that is none.
    int notAHandle = 0;
    EXPECT_EQ(SQLExecute(&notAHandle), SQL_INVALID_HANDLE);
    EXPECT_EQ(SQLGetDiagRec(SQL_HANDLE_STMT, &notAHandle, 1, state, &native, message,
                            sizeof message, &length),
              SQL_INVALID_HANDLE);
}

// A query's value read in pieces through a short buffer, and a null.
TEST_F(OdbcSqlite, AValueLongerThanTheBufferIsReadInPieces) {
    SQLHSTMT stmt = Statement();
    std::string query = "SELECT 'abcdefghij', NULL";
    ASSERT_EQ(SQLExecDirect(stmt, Text(query), SQL_NTS), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
    char piece[4];
    SQLLEN length = 0;
    std::string value;
    SQLRETURN rc;
    while ((rc = SQLGetData(stmt, 1, SQL_C_CHAR, piece, sizeof piece, &length)) != SQL_NO_DATA) {
        ASSERT_TRUE(SQL_SUCCEEDED(rc));
        value += piece;
    }
    EXPECT_EQ(value, "abcdefghij");
    EXPECT_EQ(SQLGetData(stmt, 2, SQL_C_CHAR, piece, sizeof piece, &length), SQL_SUCCESS);
    EXPECT_EQ(length, SQL_NULL_DATA);
    EXPECT_EQ(SQLFetch(stmt), SQL_NO_DATA);
}

}  // namespace
