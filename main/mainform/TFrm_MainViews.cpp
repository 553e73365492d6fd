// The result page, the report page and the grid export of the main window: the window's
// handlers apply what the plain logic of ResultNodes, Reports and GridWorkbook decides.
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include "main/forms/FileDialogs.h"
#include "main/forms/ImageCanvas.h"
#include "main/mainform/ResultPane.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/Commands.h"
#include "main/project/InputBrowser.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/SettingsRows.h"
#include "main/views/GridWorkbook.h"
#include "main/views/Reports.h"
#include "main/views/ResultHost.h"
#include "main/views/ResultNodes.h"
#include "main/views/ResultPage.h"
#include "platform/ui/MessageBox.h"

using namespace vantry::views;

namespace {

QString NodeText(const QTreeWidgetItem* node) {
    return node ? node->text(0) : QString();
}
QString ParentText(const QTreeWidgetItem* node) {
    return node && node->parent() ? node->parent()->text(0) : QString();
}

// The printer object: its setting holds for the following print jobs.
QPrinter& ReportPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// Colours 最大应力 of the tendon stress table: green below 0.65 fpk, red otherwise, both
// dark enough to read on the grid's white.
const QColor kLowStressGreen(0, 128, 0);
const QColor kHighStressRed(192, 0, 0);

// The reports line up their columns by characters, every character that GBK stores in two
// bytes (Chinese, full-width signs) as wide as two others. Such characters get the spacing
// that makes them exactly two fixed-pitch cells wide in the shown font.
void AlignDoubleWidthCharacters(QTextEdit& edit) {
    const QFontMetricsF metrics(edit.font());
    const qreal cell = metrics.horizontalAdvance(QLatin1Char('0'));
    QTextDocument& doc = *edit.document();
    const QString text = doc.toPlainText();
    QHash<QChar, qreal> extraOf;
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (int i = 0; i < text.size();) {
        if (text[i].unicode() < 0x80 || text[i].isSurrogate()) {
            ++i;
            continue;
        }
        auto extra = [&](QChar c) {
            auto it = extraOf.find(c);
            if (it == extraOf.end())
                it = extraOf.insert(c, 2 * cell - metrics.horizontalAdvance(c));
            return *it;
        };
        const qreal e = extra(text[i]);
        int j = i + 1;
        while (j < text.size() && text[j].unicode() >= 0x80 && !text[j].isSurrogate() &&
               qFuzzyCompare(1 + extra(text[j]), 1 + e))
            ++j;
        if (!qFuzzyIsNull(e)) {
            QTextCharFormat wide;
            wide.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            wide.setFontLetterSpacing(e);
            cursor.setPosition(i);
            cursor.setPosition(j, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(wide);
        }
        i = j;
    }
    cursor.endEditBlock();
}

}  // namespace

class TFrm_Main::TendonStressDelegate : public QStyledItemDelegate {
  public:
    explicit TendonStressDelegate(TFrm_Main* form) : QStyledItemDelegate(form), form_(form) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (NodeText(form_->FCurrentNode) != QStringLiteral("钢束应力表") || index.column() != 6)
            return;
        const double fpk = form_->FTendonFpk;
        option->palette.setColor(QPalette::Text, TendonStressIsLow(index.data().toDouble(), fpk)
                                                     ? kLowStressGreen
                                                     : kHighStressRed);
    }

  private:
    TFrm_Main* form_;
};

void TFrm_Main::OpenResultQuery(const QString& sql) {
    vantry::CloseQuery(*ADOQuery1);
    ForgetGridSort(*ADOQuery1);
    // The grid's titles are the table's own column names.
    vantry::LoadWholeQuery(*ADOQuery1, ADOConnection1(), sql);
    FResultPane->DBGrid2->resizeColumnsToContents();
    if (!dynamic_cast<TendonStressDelegate*>(FResultPane->DBGrid2->itemDelegate()))
        FResultPane->DBGrid2->setItemDelegate(new TendonStressDelegate(this));
}

