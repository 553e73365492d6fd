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

// Adds the missing columns inside the caller's transaction and returns them in the order
// added. Tables the file does not hold are left to the code that reads them. Throws
// DatabaseError. The set-up after an open runs it in the transaction of the whole load, so
// that a file that then fails to load keeps its bytes.
std::vector<AddedColumn> AddMissingColumns(QSqlDatabase db);
// The same in a transaction of its own.
std::vector<AddedColumn> UpgradeProjectSchema(QSqlDatabase db);

}  // namespace vantry
