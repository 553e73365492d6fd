#include "platform/ui/ChineseUi.h"

#include <gtest/gtest.h>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>

using namespace vantry::ui;

namespace {
// Runs events until the dialog's model has read the directory (no time limit: CTest's own
// timeout ends a test that hangs).
void WaitForListing(QFileSystemModel& files, const QString& path) {
    bool loaded = false;
    QObject::connect(&files, &QFileSystemModel::directoryLoaded, &files,
                     [&](const QString& dir) { loaded = loaded || dir == path; });
    while (!loaded && files.rowCount(files.index(path)) < 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
}  // namespace

// Qt's dialog shows "Folder" and the operating system's English dates; the dialog of the
// programs shows the type and the date as the default locale (Chinese) writes them.
TEST(ChineseUi, FileDialogShowsFolderAndDateInTheDefaultLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("桥梁")));
    QFile file(dir.filePath(QStringLiteral("a.vty")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFileDialogInDefaultLocale(dialog);
    dialog.setDirectory(dir.path());
    QAbstractProxyModel* shown = dialog.proxyModel();
    ASSERT_NE(shown, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
    ASSERT_NE(files, nullptr);
    WaitForListing(*files, dir.path());

    const QModelIndex folder =
        shown->mapFromSource(files->index(dir.filePath(QStringLiteral("桥梁")), 2));
    EXPECT_EQ(folder.data().toString(), QStringLiteral("文件夹"));
    const QModelIndex date = shown->mapFromSource(files->index(file.fileName(), 3));
    const QDateTime modified = QFileInfo(file.fileName()).lastModified();
    // yyyy/M/d H:mm, the short form of the Chinese locale.
    EXPECT_EQ(date.data().toString(), QStringLiteral("%1/%2/%3 %4")
                                          .arg(modified.date().year())
                                          .arg(modified.date().month())
                                          .arg(modified.date().day())
                                          .arg(modified.time().toString(QStringLiteral("H:mm"))));
    // A file keeps the type Qt gives it.
    EXPECT_NE(shown->mapFromSource(files->index(file.fileName(), 2)).data().toString(),
              QStringLiteral("文件夹"));
    QLocale::setDefault(before);
}
