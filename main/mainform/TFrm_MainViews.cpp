// The window's side of the result pages: the handlers of the result tree, the selectors,
// the jumps of the menu "后处理" and the diagram panel's resize hand the node to the window's
// ResultPane; the report page's print and save and the grid export apply what the plain
// logic of Reports and GridWorkbook decides.
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTreeWidget>

#include "main/forms/FileDialogs.h"
#include "main/mainform/ResultPane.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/Commands.h"
#include "main/project/InputBrowser.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/SettingsRows.h"
#include "main/views/GridWorkbook.h"
#include "main/views/Reports.h"
#include "main/views/ResultPage.h"
#include "platform/ui/MessageBox.h"

using namespace vantry::views;

namespace {

// The printer object: its setting holds for the following print jobs.
QPrinter& ReportPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

}  // namespace

void TFrm_Main::JumpToResultNode(QTreeWidgetItem* node) {
    // A new project's result tab is hidden: its page is not turned to.
    if (PageControl1->isTabVisible(PageControl1->indexOf(TabSheet2)))
        PageControl1->setCurrentIndex(1);
    PageControl2->setCurrentIndex(1);
    if (node && node->treeWidget() == TreeView2) {
        TreeView2->setCurrentItem(node);
    } else {
        TreeView2->setCurrentItem(nullptr);
        TreeView2->clearSelection();
        FResultPane->forgetNode();
    }
    TreeView2Click();
}

// The hidden envelope items: the picture page "图形结果" with nothing drawn, no node selected.
void TFrm_Main::ShowPicturePage() {
    if (PageControl1->isTabVisible(PageControl1->indexOf(TabSheet2)))
        PageControl1->setCurrentIndex(1);
    PageControl2->setCurrentIndex(2);
    TreeView2->setCurrentItem(nullptr);
    TreeView2->clearSelection();
    FResultPane->forgetNode();
}

void TFrm_Main::LoadReport(int kind) {
    PageControl2->setCurrentIndex(3);
    FProjectName = vantry::ProjectBaseName(FDatabaseFile);
    try {
        FResultPane->showReport(kind);
    } catch (const std::exception& e) {
        vantry::ui::ShowError(this, QString::fromStdString(e.what()));
        return;
    }
    FReportKind = kind;
}

void TFrm_Main::TreeView2Click() {
    if (!FProjectOpen) {
        vantry::ui::Inform(this, vantry::kOpenProjectFirst);
        return;
    }
    if (FComputing) {
        vantry::ui::Inform(this, QStringLiteral("请您计算完成后浏览结果!"));
        return;
    }
    ShowResultNode();
}

void TFrm_Main::ShowResultNode() {
    FCurrentNode = FLastResultNode = TreeView2->currentItem();
    if (!FCurrentNode)
        return;
    FResultPane->showNode(*FCurrentNode);
}

void TFrm_Main::ClearResultPage() {
    FResultPane->clear();
}

void TFrm_Main::ResetResultSelectors() {
    FResultPane->resetSelectors();
}

void TFrm_Main::ComboBox1Change() {
    FCurrentNode = TreeView2->currentItem();
    if (!FCurrentNode)
        return;
    FLastResultNode = FCurrentNode;
    FResultPane->showForces(*FCurrentNode);
}

void TFrm_Main::ComboBox2Change() {
    FResultPane->sectionChanged();
}

void TFrm_Main::ComboBox3Change() {
    FResultPane->stressChanged();
}

void TFrm_Main::DBGrid1TitleClick(int column) {
    ToggleGridSort(*FResultPane, *ADOQuery1, column);
}
void TFrm_Main::DBGrid2TitleClick(int column) {
    ToggleGridSort(*FResultPane, *ADOQuery1, column);
}

void TFrm_Main::NN1Click() {
    JumpToResultNode(FMomentNode);
}
void TFrm_Main::NN2Click() {
    JumpToResultNode(FBendingCheckNode);
}
void TFrm_Main::NN3Click() {
    JumpToResultNode(FCrackCheckNode);
}
void TFrm_Main::NN4Click() {
    JumpToResultNode(FInclinedCrackNode);
}
void TFrm_Main::NN5Click() {
    JumpToResultNode(FPersistentStressNode);
}
void TFrm_Main::NN6Click() {
    JumpToResultNode(FTransientStressNode);
}

void TFrm_Main::Menu_JZLKWClick() {
    JumpToResultNode(FBendingDesignNode);
}
void TFrm_Main::Menu_JZLKLClick() {
    JumpToResultNode(FCrackDesignNode);
}
void TFrm_Main::Menu_JZLKJClick() {
    JumpToResultNode(FShearDesignNode);
}

