#pragma once
// How the engine database module turns a failed ODBC call into DatabaseError: the call's
// diagnostic records, joined. For the module's own sources.

#include <string>
#include <string_view>

#include "engines/common/odbcsqlite/OdbcSqlite.h"

namespace engine {

// The diagnostic records of a handle, joined into one text.
std::string Diagnostics(odbcsqlite::SQLSMALLINT handleType, odbcsqlite::SQLHANDLE handle);

// Throws DatabaseError "<what>失败(<diagnostics>)" unless rc is a success.
void Check(odbcsqlite::SQLRETURN rc, odbcsqlite::SQLSMALLINT handleType,
           odbcsqlite::SQLHANDLE handle, std::string_view what);

}  // namespace engine
