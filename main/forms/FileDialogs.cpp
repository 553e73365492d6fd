#include "FileDialogs.h"

#include "main/project/ProjectFiles.h"
#include "platform/ui/FileDialog.h"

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
        chosen = RunFileDialog(parent, {.save = request.kind == FileDialogKind::Save,
                                        .title = request.title,
                                        .filter = request.filter,
                                        .defaultSuffix = request.defaultSuffix,
                                        .initialFile = request.initialFile});
    }
    if (chosen.isEmpty() || request.defaultSuffix.isEmpty())
        return chosen;
    return WithDefaultExtension(chosen, request.defaultSuffix);
}

}  // namespace vantry::ui
