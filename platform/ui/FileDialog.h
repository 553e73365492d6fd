#pragma once
// The file dialog every program shows: Qt's own, in the default locale, for one existing
// file to open or one file to save.

#include <QString>

class QWidget;

namespace vantry::ui {

struct FileDialogOptions {
    bool save = false;
    QString title;
    QString filter;         // "Description (*.ext)"; empty for every file
    QString defaultSuffix;  // a save dialog adds it to a name typed without an extension
    QString initialFile;    // selected when the dialog opens; empty for none
};

// Shows the dialog modally; the chosen path, or an empty text on Cancel. A save dialog asks
// before an existing file is overwritten.
QString RunFileDialog(QWidget* parent, const FileDialogOptions& options);

}  // namespace vantry::ui