void TFrm_Main::LayoutResultPanels() {
    FCurrentNode = TreeView2->currentItem();
    const ResultLayout layout = LayoutOfNode(NodeText(FCurrentNode));
    for (QWidget* w : {static_cast<QWidget*>(FResultPane->Lbl_Style),
                       static_cast<QWidget*>(FResultPane->Lbl_Stress),
                       static_cast<QWidget*>(FResultPane->ComboBox1),
                       static_cast<QWidget*>(FResultPane->ComboBox2),
                       static_cast<QWidget*>(FResultPane->ComboBox3)})
        w->hide();
    if (layout == ResultLayout::GridOnly) {
        FResultPane->Panel6->hide();
        return;
    }
    FResultPane->Panel6->show();
    FResultPane->Panel9->show();
    // Panel5 247 high, the diagram panel the rest below the splitter's handle.
    const int rest = FResultPane->Splitter3->height() - FResultPane->Splitter3->handleWidth() - 247;
    FResultPane->Splitter3->setSizes({247, std::max(1, rest)});
    if (layout == ResultLayout::GridAboveDiagram)
        return;
    FResultPane->ComboBox2->show();
    FResultPane->Lbl_Style->setText(QStringLiteral("截面位置"));
    FResultPane->Lbl_Style->show();
    if (layout == ResultLayout::SectionAndStress) {
        FResultPane->ComboBox3->show();
        FResultPane->Lbl_Stress->show();
    }
}

void TFrm_Main::FillSectionCombo(int kind) {
    ResultPane& host = *FResultPane;
    const QStringList items = SectionItems(SectionRowCount(host, kind));
    const QSignalBlocker quiet(FResultPane->ComboBox2);
    FResultPane->ComboBox2->clear();
    FResultPane->ComboBox2->addItems(items);
    FResultPane->ComboBox2->setCurrentIndex(0);
}

void TFrm_Main::TitleTendonPointColumns() {
    static const QStringList titles = {QStringLiteral("X1(m)"),   QStringLiteral("Y1(m)"),
                                       QStringLiteral("X2(m)"),   QStringLiteral("Y2(m)"),
                                       QStringLiteral("X3(m)"),   QStringLiteral("Y3(m)"),
                                       QStringLiteral("X4(m)"),   QStringLiteral("Y4(m)"),
                                       QStringLiteral("半径(m)"), QStringLiteral("起弯角(°)")};
    const int columns = ADOQuery1->columnCount();
    for (int c = 2; c < std::min(12, columns); ++c)
        ADOQuery1->setHeaderData(c, Qt::Horizontal, titles[c - 2]);
    // Narrow columns, yet never narrower than their titles.
    const QFontMetrics metrics(FResultPane->DBGrid2->horizontalHeader()->font());
    for (int c = 0; c < std::min(12, columns); ++c) {
        const int title =
            metrics.horizontalAdvance(ADOQuery1->headerData(c, Qt::Horizontal).toString()) + 12;
        FResultPane->DBGrid2->setColumnWidth(c, std::max(c < 2 ? 30 : 58, title));
    }
}

void TFrm_Main::DrawNodeDiagram(const ResultNodeView& v, const QString& text) {
    switch (v.diagram) {
        case ResultDiagram::InfluenceLine:
            DrawInfluenceLine(text);
            break;
        case ResultDiagram::BendingCapacity:
            DrawBendingCapacityDiagram(v.girderKind);
            break;
        case ResultDiagram::PrincipalTension:
            DrawPrincipalTensionProfile(FResultPane->ComboBox2->currentText(), v.girderKind);
            break;
        case ResultDiagram::CrackCheck:
            DrawCrackCheckDiagram(v.girderKind);
            break;
        case ResultDiagram::StressCheck:
            FStressAlongSpan = true;
            DrawStressCheckDiagram(v.diagramTable, v.girderKind);
            break;
        case ResultDiagram::None:
            break;
    }
}

void TFrm_Main::ShowForceTable() {
    FCurrentNode = TreeView2->currentItem();
    if (!FCurrentNode)
        return;
    FLastResultNode = FCurrentNode;
    const ForceKind force = ForceKindOfNode(NodeText(FCurrentNode));
    if (force.kind.isEmpty())
        return;
    FResultPane->ComboBox1->show();
    FResultPane->Lbl_Style->show();
    FResultPane->Lbl_Style->setText(QStringLiteral("荷载类别："));
    const QString combination = FResultPane->ComboBox1->currentText();
    if (!IsLoadCombination(combination))
        return;
    const QString girder = ParentText(FCurrentNode);
    OpenResultQuery(ForceTableSql(combination, force.kind, girder));
    FResultPane->LabelOut->setText(girder + combination + force.suffix);
    FResultPane->Panel9->show();
    DrawForceDiagram(combination);
}

void TFrm_Main::JumpToResultNode(QTreeWidgetItem* node) {
    PageControl1->setCurrentIndex(1);
    PageControl2->setCurrentIndex(1);
    if (node && node->treeWidget() == TreeView2) {
        TreeView2->setCurrentItem(node);
    } else {
        TreeView2->setCurrentItem(nullptr);
        TreeView2->clearSelection();
    }
    TreeView2Click();
}

