#pragma once
// The engine database module: the settings read at start, the one ODBC connection of an
// engine run, the re-creation of result tables from a catalogue, and prepared inserts whose
// parameters are bound once and refilled for every row. The ODBC calls are carried out on
// the project's SQLite file by engines/common/odbcsqlite, without driver manager or driver.
//
// Every ODBC return code is checked; a failure throws DatabaseError with the call's
// diagnostic. Autocommit is off and a run is one transaction: every drop, create and row of
// the run's result tables is committed once, by DisconnectDatabase at the end of a successful
// run. A run that fails never disconnects; the connection's end rolls all of it back, so
// the project keeps the result tables it had before the run.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engines/common/EngineError.h"
#include "engines/common/ResultCatalogue.h"

namespace engine {

// ---------------------------------------------------------------- settings

// The three values of Girdova.ini that the engines read. A key missing from an existing
// file reads as "None".
struct IniPaths {
    std::string workingDirectory;  // section "Current Directory", key "CurrentDir"
    std::string inputDataFile;     // "Current Data File"/"InputDataFile": read, not used
    std::string databasePath;      // "Current Database File"/"CurrentDatabaseFile"
};

inline constexpr std::string_view kMissingSetting = "None";

// The largest settings file read: five keys of paths (at most 4096 bytes each on Linux)
// and their section lines.
inline constexpr std::uintmax_t kMaxSettingsFileSize = 64 * 1024;

// Reads the settings file and makes the working directory the current directory (a working
// directory of "None" leaves it unchanged). A missing settings file, one larger than
// kMaxSettingsFileSize, or a working directory that cannot be entered, throws EngineError.
IniPaths ReadIniPaths(const std::filesystem::path& settingsFile);
// The same with the engines' settings file (vantry::EngineSettingsFile()).
IniPaths ReadIniPaths();

// The project base name: the file name of the project path (after its last '/' or '\')
// less its last four characters, the extension ".vty". Reports are named from it.
std::string ProjectBaseName(std::string_view databasePath);

// ---------------------------------------------------------------- connection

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
    void rollback();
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

// ---------------------------------------------------------------- result tables

// The tables and their definitions: engines/common/ResultCatalogue.h.
std::string DropTableSql(std::string_view tableName);

// Drops the table if it exists and creates it empty from the definition, inside the run's
// transaction.
void RecreateTable(Database& db, const TableDefinition& table);

// Looks the name up in the catalogue (trailing blanks ignored), re-creates the table and
// returns its definition. A name outside the catalogue throws EngineError.
const TableDefinition& DefineResultTable(Database& db, const ResultCatalogue& catalogue,
                                         std::string_view tableName);

// ---------------------------------------------------------------- prepared inserts

// A real cut to `decimals` decimals toward zero. The cut is of the value the single-precision
// number stands for, not of its binary expansion: the shortest decimal that reads back as the
// float (7.7 for the float nearest 7.7, 7.69999980926...), and for a computed value with
// more than the 7 significant digits a float carries, that decimal rounded to 7 digits where
// the rounding lies at least two places below the last decimal kept (7.6999998 gives 7.7).
// Then the decimals beyond `decimals` are dropped toward zero: 7.7f gives 7.7, 0.22f 0.22,
// 7.6994 gives 7.699, -7.7 gives -7.7. The result is kept in single precision. A value that
// is not a number, or whose cut value times 10^d lies outside the 32-bit range (the tables'
// field width), throws EngineError.
float TruncateTowardZero(float value, int decimals);

// The double stored for a single-precision value: the shortest decimal text of the float
// read back as a double, so 0.699f is stored as 0.699 and not as 0.699000012874603.
double StoredReal(float value);

enum class ParamKind { Text, Real, Integer };

// INSERT INTO [table] VALUES (?,...,?), prepared once with one parameter per kind, bound
// once to a row buffer. For every row: set each parameter, then execute. Texts are stored
// without trailing blanks; reals are cut by TruncateTowardZero(value, realDecimals).
// The rows belong to the run's transaction; finish() frees the statement after the last row.
class PreparedInsert {
  public:
    PreparedInsert(Database& db, std::string_view tableName, std::vector<ParamKind> kinds,
                   int realDecimals);
    ~PreparedInsert();
    PreparedInsert(const PreparedInsert&) = delete;
    PreparedInsert& operator=(const PreparedInsert&) = delete;

    // Parameter numbers count from 1 in the table's column order.
    void setText(int param, std::string_view text);
    void setReal(int param, float value);
    void setInteger(int param, int value);
    void execute();
    void finish();

    int rowsWritten() const { return rows_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> p_;
    int rows_ = 0;
};

}  // namespace engine
