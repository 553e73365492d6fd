#pragma once
// The section rows as the deck takes them, one rule for the deck writer and for the data
// check, which refuses before anything is written what the deck would make of them: a
// girder's change points in the order of their numbers, the 截面信息 row of a section type,
// the section type of the last change point and the flange the diaphragms' stiffness term is
// made of.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "main/project/SettingsRows.h"

namespace vantry {

// The query of every row of a table in the order its grid shows them: an item table by its
// first column (the key), then as stored; a settings table as stored.
QString ItemsInGridOrder(QSqlDatabase db, const QString& table);

// A girder's change points (上构主跨边梁纵向信息 or 上构主跨中梁纵向信息) in the order the deck
// writes them: by 截面变化点序号, then as stored (the grid's order).
std::vector<QSqlRecord> ChangePointsInOrder(QSqlDatabase db, const QString& stationTable);

// The node lines of a section type (第N类截面参数) in the order the deck writes them, bottom
// to top: by 变宽点序号, then as stored (the grid's order). A missing table is a database
// error.
std::vector<QSqlRecord> NodeLinesInOrder(QSqlDatabase db, int type);

// The section type of a girder's last change point in that order, from which on the girder
// keeps its section: the section at mid-span, where the change points end there as they must.
// 0 for a girder without change points.
int LastChangePointType(QSqlDatabase db, const QString& stationTable);

// The rows of 截面信息, read once, by section type: the first row of a type in the grid's
// order (by 截面类型编号, then as stored) is the one the deck takes; a type without a row of
// its number has none (the deck writes zeros for it). A missing table has no rows.
class SectionInfoRows {
  public:
    explicit SectionInfoRows(QSqlDatabase db);
    // The row of a section type, or null.
    const QSqlRecord* of(int type) const;
    // Its row in the grid, from 1; 0 for a type without a row.
    int gridRow(int type) const;
    // Every row in the grid's order.
    const std::vector<QSqlRecord>& rows() const { return rows_; }

  private:
    std::vector<QSqlRecord> rows_;
    std::map<int, size_t> first_;  // a type's first row, at its index in rows_
};

// The flange of the diaphragms' stiffness term: 翼缘平均厚度 of the 截面信息 row of the edge
// girder's last change point's section type (the section at mid-span).
struct DiaphragmFlange {
    double thickness = 0;  // t, m; 0 without a change point or a row of its type
    int sectionRow = 0;    // the 截面信息 row in the grid's order, from 1; 0 for none
};
// None where the deck gives the term as a fixed 1, leaving the diaphragm moments out: hollow
// slabs have no diaphragms, and girder weights given by the user need none.
std::optional<DiaphragmFlange> DiaphragmFlangeOf(QSqlDatabase db, const ControlRow& control,
                                                 const TorsionRow& torsion);

}  // namespace vantry
