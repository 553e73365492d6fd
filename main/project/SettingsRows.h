#pragma once
// The one-row settings tables read in many places, each read in one place. The first row is
// read: a table without a row reads as empty texts and null values; a missing table throws
// DatabaseError as FirstRow does; a row without one of the columns throws DatabaseError
// naming table and column, except the columns that older files lack until their dialog or
// the open adds them, which read as null (FieldValue).

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace vantry {

// The row of "控制信息": the design code, the kind of girder and what the run computes.
struct ControlRow {
    QString code;           // 采用规范: "2004桥梁规范" or "85桥梁规范"
    QString structureType;  // 结构类型: "预应力混凝土结构" or "钢筋混凝土结构"
    QString calculation;    // 计算信息: design or check of the tendons, or given weights
    QString method;         // 预应力工艺: "后张法" or "先张法"
    QString member;         // 预应力构件: "A类构件" or "全预应力构件"
    QString sectionsAlike;  // 边中梁截面是否相同: "相同" or "不同"
    QString reinforcementAlike;  // 边中梁配筋是否相同: "相同" or "不同"
    // The numbers as stored (null when empty), for the checks that tell an empty value from
    // a text that is no number.
    QVariant importance;  // 结构重要性系数 γ0
    QVariant frequency;   // 简支梁结构基频 (Hz), stored by the computation
    QVariant impact;      // 汽车荷载冲击系数 1 + μ, stored by the computation

    // γ0 as a number: 0 for an empty value.
    double importanceFactor() const { return importance.toDouble(); }
};

const QString& ControlTable();  // "控制信息"
ControlRow ReadControlRow(QSqlDatabase db);
// The same from a first row already read with "select *" (an empty record: no row).
ControlRow ControlRowOf(const QSqlRecord& row);

}  // namespace vantry