// The hidden envelope items: the picture page "图形结果" with nothing drawn, no node selected.
void TFrm_Main::ShowPicturePage() {
    PageControl1->setCurrentIndex(1);
    PageControl2->setCurrentIndex(2);
    TreeView2->setCurrentItem(nullptr);
    TreeView2->clearSelection();
}

void TFrm_Main::LoadReport(int kind) {
    if (!FProjectOpen) {
        vantry::ui::Inform(this, vantry::kOpenProjectFirst);
        return;
    }
    PageControl2->setCurrentIndex(3);
    FProjectName = vantry::ProjectBaseName(FDatabaseFile);
    ResultPane& host = *FResultPane;
    try {
        FResultPane->Redt->setPlainText(LoadProjectReport(host, kind));
        AlignDoubleWidthCharacters(*FResultPane->Redt);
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
    ResetImageBitmaps();
    vantry::CloseQuery(*ADOQuery1);
    FResultPane->LabelOut->setText(QString());
    {
        // The page comes to the front first: the layout divides its present height, not the
        // stale one of a page not shown since the window was resized. The panels take their
        // sizes now, not once the click has returned, so the diagram below is drawn once, on
        // a picture of the panel's final size, and no resize of the layout draws it (or
        // raises its error) a second time.
        const QScopedValueRollback laying(FLayingOutResultPage, true);
        PageControl2->setCurrentIndex(1);
        LayoutResultPanels();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    ResetImageBitmaps();

    const QString text = NodeText(FCurrentNode);
    ResultPane& host = *FResultPane;
    const ResultNodeView v =
        ResolveResultNode(text, ParentText(FCurrentNode), GirderCount(host), FComputeBeamCount);
    if (v.matched) {
        QString sql = v.sql;
        if (v.fillSections) {
            FillSectionCombo(v.girderKind);
            if (v.diagram == ResultDiagram::PrincipalTension)
                sql = sql.arg(FResultPane->ComboBox2->currentText().replace(QLatin1Char('\''),
                                                                            QStringLiteral("''")));
        }
        if (v.readTendonFpk)
            FTendonFpk = TendonFpk(host);
        if (v.gridFillsPage)
            FResultPane->Panel6->hide();
        OpenResultQuery(sql);
        FResultPane->LabelOut->setText(v.label);
        // A girder's forces: the force kinds' column at least 86 wide.
        if (ParentText(FCurrentNode) == QStringLiteral("内力计算结果") &&
            ADOQuery1->columnCount() > 1)
            FResultPane->DBGrid2->setColumnWidth(
                1, std::max(86, FResultPane->DBGrid2->columnWidth(1)));
        if (v.titleTendonPoints)
            TitleTendonPointColumns();
        DrawNodeDiagram(v, text);
        if (v.diagram == ResultDiagram::InfluenceLine)
            return;
    }
    ShowForceTable();
}

void TFrm_Main::ResetResultSelectors() {
    for (QComboBox* c : {FResultPane->ComboBox1, FResultPane->ComboBox2, FResultPane->ComboBox3}) {
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(c == FResultPane->ComboBox1 ? c->findText(QStringLiteral("基本组合"))
                                                       : 0);
    }
}

void TFrm_Main::ClearResultPage() {
    ResetImageBitmaps();
    vantry::CloseQuery(*ADOQuery1);
    FResultPane->LabelOut->setText(QString());
}

void TFrm_Main::ComboBox1Change() {
    ShowForceTable();
}

void TFrm_Main::ComboBox2Change() {
    const QString text = NodeText(FCurrentNode);
    const int kind = GirderKindOfGroup(ParentText(FCurrentNode));
    const QString section = FResultPane->ComboBox2->currentText();
    const QString stress = FResultPane->ComboBox3->currentText();
    const QString sql = SectionChangeSql(text, kind, section, stress);
    if (kind == 0 || sql.isEmpty())
        return;
    OpenResultQuery(sql);
    if (text == QStringLiteral("斜截面抗裂验算")) {
        FResultPane->LabelOut->setText(text + QStringLiteral("表"));
        DrawPrincipalTensionProfile(section, kind);
    } else {
        FResultPane->LabelOut->setText(text);
        FStressAlongSpan = false;
        DrawSectionStressProfile(section, stress, kind);
    }
}

void TFrm_Main::ComboBox3Change() {
    const QString text = NodeText(FCurrentNode);
    const int kind = GirderKindOfGroup(ParentText(FCurrentNode));
    const QString section = FResultPane->ComboBox2->currentText();
    const QString stress = FResultPane->ComboBox3->currentText();
    const QString sql = StressChangeSql(text, kind, section, stress);
    if (kind == 0 || sql.isEmpty())
        return;
    OpenResultQuery(sql);
    FResultPane->LabelOut->setText(text);
    if (section.isEmpty())
        return;  // every section: the diagram along the span stays
    FStressAlongSpan = false;
    DrawSectionStressProfile(section, stress, kind);
}

void TFrm_Main::DBGrid1TitleClick(int column) {
    ResultPane& host = *FResultPane;
    ToggleGridSort(host, *ADOQuery1, column);
}
void TFrm_Main::DBGrid2TitleClick(int column) {
    ResultPane& host = *FResultPane;
    ToggleGridSort(host, *ADOQuery1, column);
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
    // While the dispatcher lays the page out it draws the diagram itself; a node whose table
    // is not open (its table missing) has no diagram to redraw.
    if (!FProjectOpen || FComputing || !FCurrentNode || FLayingOutResultPage ||
        ADOQuery1->columnCount() == 0)
        return;
    ResultPane& host = *FResultPane;
    const QString text = NodeText(FCurrentNode);
    const int kind = GirderKindOfGroup(ParentText(FCurrentNode));
    if (text == QStringLiteral("持久状况应力验算") || text == QStringLiteral("短暂状况应力验算")) {
        if (FStressAlongSpan)
            DrawStressCheckDiagram(text + QStringLiteral("表"), kind);
        else
            DrawSectionStressProfile(FResultPane->ComboBox2->currentText(),
                                     FResultPane->ComboBox3->currentText(), kind);
    } else if (text == QStringLiteral("正截面抗弯验算")) {
        DrawBendingCapacityDiagram(kind);
    } else if (text == QStringLiteral("正截面抗裂验算")) {
        DrawCrackCheckDiagram(kind);
    } else if (text == QStringLiteral("斜截面抗裂验算")) {
        DrawPrincipalTensionProfile(FResultPane->ComboBox2->currentText(), kind);
    } else {
        DrawForceDiagram(FResultPane->ComboBox1->currentText());
    }
    // The force diagram takes the tree's selected node as the current one: none selected (the
    // picture page shown, or the input tree's node named last), nothing more to draw.
    if (!FCurrentNode || !FCurrentNode->parent())
        return;
    if (ParentText(FCurrentNode) == QStringLiteral("横向分配影响线") &&
        ResolveResultNode(text, ParentText(FCurrentNode), GirderCount(host), 0).diagram ==
            ResultDiagram::InfluenceLine)
        DrawInfluenceLine(text);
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
    if (!file.open(QIODevice::WriteOnly) || !writer.write(FResultPane->Image1->picture()) ||
        !file.commit()) {
        vantry::ui::ShowError(this, QStringLiteral("保存图形失败: %1").arg(chosen));
        return;
    }
}

void TFrm_Main::GenResultForceClick() {
    LoadReport(1);
}
void TFrm_Main::GenResultClick() {
    LoadReport(2);
}

void TFrm_Main::SaveResultClick() {
    const int kind = FReportKind;
    const QString name = ReportFileName(vantry::ProjectBaseName(FDatabaseFile), kind);
    const QString chosen = vantry::ui::ChooseFile(
        this, {vantry::ui::FileDialogKind::Save, QStringLiteral("保存简支梁程序计算书"),
               QStringLiteral("简支梁程序计算书 (*.txt)"), QStringLiteral("txt"), name});
    if (chosen.isEmpty())
        return;
    ResultPane& host = *FResultPane;
    if (!SaveProjectReport(host, kind, chosen))
        vantry::ui::Inform(this, QStringLiteral("保存计算书失败!"));
}

void TFrm_Main::PrintClick() {
    QPrintDialog dialog(&ReportPrinter(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintReportLines(FResultPane->Redt->toPlainText().split(QLatin1Char('\n')), ReportPrinter());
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
    grid.fontName = FResultPane->DBGrid2->font().family();
    grid.fontSize = FResultPane->DBGrid2->font().pointSizeF() > 0
                        ? FResultPane->DBGrid2->font().pointSizeF()
                        : 9;
    for (int c = 0; c < ADOQuery1->columnCount(); ++c)
        grid.columnWidths.push_back(FResultPane->DBGrid2->columnWidth(c));
    const QString error = WriteGridWorkbook(grid, chosen);
    if (!error.isEmpty()) {
        vantry::ui::ShowError(this, error);
        return;
    }
    vantry::ui::Inform(this, QStringLiteral("文件保存结束!"));
}
