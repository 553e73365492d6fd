// The main window's input tree, result tree and input browser: the trees are built from the
// project's switches (ProjectTrees), a click on an input node shows the view that
// InputBrowser describes.
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

#include "TFrm_Main.h"
#include "main/forms/ImageCanvas.h"
#include "main/mainform/ResultPane.h"
#include "main/project/Commands.h"
#include "main/project/InputBrowser.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectTrees.h"
#include "main/views/ResultNodes.h"
#include "platform/ui/MessageBox.h"

namespace {

// The width a tree needs to show every node text whole: its one column sized to its
// contents (indentation, branch mark, icon and text of every node, as the tree draws them),
// the frame and a vertical scroll bar.
int treeWidthForTexts(QTreeWidget* tree) {
    tree->header()->resizeSections(QHeaderView::ResizeToContents);
    return tree->header()->sectionSize(0) + 2 * tree->frameWidth() +
           tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
}

}  // namespace

// ---- Trees --------------------------------------------------------------------------------

QTreeWidgetItem** TFrm_Main::ShortcutNode(vantry::TreeShortcut s) {
    using vantry::TreeShortcut;
    switch (s) {
        case TreeShortcut::None:
            return nullptr;
        case TreeShortcut::Control:
            return &FControlNode;
        case TreeShortcut::Notation:
            return &FNotationNode;
        case TreeShortcut::Section:
            return &FSectionNode;
        case TreeShortcut::Torsion:
            return &FTorsionNode;
        case TreeShortcut::Transverse:
            return &FTransverseNode;
        case TreeShortcut::Longitudinal:
            return &FLongitudinalNode;
        case TreeShortcut::Reinforcement:
            return &FReinforcementNode;
        case TreeShortcut::Material:
            return &FMaterialNode;
        case TreeShortcut::Load:
            return &FLoadNode;
        case TreeShortcut::Moment:
            return &FMomentNode;
        case TreeShortcut::BendingCheck:
            return &FBendingCheckNode;
        case TreeShortcut::CrackCheck:
            return &FCrackCheckNode;
        case TreeShortcut::InclinedCrack:
            return &FInclinedCrackNode;
        case TreeShortcut::PersistentStress:
            return &FPersistentStressNode;
        case TreeShortcut::TransientStress:
            return &FTransientStressNode;
        case TreeShortcut::BendingDesign:
            return &FBendingDesignNode;
        case TreeShortcut::CrackDesign:
            return &FCrackDesignNode;
        case TreeShortcut::ShearDesign:
            return &FShearDesignNode;
    }
    return nullptr;
}

void TFrm_Main::ForgetNodesOf(QTreeWidget* tree) {
    for (QTreeWidgetItem** node : {&FCurrentNode, &FLastInputNode, &FLastResultNode})
        if (*node && (*node)->treeWidget() == tree)
            *node = nullptr;
    if (tree == TreeView2)
        FResultPane->forgetNode();
}

void TFrm_Main::AddNodes(QTreeWidget* tree, QTreeWidgetItem* parent, const vantry::TreeNode& n,
                         int depth) {
    QTreeWidgetItem* item = AddTreeNode(tree, parent, n.text);
    if (QTreeWidgetItem** member = ShortcutNode(n.shortcut))
        *member = item;
    if (depth == 1)
        FCurrentNode = item;
    for (const auto& c : n.children)
        AddNodes(tree, item, c, depth + 1);
}

void TFrm_Main::BuildTree(QTreeWidget* tree, const vantry::TreeNode& root,
                          std::initializer_list<QTreeWidgetItem**> shortcuts) {
    for (QTreeWidgetItem** node : shortcuts)
        *node = nullptr;
    ForgetNodesOf(tree);
    tree->clear();
    AddNodes(tree, nullptr, root, 0);
    tree->expandAll();
    FitTreePane();
}

void TFrm_Main::BuildInputTree() {
    FDatabaseFile = vantry::UnquotePath(FDatabaseFile);
    FProjectName = vantry::ProjectBaseName(FDatabaseFile);
    // Read before anything is cleared: a failing read leaves the tree as it was.
    const vantry::TreeNode nodes =
        vantry::BuildInputTreeNodes(FProjectName, vantry::ReadInputTreeSwitches(ADOConnection1()));
    BuildTree(TreeView1, nodes,
              {&FControlNode, &FNotationNode, &FReinforcementNode, &FLoadNode, &FMaterialNode,
               &FLongitudinalNode, &FTransverseNode, &FTorsionNode, &FSectionNode});
}

void TFrm_Main::BuildResultTree() {
    const vantry::ResultTreeSwitches switches =
        vantry::ReadResultTreeSwitches(ADOConnection1(), FComputeBeamCount);
    const vantry::TreeNode nodes = vantry::BuildResultTreeNodes(switches);
    BuildTree(TreeView2, nodes,
              {&FMomentNode, &FBendingCheckNode, &FCrackCheckNode, &FInclinedCrackNode,
               &FPersistentStressNode, &FTransientStressNode, &FBendingDesignNode,
               &FCrackDesignNode, &FShearDesignNode});
}

