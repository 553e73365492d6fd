#include "ResultPage.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <string>

#include "main/project/InputBrowser.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "main/views/Reports.h"
#include "main/views/ResultHost.h"
#include "main/views/ResultNodes.h"
#include "platform/NumberText.h"

namespace vantry::views {

namespace {
// The sort is kept on the model: the query it sorts, the text it made of it, the sort.
constexpr const char* kSortedFrom = "sortedFrom";
constexpr const char* kSortedSql = "sortedSql";
constexpr const char* kSort = "sort";
}  // namespace

int GirderCount(ResultHost& host) {
    return ReadTransverseInfoRow(host.connection()).girderCount.toInt();
}

int SectionRowCount(ResultHost& host, int girderKind) {
    const QSqlDatabase db = host.connection();
    const QString& table = ListedStationTable(girderKind, ReadControlRow(db).sectionsAlike);
    const auto rows = SelectAll(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return rows.empty() ? 0 : rows.front().value(0).toInt();
}

double TendonFpk(ResultHost& host) {
    return ReadPrestressDesignRow(host.connection()).tensileStandard.toDouble();
}

QString LoadProjectReport(ResultHost& host, int reportKind) {
    return ReadReport(host.workDir() /
                      ReportFileName(host.projectBaseName(), reportKind).toStdString());
}

bool SaveProjectReport(ResultHost& host, int reportKind, const QString& target) {
    QFile source(QString::fromStdString(
        (host.workDir() / ReportFileName(host.projectBaseName(), reportKind).toStdString())
            .string()));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    QSaveFile out(target);
    // A folder where no scratch file can be made beside the target (one the user cannot
    // write to) still lets an existing file of the user's be written over in place.
    out.setDirectWriteFallback(true);
    return source.error() == QFile::NoError && out.open(QIODevice::WriteOnly) &&
           out.write(bytes) == bytes.size() && out.commit();
}

void ToggleGridSort(ResultHost& host, QSqlQueryModel& q, int column) {
    if (q.columnCount() == 0 || column < 0 || column >= q.columnCount())
        return;
    const QString shown = q.query().lastQuery();
    const bool sorted = q.property(kSortedSql).toString() == shown && !shown.isEmpty();
    const QString base = sorted ? q.property(kSortedFrom).toString() : shown;
    const QString current = sorted ? q.property(kSort).toString() : QString();
    const QString sort = NextSort(current, q.record().fieldName(column));
    // Keep the titles the grid shows (the input browser titles its columns).
    QStringList titles;
    for (int c = 0; c < q.columnCount(); ++c)
        titles << q.headerData(c, Qt::Horizontal).toString();
    LoadWholeQuery(q, host.connection(), SortedSql(base, sort));
    for (int c = 0; c < std::min<int>(titles.size(), q.columnCount()); ++c)
        q.setHeaderData(c, Qt::Horizontal, titles[c]);
    q.setProperty(kSortedFrom, base);
    q.setProperty(kSortedSql, q.query().lastQuery());
    q.setProperty(kSort, sort);
}

void ForgetGridSort(QSqlQueryModel& model) {
    model.setProperty(kSortedSql, QVariant());
}

GridExport GridExportOf(QSqlQueryModel& model) {
    while (model.canFetchMore())
        model.fetchMore();
    GridExport grid;
    for (int c = 0; c < model.columnCount(); ++c)
        grid.fieldNames << model.record().fieldName(c);
    for (int r = 0; r < model.rowCount(); ++r) {
        const QSqlRecord rec = model.record(r);
        std::vector<QVariant> row;
        for (int c = 0; c < rec.count(); ++c)
            row.push_back(rec.value(c));
        grid.rows.push_back(std::move(row));
    }
    return grid;
}

QString StoredNumberText(double value) {
    return QString::fromStdString(NumberToText(value, 15));
}

QString StoredValueText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return StoredNumberText(value.toDouble());
        case QMetaType::Int:
        case QMetaType::LongLong:
            return QString::number(value.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QString::number(value.toULongLong());
        default:
            return value.toString();
    }
}

}  // namespace vantry::views
