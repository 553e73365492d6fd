#pragma once
// What the result page and the report page read and write besides their widgets, reached
// through the ResultHost: the project's rows that decide a view (girder count, section
// change points, tendon strength), the reports of the program directory, and the shown
// grid's rows for the workbook export.

#include <QString>
#include <QVariant>
#include <string>

#include "main/views/GridWorkbook.h"

class QSqlQueryModel;

namespace vantry {
class ResultHost;
}

namespace vantry::views {

// 主梁片数 of 上构主跨横向信息 (0 without a row).
int GirderCount(ResultHost& host);

// Rows of the girder's longitudinal table (its section change points): kind 1 the edge
// girder's; kind 2 the middle girder's, or the edge girder's when 控制信息 says the sections
// are alike.
int SectionRowCount(ResultHost& host, int girderKind);

// 预应力钢束抗拉强度标准值 of 预应力筋设计 (MPa; 0 without a row).
double TendonFpk(ResultHost& host);

// The bytes of the open project's report of the kind (1 forces, 2 reinforcement) in the
// working directory, as the project's last computation wrote it (ReportOrigins.h). Throws
// std::runtime_error with the message for the user when there is none: never computed, or
// computed under another name (save as), or the file written since by a namesake project's
// computation (one file name in another folder).
std::string ProjectReportBytes(ResultHost& host, int reportKind);
// Its text (GBK read); throws as ProjectReportBytes.
QString LoadProjectReport(ResultHost& host, int reportKind);

// Copies the report of the kind to `target`, through a file beside it, so that a failed copy
// leaves a former file whole; an existing file in a folder where nothing can be made beside
// it is written over in place. Throws as ProjectReportBytes; returns false when the copy
// failed.
bool SaveProjectReport(ResultHost& host, int reportKind, const QString& target);

// A click on a column title of the grid showing `model`: sorts its query by that column,
// ascending, or descending when the sort in force is ascending (whichever column it is on),
// and keeps the titles the grid shows. The sort lasts until the model gets another query
// text. Nothing for a closed query or a column out of range.
void ToggleGridSort(ResultHost& host, QSqlQueryModel& model, int column);
// Forgets the sort of the model, for a query about to be replaced.
void ForgetGridSort(QSqlQueryModel& model);

// Field names and every row of the grid's query, values as stored; widths and font are the
// grid's to add.
GridExport GridExportOf(QSqlQueryModel& model);

// The text of a stored number in the general form of at most 15 significant digits, trailing
// zeros dropped, with a decimal point whatever the locale ("11217.861", "0.5", "30", "1e-07"):
// as the workbook and the diagrams write it. A double that needs 16 or 17 digits to read back
// exactly (0.1 + 0.2) is shown rounded to 15 ("0.3").
QString StoredNumberText(double value);
// What the result grid shows of a stored value and its workbook holds: a text as stored, an
// integer as an integer, a double by StoredNumberText, null as nothing.
QString StoredValueText(const QVariant& value);

}  // namespace vantry::views
