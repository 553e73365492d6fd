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
        const auto present = ColumnNames(db, tableName);
        for (const ColumnDef& column : table.columns) {
            const QString columnName = QString::fromStdString(column.name);
            // SQLite matches column names without regard to ASCII case.
            const bool has = std::any_of(present.begin(), present.end(), [&](const QString& p) {
                return p.compare(columnName, Qt::CaseInsensitive) == 0;
            });
            if (has)
                continue;
            Exec(db, QString::fromStdString(AddColumnSql(table, column)));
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
