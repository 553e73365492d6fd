#include "SettingsRows.h"

#include <QSqlRecord>

#include "ProjectDb.h"

namespace vantry {

const QString& ControlTable() {
    static const QString name = QStringLiteral("控制信息");
    return name;
}

ControlRow ReadControlRow(QSqlDatabase db) {
    const QSqlRecord row = FirstRow(db, ControlTable());
    return {TextField(row, QStringLiteral("结构类型")),
            TextField(row, QStringLiteral("计算信息")),
            TextField(row, QStringLiteral("边中梁截面是否相同")),
            TextField(row, QStringLiteral("边中梁配筋是否相同")),
            TextField(row, QStringLiteral("预应力构件")),
            TextField(row, QStringLiteral("预应力工艺"))};
}

}  // namespace vantry
