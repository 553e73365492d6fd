// Placeholders: members of the main window that other parts of the program provide. Each
// body does the least its callers need until its part is built; whoever builds one moves it
// out of this file into the part's own TFrm_Main*.cpp.
#include <QPainter>
#include <QTreeWidgetItem>

#include "TFrm_Main.h"
#include "main/forms/ImageCanvas.h"

// ---- Result views, diagrams and reports ----------------------------------------------------

// Placeholder: shows no result yet.
void TFrm_Main::TreeView2Click() {}

// Placeholder: shows no result view yet.
void TFrm_Main::ShowResultNode() {}

// Placeholder: redraws no result diagram yet.
void TFrm_Main::Panel6Resize() {}

// Placeholder: loads no report yet.
void TFrm_Main::GenResultForceClick() {}

// Placeholder: loads no report yet.
void TFrm_Main::GenResultClick() {}

// Placeholder: shows no result yet.
void TFrm_Main::NN1Click() {}

// Placeholder: shows no result yet.
void TFrm_Main::NN2Click() {}

// Placeholder: shows no result yet.
void TFrm_Main::NN3Click() {}

// Placeholder: shows no result yet.
void TFrm_Main::NN4Click() {}

// Placeholder: shows no result yet.
void TFrm_Main::NN5Click() {}

// Placeholder: shows no result yet.
void TFrm_Main::NN6Click() {}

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

// Placeholder: does nothing yet.
void TFrm_Main::PrintSetClick() {}

// Placeholder: prints nothing yet.
void TFrm_Main::PrintClick() {}

// Placeholder: saves nothing yet.
void TFrm_Main::SaveResultClick() {}

// Placeholder: saves nothing yet.
void TFrm_Main::SaveImageClick() {}

// Placeholder: exports nothing yet.
void TFrm_Main::Excel1Click() {}

// Placeholder: does nothing yet.
void TFrm_Main::DBGrid1TitleClick(int) {}

// Placeholder: does nothing yet.
void TFrm_Main::DBGrid2TitleClick(int) {}

// Placeholder: does nothing yet.
void TFrm_Main::ComboBox1Change() {}

// Placeholder: does nothing yet.
void TFrm_Main::ComboBox2Change() {}

// Placeholder: does nothing yet.
void TFrm_Main::ComboBox3Change() {}
