#include "FileDialogs.h"

#include <QFileDialog>

#include "main/project/ProjectFiles.h"
#include "platform/ui/ChineseUi.h"

namespace vantry::ui {
namespace {
FileDialogRecorder*& activeRecorder() {
    static FileDialogRecorder* recorder = nullptr;
    return recorder;
}
}  // namespace

FileDialogRecorder::FileDialogRecorder() : previous_(activeRecorder()) {
    activeRecorder() = this;
}

FileDialogRecorder::~FileDialogRecorder() {
    activeRecorder() = previous_;
}

QString ChooseFile(QWidget* parent, const FileDialogRequest& request) {
    QString chosen;
    if (auto* rec = activeRecorder()) {
        rec->requests_.push_back(request);
        if (!rec->answers_.empty()) {
            chosen = rec->answers_.front();
            rec->answers_.pop_front();
        }
    } else {
        QFileDialog dialog(parent, request.title);
        ShowFileDialogInDefaultLocale(dialog);
        dialog.setAcceptMode(request.kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                                  : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.kind == FileDialogKind::Save ? QFileDialog::AnyFile
                                                                : QFileDialog::ExistingFile);
        dialog.setNameFilter(request.filter);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.initialFile.isEmpty())
            dialog.selectFile(request.initialFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().front();
    }
    if (chosen.isEmpty() || request.defaultSuffix.isEmpty())
        return chosen;
    return WithDefaultExtension(chosen, request.defaultSuffix);
}

}  // namespace vantry::ui
