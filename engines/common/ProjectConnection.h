#pragma once
// The one connection of an engine run to the project database, through ODBC's calls, which
// engines/common/odbcsqlite carries out on the project's SQLite file (no driver manager, no
// driver).
//
// Every return code is checked; a failure throws DatabaseError with the call's diagnostic.
// Autocommit is off and a run is one transaction, committed by DisconnectDatabase at the end
// of a successful run. A run that fails never disconnects; the connection's end rolls all of
// it back, so the project keeps what it had before the run.

#include <memory>
#include <string>
#include <string_view>

#include "engines/common/EngineError.h"

namespace engine {

// Driver=SQLite3;Database=file:<name>?mode=rw;Timeout=5000; with "%;?#{}" and control
// bytes of the name percent-encoded and all other bytes as they are: nothing in the name can
// end the value early, and a missing file is never created. Timeout is the busy timeout in
// milliseconds.
std::string ConnectionString(std::string_view databaseName);

class Database {
  public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection with autocommit off, the one place the commit mode is set.
    // Throws DatabaseError.
    void connect(const std::string& connectionString);
    bool connected() const;
    // Runs one statement (no parameters) on a statement of its own.
    void execute(std::string_view sql);
    // Runs one query and returns a column (from 1) of its first row as text; "" when there
    // is no row or the value is null.
    std::string queryText(std::string_view sql, int column);
    void commit();
    // Commits what is open, disconnects and frees the handles. Throws DatabaseError.
    void disconnect();
    // Destroying a connection that is still open rolls back what it has not committed.

    // For PreparedInsert.
    void* connectionHandle() const;

  private:
    struct Handles;
    std::unique_ptr<Handles> h_;
};

// Opens the project database. A path of "None", or a file that does not exist, throws
// DatabaseError naming it. The path may hold any byte a file name may; a full path longer
// than SQLite opens (kSqlitePathLimit) fails saying so. After connecting, the
// file the connection has open must be the one named (the same file, not a namesake) and
// hold the project's input tables, else the connection is closed and DatabaseError thrown.
void ConnectDatabase(Database& db, const std::string& databasePath);
// Commits the run's one transaction, disconnects and frees the connection.
void DisconnectDatabase(Database& db);

}  // namespace engine