void TFrm_Main::FitTreePane() {
    const QList<int> sizes = Splitter1->sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    // Not laid out yet (no width to share): the first resize of the shown window fits it.
    if (total <= 0 || !Splitter1->isVisible())
        return;
    // The tab pages' frame around the tree: measured once the window is laid out.
    QTreeWidget* shown = PageControl1->currentIndex() == 1 ? TreeView2 : TreeView1;
    const int frame = shown->isVisible() ? sizes[0] - shown->width() : 8;
    const int needed =
        std::min(std::max(treeWidthForTexts(TreeView1), treeWidthForTexts(TreeView2)) + frame,
                 std::max(total / 2, 185));
    // The work area keeps at least half of a narrow window, at least 400 pixels of a wider one.
    const int workArea = std::min(400, total / 2);
    const int tree = std::min(std::max(needed, sizes[0]), total - workArea);
    if (tree != sizes[0])
        Splitter1->setSizes({tree, total - tree});
}

// ---- Input browser ------------------------------------------------------------------------

void TFrm_Main::ShowList(const vantry::InputView& v) {
    StringGrid1->show();
    DBGrid1->hide();
    QTableWidget* grid = StringGrid1;
    grid->horizontalHeader()->setDefaultSectionSize(v.columnWidth);
    grid->setColumnCount(2);
    grid->setRowCount(static_cast<int>(v.rows.size()));
    grid->clearContents();
    for (int c = 0; c < 2; ++c)
        grid->setColumnWidth(c, v.columnWidth);
    int row = 0;
    for (const auto& r : v.rows)
        SetStringGridRow(row++, r.label, r.value);
    // A column wider than the view's width where a label or a value needs it, so that no
    // text is cut short. Every row counts, not only the ones scrolled into view.
    const QFontMetrics metrics(grid->font());
    const int margin =
        2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 8;
    for (int c = 0; c < 2; ++c) {
        int width = v.columnWidth;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (const QTableWidgetItem* cell = grid->item(r, c))
                width = std::max(width, metrics.horizontalAdvance(cell->text()) + margin);
        grid->setColumnWidth(c, width);
    }
}

void TFrm_Main::ShowGrid(const vantry::InputView& v) {
    DBGrid1->show();
    StringGrid1->hide();
    vantry::LoadWholeQuery(*ADOQuery1, ADOConnection1(), v.sql);
    for (int c = 0; c < ADOQuery1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, false);
    for (const auto& c : v.columns) {
        if (c.position >= ADOQuery1->columnCount())
            continue;
        if (!c.title.isEmpty())
            ADOQuery1->setHeaderData(c.position, Qt::Horizontal, c.title);
        DBGrid1->setColumnHidden(c.position, c.hidden);
    }
    if (v.tendonCheckColumns)
        TitleTendonInfoColumns();
    // Columns as wide as their titles and values.
    DBGrid1->resizeColumnsToContents();
}

void TFrm_Main::SetStringGridRow(int row, const QString& label, const QString& value) {
    // The label column is fixed: drawn like a header and never selected.
    auto* labelCell = new QTableWidgetItem(label);
    labelCell->setFlags(Qt::ItemIsEnabled);
    labelCell->setBackground(StringGrid1->palette().button());
    StringGrid1->setItem(row, 0, labelCell);
    StringGrid1->setItem(row, 1, new QTableWidgetItem(value));
}

void TFrm_Main::ArrangeInputPanels() {
    FCurrentNode = TreeView1->currentItem();
    FLastInputNode = FCurrentNode;
    const bool sectionLayout =
        FCurrentNode && vantry::SectionTypeOfNode(FCurrentNode->text(0),
                                                  vantry::SectionCount(ADOConnection1())) > 0;
    DBGrid1->show();
    StringGrid1->hide();
    if (sectionLayout) {
        Panel11->setFixedWidth(340);
        Splitter6->show();
        Panel12->show();
    } else {
        Panel11->setMinimumWidth(0);
        Panel11->setMaximumWidth(QWIDGETSIZE_MAX);
        Panel12->hide();
        Splitter6->hide();
    }
}

void TFrm_Main::TreeView1Click() {
    PageControl2->setCurrentIndex(0);
    if (!FProjectOpen) {
        vantry::ui::Inform(this, vantry::kOpenProjectFirst);
        return;
    }
    if (FComputing) {
        vantry::ui::Inform(this, vantry::kFinishComputationFirst);
        return;
    }
    if (!TreeView1->currentItem())
        return;
    StringGrid1->horizontalHeader()->setDefaultSectionSize(160);
    ArrangeInputPanels();
    vantry::CloseQuery(*ADOQuery1);
    LabelPreOut->clear();

    const vantry::InputView view =
        vantry::DescribeInputNode(ADOConnection1(), FCurrentNode->text(0));
    LabelPreOut->setText(view.caption);
    // The tendon drawings come before the table; the others after it.
    switch (view.drawing) {
        case vantry::InputDrawing::TendonLayoutDesign:
            DrawTendonLayoutDesign(view.girderKind);
            break;
        case vantry::InputDrawing::TendonLayoutCheck:
            DrawTendonLayoutCheck(view.girderKind, Image3);
            break;
        default:
            break;
    }
    switch (view.kind) {
        case vantry::InputViewKind::List:
            ShowList(view);
            break;
        case vantry::InputViewKind::Grid:
            ShowGrid(view);
            break;
        case vantry::InputViewKind::None:
            break;
    }
    switch (view.drawing) {
        case vantry::InputDrawing::TransverseLayout:
            ClearImage(Image3);
            DrawTransverseLayout(Image3, 50, 2, Image3->height() - 50, 50);
            break;
        case vantry::InputDrawing::SectionShape:
            DrawSectionShape(view.table, Image5);
            break;
        default:
            break;
    }
}
