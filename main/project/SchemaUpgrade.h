#pragma once
// Brings an older project file up to the current schema: the columns 简支梁结构基频 and
// 汽车荷载冲击系数 of 控制信息, which the computation fills, are added at the end of that
// table when the file lacks them.

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace vantry {

struct AddedColumn {
    QString table;
    QString column;
    bool operator==(const AddedColumn&) const = default;
};

// Adds the missing ones inside the caller's transaction and returns them in the order
// added. A file without 控制信息 is left to the code that reads it. Throws
// DatabaseError. The set-up after an open runs it in the transaction of the whole load, so
// that a file that then fails to load keeps its bytes.
std::vector<AddedColumn> AddMissingColumns(QSqlDatabase db);
// The same in a transaction of its own.
std::vector<AddedColumn> UpgradeProjectSchema(QSqlDatabase db);

}  // namespace vantry
