#include "Commands.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"
#include "platform/FileLock.h"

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

namespace {
// Starts program with arguments in dir as a program of its own (its parent is the system's
// first process once this returns, so nothing here waits for it or reaps it). The descriptor
// `shared` (unless −1) stays open in it, named by kSharedLockVariable in its environment;
// every other descriptor of this process is closed on its start (they are opened so). False
// when it cannot be started.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& dir, int shared) {
    // Everything the child needs is made before fork: after it, only calls that are safe
    // between fork and exec.
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env;
    const std::string prefix = std::string(kSharedLockVariable) + "=";
    for (char** e = environ; e && *e; ++e)
        if (std::string_view(*e).rfind(prefix, 0) != 0)
            env.emplace_back(*e);
    if (shared >= 0)
        env.push_back(prefix + std::to_string(shared));
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The grandchild's exec failure comes back through the pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        int error = 0;
        if (!dir.empty() && ::chdir(dir.c_str()) != 0)
            error = errno;
        if (error == 0 && shared >= 0 && ::fcntl(shared, F_SETFD, 0) != 0)
            error = errno;
        if (error == 0) {
            ::execve(argv[0], argv.data(), envp.data());
            error = errno;
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    bool started = child > 0;
    if (started) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    int error = 0;
    ssize_t n = 0;
    while (started && (n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return started && n == 0;
}
}  // namespace

std::optional<QString> StartSectionDesigner(const QString& programDir, const QString& project,
                                            int projectLock) {
    const QString program = SectionDesignerProgram(programDir);
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return QStringLiteral("找不到截面设计程序 %1").arg(QDir::toNativeSeparators(program));
    // Started in the program directory, where it looks for the template library when the
    // registry names none. The registry's current project is the one opened last in any
    // window: a second window may have opened another since this one opened its own.
    std::vector<std::string> arguments;
    if (!project.isEmpty())
        arguments.push_back(QFileInfo(project).absoluteFilePath().toStdString());
    if (!StartDetached(QFileInfo(program).absoluteFilePath().toStdString(), arguments,
                       programDir.toStdString(), projectLock))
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
