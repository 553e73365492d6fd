#pragma once
// The main window of Girdova and the state its parts share. One class whose member
// functions are split by the part of the program they serve, every TFrm_Main*.cpp in this
// folder (main/mainform/CMakeLists.txt lists them). The folders below reach the window only
// through narrow interfaces: DialogHost (main/forms), ComputationHost (main/engineio) and
// ResultHost (main/views), the last implemented by the result pages the window holds
// (ResultPane). Its data are its own: the other classes see the handlers below, and the
// tests drive the window through vantry::testing::MainWindowDriver.

#include <QIcon>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vantry::engineio {
enum class RunEnd;
}

class QAction;
class QFrame;
class QKeySequence;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QSqlQueryModel;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class ResultPane;

namespace vantry {
struct CommandRow;
class DialogHost;
class ProjectLock;
struct InputView;
struct ReinforcementMenus;
struct TreeNode;
enum class TreeShortcut;
}  // namespace vantry
namespace vantry::ui {
class ImageCanvas;
}
class TFrm_Main;
namespace vantry {
// The window as the data-entry dialogs see it (DialogLaunchers.h).
std::unique_ptr<DialogHost> MainFormHost(TFrm_Main& form);
}  // namespace vantry
namespace vantry::testing {
class MainWindowDriver;
}

class TFrm_Main : public QMainWindow {
    Q_OBJECT
    // The tests drive the window through it and read what the window shows.
    friend class vantry::testing::MainWindowDriver;
    // The result pages show the result tree's nodes, and are the window as the result views
    // see it.
    friend class ResultPane;
    // The window as the data-entry dialogs see it (TFrm_MainDialogs.cpp).
    friend std::unique_ptr<vantry::DialogHost> vantry::MainFormHost(TFrm_Main& form);

  public:
    explicit TFrm_Main(QWidget* parent = nullptr);
    ~TFrm_Main() override;

    // The one connection to the open project (ADOConnection1); not open before a project is.
    static const QString kProjectConnection;
    QSqlDatabase ADOConnection1() const;

    // ---- Main form and start-up ---------------------------------------------------------
    void FormCreate();
    void FormResize();
    void Timer1Timer();
    void PageControl1Change();
    void PageControl2Resize();
    void RefreshTreeViewClick();
    void QuitClick();
    void ResetImageBitmaps();
    // Opens the project named on the command line (arguments[0] is the program). False, with
    // the error shown, when it cannot be opened.
    bool OpenCommandLineProject(const QStringList& arguments);
    // Runs the item of the main menu that key answers (hidden items included); false when
    // the key runs nothing.
    bool RunMenuShortcut(const QKeySequence& key);
    // Runs a handler the way the menus do: an error that reaches it is shown in the
    // standard error box. False when it failed.
    bool RunHandler(const std::function<void()>& handler);
    // The main menu and its commands, in menu order (CommandTable.h).
    static std::span<const vantry::CommandRow> CommandTable();
    // The item of the table of that name; throws std::invalid_argument for a name it lacks.
    static const vantry::CommandRow& Command(std::string_view name);
    // Runs the command of that item as its menu item does, an error reaching the caller: the
    // message alone when it needs a project and none is open.
    void RunCommand(std::string_view name);

    // ---- Project connection, registry and recent files ----------------------------------
    void OpenDatabaseFile();
    bool TableExists(const QString& name);
    void RecentFile1Click();
    void RecentFile2Click();
    void RecentFile3Click();
    void RecentFile4Click();

    // ---- Project life cycle ------------------------------------------------------------
    void NewProjectFromTemplate();
    void SaveProjectAs();
    void LoadProjectView();
    void CompactProjectDatabase();
    void CreateProjectClick();
    void OpenProjectClick();
    void SaveAsProjectClick();

    // ---- Trees and input browser --------------------------------------------------------
    void BuildInputTree();
    // Built from the input alone, whether or not the results exist.
    void BuildResultTree();
    void TreeView1Click();
    // Widens the tree pane to the longest node text of either tree, up to half the window,
    // after a tree is built and when the window is resized. It never narrows it: a width
    // the user chose stays.
    void FitTreePane();

