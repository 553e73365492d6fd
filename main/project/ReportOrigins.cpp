/*
 * Keeps an ini file in the working directory with one section per report file name and three keys:
 * the project, its compute date, and the SHA-256 hex digest of the report's bytes. The calls go in
 * order: ForgetReport before an engine runs, RecordReportOrigin after it ends, and IsReportOf
 * whenever a report is to be shown. A report passes only if all three stored values match, so one
 * overwritten by another project of the same base name fails.
 */
#include "ReportOrigins.h"

#include <QCryptographicHash>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/IniFile.h"

namespace vantry {
namespace {
constexpr std::string_view kProject = "项目";
constexpr std::string_view kComputeDate = "计算日期";
constexpr std::string_view kContent = "内容";  // SHA-256 of the report's bytes, in hex

IniFile Origins(const std::filesystem::path& workDir) {
    return IniFile(workDir / kReportOriginsFile);
}

// toHex gives 64 lowercase hex digits for SHA-256, and IsReportOf compares them as text with what
// RecordReportOrigin stored.
std::string Digest(std::string_view bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::filesystem::path ReportPath(const std::filesystem::path& workDir, const QString& name) {
    return workDir / name.toStdString();
}
}  // namespace

void ForgetReport(const std::filesystem::path& workDir, const QString& reportName) {
    std::error_code ec;
    // A missing file or a failed removal is passed over through ec, and no exception is thrown.
    std::filesystem::remove(ReportPath(workDir, reportName), ec);
    const std::string section = reportName.toStdString();
    // Writes only when the section has a content key, so a report that was never recorded does not
    // create a section.
    if (Origins(workDir).find(section, kContent)) {
        // The keys are blanked rather than removed, and IsReportOf treats an empty digest as no
        // record.
        const std::array<IniFile::Value, 3> none = {
            {{section, kProject, ""}, {section, kComputeDate, ""}, {section, kContent, ""}}};
        Origins(workDir).writeStrings(none);
    }
}

void RecordReportOrigin(const std::filesystem::path& workDir, const QString& reportName,
                        const ReportOrigin& origin) {
    std::ifstream in(ReportPath(workDir, reportName), std::ios::binary);
    // When the engine wrote no report, the blank record left by ForgetReport stays, so IsReportOf
    // fails.
    if (!in)
        return;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad())
        return;
    const std::string section = reportName.toStdString();
    const std::string project = origin.project.toStdString();
    const std::string date = origin.computeDate.toStdString();
    const std::string digest = Digest(bytes);
    const std::array<IniFile::Value, 3> values = {
        {{section, kProject, project}, {section, kComputeDate, date}, {section, kContent, digest}}};
    // A record that cannot be written leaves the report unshown, never another's shown.
    Origins(workDir).writeStrings(values);
}

bool IsReportOf(const std::filesystem::path& workDir, const QString& reportName,
                std::string_view bytes, const ReportOrigin& origin) {
    const std::string section = reportName.toStdString();
    const std::array<IniFile::Value, 3> wanted = {
        {{section, kProject, ""}, {section, kComputeDate, ""}, {section, kContent, ""}}};
    // readStrings returns the values in the order asked for: project, date, content, each "" when
    // absent.
    const auto stored = Origins(workDir).readStrings(wanted);
    // The empty-digest check comes first, so a blank record never matches, even for an origin
    // whose project and date are empty.
    return !stored[2].empty() && stored[0] == origin.project.toStdString() &&
           stored[1] == origin.computeDate.toStdString() && stored[2] == Digest(bytes);
}

QString NoReportText(const QString& projectFile, int reportKind) {
    return QStringLiteral(
               "项目 %1 没有上次计算的%2。\n"
               "计算书由本项目的下一次计算（“简支梁计算”，F5）生成。")
        .arg(projectFile,
             reportKind == 1 ? QStringLiteral("内力计算书") : QStringLiteral("配筋计算书"));
}

}  // namespace vantry
