#include "platform/ui/DesktopOpen.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <utility>

namespace vantry::ui {

QProcess* RunOpener(const QString& opener, const QString& path, QObject* owner,
                    std::function<void()> failed) {
    auto* process = new QProcess(owner);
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
    process->start(opener, {path});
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
