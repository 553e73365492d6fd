// The main window: layout, menus and toolbar, creation, resizing, the running-time display,
// page changes, the tree refresh and the exit.
#include "TFrm_Main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <utility>

#include "main/dialogs/CapImport.h"
#include "main/dialogs/DialogFont.h"
#include "main/forms/DialogHost.h"
#include "main/forms/ImageCanvas.h"
#include "main/mainform/CommandTable.h"
#include "main/mainform/LayoutParts.h"
#include "main/mainform/ResultPane.h"
#include "main/project/Commands.h"
#include "main/project/InputBrowser.h"
#include "main/project/MainFormRules.h"
#include "main/project/MenuShortcuts.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectRegistry.h"
#include "main/project/SettingsRows.h"
#include "main/views/ResultNodes.h"
#include "platform/ProgramDir.h"
#include "platform/WorkDir.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/MessageBox.h"

const QString TFrm_Main::kProjectConnection = QStringLiteral("ADOConnection1");

using vantry::mainform::Bar;
using vantry::mainform::Panel;
using vantry::mainform::Tight;

namespace {
const QString kCaption = QStringLiteral("Morvel简支梁计算程序 Larkspan");

// Tree images: a root, other nodes, a selected node.
QIcon TreeIcon(QColor plain, QColor selected) {
    QIcon icon;
    for (auto [mode, colour] :
         {std::pair{QIcon::Normal, plain}, std::pair{QIcon::Selected, selected}}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(Qt::black);
        painter.setBrush(colour);
        painter.drawRect(3, 2, 10, 12);
        painter.drawLine(5, 5, 11, 5);
        painter.drawLine(5, 8, 11, 8);
        painter.drawLine(5, 11, 11, 11);
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}
}  // namespace

TFrm_Main::TFrm_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Frm_Main"));
    setWindowTitle(kCaption);
    setFont(vantry::DialogFont(13));
    FRootIcon = TreeIcon(QColor(0, 96, 192), QColor(0, 96, 192));
    FNodeIcon = TreeIcon(QColor(255, 255, 224), QColor(255, 200, 64));
    BuildMenus();
    BuildToolBar();
    BuildLayout();
    BindShortcuts();
    FitIntoScreen(QSize(930, 637));
    FFittedSize = size();
    RunHandler([this] { FormCreate(); });
    vantry::SetMovedProjectRescue(
        this, [this](QWidget* dialog) { return SaveMovedProjectForDialog(dialog); });
}

void TFrm_Main::FitIntoScreen(const QSize& wanted) {
    const QScreen* s = screen();
    if (!s || isMaximized() || isFullScreen()) {
        resize(wanted);
        return;
    }
    const QRect area = s->availableGeometry();
    // The frame around the window, known once it is shown (none before).
    const QSize frame = frameGeometry().size() - size();
    resize(wanted.boundedTo(area.size() - frame));
    QRect placed = frameGeometry();
    if (!area.contains(placed)) {
        placed.moveCenter(area.center());
        move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
    }
}

void TFrm_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FShownOnce)
        return;
    FShownOnce = true;
    if (size() == FFittedSize)
        FitIntoScreen(size());
}

TFrm_Main::~TFrm_Main() {
    vantry::ClearMovedProjectRescue(this);
    Timer1->stop();
    if (ADOQuery1)
        vantry::CloseQuery(*ADOQuery1);
    vantry::CloseProjectDatabase(kProjectConnection);
    vantry::CloseCapDatabase();
}

QSqlDatabase TFrm_Main::ADOConnection1() const {
    return QSqlDatabase::database(kProjectConnection, false);
}

bool TFrm_Main::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const vantry::DatabaseError& e) {
        vantry::ui::ShowError(this, e.message());
    } catch (const std::exception& e) {
        vantry::ui::ShowError(this, QString::fromUtf8(e.what()));
    }
    return false;
}

