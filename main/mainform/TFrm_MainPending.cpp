// Placeholders: members of the main window that other parts of the program provide. Each
// body does the least its callers need until its part is built; whoever builds one moves it
// out of this file into the part's own TFrm_Main*.cpp.
#include <QPainter>
#include <QTreeWidgetItem>

#include "TFrm_Main.h"
#include "main/forms/ImageCanvas.h"

// ---- Result views, diagrams and reports ----------------------------------------------------

// Placeholder: redraws no result diagram yet.
void TFrm_Main::Panel6Resize() {}

// Placeholder: shows no result yet.
void TFrm_Main::Menu_JZLKWClick() {}

// Placeholder: shows no result yet.
void TFrm_Main::Menu_JZLKLClick() {}

// Placeholder: shows no result yet.
void TFrm_Main::Menu_JZLKJClick() {}

// Placeholder: shows no result yet.
void TFrm_Main::N14Click() {}

// Placeholder: shows no result yet.
void TFrm_Main::N22Click() {}

// Placeholder: shows no result yet.
void TFrm_Main::N3Click() {}

// Placeholder: shows no result yet.
void TFrm_Main::KangLiePeiJinBaoLuoTuClick() {}

// Placeholder: shows no result yet.
void TFrm_Main::ZongHePeiJinBaoLuoTuClick() {}

// Placeholder: shows no result yet.
void TFrm_Main::N6Click() {}

// Placeholder: saves nothing yet.
void TFrm_Main::SaveImageClick() {}