    // ---- Commands and launchers ---------------------------------------------------------
    // The commands of the input, check, help and export menus; those that need a project run
    // their row of the command table (RunCommand), its open-project check included.
    void ControlClick();
    void NotationClick();
    void TransverseClick();
    void ParameterDesignClick();
    void SectionClick();
    void Menu_BeamSecLocClick();
    void TwistClick();
    void Menu_PreStressInformationClick();
    void Menu_PreStressClick();
    void MaterialClick();
    void LoadClick();
    void Menu_DataCheckClick();
    void N17Click();
    void Y1Click();
    void N19Click();
    void N11Click();
    void ToolButton_PasteClick();  // ExportInputData
    void N8Click();                // import of a cap-beam project
    void ImportCapProject();

    // ---- Input deck and computation -----------------------------------------------------
    bool ExportInputData();
    void WriteEngineSettings();
    // The computation command (F5) as its menu item runs it, the open-project check included;
    // ComputeProject is what the row runs once a project is open.
    void Menu_ComputeClick();
    void ComputeProject();
    vantry::engineio::RunEnd RunComputation();
    void ToolButton_CutClick();   // ShowInputDeck
    void ToolButton_CopyClick();  // AppendSectionProfiles
    void AppendSectionProfiles();

    // ---- Result views, diagrams and reports ---------------------------------------------
    void TreeView2Click();
    void ShowResultNode();
    void Panel6Resize();
    void Panel8Resize();
    void Panel12Resize();
    void ClearImage(vantry::ui::ImageCanvas* image);
    void DrawTendonLayoutDesign(int girderKind);
    void DrawTendonLayoutCheck(int mode, vantry::ui::ImageCanvas* image);
    void DrawTransverseLayout(vantry::ui::ImageCanvas* image, int margin, int span, int lowerY,
                              int upperY);
    void DrawSectionShape(const QString& table, vantry::ui::ImageCanvas* image);
    void TitleTendonInfoColumns();
    // The report commands as their menu items run them, the open-project check included.
    void GenResultForceClick();
    void GenResultClick();
    void NN1Click();
    void NN2Click();
    void NN3Click();
    void NN4Click();
    void NN5Click();
    void NN6Click();
    void Menu_JZLKWClick();
    void Menu_JZLKLClick();
    void Menu_JZLKJClick();
    void N14Click();
    void N22Click();
    void N3Click();
    void KangLiePeiJinBaoLuoTuClick();
    void ZongHePeiJinBaoLuoTuClick();
    void N6Click();
    void PrintSetClick();
    void PrintClick();
    void SaveResultClick();
    void SaveImageClick();
    void Excel1Click();
    void DBGrid1TitleClick(int column);
    void DBGrid2TitleClick(int column);
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The first show fits the window, its frame now known, into the screen (FitIntoScreen),
    // unless a size was given to it after its construction.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormClose
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window's side of the computation driver and of the data-entry dialogs
    // (TFrm_MainCompute.cpp, TFrm_MainDialogs.cpp).
    class FormHost;
    class MainWindowHost;

