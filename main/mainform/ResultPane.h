#pragma once
// The result pages of the main window's work area: page 1 "数据表" (the result table, its
// selectors and the diagram below it), page 2 "图形结果" and page 3 "计算书". The pane owns
// their widgets and shows a node of the result tree: it resolves the node once, when it is
// clicked, keeps what the click resolved, and draws the node's diagram from that, on the
// click and again whenever the diagram's panel changes size. It is the window as the result
// views see it (ResultHost).

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <filesystem>
#include <optional>

#include "main/views/ResultHost.h"
#include "main/views/ResultNodes.h"

class QComboBox;
class QImage;
class QLabel;
class QSplitter;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTreeWidgetItem;
class QWidget;
class TFrm_Main;

namespace vantry::testing {
class MainWindowDriver;
}
namespace vantry::ui {
class ImageCanvas;
}
namespace vantry::views {
struct GridExport;
}

class ResultPane : public QObject, public vantry::ResultHost {
    // The tests read what the pages show through it.
    friend class vantry::testing::MainWindowDriver;

  public:
    // Adds the three pages to workArea, the window's PageControl2, after its input page.
    ResultPane(TFrm_Main& window, QTabWidget* workArea);

    QSqlDatabase connection() override;
    std::filesystem::path workDir() override;
    QString projectBaseName() override;

    // ---- Page 1 "数据表" ----------------------------------------------------------------
    // Shows a node of the result tree: the page comes to the front laid out for it, its
    // table opens in the grid under its caption, and its diagram is drawn. A result table
    // the project does not hold (never computed) is said in the caption, in words.
    void showNode(const QTreeWidgetItem& node);
    // The forces of node for the chosen load combination, node then being the one on show;
    // any other node: nothing. The node is the tree's selected one, which a drag of the mouse
    // over the tree moves without a click: the forces follow the selection, not the node the
    // last click showed.
    void showForces(const QTreeWidgetItem& node);
    // A pick in the section or the stress selector: the table and the profile of the section.
    void sectionChanged();
    void stressChanged();
    // Draws the diagram of the node shown again, on the panel's new size. Nothing while the
    // page is laid out for a click (the click draws), or without a node or an open table.
    void redrawDiagram();
    // No node on show: the page without table, caption or diagram, or the tree the node
    // was in is gone.
    void clear();
    void forgetNode();
    // The selectors as the program starts with them.
    void resetSelectors();
    // The table above the diagram tableHeight high, the diagram the rest.
    void splitPage(int tableHeight);
    // The font and column widths of the grid, for its export.
    void describeGrid(vantry::views::GridExport& grid) const;
    // The grid's last row made current, in the column that was (the export reads the rows
    // through to the last and leaves the grid there); nothing for a grid without rows.
    void showLastRecord();
    // Which stress diagram the page shows (the check along the span, or one section's
    // profile), and the tendons' characteristic strength that colours the tendon stress table.
    bool stressAlongSpan() const { return stressAlongSpan_; }
    double tendonFpk() const { return tendonFpk_; }

    // ---- Page 2 "图形结果" and page 3 "计算书" ----------------------------------------------
    const QImage& picture() const;
    // A report file of the engines, its double-width characters lined up; throws when the
    // file cannot be read.
    void showReport(int reportKind);
    // A text as it stands (the input deck).
    void showText(const QString& text);
    QString reportText() const;

    // Fresh blank bitmaps of the current sizes for the pictures of the pages.
    void resetPictures();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class ResultGridDelegate;
    // The node on show as the click resolved it.
    struct ShownNode {
        QString text;    // the node's caption
        QString parent;  // its parent's caption
        vantry::views::ResultNodeView view;
        int girderKind() const { return vantry::views::GirderKindOfGroup(parent); }
    };

    void BuildTablePage();
    void BuildPicturePage();
    void BuildReportPage();

    void openQuery(const QString& sql);
    // The field a column of the result grid shows.
    QString gridField(int column) const;
    void layOut(vantry::views::ResultLayout layout);
    void fillSections(int girderKind);
    void titleTendonPointColumns();
    // Opens the table of the node on show for the section and stress picked, by sql
    // (SectionChangeSql or StressChangeSql); false, opening nothing, without a node or for a
    // node that has no such table.
    bool openPickedTable(QString (*sql)(const QString&, int, const QString&, const QString&));
    // The forces of the node on show; any other node: nothing.
    void showKeptForces();
    // For a node on show whose table the project does not hold (no run computed it): the
    // page without selectors and diagram says so in its caption, in place of the database's
    // error, and true. False for a table the project holds or no table.
    bool saysNotComputed(const QString& table);
    // The node's diagram as its click draws it.
    void drawNodeDiagram();

    // The diagrams on Image2 (ResultDiagrams.cpp), for the node shown. girderKind: 1 edge
    // girder, 2 middle girder. Each clears the picture first; a missing result table,
    // column or row then throws DatabaseError.
    void drawInfluenceLine();
    void drawForceDiagram();
    void drawBendingCapacityDiagram(int girderKind);
    void drawCrackCheckDiagram(int girderKind);
    void drawStressCheckDiagram(const QString& table, int girderKind);
    void drawPrincipalTensionProfile(const QString& section, int girderKind);
    void drawSectionStressProfile(const QString& section, const QString& stress, int girderKind);

    TFrm_Main& window_;
    QTabWidget* workArea_;
    std::optional<ShownNode> shown_;
    bool stressAlongSpan_ = false;
    double tendonFpk_ = 0;
    // Set while showNode lays the page out: the resizes of Panel6 meanwhile only give the
    // pictures fresh bitmaps, the click draws the diagram itself.
    bool layingOut_ = false;

    // Page 1 "数据表". Splitter3 holds Panel5 (the caption bar PanelOut above DBGrid2) above
    // Panel6 (Image2, the diagram).
    QSplitter* Splitter3 = nullptr;
    QWidget* Panel5 = nullptr;       // the caption bar and the result table
    QWidget* Panel6 = nullptr;       // the diagram, hidden for a table that fills the page
    QLabel* LabelOut = nullptr;      // the table's caption
    QLabel* Lbl_Style = nullptr;     // "荷载类别：" (ComboBox1) or "截面位置" (ComboBox2)
    QLabel* Lbl_Stress = nullptr;    // "应力类别："
    QComboBox* ComboBox1 = nullptr;  // the load combination
    QComboBox* ComboBox2 = nullptr;  // the section, "支点截面" to "跨中截面"
    QComboBox* ComboBox3 = nullptr;  // the stress kind
    QTableView* DBGrid2 = nullptr;   // the result table, on the window's ADOQuery1
    vantry::ui::ImageCanvas* Image2 = nullptr;  // the node's diagram
    // Page 2 "图形结果".
    vantry::ui::ImageCanvas* Image1 = nullptr;  // nothing draws on it: blank
    // Page 3 "计算书".
    QTextEdit* Redt = nullptr;  // the report or the input deck shown
};
