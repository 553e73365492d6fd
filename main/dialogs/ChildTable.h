#pragma once
// Child tables: tables whose rows belong to one row (or one value) of a parent dialog, named
// from a pattern and the parent row's key. The kind is the caption of the parent's count
// column: "组合后节线数" (node lines of a section type), "特载轴位个数" (axles of the special
// vehicle), "本层钢束总数" (tendons of one layer of the edge or middle girder).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace vantry {

struct ChildTableLayout {
    QString table;      // e.g. 第3类截面参数
    QString keyColumn;  // the column that numbers the rows
    QString columns;    // declared column list used when the table is created
    // Grid titles by position (0 = first column); an empty title keeps the column name.
    std::vector<QString> titles;
    std::vector<int> hiddenColumns;
    // The most rows the engines read from such a table.
    int maxRows = 0;
};

// The child table of that kind for the parent row's key and the girder mode (1 edge,
// 2 middle; only "本层钢束总数" uses it). An unknown kind or mode throws DialogError.
ChildTableLayout ChildTableFor(const QString& kind, int key, int girderMode);

// Makes sure the table exists with exactly rowCount rows keyed 1..rowCount, in one
// transaction: a missing table is created with its column list and gets rows holding only
// their key; an existing table keeps its rows in key order, renumbered 1..k when its keys
// are not that already, and then gets rows k+1..rowCount or loses the rows with the largest
// keys. Nothing is written when the table already holds rows keyed 1..rowCount. A negative
// count, or one above the layout's maxRows, throws DialogError.
void PrepareChildTable(QSqlDatabase db, const ChildTableLayout& layout, int rowCount);
// The same inside a transaction the caller holds, so that a table and the count that numbers
// its rows are written together.
void PrepareChildTableInTransaction(QSqlDatabase db, const ChildTableLayout& layout, int rowCount);

// The rows PrepareChildTable(db, layout, rowCount) would delete, when one of them holds a
// value besides its key: their stored keys in the table's key order (an empty key as an
// empty text). Empty when the table does not exist, when rowCount is not below its row
// count or outside what PrepareChildTable takes, or when every such row holds only its key.
QStringList FilledChildRowsDeleted(QSqlDatabase db, const ChildTableLayout& layout, int rowCount);

inline const QString kAnchorDistancePositive =
    QStringLiteral("后张法构件左锚点至支点距离不能大于0!");
// Whether every tendon of a layer table has 左锚点至支点距离 of at most 0 (empty passes).
bool AnchorDistancesValid(QSqlDatabase db, const QString& table);

}  // namespace vantry
