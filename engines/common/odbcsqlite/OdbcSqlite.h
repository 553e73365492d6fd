#pragma once
// ODBC's call interface, the part of it the engines use, carried out directly on an SQLite
// file: no driver manager, no driver to load or register. Handles, attribute numbers, data
// types and completion codes are those of ODBC 3, and so are the calls' meanings:
//
// - an environment owns connections, a connection owns statements; SQLDisconnect frees the
//   connection's statements, and a freed or unknown handle gives SQL_INVALID_HANDLE;
// - a statement is prepared once (sqlite3_prepare_v2) and reset between executions; every
//   bound parameter's buffer and length/indicator are read at each SQLExecute, so a caller
//   binds once and refills its buffers for every row;
// - with autocommit off a transaction begins at the first statement and lasts until
//   SQLEndTran commits or rolls it back;
// - every call clears its handle's diagnostics and leaves a record (SQLSTATE, SQLite's
//   result code, message) for SQLGetDiagRec when it fails.
//
// SQLDriverConnect takes "Database=<file or file: URI>" (or "DBQ="), "Timeout=<ms>" (the
// busy timeout, 5000 when not given) and "SyncPragma=OFF|NORMAL|FULL|EXTRA" (SQLite's
// synchronous setting, NORMAL when not given, as the SQLite3 ODBC driver had it);
// "Driver", when given, must be "SQLite3"; other attributes are accepted and passed over
// (SQLite files carry no user or password). The file is opened read-write with URI names
// allowed and never created. Disconnecting with a transaction open rolls it back.
//
// Not thread-safe beyond the handle table: one thread uses a connection and its statements.

#include <cstdint>

