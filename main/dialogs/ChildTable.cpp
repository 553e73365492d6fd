/*
 * Describes each kind of child table and brings such a table to a requested row count.
 * ChildTableFor turns the caption of the parent's count column into a layout: table name, key
 * column, column list, grid titles and row limit. PrepareChildTable and
 * PrepareChildTableInTransaction then create the table, or renumber its keys 1..k in key order,
 * and append or delete rows. FilledChildRowsDeleted lists, before that runs, the keys of rows that
 * would go while holding data. It orders rows exactly as the renumbering does, so the warning and
 * the deletion agree. AnchorDistancesValid scans a tendon layer table on its own.
 */
#include "ChildTable.h"

#include <QSqlRecord>

#include "DialogConventions.h"
#include "engines/common/DeckRecords.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/tables/InputTables.h"

namespace vantry {

namespace {
// The column-list constants are string_views, so the length is passed explicitly rather than
// relying on a terminating null.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

ChildTableLayout ChildTableFor(const QString& kind, int key, int girderMode) {
    ChildTableLayout layout;
    // The table name comes from the section type's key; the empty titles keep their column names,
    // and the third column (index 2) is hidden in the grid.
    if (kind == QStringLiteral("组合后节线数")) {
        layout.table = QString::fromStdString(SectionNodeTableName(key));
        layout.keyColumn = QStringLiteral("变宽点序号");
        layout.columns = fromView(kSectionNodeColumns);
        layout.titles = {QString(), QStringLiteral("节线宽度(m)"), QString(),
                         QStringLiteral("至截面下缘高度(m)")};
        layout.hiddenColumns = {2};
        layout.maxRows = engine::deck::kMaxNodeLines;
    } else if (kind == AxleTable()) {
        layout.table = AxleTable();  // one table for every special vehicle
        layout.keyColumn = QStringLiteral("编号");
        layout.columns = fromView(kAxleTableColumns);
        layout.maxRows = engine::deck::kMaxSpecialAxles;
    } else if (kind == QStringLiteral("本层钢束总数") && (girderMode == 1 || girderMode == 2)) {
        layout.table = QString::fromStdString(girderMode == 1 ? EdgeLayerTableName(key)
                                                              : MiddleLayerTableName(key));
        layout.keyColumn = QStringLiteral("本层钢束编号");
        layout.columns = fromView(kLayerTableColumns);
        layout.titles = {QString(), QStringLiteral("左锚点至支点距离(m)"),
                         QStringLiteral("钢束面积(m^2)"), QStringLiteral("孔道面积(m^2)")};
        layout.maxRows = engine::deck::kMaxTendons;
    } else {
        throw DialogError(QStringLiteral("未知的子表类型: %1 (模式 %2)").arg(kind).arg(girderMode));
    }
    // A key below 1 makes no table name of the known set.
    CheckedTableName(layout.table);
    return layout;
}

void PrepareChildTable(QSqlDatabase db, const ChildTableLayout& layout, int rowCount) {
    InTransaction(db, [&] { PrepareChildTableInTransaction(db, layout, rowCount); });
}

void PrepareChildTableInTransaction(QSqlDatabase db, const ChildTableLayout& layout, int rowCount) {
    if (rowCount < 0)
        throw DialogError(QStringLiteral("%1的行数不能小于0: %2").arg(layout.table).arg(rowCount));
    // A count mistyped by some zeros would add rows for minutes, or for ever, with no way to
    // stop; no engine reads more than maxRows of them.
    if (rowCount > layout.maxRows)
        throw DialogError(QStringLiteral("%1的行数应在0到%2之间，而不是%3")
                              .arg(layout.table)
                              .arg(layout.maxRows)
                              .arg(rowCount));
    // The name passes the whitelist before it is quoted into SQL text; the key column is only
    // quoted.
    const QString t = QuoteIdentifier(CheckedTableName(layout.table));
    const QString key = QuoteIdentifier(layout.keyColumn);
    // A new table gets rows holding only keys 1..rowCount; a rowCount of 0 leaves it created but
    // empty.
    if (!TableExists(db, layout.table)) {
        Exec(db, QStringLiteral("Create Table %1 %2").arg(t, layout.columns));
        for (int i = 1; i <= rowCount; ++i)
            Exec(db, QStringLiteral("Insert Into %1 (%2) Values (?)").arg(t, key), {i});
        return;
    }
    // Rows in key order; rows without a key after the others.
    const auto rows = SelectAll(
        db, QStringLiteral("Select rowid, %1 From %2 Order By %1 Is Null, %1, rowid").arg(key, t));
    const int count = static_cast<int>(rows.size());
    // Row i in that order must carry key i+1; only rows that differ are updated. Example: keys 2,
    // 5, null become 1, 2, 3, while keys already 1, 2, 3 cause no write.
    for (int i = 0; i < count; ++i) {
        const QVariant k = rows[i].value(1);
        if (k.isNull() || k.toLongLong() != i + 1)
            Exec(db, QStringLiteral("Update %1 Set %2 = ? Where rowid = ?").arg(t, key),
                 {i + 1, rows[i].value(0)});
    }
    // Runs only when the table had fewer rows than asked: adds keys count+1..rowCount.
    for (int i = count + 1; i <= rowCount; ++i)
        Exec(db, QStringLiteral("Insert Into %1 (%2) Values (?)").arg(t, key), {i});
    // After renumbering the keys are exactly 1..count, so deleting keys above rowCount leaves
    // rowCount rows. Example: 5 rows and rowCount 3 delete keys 4 and 5.
    if (count > rowCount)
        Exec(db, QStringLiteral("Delete From %1 Where %2 > ?").arg(t, key), {rowCount});
}

QStringList FilledChildRowsDeleted(QSqlDatabase db, const ChildTableLayout& layout, int rowCount) {
    // Counts PrepareChildTable would reject give an empty list here instead of an exception, so
    // the caller's own check reports them.
    if (rowCount < 0 || rowCount > layout.maxRows || !TableExists(db, layout.table))
        return {};
    const QString t = QuoteIdentifier(CheckedTableName(layout.table));
    const QString key = QuoteIdentifier(layout.keyColumn);
    // The order PrepareChildTable numbers the rows in; those after the first rowCount go.
    return KeysOfRowsGoingWithValues(
        db, layout.table, layout.keyColumn,
        [&](const QString& holdsValue) {
            // Limit -1 Offset rowCount skips the rows that would be kept and returns all the rest.
            // The keys shown are the stored ones, before any renumbering.
            return QStringLiteral(
                       "Select %1, %2 From %3 Order By %1 Is Null, %1, rowid Limit -1 Offset ?")
                .arg(key, holdsValue, t);
        },
        {rowCount});
}

bool AnchorDistancesValid(QSqlDatabase db, const QString& table) {
    for (const auto& r : SelectAll(
             db, QStringLiteral("Select * From %1").arg(QuoteIdentifier(CheckedTableName(table)))))
        if (DoubleField(r, QStringLiteral("左锚点至支点距离")) > 0)
            return false;
    return true;
}

}  // namespace vantry