void TFrm_Main::Bind(QAction* action, void (TFrm_Main::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

QAction* TFrm_Main::AddMenuItem(QMenu* menu, const vantry::CommandRow& row) {
    auto* action = menu->addAction(QString::fromUtf8(row.caption));
    action->setObjectName(QString::fromLatin1(row.name));
    if (*row.shortcut) {
        // The menu shows the key; the window's own shortcuts run it (RunMenuShortcut), so
        // that hidden items answer their keys as well. While the menu bar has the focus
        // (a menu closed with Escape) the item claims its key too: its shortcut event is
        // taken here and runs the same way, so a key runs one item whoever receives it.
        action->setShortcut(
            QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->installEventFilter(this);
    }
    connect(action, &QAction::triggered, this,
            [this, &row] { RunHandler([this, &row] { RunCommand(row); }); });
    return action;
}

// ---- Menus and toolbar ------------------------------------------------------------------

void TFrm_Main::BuildMenus() {
    using Kind = vantry::CommandRow::Kind;
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const auto rows = CommandTable();
    FCommandActions.assign(rows.size(), nullptr);
    QMenu* menu = nullptr;     // the menu of the menu bar the rows fill
    QMenu* current = nullptr;  // that menu, or its submenu
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const vantry::CommandRow& row = rows[i];
        switch (row.kind) {
            case Kind::Menu:
                current = menu = bar->addMenu(QString::fromUtf8(row.caption));
                menu->setObjectName(QString::fromLatin1(row.name));
                break;
            case Kind::Submenu:
                current = menu->addMenu(QString::fromUtf8(row.caption));
                current->setObjectName(QString::fromLatin1(row.name));
                break;
            case Kind::EndSubmenu:
                current = menu;
                break;
            case Kind::Separator:
                current->addSeparator();
                break;
            case Kind::Item: {
                QAction* action = AddMenuItem(current, row);
                action->setVisible(!row.hidden);
                action->setEnabled(!row.disabled);
                if (row.keep)
                    this->*row.keep = action;
                FCommandActions[i] = action;
                break;
            }
        }
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Bind(PopupMenu1->addAction(QStringLiteral("刷新")), &TFrm_Main::RefreshTreeViewClick);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Bind(PopupMenu2->addAction(QStringLiteral("保存计算书")), &TFrm_Main::SaveResultClick);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Bind(PopupMenu3->addAction(QStringLiteral("保存图形")), &TFrm_Main::SaveImageClick);
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    Bind(PopupMenu4->addAction(QStringLiteral("保存为Excel格式数据")), &TFrm_Main::Excel1Click);
}

void TFrm_Main::BuildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    QStyle* s = style();
    const auto button = [&](const char* name, QStyle::StandardPixmap image, const QString& text) {
        QAction* a = ToolBar1->addAction(s->standardIcon(image), text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ToolButton_New = button("ToolButton_New", QStyle::SP_FileIcon, QStringLiteral("新建项目"));
    ToolButton_Open =
        button("ToolButton_Open", QStyle::SP_DialogOpenButton, QStringLiteral("打开项目"));
    ToolButton_Save =
        button("ToolButton_Save", QStyle::SP_DialogSaveButton, QStringLiteral("另存项目"));
    ToolBar1->addSeparator();  // ToolButton1
    ShowDeckButton = button("ToolButton_Cut", QStyle::SP_FileDialogContentsView, QString());
    AppendProfilesButton = button("ToolButton_Copy", QStyle::SP_FileDialogDetailedView, QString());
    ExportDeckButton = button("ToolButton_Paste", QStyle::SP_FileDialogNewFolder, QString());
    ToolBar1->addSeparator();  // ToolButton2
    ToolButton_Help = button("ToolButton_Help", QStyle::SP_DialogHelpButton, QString());

    Bind(ToolButton_New, &TFrm_Main::NewProjectFromTemplate);
    Bind(ToolButton_Open, &TFrm_Main::ChooseAndOpenProject);
    Bind(ToolButton_Save, &TFrm_Main::SaveProjectAs);
    Bind(ShowDeckButton, &TFrm_Main::ToolButton_CutClick);
    Bind(AppendProfilesButton, &TFrm_Main::ToolButton_CopyClick);
    Bind(ExportDeckButton, &TFrm_Main::ToolButton_PasteClick);
    // ToolButton_Help has no action.
}

void TFrm_Main::BuildLayout() {
    auto* central = Panel(this, "ClientArea");
    auto* centralLayout = Tight<QVBoxLayout>(central);
    setCentralWidget(central);
    Splitter2 = new QSplitter(Qt::Vertical, central);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    centralLayout->addWidget(Splitter2, 1);
    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    centralLayout->addWidget(ProgressBar1);
    // The query behind both grids, DBGrid1 of the input page and DBGrid2 of the result
    // page.
    ADOQuery1 = new QSqlQueryModel(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));

    BuildPanes();
    BuildTreePane();
    BuildWorkArea();
    BuildInputPage();
    FResultPane = std::make_unique<ResultPane>(*this, PageControl2);
    BuildMessagePane();
    BuildStatusBar();
    FollowPanelSizes();
}

// Trees at the left, work area at the right, above the messages.
void TFrm_Main::BuildPanes() {
    Panel1 = Panel(Splitter2, "Panel1");
    Splitter2->addWidget(Panel1);
    Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Tight<QHBoxLayout>(Panel1)->addWidget(Splitter1);
    Panel3 = Panel(Splitter1, "Panel3");
    Panel4 = Panel(Splitter1, "Panel4");
    Splitter1->addWidget(Panel3);
    Splitter1->addWidget(Panel4);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setChildrenCollapsible(false);  // neither the tree nor the work area vanishes
    Splitter1->setSizes({185, 745});
}

// The two trees on the tabs at the bottom of the left pane.
void TFrm_Main::BuildTreePane() {
    PageControl1 = new QTabWidget(Panel3);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    Tight<QVBoxLayout>(Panel3)->addWidget(PageControl1);
    const auto tree = [&](QWidget* page, const char* name) {
        auto* t = new QTreeWidget(page);
        t->setObjectName(QString::fromLatin1(name));
        t->setHeaderHidden(true);
        // Long node texts scroll rather than being cut short.
        t->header()->setStretchLastSection(false);
        t->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setMouseTracking(true);
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        Tight<QVBoxLayout>(page)->addWidget(t);
        connect(t, &QWidget::customContextMenuRequested, this, [this, t](const QPoint& pos) {
            if (t == TreeView1) {
                if (QTreeWidgetItem* under = t->itemAt(pos))
                    t->setCurrentItem(under);
            }
            PopupMenu1->popup(t->viewport()->mapToGlobal(pos));
        });
        return t;
    };
    TabSheet1 = Panel(PageControl1, "TabSheet1");
    TabSheet2 = Panel(PageControl1, "TabSheet2");
    PageControl1->addTab(TabSheet1, QStringLiteral("项目信息"));
    PageControl1->addTab(TabSheet2, QStringLiteral("计算结果"));
    TreeView1 = tree(TabSheet1, "TreeView1");
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView2 = tree(TabSheet2, "TreeView2");
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this] { RunHandler([this] { TreeView1Click(); }); });
    connect(TreeView2, &QTreeWidget::itemClicked, this,
            [this] { RunHandler([this] { TreeView2Click(); }); });
    // The keys that move the current node (arrows, page keys, type-ahead) show it as a click
    // does.
    TreeView1->installEventFilter(this);
    TreeView2->installEventFilter(this);
    // A tab chosen by the user; the program's own page changes do not count.
    connect(PageControl1->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0 || index == PageControl1->currentIndex())
            return;
        PageControl1->setCurrentIndex(index);
        RunHandler([this] { PageControl1Change(); });
    });
    // Tabs chosen with the keyboard (Ctrl+Tab, arrows) or the mouse wheel count as well.
    PageControl1->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
}

