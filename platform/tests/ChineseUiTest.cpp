#include "platform/ui/ChineseUi.h"

#include <gtest/gtest.h>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdlib>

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
    // yyyy/M/d HH:mm, the short form of the Chinese locale (the hour with two digits: "00:05").
    EXPECT_EQ(date.data().toString(), QStringLiteral("%1/%2/%3 %4")
                                          .arg(modified.date().year())
                                          .arg(modified.date().month())
                                          .arg(modified.date().day())
                                          .arg(modified.time().toString(QStringLiteral("HH:mm"))));
    EXPECT_EQ(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("大小"));
    // A file keeps the type Qt gives it.
    EXPECT_NE(shown->mapFromSource(files->index(file.fileName(), 2)).data().toString(),
              QStringLiteral("文件夹"));
    QLocale::setDefault(before);
}

// The size, type and date columns are as wide as what they show at the dialog's usual size
// ("2026/12/14 19:16", not "2026/1…"); the name column takes the rest.
TEST(ChineseUi, FileDialogColumnsShowTheirTextsWhole) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("examples")));
    QFile file(dir.filePath(QStringLiteral("Ornav.cst")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(869000, 'x'));
    file.close();

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFileDialogInDefaultLocale(dialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(dir.path());
    dialog.resize(600, 400);
    dialog.show();
    auto* files = qobject_cast<QFileSystemModel*>(dialog.proxyModel()->sourceModel());
    ASSERT_NE(files, nullptr);
    WaitForListing(*files, dir.path());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QFontMetrics metrics(view->font());
    const QModelIndex root = view->rootIndex();
    ASSERT_EQ(view->model()->rowCount(root), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            const QString text = view->model()->index(r, c, root).data().toString();
            EXPECT_GE(view->columnWidth(c), metrics.horizontalAdvance(text) + 6)
                << text.toStdString();
        }
    EXPECT_GE(view->columnWidth(0), 150);
    if (const char* shots = std::getenv("LARKSPAN_WALK_SHOTS"))
        dialog.grab().save(QString::fromUtf8(shots) + QStringLiteral("/file-dialog-columns.png"));
    QLocale::setDefault(before);
}
