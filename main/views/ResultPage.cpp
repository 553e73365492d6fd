#include "ResultPage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include "main/project/InputBrowser.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ReportOrigins.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "main/views/Reports.h"
#include "main/views/ResultHost.h"
#include "main/views/ResultNodes.h"
#include "platform/Gbk.h"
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

std::string ProjectReportBytes(ResultHost& host, int reportKind) {
    const QString name = ReportFileName(host.projectBaseName(), reportKind);
    const std::filesystem::path path = host.workDir() / name.toStdString();
    const QSqlDatabase db = host.connection();
    const QString project = DatabaseFile(db);
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in && std::filesystem::exists(path, ec))
        throw std::runtime_error(
            QStringLiteral("读计算书文件出错: %1").arg(FromPath(path)).toStdString());
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad())
        throw std::runtime_error(
            QStringLiteral("读计算书文件出错: %1").arg(FromPath(path)).toStdString());
    // A file under the project's report name may be a namesake project's (one file name in
    // another folder), or this project's from before it was put back or copied: only the
    // report its own last computation wrote is this project's.
    if (!in || !IsReportOf(host.workDir(), name, bytes, {project, ReadNotesRow(db).computeDate}))
        throw std::runtime_error(NoReportText(project, reportKind).toStdString());
    return bytes;
}

QString LoadProjectReport(ResultHost& host, int reportKind) {
    return QString::fromStdString(GbkToUtf8Lossy(ProjectReportBytes(host, reportKind)));
}

bool SaveProjectReport(ResultHost& host, int reportKind, const QString& target) {
    const std::string report = ProjectReportBytes(host, reportKind);
    const QByteArray bytes(report.data(), static_cast<qsizetype>(report.size()));
    QSaveFile out(target);
    errno = 0;
    if (out.open(QIODevice::WriteOnly))
        return out.write(bytes) == bytes.size() && out.commit();
    // A folder where no scratch file can be made beside the target (one the user may not
    // change, by its permissions or marked immutable) still lets an existing file of the
    // user's be written over in place.
    const int why = errno;
    if ((why != EACCES && why != EPERM) || !QFileInfo(target).isFile())
        return false;
    QFile direct(target);
    if (!direct.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        direct.write(bytes) != bytes.size() || !direct.flush())
        return false;
    direct.close();
    return direct.error() == QFile::NoError;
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
