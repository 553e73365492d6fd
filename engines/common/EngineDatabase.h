#pragma once
// The engine database module: the settings read at start (SettingsAndWorkingDirectory.h),
// the one connection of an engine run (ProjectConnection.h), the re-creation of result
// tables from a catalogue (below), the cut of stored reals (DecimalCut.h) and prepared
// inserts whose parameters are bound once and refilled for every row (PreparedInsert.h).

#include <string>
#include <string_view>

#include "engines/common/DecimalCut.h"
#include "engines/common/EngineError.h"
#include "engines/common/PreparedInsert.h"
#include "engines/common/ProjectConnection.h"
#include "engines/common/ResultCatalogue.h"
#include "engines/common/SettingsAndWorkingDirectory.h"

namespace engine {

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

}  // namespace engine
