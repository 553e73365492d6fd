#pragma once
// Every file dialog of the main window goes through ChooseFile. Tests install a
// FileDialogRecorder: it records each request and answers with queued paths, an empty path
// standing for Cancel.

#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace vantry::ui {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind;
    QString title;
    QString filter;         // "Description (*.ext)"
    QString defaultSuffix;  // added to a name typed without an extension
    QString initialFile;
};

// The chosen path, completed with the default suffix, or an empty text on Cancel. A save
// dialog asks before an existing file is overwritten.
QString ChooseFile(QWidget* parent, const FileDialogRequest& request);

class FileDialogRecorder {
  public:
    FileDialogRecorder();
    ~FileDialogRecorder();
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    void queueAnswer(const QString& path) { answers_.push_back(path); }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }

  private:
    friend QString ChooseFile(QWidget*, const FileDialogRequest&);
    std::vector<FileDialogRequest> requests_;
    std::deque<QString> answers_;
    FileDialogRecorder* previous_;
};

}  // namespace vantry::ui
