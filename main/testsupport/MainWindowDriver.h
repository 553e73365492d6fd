#pragma once
// The main window as a test drives it: open a project, run a command, click or key a tree
// node, choose in a selector, and read what the window shows (captions, the list and the
// tables, the pictures, the report, the messages). The tests reach the window through this
// and its public handlers only, never through its widgets: what a method returns is a value
// (a text, a table, a picture, a state), or a tree node as a handle to click. A few methods
// set up a state no user action leaves alone (the last group); each says what it stands for.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "main/project/ProjectTrees.h"

class QAction;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFrm_Main;

namespace vantry::testing {

class MainWindowDriver {
  public:
    explicit MainWindowDriver(TFrm_Main& window) : w_(window) {}
    TFrm_Main& window() const { return w_; }

    // ---- The project ------------------------------------------------------------------------
    QString projectFile() const;  // the open project's full path, empty before one
    QString projectName() const;  // its base name
    bool projectOpen() const;
    bool computing() const;
    std::filesystem::path programDir() const;
    // Opens file as the open command does once its dialog chose it; false when refused.
    bool openProjectFile(const QString& file);
    // The girders the engines compute (half, rounded up, when symmetric), counted when the
    // project opens and again each time the deck is written.
    int computedGirders() const;

    // ---- Menus, the toolbar and keys --------------------------------------------------------
    // The item of that object name ("Menu_Compute", "OpenProject", "ToolButton_Cut", ...);
    // a test fails on a name the window has not.
    void trigger(std::string_view item);
    bool isEnabled(std::string_view item) const;
    bool isVisible(std::string_view item) const;
    QString text(std::string_view item) const;
    void compute() { trigger("Menu_Compute"); }
    // The item's triggers from the call on, however they come (menu, key, shortcut).
    class TriggerCount {
      public:
        int count() const { return *n_; }

      private:
        friend class MainWindowDriver;
        std::shared_ptr<int> n_ = std::make_shared<int>(0);
    };
    TriggerCount countTriggers(std::string_view item);
    // The menus of the menu bar by object name ("File", "Pre", ...), in order, and the items
    // of one (separators left out).
    QStringList menuBarMenus() const;
    QStringList menuItems(std::string_view menu) const;
    // Every menu of the menu bar, the toolbar and the pop-up menus as an indented outline, one
    // line an item: object name, caption, key, and whether it is hidden or disabled; "-" a
    // separator. Then the keys the window itself answers.
    QString menuOutline() const;
    // The menu dropped down under its title, its picture taken, and closed again.
    QImage dropDownMenu(std::string_view menu);
    // A mouse click on the menu's title in the menu bar.
    void clickMenuTitle(std::string_view menu);
    // The object name of the window's menu dropped down, empty when none is.
    QString droppedMenu() const;
    void keyOnDroppedMenu(int key);
    // A key pressed wherever the focus is (the window when nothing has it).
    void keyOnFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The object name of the widget with the keyboard focus, or of the first named one it lies
    // in; empty when nothing has the focus.
    QString focusName() const;

