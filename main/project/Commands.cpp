#include "Commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <cerrno>
#include <system_error>

#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"

namespace vantry {

CommandDialog ReinforcementDialog(const QString& structureType, const QString& calculation) {
    if (calculation == kTendonDesign || structureType == kReinforcedConcrete)
        return CommandDialog::PrestressDesign;
    if (calculation == kTendonCheck)
        return CommandDialog::PreStressCheck;
    return CommandDialog::None;
}

CommandDialog ReinforcementDialogOfProject(QSqlDatabase db) {
    const ControlRow control = ReadControlRow(db);
    return ReinforcementDialog(control.structureType, control.calculation);
}

BeamSecLocSize BeamSecLocSizeFor(const QString& calculation) {
    if (calculation == QStringLiteral("用户输入上构梁重"))
        return {false, 357, 282, 290};
    return {};
}

namespace {
QString programFile(const QString& programDir, const QString& name) {
    return QDir(programDir).filePath(name);
}
}  // namespace

QString SectionDesignerProgram(const QString& programDir) {
    return programFile(programDir, QStringLiteral("section.dll"));
}

QUrl HelpUrl(const QString& programDir) {
    return QUrl::fromLocalFile(programFile(programDir, QStringLiteral("Girdova.html")));
}

QUrl ReadMeUrl(const QString& programDir) {
    return QUrl::fromLocalFile(programFile(programDir, QStringLiteral("ReadMe.txt")));
}

std::optional<QString> StartSectionDesigner(const QString& programDir, const QString& project) {
    const QString program = SectionDesignerProgram(programDir);
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return QStringLiteral("找不到截面设计程序 %1").arg(QDir::toNativeSeparators(program));
    // Started in the program directory, where it looks for the template library when the
    // registry names none. The registry's current project is the one opened last in any
    // window: a second window may have opened another since this one opened its own.
    QStringList arguments;
    if (!project.isEmpty())
        arguments << QFileInfo(project).absoluteFilePath();
    if (!QProcess::startDetached(program, arguments, programDir))
        return QStringLiteral("无法启动截面设计程序 %1").arg(QDir::toNativeSeparators(program));
    return std::nullopt;
}

std::optional<QString> CopyInputDeck(const QString& deck, const QString& target) {
    // The cause as the system gave it, read right after the call that failed.
    const auto failed = [](const char* what, const QString& file, const QFileDevice& device) {
        const int code = errno;
        const QString why = code != 0
                                ? FileErrorText(std::error_code(code, std::generic_category()))
                                : device.errorString();
        return kExportFailed + u'\n' + QString::fromUtf8(what).arg(file, why);
    };
    errno = 0;
    QFile in(deck);
    if (!in.open(QIODevice::ReadOnly))
        return failed("无法读取文件 %1: %2", deck, in);
    // Written beside the target and renamed over it: a failed copy leaves the old file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failed("无法写入文件 %1: %2", target, out);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            const QString message = failed("无法读取文件 %1: %2", deck, in);
            out.cancelWriting();
            return message;
        }
        if (out.write(chunk) != chunk.size()) {
            const QString message = failed("无法写入文件 %1: %2", target, out);
            out.cancelWriting();
            return message;
        }
    }
    if (!out.commit())
        return failed("无法写入文件 %1: %2", target, out);
    return std::nullopt;
}

}  // namespace vantry
