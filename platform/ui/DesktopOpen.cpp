#include "platform/ui/DesktopOpen.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <utility>

namespace vantry::ui {

namespace {

// The process that waits for the opener. Its owner ending (the program quits while the
// browser still shows the file) ends it too: it is killed, and that end is nobody's
// failure, so it is told to no one.
class OpenerProcess : public QProcess {
  public:
    using QProcess::QProcess;
    ~OpenerProcess() override {
        disconnect();
        if (state() != NotRunning) {
            kill();
            waitForFinished(-1);
        }
    }
};

}  // namespace

QProcess* RunOpener(const QString& opener, const QString& path, QObject* owner,
                    std::function<void()> failed) {
    auto* process = new OpenerProcess(owner);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Either signal may come first for an opener that cannot start; the failure is told once.
    auto told = std::make_shared<bool>(false);
    auto fail = [told, failed = std::move(failed)] {
        if (!std::exchange(*told, true) && failed)
            failed();
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, fail](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             fail();
                             process->deleteLater();
                         }
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, fail](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             fail();
                         process->deleteLater();
                     });
    // Through a shell that waits for the opener: the kill at the owner's end reaches the
    // shell, and the opener goes on to show the file. The shell ends with the opener's code
    // (127 when the opener cannot be run).
    process->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\"; exit $?"), opener, path});
    return process;
}

void OpenWithDesktop(const QString& path, QObject* owner, std::function<void()> failed) {
    const QString platform = QGuiApplication::platformName();
    const bool desktop =
        platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Qt's own call counts xdg-open started as success, even when it finds no browser.
    if (desktop && !xdgOpen.isEmpty())
        RunOpener(xdgOpen, path, owner, std::move(failed));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)) && failed)
        failed();
}

}  // namespace vantry::ui
