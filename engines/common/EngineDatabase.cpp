#include "engines/common/EngineDatabase.h"

namespace engine {

std::string DropTableSql(std::string_view tableName) {
    return "Drop Table If Exists " + QuoteName(TrimTrailingBlanks(tableName));
}

void RecreateTable(Database& db, const TableDefinition& table) {
    // Inside the run's transaction: a failure further on rolls the drop back with it.
    try {
        db.execute(DropTableSql(table.name));
        db.execute(CreateTableSql(table));
    } catch (const DatabaseError& e) {
        throw DatabaseError("不能重建结果表 " + table.name + ": " + e.what());
    }
}

const TableDefinition& DefineResultTable(Database& db, const ResultCatalogue& catalogue,
                                         std::string_view tableName) {
    std::string wanted = TrimTrailingBlanks(tableName);
    for (const TableDefinition& table : catalogue) {
        if (TrimTrailingBlanks(table.name) == wanted) {
            RecreateTable(db, table);
            return table;
        }
    }
    throw EngineError("没有名为 " + wanted + " 的结果表");
}

}  // namespace engine