// Work area: four pages, selected by the program only.
void TFrm_Main::BuildWorkArea() {
    PageControl2 = new QTabWidget(Panel4);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->tabBar()->hide();
    // The program chooses its pages: with its tabs hidden it would take the focus for its
    // hidden tab bar, and Tab would go nowhere from the tree.
    PageControl2->setFocusPolicy(Qt::NoFocus);
    PageControl2->installEventFilter(this);
    Tight<QVBoxLayout>(Panel4)->addWidget(PageControl2);
}

// Page 0: input tables and drawings.
void TFrm_Main::BuildInputPage() {
    ResultTabSheet1 = Panel(PageControl2, "ResultTabSheet1");
    PageControl2->addTab(ResultTabSheet1, QStringLiteral("原始数据"));
    Splitter4 = new QSplitter(Qt::Vertical, ResultTabSheet1);
    Splitter4->setObjectName(QStringLiteral("Splitter4"));
    Tight<QVBoxLayout>(ResultTabSheet1)->addWidget(Splitter4);
    Panel7 = Panel(Splitter4, "Panel7");
    Panel8 = Panel(Splitter4, "Panel8");
    Splitter4->addWidget(Panel7);
    Splitter4->addWidget(Panel8);
    auto* panel7Layout = Tight<QHBoxLayout>(Panel7);
    Panel11 = Panel(Panel7, "Panel11");
    Splitter6 = Bar(Panel7, "Splitter6");
    Panel12 = Panel(Panel7, "Panel12");
    panel7Layout->addWidget(Panel11, 1);
    panel7Layout->addWidget(Splitter6);
    panel7Layout->addWidget(Panel12, 1);
    Splitter6->hide();
    Panel12->hide();
    auto* panel11Layout = Tight<QVBoxLayout>(Panel11);
    PanelPreOut = Panel(Panel11, "PanelPreOut");
    LabelPreOut = new QLabel(QStringLiteral("显示表名"), PanelPreOut);
    LabelPreOut->setObjectName(QStringLiteral("LabelPreOut"));
    auto* preOutLayout = Tight<QHBoxLayout>(PanelPreOut);
    preOutLayout->setContentsMargins(4, 2, 4, 2);
    preOutLayout->addWidget(LabelPreOut);
    StringGrid1 = new vantry::ui::NoTextSearchView<QTableWidget>(0, 2, Panel11);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(150);
    // The minimum first: the style's own minimum is higher than 16 pixels and a default
    // below the minimum is raised to it.
    StringGrid1->verticalHeader()->setMinimumSectionSize(16);
    StringGrid1->verticalHeader()->setDefaultSectionSize(16);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setTabKeyNavigation(false);  // as the result grids: Tab leaves it
    DBGrid1 = vantry::mainform::NewGrid(Panel11, "DBGrid1", ADOQuery1);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { RunHandler([this, c] { DBGrid1TitleClick(c); }); });
    panel11Layout->addWidget(PanelPreOut);
    panel11Layout->addWidget(StringGrid1, 1);
    panel11Layout->addWidget(DBGrid1, 1);
    // The two grids share one place: the input browser shows one of them at a time.
    DBGrid1->hide();
    Image5 = new vantry::ui::ImageCanvas(Panel12);
    Image5->setObjectName(QStringLiteral("Image5"));
    Tight<QVBoxLayout>(Panel12)->addWidget(Image5);
    Image3 = new vantry::ui::ImageCanvas(Panel8);
    Image3->setObjectName(QStringLiteral("Image3"));
    Tight<QVBoxLayout>(Panel8)->addWidget(Image3);
}

