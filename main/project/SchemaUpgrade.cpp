#include "SchemaUpgrade.h"

#include "ProjectDb.h"
#include "main/tables/InputTables.h"

namespace vantry {

std::vector<AddedColumn> AddMissingColumns(QSqlDatabase db) {
    std::vector<AddedColumn> added;
    for (const TableDef& table : InputTables()) {
        const QString tableName = QString::fromStdString(table.name);
        if (!TableExists(db, tableName))
            continue;
        for (const ColumnDef& column : table.columns) {
            const QString columnName = QString::fromStdString(column.name);
            if (AddColumnIfMissing(db, tableName, columnName,
                                   QString::fromStdString(column.declType)))
                added.push_back({tableName, columnName});
        }
    }
    return added;
}

std::vector<AddedColumn> UpgradeProjectSchema(QSqlDatabase db) {
    std::vector<AddedColumn> added;
    InTransaction(db, [&] { added = AddMissingColumns(db); });
    return added;
}

}  // namespace vantry
