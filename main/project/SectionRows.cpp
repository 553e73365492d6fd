#include "SectionRows.h"

#include <cmath>

#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/tables/InputTables.h"

namespace vantry {

QString ItemsInGridOrder(QSqlDatabase db, const QString& table) {
    const TableDef* def = FindInputTable(table.toStdString());
    const bool items =
        def != nullptr ? def->kind == TableKind::Items : table != SpecialVehicleTable();
    QString order = QStringLiteral("rowid");
    if (items) {
        const auto columns = ColumnNames(db, table);
        if (!columns.empty())
            order = QuoteIdentifier(columns.front()) + QStringLiteral(", rowid");
    }
    return QStringLiteral("Select * From %1 Order By %2").arg(QuoteIdentifier(table), order);
}

namespace {

// Every row of a table by its key, then as stored: the text of ItemsInGridOrder for a table
// whose first column is the key, so that a reader of both reads it once.
std::vector<QSqlRecord> byKey(QSqlDatabase db, const QString& table, const QString& key) {
    return SelectAll(db, QStringLiteral("Select * From %1 Order By %2, rowid")
                             .arg(QuoteIdentifier(table), QuoteIdentifier(key)));
}

}  // namespace

std::vector<QSqlRecord> ChangePointsInOrder(QSqlDatabase db, const QString& stationTable) {
    return byKey(db, stationTable, QStringLiteral("截面变化点序号"));
}

std::vector<QSqlRecord> NodeLinesInOrder(QSqlDatabase db, int type) {
    return byKey(db, QString::fromStdString(SectionNodeTableName(type)),
                 QStringLiteral("变宽点序号"));
}

int LastChangePointType(QSqlDatabase db, const QString& stationTable) {
    const auto points = ChangePointsInOrder(db, stationTable);
    return points.empty() ? 0 : IntField(points.back(), QStringLiteral("截面类型号"));
}

SectionInfoRows::SectionInfoRows(QSqlDatabase db) {
    if (!TableExists(db, SectionsTable()))
        return;
    rows_ = SelectAll(db, ItemsInGridOrder(db, SectionsTable()));
    const QString key = QStringLiteral("截面类型编号");
    for (size_t i = 0; i < rows_.size(); ++i) {
        // The deck looks a type up by its number: a key of that whole number, as SQLite
        // compares them; an empty key or one of another value is never found.
        const QVariant stored = rows_[i].value(key);
        if (stored.isNull())
            continue;
        bool ok = false;
        const double number = stored.toString().trimmed().toDouble(&ok);
        if (ok && number == std::floor(number) && std::fabs(number) < 1e9)
            first_.emplace(static_cast<int>(number), i);
    }
}

const QSqlRecord* SectionInfoRows::of(int type) const {
    const auto found = first_.find(type);
    return found == first_.end() ? nullptr : &rows_[found->second];
}

int SectionInfoRows::gridRow(int type) const {
    const auto found = first_.find(type);
    return found == first_.end() ? 0 : static_cast<int>(found->second) + 1;
}

std::optional<DiaphragmFlange> DiaphragmFlangeOf(QSqlDatabase db, const ControlRow& control,
                                                 const TorsionRow& torsion) {
    if (torsion.shape == QStringLiteral("空心板") ||
        control.calculation == QStringLiteral("用户输入上构梁重"))
        return std::nullopt;
    DiaphragmFlange flange;
    if (ChangePointsInOrder(db, EdgeStationsTable()).empty())
        return flange;
    const SectionInfoRows sections(db);
    const int type = LastChangePointType(db, EdgeStationsTable());
    if (const QSqlRecord* row = sections.of(type)) {
        flange.thickness = DoubleField(*row, QStringLiteral("翼缘平均厚度"));
        flange.sectionRow = sections.gridRow(type);
    }
    return flange;
}

}  // namespace vantry
