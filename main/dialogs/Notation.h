#pragma once
// The project notes (注释信息): bridge name, design organisation, calculator, checker and
// calculation date, all text, in one row.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <array>

namespace vantry {

// In the order of the dialog: 桥梁名称, 设计单位, 计算者, 复核者, 计算日期.
using NotationTexts = std::array<QString, 5>;
QString NotationColumn(int i);

// The first row's texts (empty for a table without a row); the date is not read: the
// dialog shows the present moment.
NotationTexts LoadNotation(QSqlDatabase db);
// The date and time in the form the input deck stores them (CalculationDateText).
QString DateTimeText(const QDateTime& moment);
// The texts as stored: an empty text becomes its column's name.
NotationTexts NotationForSave(const NotationTexts& texts);
// Replaces every row by one row of these texts (empty ones named as above), in one
// transaction. Returns what was stored. Throws DatabaseError, leaving the old rows.
NotationTexts SaveNotation(QSqlDatabase db, const NotationTexts& texts);

}  // namespace vantry
