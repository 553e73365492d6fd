#include "SchemaUpgrade.h"

#include "ProjectDb.h"
#include "main/project/SettingsRows.h"

namespace vantry {

std::vector<AddedColumn> AddMissingColumns(QSqlDatabase db) {
    std::vector<AddedColumn> added;
    // The two columns of the control row that the computation fills. The other columns that
    // older files lack are added by the dialogs that write them; a column missing otherwise
    // is named by the data check and refused by a computation.
    const QString& table = ControlTable();
    if (!TableExists(db, table))
        return added;
    for (const char* column : {"简支梁结构基频", "汽车荷载冲击系数"}) {
        const QString name = QString::fromUtf8(column);
        if (AddColumnIfMissing(db, table, name, QStringLiteral("double")))
            added.push_back({table, name});
    }
    return added;
}

std::vector<AddedColumn> UpgradeProjectSchema(QSqlDatabase db) {
    std::vector<AddedColumn> added;
    InTransaction(db, [&] { added = AddMissingColumns(db); });
    return added;
}

}  // namespace vantry
