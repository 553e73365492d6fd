#include "ChineseUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include "PlainButtons.h"
#include "Translations.h"

namespace vantry::ui {

namespace {

// Columns of Qt's file system model: name, size, type, date modified.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

class DefaultLocaleFileModel : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole &&
            (index.column() == kTypeColumn || index.column() == kDateColumn)) {
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                const QFileInfo info = files->fileInfo(source);
                if (index.column() == kDateColumn)
                    return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
                if (info.isDir())
                    return QStringLiteral("文件夹");
                if (info.isSymLink())
                    return QStringLiteral("快捷方式");
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

    // Qt's Chinese translation heads the size column "体积" (a volume); a file's size is 大小.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && section == kSizeColumn && role == Qt::DisplayRole)
            return QStringLiteral("大小");
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

}  // namespace

void SetUpChineseProgram(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InstallQtChineseTranslations(app);
    QApplication::setStyle(NewPlainButtonStyle());
}

void ShowFileDialogInDefaultLocale(QFileDialog& dialog) {
    dialog.setProxyModel(new DefaultLocaleFileModel(&dialog));
    // Qt's fixed widths cut the Chinese dates and the sizes ("2026/1…"): the size, type and
    // date columns as wide as their texts, the name column the rest.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c <= kDateColumn; ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}

}  // namespace vantry::ui
