#include "FileDialog.h"

#include <QFileDialog>

#include "ChineseUi.h"

namespace vantry::ui {

QString RunFileDialog(QWidget* parent, const FileDialogOptions& options) {
    QFileDialog dialog(parent, options.title);
    ShowFileDialogInDefaultLocale(dialog);
    dialog.setAcceptMode(options.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(options.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!options.filter.isEmpty())
        dialog.setNameFilter(options.filter);
    dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.initialFile.isEmpty())
        dialog.selectFile(options.initialFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}  // namespace vantry::ui