void TFrm_Main::N14Click() {
    ShowPicturePage();
}
void TFrm_Main::N22Click() {
    ShowPicturePage();
}
void TFrm_Main::N3Click() {
    ShowPicturePage();
}
void TFrm_Main::KangLiePeiJinBaoLuoTuClick() {
    ShowPicturePage();
}
void TFrm_Main::ZongHePeiJinBaoLuoTuClick() {
    ShowPicturePage();
}
void TFrm_Main::N6Click() {
    ShowPicturePage();
}

void TFrm_Main::Panel6Resize() {
    ResetImageBitmaps();
    if (!FProjectOpen || FComputing)
        return;
    FResultPane->redrawDiagram();
}

// The picture of the page "图形结果", written in the format its file name says.
void TFrm_Main::SaveImageClick() {
    const QString chosen = vantry::ui::ChooseFile(
        this, {vantry::ui::FileDialogKind::Save, QStringLiteral("保存盖梁图形文件"),
               QStringLiteral("图形文件 (*.png *.bmp)"), QStringLiteral("png"), QString()});
    if (chosen.isEmpty())
        return;
    const QByteArray format = QFileInfo(chosen).suffix().toLower().toLatin1();
    if (format != "png" && format != "bmp") {
        vantry::ui::Inform(this, QStringLiteral("图形只能保存为PNG或BMP文件!"));
        return;
    }
    // Written beside the target first: a failed write leaves a former file whole.
    QSaveFile file(chosen);
    QImageWriter writer(&file, format);
    if (!file.open(QIODevice::WriteOnly) || !writer.write(FResultPane->picture()) ||
        !file.commit()) {
        vantry::ui::ShowError(this, QStringLiteral("保存图形失败: %1").arg(chosen));
        return;
    }
}

void TFrm_Main::GenResultForceClick() {
    RunCommand("GenResultForce");
}
void TFrm_Main::GenResultClick() {
    RunCommand("GenResult");
}

void TFrm_Main::SaveResultClick() {
    if (AskForProjectFirst())
        return;
    const int kind = FReportKind;
    // Without a report of this project's last computation there is nothing to save: said
    // before a file is chosen, and no namesake project's report is saved as this one's.
    try {
        ProjectReportBytes(*FResultPane, kind);
    } catch (const std::exception& e) {
        vantry::ui::ShowError(this, QString::fromStdString(e.what()));
        return;
    }
    const QString name = ReportFileName(vantry::ProjectBaseName(FDatabaseFile), kind);
    const QString chosen = vantry::ui::ChooseFile(
        this, {vantry::ui::FileDialogKind::Save, QStringLiteral("保存简支梁程序计算书"),
               QStringLiteral("简支梁程序计算书 (*.txt)"), QStringLiteral("txt"), name});
    if (chosen.isEmpty())
        return;
    try {
        if (!SaveProjectReport(*FResultPane, kind, chosen))
            vantry::ui::Inform(this, QStringLiteral("保存计算书失败!"));
    } catch (const std::exception& e) {
        vantry::ui::ShowError(this, QString::fromStdString(e.what()));
    }
}

void TFrm_Main::PrintClick() {
    QPrintDialog dialog(&ReportPrinter(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintReportLines(FResultPane->reportText().split(QLatin1Char('\n')), ReportPrinter());
}

void TFrm_Main::PrintSetClick() {
    // The page set-up works on an installed printer only; without one there is nothing to set.
    if (ReportPrinter().outputFormat() != QPrinter::NativeFormat) {
        vantry::ui::Inform(this, QStringLiteral("未安装打印机!"));
        return;
    }
    QPageSetupDialog dialog(&ReportPrinter(), this);
    dialog.exec();
}

void TFrm_Main::Excel1Click() {
    const QString chosen = vantry::ui::ChooseFile(
        this, {vantry::ui::FileDialogKind::Save, QStringLiteral("保存简支梁数据"),
               QStringLiteral("Excel文件 (*.xlsx)"), QStringLiteral("xlsx"), QString()});
    if (chosen.isEmpty())
        return;
    if (ADOQuery1->columnCount() == 0)
        return;
    GridExport grid = GridExportOf(*ADOQuery1);
    FResultPane->describeGrid(grid);
    FResultPane->showLastRecord();
    const QString error = WriteGridWorkbook(grid, chosen);
    if (!error.isEmpty()) {
        vantry::ui::ShowError(this, error);
        return;
    }
    vantry::ui::Inform(this, QStringLiteral("文件保存结束!"));
}