    // ---- Building the window --------------------------------------------------------------
    // The window at the size asked, within the screen's available area where that is
    // smaller (as it is at a large scale factor), frame included once it is known, and placed
    // on it: at its design size the window's status bar and tabs fell off the screen where it
    // is not maximised. A maximised window is left to the window manager.
    void FitIntoScreen(const QSize& wanted);
    // The window's widgets, one step per pane and page of the work area.
    void BuildLayout();
    void BuildPanes();
    void BuildTreePane();
    void BuildWorkArea();
    void BuildInputPage();
    void BuildMessagePane();
    void BuildStatusBar();
    void FollowPanelSizes();
    void BuildMenus();
    void BuildToolBar();
    void BindShortcuts();
    void FormClose();
    void ExitProgram();
    void Bind(QAction* action, void (TFrm_Main::*handler)());
    // The item of a row of the command table, bound to RunCommand.
    QAction* AddMenuItem(QMenu* menu, const vantry::CommandRow& row);
    void RunCommand(const vantry::CommandRow& row);
    // A tree node with the tree images: a root (parent null) or a child of parent.
    QTreeWidgetItem* AddTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text);

    // ---- The project ------------------------------------------------------------------------
    void OpenRecentFile(int k);
    void ShowRecentItems(int highestSlot, const std::array<QString, 4>& captions);
    QAction* RecentFileItem(int k) const;
    void SetTitleForProject();
    void ChooseAndOpenProject();
    // Save as with the dialog proposing initialFile.
    void SaveProjectCopy(const QString& initialFile);
    // After a save as, the window on the copy: the recent list, the engines' settings, the
    // input tree and the title.
    void ShowSavedCopy();
    // When a dialog's write was refused because the project's file was moved, renamed or
    // replaced since it was opened: asks over the dialog whether to save the open project as a
    // new file now; saves it so and moves the project connection, which the dialog shares,
    // to it, keeping the dialog's savepoints. True when the project is now the copy (the
    // dialog then writes again); errors are shown over the dialog.
    bool SaveMovedProjectForDialog(QWidget* dialog);
    // Before the window lets go of its project (退出, 另存项目) while a section designer
    // holds sections it has not yet written into it: asks `question` (its %1 the project).
    // True when there is no such designer or the answer is Yes.
    bool MayLeaveDesignerProject(const QString& question);
    // True when the open project can be written, or after it was saved as a copy that can
    // (the user asked first); false, with nothing changed, when the user declined.
    bool OfferCopyOfReadOnlyProject();
    // Steps of the set-up after an open that read the project, run in one transaction.
    void SetUpProjectView();
    // After a project failed to load: the project open and shown before it is opened and
    // shown again; without one, or when it fails too, nothing is shown as open.
    void ReturnToProjectShownBefore();
    // No project: the connection closed, the caption without a file, the placeholder trees
    // and empty pages.
    void ShowNoProject();
    // The trees shown until a project is opened.
    void ShowPlaceholderTrees();
    // The recent-file list, its menu and the current-database value, for a project that
    // opened.
    void RecordOpenedProject();
    void UpgradeDatabaseSchema();

    // ---- Trees and input browser ------------------------------------------------------------
    // The reinforcement menus of a project (MenusForProject), after opening and after the
    // control dialog's save.
    void ApplyReinforcementMenus(const vantry::ReinforcementMenus& menus);
    void ArrangeInputPanels();
    // Row of StringGrid1: the label in the fixed first column, the value beside it.
    void SetStringGridRow(int row, const QString& label, const QString& value);
    // The member that keeps the node of a shortcut; null for none.
    QTreeWidgetItem** ShortcutNode(vantry::TreeShortcut shortcut);
    // Members that may still point into the tree about to be cleared name no node afterwards.
    void ForgetNodesOf(QTreeWidget* tree);
    void AddNodes(QTreeWidget* tree, QTreeWidgetItem* parent, const vantry::TreeNode& node,
                  int depth);
    void BuildTree(QTreeWidget* tree, const vantry::TreeNode& root,
                   std::initializer_list<QTreeWidgetItem**> shortcuts);
    // The input node's view: the list of labels and values, or the data grid.
    void ShowList(const vantry::InputView& view);
    void ShowGrid(const vantry::InputView& view);

    // The export command (N11): writes the input deck and copies it to a file the user chooses.
    void ExportInputDeckAs();

    // ---- Computation ------------------------------------------------------------------------
    // The deck last written, on the report page.
    void ShowInputDeck();
    // Without an open project: "请先打开或新建数据库文件" and true; with one, false.
    bool AskForProjectFirst();

    // ---- Result page ------------------------------------------------------------------------
    // The result page without a table or diagram.
    void ClearResultPage();
    // The selectors as the program starts with them: a project opens with nothing of the
    // one before.
    void ResetResultSelectors();
    void JumpToResultNode(QTreeWidgetItem* node);
    // The hidden envelope items: the picture page "图形结果" with nothing drawn, no node
    // selected.
    void ShowPicturePage();
    // The report of that kind (1 forces, 2 reinforcement) on the report page; the commands'
    // rows check for an open project first.
    void LoadReport(int kind);

    // ---- State ------------------------------------------------------------------------------
    std::filesystem::path FProgramDir;  // directory of the running executable
    QString FDatabaseFile;              // full path of the open project, empty before one
    QString FProjectName;               // project base name: file name less directory and ".vty"
    bool FProjectOpen = false;          // a project is open and its view set up
    bool FComputing = false;            // a computation is running
    int FComputeBeamCount = 0;          // girders computed (half, rounded up, when symmetric)
    QTime FStartTime;                   // time of day the window was created
    // Directory of the input deck, Girdova.ini and the engines' exchange and report files: the
    // program directory, or this instance's own directory for an installed copy.
    std::filesystem::path FWorkDir;

    // Tree nodes; each names a node of the current trees or is null.
    QTreeWidgetItem* FCurrentNode = nullptr;
    QTreeWidgetItem* FLastInputNode = nullptr;
    QTreeWidgetItem* FLastResultNode = nullptr;
    QTreeWidgetItem* FControlNode = nullptr;
    QTreeWidgetItem* FNotationNode = nullptr;
    QTreeWidgetItem* FReinforcementNode = nullptr;
    QTreeWidgetItem* FLoadNode = nullptr;
    QTreeWidgetItem* FMaterialNode = nullptr;
    QTreeWidgetItem* FLongitudinalNode = nullptr;
    QTreeWidgetItem* FTransverseNode = nullptr;
    QTreeWidgetItem* FTorsionNode = nullptr;
    QTreeWidgetItem* FSectionNode = nullptr;
    QTreeWidgetItem* FMomentNode = nullptr;
    QTreeWidgetItem* FBendingCheckNode = nullptr;
    QTreeWidgetItem* FCrackCheckNode = nullptr;
    QTreeWidgetItem* FInclinedCrackNode = nullptr;
    QTreeWidgetItem* FPersistentStressNode = nullptr;
    QTreeWidgetItem* FTransientStressNode = nullptr;
    QTreeWidgetItem* FBendingDesignNode = nullptr;
    QTreeWidgetItem* FCrackDesignNode = nullptr;
    QTreeWidgetItem* FShearDesignNode = nullptr;

    // The kind of the report last loaded.
    int FReportKind = 0;

    // ---- Components -------------------------------------------------------------------------
    // Main menu, built from the command table (TFrm_MainCommands.cpp), which names every menu
    // and item. The actions of the table's items in its order (null for its other rows), and
    // those of the items the window changes after it is built.
    std::vector<QAction*> FCommandActions;
    QAction *RecentFile1 = nullptr, *RecentFile2 = nullptr, *RecentFile3 = nullptr,
            *RecentFile4 = nullptr;
    QAction* Menu_PreStressInformation = nullptr;  // "配筋基本信息"
    // "预应力筋设计", "预应力筋验算" or "普通钢筋信息", as the project is.
    QAction* Menu_PreStress = nullptr;
    QAction* GenResultForce = nullptr;  // "生成内力计算书"
    QAction* GenResult = nullptr;       // "生成配筋计算书"
    // The result items of a prestressed girder: each selects its node of the result tree.
    QAction* NN1 = nullptr;  // "主梁内力图": the first girder's "最大弯矩"
    QAction* NN2 = nullptr;  // "正截面抗弯验算"
    QAction* NN3 = nullptr;  // "正截面抗裂验算"
    QAction* NN4 = nullptr;  // "斜截面抗裂验算"
    QAction* NN5 = nullptr;  // "持久状况应力验算"
    QAction* NN6 = nullptr;  // "短暂状况应力验算"
    // Those of a reinforced-concrete girder.
    QAction* Menu_JZLKW = nullptr;  // "正截面抗弯设计"
    QAction* Menu_JZLKL = nullptr;  // "抗裂设计"
    QAction* Menu_JZLKJ = nullptr;  // "抗剪设计"
    QMenu* PopupMenu1 = nullptr;    // the trees' menu: "刷新"
    QMenu* PopupMenu2 = nullptr;    // the report page's: "保存计算书"
    QMenu* PopupMenu3 = nullptr;    // the picture page's: "保存图形"
    QMenu* PopupMenu4 = nullptr;    // the result grid's: "保存为Excel格式数据"

    QToolBar* ToolBar1 = nullptr;
    QAction *ToolButton_New = nullptr, *ToolButton_Open = nullptr, *ToolButton_Save = nullptr,
            *ToolButton_Help = nullptr;
    // The three deck buttons, named ToolButton_Cut, ToolButton_Copy and ToolButton_Paste on
    // the toolbar (their handlers keep those names): show the input deck last written on
    // the report page, append the section profiles to it, write it afresh.
    QAction *ShowDeckButton = nullptr, *AppendProfilesButton = nullptr, *ExportDeckButton = nullptr;

    // Layout. The Splitter members are the Qt splitters that hold the panels they divide;
    // Splitter6 is a plain bar beside panels that are shown and hidden.
    QSplitter* Splitter2 = nullptr;      // Panel1 above Panel2
    QWidget* Panel1 = nullptr;           // the trees and the work area
    QSplitter* Splitter1 = nullptr;      // Panel3 | Panel4
    QWidget* Panel3 = nullptr;           // the trees' pane, at the left
    QWidget* Panel4 = nullptr;           // the work area's pane
    QTabWidget* PageControl1 = nullptr;  // tabs at the bottom
    QWidget* TabSheet1 = nullptr;        // "项目信息": the input tree
    QWidget* TabSheet2 = nullptr;        // "计算结果": the result tree
    QTreeWidget* TreeView1 = nullptr;    // input tree
    QTreeWidget* TreeView2 = nullptr;    // result tree
    QTabWidget* PageControl2 = nullptr;  // work area; tabs hidden, the program selects pages
    QWidget* ResultTabSheet1 = nullptr;  // page 0 "原始数据"; ResultPane adds the result pages
    // Page 0 "原始数据".
    QSplitter* Splitter4 = nullptr;  // Panel7 above Panel8
    QWidget* Panel7 = nullptr;       // Panel11, and Panel12 beside it for a section type
    QWidget* Panel11 = nullptr;      // the input node's caption bar and its list or table
    QWidget* PanelPreOut = nullptr;  // the caption bar, holding LabelPreOut
    QWidget* Panel12 = nullptr;      // the section type's shape (Image5), beside its node lines
    QWidget* Panel8 = nullptr;       // the drawing below the table (Image3)
    QFrame* Splitter6 = nullptr;     // the bar between Panel11 and Panel12, shown with Panel12
    QLabel* LabelPreOut = nullptr;   // the caption of the input node's table
    QTableWidget* StringGrid1 = nullptr;        // the input node's labels and values
    QTableView* DBGrid1 = nullptr;              // the input node's table, in StringGrid1's place
    vantry::ui::ImageCanvas* Image3 = nullptr;  // the tendon or the transverse layout
    vantry::ui::ImageCanvas* Image5 = nullptr;  // the shape of the section type shown
    QWidget* Panel2 = nullptr;                  // the messages' pane, below Panel1
    QPlainTextEdit* Memo1 = nullptr;            // progress and time messages of a computation
    QProgressBar* ProgressBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{};  // hint, fixed text, running time
    QTimer* Timer1 = nullptr;               // each second: the running time in StatusPanels[2]
    // The query behind DBGrid1 and DBGrid2 (DataSource1); it reads on ADOConnection1.
    QSqlQueryModel* ADOQuery1 = nullptr;

    // The result pages of the work area (1 "数据表", 2 "图形结果", 3 "计算书"): the node on
    // show, its table and diagram, the reports; the result views reach the window through it.
    std::unique_ptr<ResultPane> FResultPane;

    QString FOpenDatabaseFile;  // the file ADOConnection1 is open on
    // The project open and shown when ADOConnection1 last moved to another file (empty when
    // none was): shown again when the new one fails to load.
    QString FShownBeforeOpen;
    QIcon FRootIcon, FNodeIcon;     // tree images: root; other nodes, plain and selected
    bool FResizePending = false;    // a FormResize waits for the layouts
    bool FShownOnce = false;        // the first show has fitted the window into the screen
    QSize FFittedSize;              // the size the construction gave the window
    int FTabIndexBeforeInput = -1;  // PageControl1's page before a key or wheel event on it
    // Keeps other programs from opening FOpenDatabaseFile while it is open here.
    std::shared_ptr<vantry::ProjectLock> FProjectLock;
    bool FLeaving = false;  // ExitProgram has asked what closing asks, and closes
};