    // ---- The trees --------------------------------------------------------------------------
    // The nodes the window keeps by name (its tree shortcuts); null when the current trees
    // have none. The input and the result node shown last, and the node the pages show.
    using Node = vantry::TreeShortcut;
    QTreeWidgetItem* node(Node which) const;
    QTreeWidgetItem* lastInputNode() const;
    QTreeWidgetItem* lastResultNode() const;
    QTreeWidgetItem* shownNode() const;
    // The first node of that text (under a parent of that text when given), depth first.
    QTreeWidgetItem* inputNode(const QString& text, const QString& parent = {}) const;
    QTreeWidgetItem* resultNode(const QString& text, const QString& parent = {}) const;
    // How many nodes of the input tree carry that text.
    int inputNodeCount(const QString& text) const;
    QTreeWidgetItem* currentInputNode() const;
    QTreeWidgetItem* currentResultNode() const;
    QString currentInputText() const;  // empty without a current node
    QString currentResultText() const;
    // The texts of the result tree's selected nodes.
    QStringList selectedResultTexts() const;
    // The nodes as handles: the top-level ones (null past the last), every node depth first,
    // the node shown above another (QTreeWidget::itemAbove, null at the top).
    int inputTopLevelCount() const;
    int resultTopLevelCount() const;
    QTreeWidgetItem* inputTopNode(int index = 0) const;
    QTreeWidgetItem* resultTopNode(int index = 0) const;
    QList<QTreeWidgetItem*> inputNodes() const;
    QList<QTreeWidgetItem*> resultNodes() const;
    QTreeWidgetItem* nodeAbove(QTreeWidgetItem* node) const;
    // The tree holding node: 0 the input tree, 1 the result tree, -1 neither.
    int treeOf(const QTreeWidgetItem* node) const;
    // Makes node current and runs the tree's click handler directly: an error reaches the
    // test as an exception.
    void clickInputNode(QTreeWidgetItem* node);
    void clickResultNode(QTreeWidgetItem* node);
    // A mouse click on node: it becomes current and the tree's click runs its handler the
    // way the menus run theirs (an error shows in the error box).
    void mouseClickInputNode(QTreeWidgetItem* node);
    void mouseClickResultNode(QTreeWidgetItem* node);
    // Makes node current, the focus in its tree, without a click (nothing is shown): where
    // keys start from. Null leaves the tree without a current node.
    void selectInputNode(QTreeWidgetItem* node);
    void selectResultNode(QTreeWidgetItem* node);
    // A key pressed while the tree has the focus (Qt::Key_Down, ...).
    void keyOnInputTree(int key);
    void keyOnResultTree(int key);
    void collapseInputTree();
    void expandResultTree();
    // The tree pane's pages: 0 the input tree ("原始数据"), 1 the result tree; whether a
    // page's tab is shown; a key or a turn of the mouse wheel (in eighths of a degree) on
    // the tabs.
    int treePage() const;
    void showTreePage(int page);
    bool treeTabShown(int page) const;
    void keyOnTreeTabs(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void wheelOnTreeTabs(int delta);

    // ---- Sizes of the panes -----------------------------------------------------------------
    // The width the tree page's column takes (every node's indentation, icon and text) and
    // the room its view gives it; page as showTreePage.
    struct Room {
        int needed = 0;
        int room = 0;
    };
    Room treeColumn(int page) const;
    // The tree pane's width, and the splitter beside it dragged to give it width.
    int treePaneWidth() const;
    void dragTreePane(int width);
    // The widths of the tree pane, the work area beside it, the handle between them and the
    // splitter that holds all three.
    struct PaneWidths {
        int tree = 0;
        int work = 0;
        int handle = 0;
        int total = 0;
    };
    PaneWidths paneWidths() const;
    // The pane of the section drawing beside a section table, and the widest the table's pane
    // may grow.
    bool sectionPaneShown() const;
    int tablePaneMaxWidth() const;
    // The result table's page split between the table above and the diagram below (heights in
    // pixels), and the size of the diagram's canvas, which its picture should fill.
    struct ResultSplit {
        int tableHeight = 0;
        int handleWidth = 0;
        int diagramHeight = 0;
        int splitterHeight = 0;
        QSize diagramWidget;
    };
    ResultSplit resultSplit() const;

    // ---- The work area ----------------------------------------------------------------------
    // The page shown: 0 the input page, 1 "数据表", 2 "图形结果", 3 "计算书"; how many pages,
    // whether their tabs show, one chosen as the program's commands do.
    int workPage() const;
    int workPageCount() const;
    bool workTabsShown() const;
    void showWorkPage(int page);

    // The input page: its caption, the list (label and value rows) or the data grid, the
    // picture below the table (Image3: tendons, the transverse layout).
    QString inputCaption() const;
    bool listShown() const;
    bool gridShown() const;
    // The list's value for a label, "<none>" when no row carries the label.
    QString listValue(const QString& label) const;
    // The list's rows, a cell (present false where the row has none), a row's height and a
    // column's width in pixels.
    struct ListCell {
        bool present = false;
        QString text;
        Qt::ItemFlags flags;
        QBrush background;
    };
    int listRows() const;
    ListCell listCell(int row, int column) const;
    int listRowHeight(int row) const;
    int listColumnWidth(int column) const;
    QImage inputPicture() const;  // Image3

    // The table the input grid or the result grid shows (one query serves both): its size,
    // titles (with units), stored column names and cells.
    int tableRows() const;
    int tableColumns() const;
    QStringList tableHeaders() const;
    QStringList tableFields() const;
    QString tableCell(int row, int column) const;
    // The statement the grids' query last ran.
    QString tableSql() const;
    // The text the result grid shows in a cell; the grid's current row (−1 without one), and
    // a cell made current as a click on it makes it.
    QString resultGridText(int row, int column) const;
    // The text the input page's grid shows in a cell.
    QString inputGridText(int row, int column) const;
    int resultGridCurrentRow() const;
    void selectResultGridCell(int row, int column);
    QStringList tableColumn(int column) const;
    // Of the grid shown (the input grid on the input page, else the result grid): whether it
    // hides a column, a column's width and the width its title asks for.
    bool columnHidden(int column) const;
    int gridColumnWidth(int column) const;
    int gridTitleWidth(int column) const;
    bool resultGridShown() const;
    // The texts the input page's list and the grids shown hold (the list's labels and values,
    // the titles of the columns not hidden), each with its width in its font and its
    // column's width.
    struct GridText {
        QString text;
        int width = 0;
        int room = 0;
    };
    std::vector<GridText> gridTexts() const;

    // The result table's page: caption, selectors and the diagram below.
    QString resultCaption() const;
    struct Selector {
        bool shown = false;
        QString current;
        QStringList items;
    };
    // 1 the load combination, 2 the section, 3 the stress kind.
    Selector selector(int which) const;
    // The index of the selector's current item, -1 when none is current.
    int selectorIndex(int which) const;
    // Chooses item in the selector, as the user does (its handler redraws the page).
    void choose(int which, const QString& item);
    bool diagramShown() const;
    QImage diagram() const;  // Image2
    // Whether the stress diagram shown runs along the span (not one section's profile).
    bool stressAlongSpan() const;
    // The tendons' characteristic strength (MPa) the tendon stress table is coloured by.
    double tendonStrength() const;
    QImage picture() const;  // page 2's picture, Image1
    QString report() const;  // page 3's text
    // The report page's font, and how far line (a paragraph of report()) reaches on the page
    // from its start to its end, in pixels.
    QFont reportFont() const;
    int reportLineWidth(int line) const;

    // ---- Messages ---------------------------------------------------------------------------
    QString progressText() const;  // the message pane of a computation
    QString statusText(int panel) const;
    // The texts the status bar shows clipped.
    QStringList clippedStatusTexts() const;

    // ---- States a test sets up --------------------------------------------------------------
    // The window marked as running a computation, as the compute command does while the
    // engines run.
    void setComputing(bool running);
    // The girder count a run leaves, for result rows of a fixture shown without the engines.
    void setComputedGirders(int girders);
    // An item enabled or shown as the program does after opening a project.
    void setEnabled(std::string_view item, bool enabled);
    void setVisible(std::string_view item, bool visible);
    // A text put in a panel of the status bar, as a dialog's hint or the timer does.
    void showStatusText(int panel, const QString& text);
    // The input picture painted over white, to see what a redraw puts back.
    void blankInputPicture();
    // A picture on page 2 and a text on page 3, as a drawing or a report left them.
    void putPicture(const QImage& image);
    void putReport(const QString& text);

  private:
    QAction* action(std::string_view item) const;
    const QTableView* shownGrid() const;  // the input grid on the input page, else the result grid
    TFrm_Main& w_;
};

}  // namespace vantry::testing
