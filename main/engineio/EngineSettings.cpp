// Girdova.ini, the tension batch files ZL.out and ZL1.out, and the read-back of cjxs.out.

#include "EngineSettings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "main/engineio/DeckText.h"
#include "main/engineio/DeckValues.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

namespace vantry::engineio {
namespace {

// One tension batch file: the largest batch (at least 1), then one batch per tendon in the
// deck's tendon order: the check-table rows by Y2, then tendon number, each row taken 根数
// times, as the input deck lists the tendons. Tendra reads one batch per tendon in that order.
// A post-tensioned girder's batches are checked first: Tendra reads them only then.
void writeBatchFile(QSqlDatabase db, const QString& checkTable,
                    const std::filesystem::path& programDir, const std::string& fileName,
                    bool postTensioned) {
    const auto rows =
        SelectAll(db, QStringLiteral("select * from %1 order by %2, %3")
                          .arg(QuoteIdentifier(checkTable), QuoteIdentifier(QStringLiteral("Y2")),
                               QuoteIdentifier(QStringLiteral("钢束编号"))));
    if (postTensioned)
        CheckTensioningBatches(rows, checkTable);
    const QString batch = QStringLiteral("张拉批次");
    const QString count = QStringLiteral("根数");
    int largest = 1;
    for (const auto& row : rows)
        largest = std::max(largest, IntField(row, batch));
    DeckText file;
    file.lastInteger(largest);
    file.endLine();
    for (const auto& row : rows)
        for (int i = 0; i < IntField(row, count); ++i)
            file.integer(IntField(row, batch));
    file.endLine();
    WriteDeckFile(programDir, fileName, file.bytes());
}

// Whether the file holds every value as written: a key missing, in a missing section or
// file, reads as "\n", which no stored value can be (a value is one line).
bool HoldsValues(const IniFile& file, std::span<const IniFile::Value> values) {
    std::vector<IniFile::Value> wanted(values.begin(), values.end());
    for (IniFile::Value& w : wanted)
        w.value = "\n";
    const std::vector<std::string> stored = file.readStrings(wanted);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (stored[i] != values[i].value)
            return false;
    return true;
}

}  // namespace

QString WriteEngineSettings(const std::filesystem::path& programDir, const QString& databaseFile) {
    // The engines connect to the project path without its trailing blanks: for a file named
    // "a.vty " they would compute and overwrite "a.vty", another project or none.
    if (databaseFile.endsWith(QLatin1Char(' ')))
        throw DeckError(
            QStringLiteral("项目文件名“%1”以空格结尾，计算模块会打开去掉空格后的另一个文件，"
                           "请将项目另存为不以空格结尾的文件名后再计算")
                .arg(databaseFile)
                .toStdString());
    // A value of the settings file is one line: the engines would read the path up to its
    // first line break, another project's or none.
    if (databaseFile.contains(QLatin1Char('\n')) || databaseFile.contains(QLatin1Char('\r')))
        throw DeckError(QStringLiteral("项目文件路径“%1”中有换行，计算模块读不到完整的路径，"
                                       "请将项目另存到不含换行的路径后再计算")
                            .arg(databaseFile)
                            .toStdString());
    const QString baseName = ProjectBaseName(databaseFile);
    // The program directory as the main form holds it: with a closing separator.
    std::string dir = programDir.string();
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    const std::string database = databaseFile.toStdString();
    const std::string forceFile = (baseName + kForceReportSuffix).toStdString();
    const std::string designFile = (baseName + kDesignReportSuffix).toStdString();
    // One rewrite of the file for all five keys: an engine never finds some of them new
    // and the others still from another project.
    const IniFile::Value values[] = {
        {"Current Directory", "CurrentDir", dir},
        {"Current Data File", "InputDataFile", "Input.dat"},
        {"Current Database File", "CurrentDatabaseFile", database},
        {"ForceFileName", "ForceFileName", forceFile},
        {"PeiJinFileName", "PeiJinFileName", designFile},
    };
    // A file left as it was would send the engines to the project it names, whose results
    // they would then overwrite.
    IniFile settings(EngineSettingsFile());
    // Computed again, the project finds the file as it would write it, and leaves it so: a
    // rewrite (a new file renamed over the old one) costs the file system far more than the
    // read that tells.
    if (HoldsValues(settings, values))
        return baseName;
    if (!settings.writeStrings(values))
        throw DeckError(QStringLiteral("无法写入计算模块的设置文件 %1，计算模块找不到当前项目")
                            .arg(QString::fromStdString(settings.path().string()))
                            .toStdString());
    return baseName;
}

void WriteTensionBatchFiles(QSqlDatabase db, const std::filesystem::path& programDir) {
    const ControlRow control = ReadControlRow(db);
    const bool post = control.method == kPostTensioned;
    writeBatchFile(db, TendonTable(kTendonCheck, kPostTensioned, 1), programDir, "ZL.out", post);
    if (control.reinforcementAlike == kDifferent)
        writeBatchFile(db, TendonTable(kTendonCheck, kPostTensioned, 2), programDir, "ZL1.out",
                       post);
}

bool ReadDynamicFactors(QSqlDatabase db, const std::filesystem::path& programDir, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const std::filesystem::path path = programDir / "cjxs.out";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(QStringLiteral("无法读取 %1，基频和冲击系数未保存")
                        .arg(QString::fromStdString(path.string())));
    // Frequency (Hz) and impact factor 1 + μ, separated by white space.
    std::string first, second;
    in >> first >> second;
    // A frequency the engine's field of six characters cannot hold (100 Hz or more, a short
    // and stiff girder) is written as six stars, with the impact factor right after them.
    const std::string full(kFrequencyFieldWidth, '*');
    const bool beyondField = first.compare(0, full.size(), full) == 0 &&
                             (first.size() == full.size() || first[full.size()] != '*');
    if (beyondField && first.size() > full.size()) {
        second = first.substr(full.size());
        first = full;
    }
    const auto frequency =
        beyondField ? std::optional<double>(kFrequencyBeyondField) : TextToNumber(first);
    const auto impact = TextToNumber(second);
    if (!frequency || !impact || !std::isfinite(*frequency) || !std::isfinite(*impact))
        return fail(QStringLiteral("%1 中不是两个数值（“%2 %3”），基频和冲击系数未保存")
                        .arg(QString::fromStdString(path.string()), QString::fromStdString(first),
                             QString::fromStdString(second)));

    const QString set = QStringLiteral("%1=?, %2=?")
                            .arg(QuoteIdentifier(QStringLiteral("简支梁结构基频")),
                                 QuoteIdentifier(QStringLiteral("汽车荷载冲击系数")));
    if (FirstRow(db, ControlTable()).isEmpty())
        Exec(db,
             QStringLiteral("insert into %1 (%2, %3) values (?, ?)")
                 .arg(QuoteIdentifier(ControlTable()),
                      QuoteIdentifier(QStringLiteral("简支梁结构基频")),
                      QuoteIdentifier(QStringLiteral("汽车荷载冲击系数"))),
             {*frequency, *impact});
    else
        Exec(db,
             QStringLiteral("update %1 set %2 where rowid=(select min(rowid) from %1)")
                 .arg(QuoteIdentifier(ControlTable()), set),
             {*frequency, *impact});
    if (beyondField && why)
        *why = QStringLiteral("简支梁结构基频不小于%1Hz,超出内力计算程序输出的位数,按%1Hz保存")
                   .arg(kFrequencyBeyondField);
    return true;
}

}  // namespace vantry::engineio
