#pragma once
// Which project and which computation each report of the engines in the working directory
// comes from. The engines name a report by the project's base name alone, so two projects of
// one file name in two folders (方案一/桥.vty, 方案二/桥.vty) write the same report file, and
// each computation writes over the other's. The computation records, beside the reports, the
// project file, its 计算日期 and the report's content as the run left it; the report pages
// show, print and save a report only when all three are the open project's.

#include <QString>
#include <filesystem>
#include <string_view>

namespace vantry {

// The record, in the working directory: one section per report file name.
inline constexpr const char* kReportOriginsFile = "计算书来源.ini";

// A project's last computation: its file (as its connection names it, DatabaseFile) and the
// 计算日期 the run stored in 注释信息 and printed in the report.
struct ReportOrigin {
    QString project;
    QString computeDate;
};

// Before an engine that writes reportName starts: the report and its record go, so that
// whatever stands under the name afterwards is that engine's.
void ForgetReport(const std::filesystem::path& workDir, const QString& reportName);
// After it has ended, however: the report it wrote, if it wrote one, recorded as origin's.
void RecordReportOrigin(const std::filesystem::path& workDir, const QString& reportName,
                        const ReportOrigin& origin);
// Whether bytes, the content of the report file reportName read now, is what origin's
// computation wrote there.
bool IsReportOf(const std::filesystem::path& workDir, const QString& reportName,
                std::string_view bytes, const ReportOrigin& origin);

// What a report command says when the working directory holds no report of the open
// project's last computation (reportKind 1 the internal forces, any other the reinforcement).
QString NoReportText(const QString& projectFile, int reportKind);

}  // namespace vantry