namespace odbcsqlite {

using SQLSMALLINT = std::int16_t;
using SQLUSMALLINT = std::uint16_t;
using SQLINTEGER = std::int32_t;
using SQLLEN = std::int64_t;
using SQLULEN = std::uint64_t;
using SQLRETURN = SQLSMALLINT;
using SQLCHAR = unsigned char;
using SQLPOINTER = void*;
using SQLHANDLE = void*;
using SQLHENV = SQLHANDLE;
using SQLHDBC = SQLHANDLE;
using SQLHSTMT = SQLHANDLE;
using SQLHWND = void*;

inline constexpr SQLHANDLE SQL_NULL_HANDLE = nullptr;
inline constexpr SQLHENV SQL_NULL_HENV = nullptr;
inline constexpr SQLHDBC SQL_NULL_HDBC = nullptr;
inline constexpr SQLHSTMT SQL_NULL_HSTMT = nullptr;

// Completion codes.
inline constexpr SQLRETURN SQL_SUCCESS = 0;
inline constexpr SQLRETURN SQL_SUCCESS_WITH_INFO = 1;
inline constexpr SQLRETURN SQL_NO_DATA = 100;
inline constexpr SQLRETURN SQL_ERROR = -1;
inline constexpr SQLRETURN SQL_INVALID_HANDLE = -2;
constexpr bool SQL_SUCCEEDED(SQLRETURN rc) {
    return (rc & ~1) == 0;
}

// Handle types.
inline constexpr SQLSMALLINT SQL_HANDLE_ENV = 1;
inline constexpr SQLSMALLINT SQL_HANDLE_DBC = 2;
inline constexpr SQLSMALLINT SQL_HANDLE_STMT = 3;

// Attributes and their values.
inline constexpr SQLINTEGER SQL_ATTR_ODBC_VERSION = 200;
inline constexpr SQLINTEGER SQL_OV_ODBC2 = 2;
inline constexpr SQLINTEGER SQL_OV_ODBC3 = 3;
inline constexpr SQLINTEGER SQL_ATTR_AUTOCOMMIT = 102;
inline constexpr SQLINTEGER SQL_AUTOCOMMIT_OFF = 0;
inline constexpr SQLINTEGER SQL_AUTOCOMMIT_ON = 1;

// Driver completion of SQLDriverConnect: no window is ever shown, whichever is asked for.
inline constexpr SQLUSMALLINT SQL_DRIVER_NOPROMPT = 0;
inline constexpr SQLUSMALLINT SQL_DRIVER_COMPLETE = 1;

// Completion types of SQLEndTran.
inline constexpr SQLSMALLINT SQL_COMMIT = 0;
inline constexpr SQLSMALLINT SQL_ROLLBACK = 1;

// Parameters: input/output type, C value types, SQL parameter types, length/indicator values.
inline constexpr SQLSMALLINT SQL_PARAM_INPUT = 1;
inline constexpr SQLSMALLINT SQL_C_CHAR = 1;
inline constexpr SQLSMALLINT SQL_C_LONG = 4;
inline constexpr SQLSMALLINT SQL_C_FLOAT = 7;
inline constexpr SQLSMALLINT SQL_C_DOUBLE = 8;
inline constexpr SQLSMALLINT SQL_C_SLONG = -16;
inline constexpr SQLSMALLINT SQL_C_SBIGINT = -25;
inline constexpr SQLSMALLINT SQL_CHAR = 1;
inline constexpr SQLSMALLINT SQL_INTEGER = 4;
inline constexpr SQLSMALLINT SQL_REAL = 7;
inline constexpr SQLSMALLINT SQL_FLOAT = 6;
inline constexpr SQLSMALLINT SQL_DOUBLE = 8;
inline constexpr SQLSMALLINT SQL_VARCHAR = 12;
inline constexpr SQLSMALLINT SQL_LONGVARCHAR = -1;
inline constexpr SQLLEN SQL_NULL_DATA = -1;
inline constexpr SQLLEN SQL_NTS = -3;
inline constexpr SQLLEN SQL_NO_TOTAL = -4;

SQLRETURN SQLAllocHandle(SQLSMALLINT handleType, SQLHANDLE inputHandle, SQLHANDLE* outputHandle);
SQLRETURN SQLFreeHandle(SQLSMALLINT handleType, SQLHANDLE handle);
SQLRETURN SQLSetEnvAttr(SQLHENV env, SQLINTEGER attribute, SQLPOINTER value,
                        SQLINTEGER stringLength);
SQLRETURN SQLSetConnectAttr(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value,
                            SQLINTEGER stringLength);
// The completed string written back is the string given, cut to the buffer
// (SQL_SUCCESS_WITH_INFO, 01004, when it does not fit).
SQLRETURN SQLDriverConnect(SQLHDBC dbc, SQLHWND window, SQLCHAR* inString, SQLSMALLINT inLength,
                           SQLCHAR* outString, SQLSMALLINT outMax, SQLSMALLINT* outLength,
                           SQLUSMALLINT driverCompletion);
SQLRETURN SQLDisconnect(SQLHDBC dbc);
// On an environment: every connection of it.
SQLRETURN SQLEndTran(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT completionType);

// One statement per text; trailing blanks and semicolons are allowed. Parameters bound
// before stay bound.
SQLRETURN SQLPrepare(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length);
// Input parameters of the value types SQL_C_CHAR, SQL_C_LONG/SLONG, SQL_C_SBIGINT,
// SQL_C_FLOAT and SQL_C_DOUBLE. A number bound to a character parameter type reaches the
// database as its shortest decimal text, which the column's type then converts. A
// character value's length is its indicator, SQL_NTS for one ended by a zero byte (or
// a null indicator pointer), SQL_NULL_DATA for null.
SQLRETURN SQLBindParameter(SQLHSTMT stmt, SQLUSMALLINT parameterNumber, SQLSMALLINT inputOutputType,
                           SQLSMALLINT valueType, SQLSMALLINT parameterType, SQLULEN columnSize,
                           SQLSMALLINT decimalDigits, SQLPOINTER parameterValue,
                           SQLLEN bufferLength, SQLLEN* strLenOrInd);
SQLRETURN SQLExecute(SQLHSTMT stmt);
SQLRETURN SQLExecDirect(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length);
SQLRETURN SQLFetch(SQLHSTMT stmt);
// Target types SQL_C_CHAR (in pieces over successive calls when the buffer is short),
// SQL_C_SLONG/LONG and SQL_C_DOUBLE.
SQLRETURN SQLGetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT targetType, SQLPOINTER target,
                     SQLLEN bufferLength, SQLLEN* strLenOrInd);
SQLRETURN SQLGetDiagRec(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recordNumber,
                        SQLCHAR* sqlState, SQLINTEGER* nativeError, SQLCHAR* message,
                        SQLSMALLINT bufferLength, SQLSMALLINT* textLength);

}  // namespace odbcsqlite
