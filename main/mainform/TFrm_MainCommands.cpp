// The commands of the input, check, help and export menus: each checks that a project is
// open where it needs one, then shows its dialog or starts its program.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "TFrm_Main.h"
#include "main/forms/FileDialogs.h"
#include "main/mainform/DialogLaunchers.h"
#include "main/project/Commands.h"
#include "main/project/InputBrowser.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/MessageBox.h"

namespace {

QString DirText(const std::filesystem::path& dir) {
    return QString::fromStdString(dir.string());
}

// Opens a file of the program directory with the desktop's viewer, without waiting. A file
// that is missing, or that no viewer opens (no browser installed), is reported: the command
// would else do nothing.
void OpenWithViewer(TFrm_Main& f, const QUrl& url) {
    const QString path = url.toLocalFile();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        vantry::ui::Warn(&f, vantry::kFileMissing.arg(shown));
        return;
    }
    QPointer<TFrm_Main> form(&f);
    vantry::ui::OpenWithDesktop(path, &f, [form, shown] {
        if (form)
            vantry::ui::Warn(form, vantry::kFileNotOpened.arg(shown));
    });
}

}  // namespace

bool TFrm_Main::ProjectIsOpen() {
    if (FProjectOpen)
        return true;
    vantry::ui::Inform(this, vantry::kOpenProjectFirst);
    return false;
}

// ---- Data-entry dialogs ---------------------------------------------------------------------
// Each command below creates its dialog with the window as owner, shows it modally and frees
// it.

void TFrm_Main::ControlClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunControlDialog(*this);
}

void TFrm_Main::NotationClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunNotationDialog(*this);
}

void TFrm_Main::TransverseClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunTransverseDialog(*this);
}

void TFrm_Main::SectionClick() {
    if (!ProjectIsOpen())
        return;
    // Reconnect, so that the tables the section designer wrote meanwhile are seen.
    OpenDatabaseFile();
    vantry::RunSectionDialog(*this);
    BuildInputTree();
    PageControl1->setCurrentIndex(0);
    if (FSectionNode)
        TreeView1->setCurrentItem(FSectionNode);
    TreeView1Click();
}

void TFrm_Main::Menu_BeamSecLocClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunLongitudinalDialog(*this);
}

void TFrm_Main::TwistClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunTorsionDialog(*this);
}

void TFrm_Main::Menu_PreStressInformationClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunPrestressDesignDialog(*this);
}

void TFrm_Main::Menu_PreStressClick() {
    if (!ProjectIsOpen())
        return;
    switch (vantry::ReinforcementDialogOfProject(ADOConnection1())) {
        case vantry::CommandDialog::PrestressDesign:
            vantry::RunPrestressDesignDialog(*this);
            break;
        case vantry::CommandDialog::PreStressCheck:
            vantry::RunPreStressCheckDialog(*this);
            break;
        default:
            break;  // any other mode shows nothing
    }
}

void TFrm_Main::MaterialClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunMaterialDialog(*this);
}

void TFrm_Main::LoadClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunLoadDialog(*this);
}

void TFrm_Main::Menu_DataCheckClick() {
    if (!ProjectIsOpen())
        return;
    vantry::RunDataCheckDialog(*this, FDatabaseFile);
}

void TFrm_Main::N17Click() {
    vantry::RunAboutBox(*this);  // needs no project
}

// ---- Programs and files ---------------------------------------------------------------------

void TFrm_Main::ParameterDesignClick() {
    // The section designer finds the project through the registry; it is not waited for.
    qint64 pid = 0;
    if (const auto problem = vantry::StartSectionDesigner(DirText(FProgramDir), &pid)) {
        vantry::ui::Warn(this, *problem);
        return;
    }
    WatchSectionDesigner(pid);
}

void TFrm_Main::WatchSectionDesigner(qint64 pid) {
    // The sections it saved are shown once it ends: polled, since it is not this program's
    // child and must outlive it.
    auto* watch = new QTimer(this);
    watch->setInterval(1000);
    connect(watch, &QTimer::timeout, this, [this, watch, pid] {
        if (vantry::ProcessRunning(pid))
            return;
        // Not under a dialog or a computation: they own the project until they end.
        if (QApplication::activeModalWidget() || FComputing)
            return;
        watch->stop();
        watch->deleteLater();
        RunHandler([this] { RefreshAfterSectionDesigner(); });
    });
    watch->start();
}

void TFrm_Main::RefreshAfterSectionDesigner() {
    if (!FProjectOpen || !ADOConnection1().isOpen())
        return;
    const QString shown = TreeView1->currentItem() ? TreeView1->currentItem()->text(0) : QString();
    vantry::CloseQuery(*ADOQuery1);
    BuildInputTree();
    TreeView1->expandAll();
    // The node shown before, found again by its text, is shown with what the designer wrote.
    const auto found = TreeView1->findItems(shown, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return;
    TreeView1->setCurrentItem(found.front());
    if (PageControl1->currentIndex() == 0)
        TreeView1Click();
}

void TFrm_Main::Y1Click() {
    OpenWithViewer(*this, vantry::ReadMeUrl(DirText(FProgramDir)));
}

void TFrm_Main::N19Click() {
    OpenWithViewer(*this, vantry::HelpUrl(DirText(FProgramDir)));
}

void TFrm_Main::N11Click() {
    if (!ProjectIsOpen())
        return;
    ExportInputData();
    const QString target = vantry::ui::ChooseFile(
        this,
        {vantry::ui::FileDialogKind::Save, QStringLiteral("导出计算数据"),
         QStringLiteral("Larkspan(Dos版)计算数据文件 (*.dat)"), QStringLiteral("dat"), QString()});
    // Cancelled: the deck just written stays in the working directory.
    if (target.isEmpty())
        return;
    const QString deck = QString::fromStdString((FWorkDir / "input.dat").string());
    if (!vantry::CopyInputDeck(deck, target))
        vantry::ui::Warn(this, vantry::kExportFailed);
}

void TFrm_Main::ToolButton_PasteClick() {
    ExportInputData();
}
