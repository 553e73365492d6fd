#pragma once
// The main window's side of the data-entry dialogs: the DialogHost over TFrm_Main, and the
// launchers the command table (TFrm_Main::CommandTable) runs. Each creates its dialog with the
// main window as owner, shows it modally and frees it; the table checks for an open project
// first. A dialog that needs nothing more is run by RunModal; the others, defined in
// TFrm_MainDialogs.cpp, set something before or do something after.

#include <QString>
#include <memory>

#include "main/forms/DialogHost.h"
#include "main/mainform/TFrm_Main.h"

namespace vantry {

// A friend of the window, declared with it in TFrm_Main.h.
std::unique_ptr<DialogHost> MainFormHost(TFrm_Main& form);

// A dialog built on the window's DialogHost, shown modally and freed.
template <typename Dialog>
void RunModal(TFrm_Main& form) {
    const auto host = MainFormHost(form);
    Dialog dialog(*host, &form);
    dialog.exec();
}

// TSectionForm, after a reconnect, so that the tables the section designer wrote meanwhile are
// seen; then the input tree is rebuilt and shows the last section type. A project whose file
// was moved, renamed or replaced since it was opened keeps its connection: the file at its
// path is not this project, or none.
void RunSectionDialog(TFrm_Main& form);
void RunAboutBox(TFrm_Main& form);            // TAboutBox
void RunLongitudinalDialog(TFrm_Main& form);  // TBeamSecLoc, sized by 控制信息.计算信息
// The reinforcement command's dialog by the project's mode (ReinforcementDialogOfProject):
// TFrm_PrestressDesign, TFrm_PreStressCheck or none.
void RunReinforcementDialog(TFrm_Main& form);
// TFrm_CheckDB, on the open project's file.
void RunDataCheckDialog(TFrm_Main& form, const QString& databaseFile);

}  // namespace vantry
