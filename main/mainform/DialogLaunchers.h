#pragma once
// The main window's side of the data-entry dialogs: the DialogHost over TFrm_Main, and one
// launcher per dialog that creates it with the main window as owner, shows it modally and
// frees it. The commands of the main window (ControlClick and the others) call these after
// their open-project check. Defined in TFrm_MainDialogs.cpp, part of the main form's
// library.

#include <QString>
#include <memory>

#include "main/forms/DialogHost.h"

class TFrm_Main;

namespace vantry {

// A friend of the window, declared with it in TFrm_Main.h.
std::unique_ptr<DialogHost> MainFormHost(TFrm_Main& form);

void RunControlDialog(TFrm_Main& form);     // TFrm_JZLControl
void RunNotationDialog(TFrm_Main& form);    // TFrm_Notation
void RunTransverseDialog(TFrm_Main& form);  // TFrm_Transverse
void RunSectionDialog(TFrm_Main& form);     // TSectionForm (the command reconnects first)
void RunAboutBox(TFrm_Main& form);          // TAboutBox

void RunLoadDialog(TFrm_Main& form);          // TFrm_Load
void RunLongitudinalDialog(TFrm_Main& form);  // TBeamSecLoc, sized by 控制信息.计算信息
void RunTorsionDialog(TFrm_Main& form);       // TFrm_Twist
void RunMaterialDialog(TFrm_Main& form);      // TFrm_JZLMaterial

void RunPrestressDesignDialog(TFrm_Main& form);  // TFrm_PrestressDesign
void RunPreStressCheckDialog(TFrm_Main& form);   // TFrm_PreStressCheck
// TFrm_CheckDB, on the open project's file.
void RunDataCheckDialog(TFrm_Main& form, const QString& databaseFile);

}  // namespace vantry
