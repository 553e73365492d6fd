#pragma once
// The data-check dialog "数据检查": the project's path, the button that runs the checks and the
// box that lists their lines, green for progress and red for problems. Thin over CheckDB.h.

#include "DialogHost.h"
#include "main/dialogs/CheckDB.h"

class QLineEdit;
class QPushButton;
class QTextEdit;

class TFrm_CheckDB : public vantry::DataEntryDialog {
  public:
    TFrm_CheckDB(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void Button2Click();
    // Appends text at the end of the box in the colour of the state.
    void AppendCheckLine(vantry::CheckState state, const QString& text);

    QString FDataFile;  // the project's full path, set by the opener

    QLineEdit* Edit1 = nullptr;      // "数据文件名": the project's path, read-only
    QPushButton* Button2 = nullptr;  // "数据检查": runs the checks
    QTextEdit* RichEdit1 = nullptr;  // the checks' lines, green and red

  private:
    vantry::DialogHost& FHost;
};
