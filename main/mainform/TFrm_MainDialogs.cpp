// The main window as the data-entry dialogs see it, and the launchers of the dialogs that need
// more than RunModal (DialogLaunchers.h).
#include <QAction>
#include <QLabel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTreeWidget>

#include "main/forms/TAboutBox.h"
#include "main/forms/TBeamSecLoc.h"
#include "main/forms/TFrm_CheckDB.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/forms/TSectionForm.h"
#include "main/mainform/DialogLaunchers.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/Commands.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"

// The main window as the data-entry dialogs see it.
class TFrm_Main::MainWindowHost : public vantry::DialogHost {
  public:
    // Holds a reference to the form, so the host must not outlive the window.
    explicit MainWindowHost(TFrm_Main& form) : f_(form) {}

    QSqlDatabase connection() override { return f_.ADOConnection1(); }

    // Switches to the input page and then runs the tree's click handler, so the panel follows the
    // selected node.
    void showInputNode(vantry::TreeShortcut node) override {
        f_.PageControl1->setCurrentIndex(0);
        selectInputNode(node);
        f_.TreeView1Click();
    }
    // A shortcut with no stored node leaves the current selection unchanged.
    void selectInputNode(vantry::TreeShortcut node) override {
        if (QTreeWidgetItem* item = inputNode(node))
            f_.TreeView1->setCurrentItem(item);
    }
    void rebuildInputTree() override { f_.BuildInputTree(); }
    void rebuildResultTree() override { f_.BuildResultTree(); }
    void expandInputTree() override { f_.TreeView1->expandAll(); }

    void applyReinforcementMenus(const vantry::ReinforcementMenus& menus) override {
        f_.ApplyReinforcementMenus(menus);
    }

    // Reads the control row on every call. A project that is not prestressed gets a blank Image3.
    void drawTendonLayout(int girderKind) override {
        const vantry::ControlRow control = vantry::ReadControlRow(connection());
        if (control.structureType != vantry::kPrestressed) {
            f_.ClearImage(f_.Image3);
            return;
        }
        const QString& calculation = control.calculation;
        if (calculation == vantry::kTendonDesign)
            f_.DrawTendonLayoutDesign(girderKind);
        else if (calculation == vantry::kTendonCheck)
            f_.DrawTendonLayoutCheck(girderKind, f_.Image3);
        // Any other mode leaves the drawing as it is.
    }
    // Goes straight to the check layout in the given canvas, with no structure-type test.
    void drawTendonLayoutInto(int mode, vantry::ui::ImageCanvas* image) override {
        f_.DrawTendonLayoutCheck(mode, image);
    }

    // The hint goes to the first status panel.
    void setStatusHint(const QString& text) override { f_.StatusPanels[0]->setText(text); }

  private:
    // Each shortcut maps to a node pointer stored on the form. Any other value maps to null.
    QTreeWidgetItem* inputNode(vantry::TreeShortcut node) const {
        switch (node) {
            case vantry::TreeShortcut::Control:
                return f_.FControlNode;
            case vantry::TreeShortcut::Notation:
                return f_.FNotationNode;
            case vantry::TreeShortcut::Section:
                return f_.FSectionNode;
            case vantry::TreeShortcut::Torsion:
                return f_.FTorsionNode;
            case vantry::TreeShortcut::Transverse:
                return f_.FTransverseNode;
            case vantry::TreeShortcut::Longitudinal:
                return f_.FLongitudinalNode;
            case vantry::TreeShortcut::Reinforcement:
                return f_.FReinforcementNode;
            case vantry::TreeShortcut::Material:
                return f_.FMaterialNode;
            case vantry::TreeShortcut::Load:
                return f_.FLoadNode;
            default:
                return nullptr;
        }
    }

    TFrm_Main& f_;
};

namespace vantry {

// The caller owns the returned host.
std::unique_ptr<DialogHost> MainFormHost(TFrm_Main& form) {
    return std::make_unique<TFrm_Main::MainWindowHost>(form);
}

// Reopens the database file unless the project file has moved.
void RunSectionDialog(TFrm_Main& form) {
    if (!ProjectFileMoved(form.ADOConnection1()))
        form.OpenDatabaseFile();
    const auto host = MainFormHost(form);
    {
        // The dialog lives in an inner scope, so it is destroyed before the tree is rebuilt.
        TSectionForm dialog(*host, &form);
        dialog.exec();
    }
    // The rebuild happens after the dialog closes, so the tree shows the section edits. The
    // section node is then shown through the click handler.
    host->rebuildInputTree();
    host->showInputNode(TreeShortcut::Section);
}

void RunAboutBox(TFrm_Main& form) {
    TAboutBox box(&form);
    box.exec();
}

// The dialog's size is chosen from the calculation mode, which is read before the dialog is built.
void RunLongitudinalDialog(TFrm_Main& form) {
    const auto host = MainFormHost(form);
    const QString calculation = ReadControlRow(host->connection()).calculation;
    TBeamSecLoc dialog(*host, &form);
    dialog.ApplySize(BeamSecLocSizeFor(calculation));
    dialog.exec();
}

// The project decides which reinforcement dialog opens.
void RunReinforcementDialog(TFrm_Main& form) {
    switch (ReinforcementDialogOfProject(form.ADOConnection1())) {
        case CommandDialog::PrestressDesign:
            RunModal<TFrm_PrestressDesign>(form);
            break;
        case CommandDialog::PreStressCheck:
            RunModal<TFrm_PreStressCheck>(form);
            break;
        default:
            break;  // any other mode shows nothing
    }
}

void RunDataCheckDialog(TFrm_Main& form, const QString& databaseFile) {
    const auto host = MainFormHost(form);
    TFrm_CheckDB dialog(*host, &form);
    // The data file is set before exec so the dialog can use it while it is shown.
    dialog.FDataFile = databaseFile;
    dialog.exec();
}

}  // namespace vantry