// Messages of a computation below the work area.
void TFrm_Main::BuildMessagePane() {
    Panel2 = Panel(Splitter2, "Panel2");
    Splitter2->addWidget(Panel2);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Tight<QVBoxLayout>(Panel2)->addWidget(Memo1);
}

void TFrm_Main::BuildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The hint takes what the program's name and the running time leave; those two are as
    // wide as their texts (the running time as its widest, ten hours and more), so that
    // at the window's design width every text shows whole.
    const std::array<QString, 3> texts{QStringLiteral("通过前处理菜单输入数据"),
                                       QStringLiteral("Morvel简支梁计算程序"), QString()};
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new QLabel(texts[i], StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        const int margins = 2 * panel->frameWidth() + 2 * panel->margin() + 8;
        if (i == 1)
            panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(texts[i]) + margins);
        if (i == 2)
            panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(
                                       vantry::RunTimeText(QTime(0, 0), QTime(23, 59, 59))) +
                                   margins);
        StatusBar1->addWidget(panel, i == 0 ? 1 : 0);
        StatusPanels[i] = panel;
    }
}

// The pictures follow their panels; the resize handlers redraw them (ResultPane those of
// the result pages). The timer shows the running time.
void TFrm_Main::FollowPanelSizes() {
    for (QWidget* w : {Panel8, Panel12})
        w->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { RunHandler([this] { Timer1Timer(); }); });
    Timer1->start();
}

