#pragma once
// The one-row settings tables read in many places, each read in one place. A missing row
// or column reads as an empty text, as FirstRow and TextField do.

#include <QSqlDatabase>
#include <QString>

namespace vantry {

// The row of "控制信息": the kind of girder and what the run computes.
struct ControlRow {
    QString structureType;       // 结构类型: "预应力混凝土" or "钢筋混凝土"
    QString calculation;         // 计算信息: design or check of the tendons
    QString sectionsAlike;       // 边中梁截面是否相同
    QString reinforcementAlike;  // 边中梁配筋是否相同
    QString prestressMember;  // 预应力构件: "全预应力构件" or a partly prestressed kind
    QString tendonMethod;     // 预应力工艺: "后张法" or "先张法"
};

const QString& ControlTable();  // "控制信息"
ControlRow ReadControlRow(QSqlDatabase db);

}  // namespace vantry
