#pragma once
// Calculation reports: their file names, reading them (GBK text) and printing them page by
// page. Plain logic apart from the print job, which paints on any QPagedPaintDevice.

#include <QFont>
#include <QString>
#include <QStringList>
#include <filesystem>

class QPagedPaintDevice;

namespace vantry::views {

// Report file names from the project base name (ProjectBaseName of
// main/project/ProjectFiles.h): kind 1 the internal-force report, any other the reinforcement
// report.
QString ReportFileName(const QString& baseName, int reportKind);

// The report's text, read as GBK. Throws std::runtime_error with a message for the user when
// the file is missing or cannot be read.
QString ReadReport(const std::filesystem::path& path);

// Print layout in device units: lines start at the top of a page, one every 200 units, and
// a page holds the whole lines that end above its height less 200.
constexpr int kReportMargin = 200;
constexpr int kReportLinePitch = 200;
int LinesPerPage(int pageHeight);

// Characters that take two columns of a report: every one GBK stores in two bytes.
bool IsDoubleWidth(QChar c);
// The fixed-pitch font reports print in, sized to the line pitch.
QFont ReportPrintFont();

// Prints the lines on as many pages as they need; the left margin and the bottom margin are
// 200 device units; blank lines after the last text are left out. Returns the number of
// pages.
int PrintReportLines(const QStringList& lines, QPagedPaintDevice& device);

}  // namespace vantry::views