// ---- Shortcut keys ----------------------------------------------------------------------

namespace {
// Qt reports a hidden action as disabled whatever it was set to; the item's own state shows
// while it is visible, so a hidden item is shown for the moment it takes to read it.
bool EnabledWhenShown(QAction* action) {
    if (action->isVisible())
        return action->isEnabled();
    action->setVisible(true);
    const bool enabled = action->isEnabled();
    action->setVisible(false);
    return enabled;
}
}  // namespace

void TFrm_Main::BindShortcuts() {
    std::set<QString> keys;
    for (const vantry::CommandRow& row : CommandTable())
        if (*row.shortcut)
            keys.insert(QString::fromLatin1(row.shortcut));
    for (const QString& key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key, QKeySequence::PortableText), this);
        shortcut->setContext(Qt::WindowShortcut);
        const auto run = [this, key] {
            RunMenuShortcut(QKeySequence(key, QKeySequence::PortableText));
        };
        // Ambiguous while a menu item claims the same key (see AddMenuItem): Qt then hands
        // each press to one of the two in turn, and both run the key.
        connect(shortcut, &QShortcut::activated, this, run);
        connect(shortcut, &QShortcut::activatedAmbiguously, this, run);
    }
}

bool TFrm_Main::RunMenuShortcut(const QKeySequence& key) {
    // Every item of the main menu in menu order, hidden ones included.
    std::vector<QAction*> items;
    std::vector<vantry::MenuItemKey> keys;
    for (QAction* a : FCommandActions) {
        if (!a)
            continue;
        items.push_back(a);
        keys.push_back({a->shortcut().toString(QKeySequence::PortableText).toStdString(),
                        EnabledWhenShown(a)});
    }
    const auto chosen =
        vantry::ItemForShortcut(keys, key.toString(QKeySequence::PortableText).toStdString());
    if (!chosen)
        return false;
    items[*chosen]->trigger();
    return true;
}

// ---- Creation ---------------------------------------------------------------------------

QAction* TFrm_Main::RecentFileItem(int k) const {
    const std::array<QAction*, 4> items{RecentFile1, RecentFile2, RecentFile3, RecentFile4};
    return items.at(static_cast<std::size_t>(k - 1));
}

void TFrm_Main::ShowRecentItems(int highestSlot, const std::array<QString, 4>& captions) {
    for (int k = 1; k <= highestSlot; ++k) {
        QString caption = captions[static_cast<std::size_t>(k - 1)];
        RecentFileItem(k)->setText(caption.replace('&', QStringLiteral("&&")));
        RecentFileItem(k)->setVisible(true);
    }
}

QTreeWidgetItem* TFrm_Main::AddTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent,
                                        const QString& text) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    node->setIcon(0, parent ? FNodeIcon : FRootIcon);
    return node;
}

