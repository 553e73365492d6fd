#pragma once
// What every window program sets up before its first window, so that all of them speak and
// look alike: the Chinese locale (dates, numbers, Qt's own texts), Qt's Chinese
// translations and the plain standard buttons of the main program.

class QApplication;
class QFileDialog;

namespace vantry::ui {

// Makes Chinese (China) the default locale, installs Qt's Chinese translations and sets the
// plain button style. Call once, right after the application object is made.
void SetUpChineseProgram(QApplication& app);

// Qt's own file dialog takes its dates from the operating system's locale and names a
// folder "Folder" in every language: shows them as the default locale writes them instead
// (the type column "文件夹", the dates 2026/12/14 19:07). Call before the dialog is shown;
// nothing changes in a native dialog of the desktop.
void ShowFileDialogInDefaultLocale(QFileDialog& dialog);

}  // namespace vantry::ui
