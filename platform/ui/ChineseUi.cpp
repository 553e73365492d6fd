#include "ChineseUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

#include "PlainButtons.h"
#include "Translations.h"

namespace vantry::ui {

namespace {

// Columns of Qt's file system model: name, size, type, date modified.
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
};

}  // namespace

void SetUpChineseProgram(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InstallQtChineseTranslations(app);
    QApplication::setStyle(NewPlainButtonStyle());
}

void ShowFileDialogInDefaultLocale(QFileDialog& dialog) {
    dialog.setProxyModel(new DefaultLocaleFileModel(&dialog));
}

}  // namespace vantry::ui