void TFrm_Main::FormCreate() {
    FProgramDir = vantry::ProgramDir();
    FWorkDir = vantry::WorkDir();
    ResetImageBitmaps();
    PageControl2->tabBar()->hide();
    FProjectOpen = false;
    Image3->resize(816, 171);
    ResetImageBitmaps();

    vantry::Registry registry;
    if (const auto recent = vantry::RecentFileList::Load(registry)) {
        std::array<QString, 4> captions;
        for (int k = 1; k <= 4; ++k)
            captions[static_cast<std::size_t>(k - 1)] = QString::fromStdString(recent->path(k));
        ShowRecentItems(recent->HighestFilled(), captions);
    } else {
        // First start on this machine.
        vantry::CreateProductKey(registry);
        for (int k = 1; k <= 4; ++k)
            RecentFileItem(k)->setVisible(false);
    }
    vantry::WriteDefaultCrossPath(registry, FProgramDir);

    FStartTime = QTime::currentTime();
    ShowPlaceholderTrees();
}

void TFrm_Main::ShowPlaceholderTrees() {
    for (QTreeWidgetItem** node :
         {&FControlNode, &FNotationNode, &FReinforcementNode, &FLoadNode, &FMaterialNode,
          &FLongitudinalNode, &FTransverseNode, &FTorsionNode, &FSectionNode, &FMomentNode,
          &FBendingCheckNode, &FCrackCheckNode, &FInclinedCrackNode, &FPersistentStressNode,
          &FTransientStressNode, &FBendingDesignNode, &FCrackDesignNode, &FShearDesignNode})
        *node = nullptr;
    ForgetNodesOf(TreeView1);
    ForgetNodesOf(TreeView2);
    TreeView1->clear();
    TreeView2->clear();
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    QTreeWidgetItem* root = AddTreeNode(TreeView1, nullptr, QStringLiteral("项目信息"));
    const auto group = [this, root](const QString& text,
                                    std::initializer_list<const char*> children) {
        QTreeWidgetItem* node = AddTreeNode(TreeView1, root, text);
        FCurrentNode = node;
        for (const char* child : children)
            AddTreeNode(TreeView1, node, QString::fromUtf8(child));
    };
    group(QStringLiteral("总体信息"), {"主控信息", "注释信息"});
    group(QStringLiteral("上构信息"), {"主梁截面", "抗扭刚度", "横向布置", "纵向尺寸"});
    group(QStringLiteral("预应力钢束信息"), {});
    group(QStringLiteral("材料信息"), {});
    group(QStringLiteral("荷载信息"), {});
    root = AddTreeNode(TreeView2, nullptr, QStringLiteral("计算结果"));
    for (const char* child : {"横向分布影响线", "横向分布系数", "内力计算结果", "主梁验算结果"})
        FCurrentNode = AddTreeNode(TreeView2, root, QString::fromUtf8(child));
}

void TFrm_Main::ResetImageBitmaps() {
    FResultPane->resetPictures();
    Image3->resetBitmap();
    Image5->resetBitmap();
}

bool TFrm_Main::OpenCommandLineProject(const QStringList& arguments) {
    const QString path = vantry::ProjectPathFromCommandLine(arguments);
    if (path.isEmpty())
        return true;
    return RunHandler([&] {
        FDatabaseFile = path;
        OpenDatabaseFile();
        LoadProjectView();
    });
}

// ---- Resizing, time, pages --------------------------------------------------------------

void TFrm_Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The panels take their new sizes only after this event: their heights are set once the
    // layouts have run.
    if (FResizePending)
        return;
    FResizePending = true;
    QTimer::singleShot(0, this, [this] {
        FResizePending = false;
        RunHandler([this] { FormResize(); });
    });
}

void TFrm_Main::FormResize() {
    const int upper = vantry::Panel1Height(height());
    const int total = Splitter2->height();
    Splitter2->setSizes({upper, std::max(0, total - upper)});
    const int half = PageControl2->height() / 2;
    Splitter4->setSizes({half, std::max(0, Splitter4->height() - half)});
    FResultPane->splitPage(half);
    FitTreePane();  // the tree pane's frame is known once the window is laid out
}

