// Placeholders: members of the main window that other parts of the program provide. Each
// body does the least its callers need until its part is built; whoever builds one moves it
// out of this file into the part's own TFrm_Main*.cpp.
#include <QPainter>
#include <QTreeWidgetItem>

#include "ImageCanvas.h"
#include "TFrm_Main.h"

// ---- Trees (input tree and result tree) ----------------------------------------------------

// Placeholder: the input tree is not built yet; the placeholder tree stays and the input shortcut
// nodes name no node.
void TFrm_Main::BuildInputTree() {
    for (QTreeWidgetItem** node :
         {&FControlNode, &FNotationNode, &FReinforcementNode, &FLoadNode, &FMaterialNode,
          &FLongitudinalNode, &FTransverseNode, &FTorsionNode, &FSectionNode})
        *node = nullptr;
}

// Placeholder: the result tree is not built yet; the result shortcut nodes name no node.
void TFrm_Main::BuildResultTree() {
    for (QTreeWidgetItem** node :
         {&FMomentNode, &FBendingCheckNode, &FCrackCheckNode, &FInclinedCrackNode,
          &FPersistentStressNode, &FTransientStressNode, &FBendingDesignNode, &FCrackDesignNode,
          &FShearDesignNode})
        *node = nullptr;
}

// ---- Input browser -------------------------------------------------------------------------

// Placeholder: shows nothing yet.
void TFrm_Main::TreeView1Click() {}

// ---- Commands and launchers ----------------------------------------------------------------

// Placeholder: the control information dialog is not built yet.
void TFrm_Main::ControlClick() {}

// Placeholder: the notes dialog is not built yet.
void TFrm_Main::NotationClick() {}

// Placeholder: the transverse layout dialog is not built yet.
void TFrm_Main::TransverseClick() {}

// Placeholder: the section designer is not started yet.
void TFrm_Main::ParameterDesignClick() {}

// Placeholder: the section types dialog is not built yet.
void TFrm_Main::SectionClick() {}

// Placeholder: the longitudinal layout dialog is not built yet.
void TFrm_Main::Menu_BeamSecLocClick() {}

// Placeholder: the torsion dialog is not built yet.
void TFrm_Main::TwistClick() {}

// Placeholder: the reinforcement dialog is not built yet.
void TFrm_Main::Menu_PreStressInformationClick() {}

// Placeholder: the reinforcement and tendon check dialogs are not built yet.
void TFrm_Main::Menu_PreStressClick() {}

// Placeholder: the materials dialog is not built yet.
void TFrm_Main::MaterialClick() {}

// Placeholder: the loads dialog is not built yet.
void TFrm_Main::LoadClick() {}

// Placeholder: the data check is not built yet.
void TFrm_Main::Menu_DataCheckClick() {}

// Placeholder: the about box is not built yet.
void TFrm_Main::N17Click() {}

// Placeholder: the read-me is not opened yet.
void TFrm_Main::Y1Click() {}

// Placeholder: the help is not opened yet.
void TFrm_Main::N19Click() {}

// Placeholder: the export of the input deck is not built yet.
void TFrm_Main::N11Click() {}

// Placeholder: the input deck is not written yet.
void TFrm_Main::ToolButton_PasteClick() {}

// Placeholder: the import of a cap-beam project is not built yet.
void TFrm_Main::N8Click() {}

// ---- Computation ---------------------------------------------------------------------------

// Placeholder: does not show the input deck yet.
void TFrm_Main::ToolButton_CutClick() {}

// Placeholder: does nothing yet.
void TFrm_Main::ToolButton_CopyClick() {}

// ---- Result views, diagrams and reports ----------------------------------------------------

// Placeholder: shows no result yet.
void TFrm_Main::TreeView2Click() {}

// Placeholder: shows no result view yet.
void TFrm_Main::ShowResultNode() {}

// Placeholder: redraws no result diagram yet.
void TFrm_Main::Panel6Resize() {}

// Placeholder: redraws no input drawing yet.
void TFrm_Main::Panel8Resize() {}

// Placeholder: redraws no section outline yet.
void TFrm_Main::Panel12Resize() {}

// Placeholder: only fills the image with the window colour.
void TFrm_Main::ClearImage(vantry::ui::ImageCanvas* image) {
    QPainter(&image->picture()).fillRect(image->picture().rect(), image->palette().window());
    image->update();
}

// Placeholder: draws nothing yet and leaves the anchor counts as they are.
void TFrm_Main::DrawTendonLayoutDesign(int) {}

// Placeholder: draws nothing yet.
void TFrm_Main::DrawTendonLayoutCheck(int, vantry::ui::ImageCanvas*) {}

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
