#pragma once
// What the provider's sources share among themselves: text and number helpers, the column
// types and stored values, preparing and binding statements, and the criteria of Find and
// Filter. For the AdoProvider*.cpp files only; nothing outside ado/ includes it.
//
// The provider's parts, one file each:
//   AdoProviderValues.cpp      texts, numbers, variant conversion (CoerceTo)
//   AdoProviderColumns.cpp     declared column types, stored values, the values columns show
//   AdoProviderConnection.cpp  test seams, object creation, Errors, Connection
//   AdoProviderStatements.cpp  preparing and binding statements, Parameters, Command
//   AdoProviderRecordset.cpp   opening and reading a recordset, columns, fields, binding
//   AdoProviderNavigation.cpp  the view, moving, positions, pages, Find, Filter, Sort
//   AdoProviderCriteria.cpp    the criteria of Find and Filter, the order of Sort
//   AdoProviderEdit.cpp        edits, Update, Delete, the batch, the writes to the table
//   AdoProviderPersist.cpp     the saved recordset's file

#include "ado/AdoProvider.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace adodb {

constexpr HRESULT adErrInvalidConnection = static_cast<HRESULT>(0x800A0E7Du);  // 3709

// ---- Texts and numbers ----------------------------------------------------------------------
[[noreturn]] void Raise(HRESULT hr, const std::string& what);
// ASCII letters to lower case; other bytes (UTF-8 included) stay.
std::string Lower(std::string s);
bool IEquals(const std::string& a, const std::string& b);
// Without blanks, tabs and line ends at either end.
std::string Trim(const std::string& s);
// Quotes a name taken from the schema as an SQL identifier.
std::string Quote(const std::string& name);
// The shortest text that reads back as the same double, in the C locale.
std::string ShortestDouble(double v);
// The whole text (blanks around allowed) as a number, in the C locale.
bool ParseNumber(const std::string& text, double& out);
bool IsIntegerKind(VARTYPE vt);
// The signed value of an integer-kind variant.
std::int64_t IntegerValue(const CVariant& v);
// A numeric variant's value (texts are not numbers here).
bool AsNumber(const CVariant& v, double& out);

// ---- Column types and stored values ---------------------------------------------------------
struct TypeInfo {
    DataTypeEnum type;
    long size;
    long attributes;
};

// The data type of a column from its declared type; adEmpty when the column has none (an
// expression), in which case the values decide.
TypeInfo TypeFromDeclared(const char* declared);
// The defined size of a column of a fixed-size type.
long FixedSizeOf(DataTypeEnum type);
// A stored value as it is: INTEGER as VT_I8, REAL as VT_R8, TEXT, BLOB as a byte array.
CVariant StoredValue(sqlite3_stmt* st, int i);
// The value of a column of this type from its stored value. A stored value that does not fit
// the declared type keeps a type that holds it unchanged (a text in a number column stays a
// text), so nothing read is altered.
CVariant ValueOf(DataTypeEnum type, const CVariant& s);
// The data type of an expression column, from its first value that is not null.
DataTypeEnum TypeOfValue(const CVariant& v);

// ---- Statements -----------------------------------------------------------------------------
struct StatementDeleter {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Binds a value to a statement's placeholder.
void Bind(sqlite3_stmt* st, int index, const CVariant& v);
// Prepares exactly one statement: a text with a second statement after the first is refused.
Statement PrepareOne(Connection& connection, const std::string& sql);
// Steps a statement that returns no rows (or whose rows are not wanted) to its end.
void StepToEnd(Connection& connection, sqlite3_stmt* st);
// A write refused before the database was asked: recorded as the connection's error, so
// that its error text tells this failure and not an earlier one.
[[noreturn]] void RaiseWrite(Connection& connection, const std::string& what);
// The quoted name of a table or view that exists (exact comparison of the name).
std::string QuoteKnownTable(Connection& connection, const std::string& name);

// ---- Criteria of Find and Filter: "column op value" joined by AND and OR --------------------
struct Clause {
    long column = 0;
    std::string op;  // = <> < > <= >= like
    CVariant literal;
};
struct Criteria {
    std::vector<std::vector<Clause>> anyOf;  // OR of ANDs
};

// Reads criteria over the recordset's columns; raises adErrInvalidArgument for a text that
// does not read and adErrItemNotFound for a column the recordset lacks.
Criteria ParseCriteria(const std::string& text, const Recordset& rs);
// Whether a row's values satisfy the criteria.
bool Matches(const std::vector<CVariant>& values, const Criteria& criteria);
// Order of values for Sort: nulls first, then numbers by value, then texts without regard
// to ASCII case.
int CompareValues(const CVariant& a, const CVariant& b);

}  // namespace adodb