bool TFrm_Main::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == TreeView1 || watched == TreeView2) && event->type() == QEvent::KeyPress) {
        auto* tree = static_cast<QTreeWidget*>(watched);
        const QTreeWidgetItem* before = tree->currentItem();
        // The tree handles the key first; the node it then holds is shown.
        static_cast<QObject*>(tree)->event(event);
        if (tree->currentItem() && tree->currentItem() != before) {
            if (tree == TreeView1)
                RunHandler([this] { TreeView1Click(); });
            else
                RunHandler([this] { TreeView2Click(); });
        }
        return true;
    }
    if (event->type() == QEvent::Shortcut && qobject_cast<QAction*>(watched)) {
        RunMenuShortcut(static_cast<QShortcutEvent*>(event)->key());
        return true;
    }
    const bool onPageControl1 = watched == PageControl1 || (qobject_cast<QTabBar*>(watched) &&
                                                            watched->parent() == PageControl1);
    if (onPageControl1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel) &&
        FTabIndexBeforeInput < 0) {
        // The tab widget switches while it handles the event (a key unused by the tab bar
        // reaches the tab widget as well): the page is compared once the event has run.
        FTabIndexBeforeInput = PageControl1->currentIndex();
        QTimer::singleShot(0, this, [this] {
            const int before = std::exchange(FTabIndexBeforeInput, -1);
            if (PageControl1->currentIndex() != before)
                RunHandler([this] { PageControl1Change(); });
        });
    }
    if (event->type() == QEvent::Resize) {
        if (watched == PageControl2)
            RunHandler([this] { PageControl2Resize(); });
        else if (watched == Panel8)
            RunHandler([this] { Panel8Resize(); });
        else if (watched == Panel12)
            RunHandler([this] { Panel12Resize(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrm_Main::PageControl2Resize() {
    ResetImageBitmaps();
    if (!FProjectOpen || FComputing)
        return;
    ResetImageBitmaps();
    if (PageControl2->currentIndex() == 1) {
        Panel6Resize();
    } else if (PageControl2->currentIndex() == 0) {
        Panel8Resize();
        Panel12Resize();
    }
}

void TFrm_Main::Timer1Timer() {
    StatusPanels[2]->setText(vantry::RunTimeText(FStartTime, QTime::currentTime()));
}

void TFrm_Main::PageControl1Change() {
    if (PageControl1->currentWidget() == TabSheet1) {
        if (FLastInputNode) {
            TreeView1->setCurrentItem(FLastInputNode);
            TreeView1Click();
            TreeView1->expandAll();
        }
        PageControl2->setCurrentIndex(0);
    } else if (PageControl1->currentWidget() == TabSheet2) {
        if (FLastResultNode) {
            TreeView2->setCurrentItem(FLastResultNode);
            TreeView2Click();
        }
    }
}

void TFrm_Main::RefreshTreeViewClick() {
    vantry::CloseQuery(*ADOQuery1);
    if (!ADOConnection1().isOpen())
        throw vantry::DatabaseError(QStringLiteral("没有打开的项目数据库。"));
    // Both trees follow the control row: a project without it fails before either is built.
    vantry::ReadControlRow(ADOConnection1());
    if (PageControl1->currentIndex() == 0)
        BuildInputTree();
    else if (PageControl1->currentIndex() == 1)
        BuildResultTree();
    vantry::CloseQuery(*ADOQuery1);
}

// ---- Exit -------------------------------------------------------------------------------

void TFrm_Main::QuitClick() {
    ExitProgram();
}

void TFrm_Main::ExitProgram() {
    if (!MayLeaveDesignerProject(vantry::kLeaveWithDesignerOpen))
        return;
    vantry::DeleteExitScratchFiles(FWorkDir);
    FLeaving = true;
    close();
    FLeaving = false;
}

void TFrm_Main::closeEvent(QCloseEvent* event) {
    if (!FLeaving && !MayLeaveDesignerProject(vantry::kLeaveWithDesignerOpen)) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TFrm_Main::FormClose() {
    vantry::DeleteExitScratchFiles(FWorkDir);
}
