#pragma once
// Brings a project file up to the current input tables: every column that a table of the
// current definition has and the file's table lacks is added at the end of that table.
// Files written by older versions lack, for instance, 简支梁结构基频 and 汽车荷载冲击系数.

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace vantry {

struct AddedColumn {
    QString table;
    QString column;
    bool operator==(const AddedColumn&) const = default;
};

// Adds the missing columns, all in one transaction, and returns them in the order added.
// Tables the file does not hold are left to the code that reads them. Throws DatabaseError.
std::vector<AddedColumn> UpgradeProjectSchema(QSqlDatabase db);

}  // namespace vantry
