/*
 * Builds the editor's main window and the child windows that each show one shared library. A
 * CChildFrame splits itself into the template form and the picture pane, follows clicks and focus
 * to know which pane is active, and refreshes itself whenever its document reports a change.
 * CMainFrame creates those children for new, opened and extra windows, and routes design commands
 * either to the active form or to one modeless dialog per kind. It enables commands from the
 * active child's state. Closing asks once per modified library, and the recent list of at most
 * four paths is written to the registry after each change.
 */
#include "templates/profilo/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/MessageBox.h"

namespace profilo {

namespace {

// Passes the view's length explicitly, so the text need not be null-terminated.
QString Msg(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kFrameTitle = QStringLiteral("桥梁横断面参数化设计程序Profilo");
const QString kFilter = QStringLiteral("桥梁横断面模板库(*.cst)");

QString RecentKey() {
    return ProfileKey(QStringLiteral("Recent File List"));
}

}  // namespace

// The text value `valueName` of the key "SOFTWARE\Ostrum\" + key; "" when it cannot be read.
std::string ReadRegistryString(const std::string& key, const std::string& valueName) {
    return vantry::Registry().read("SOFTWARE\\Ostrum\\" + key, valueName, "");
}

CChildFrame::CChildFrame(std::shared_ptr<templates::COrnavDoc> doc, CMainFrame* main)
    : m_pDoc(std::move(doc)), m_pMain(main) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_wndSplitter = new QSplitter(Qt::Vertical, this);
    m_pForm = new CFormOrnav(m_pDoc, m_wndSplitter);
    m_pPicture = new CBitmapview(m_pDoc, m_wndSplitter);
    m_wndSplitter->addWidget(m_pForm);
    m_wndSplitter->addWidget(m_pPicture);
    layout->addWidget(m_wndSplitter);
    // Set only once the splitter and both panes exist, because resizeEvent reads them.
    m_bSplitterCreated = true;
    // A click into a pane makes it the active view.
    m_pForm->m_listType->viewport()->installEventFilter(this);
    m_pForm->m_tabType->installEventFilter(this);
    m_pPicture->viewport()->installEventFilter(this);
    m_pPicture->setFocusPolicy(Qt::StrongFocus);
    m_pPicture->installEventFilter(this);
    // Every change of the document refills the form, resizes the picture and retitles this window.
    // The handle is kept so the destructor can detach the callback, which captures this frame.
    m_nObserver = m_pDoc->AddObserver([this] {
        m_pForm->OnInitialUpdate();
        int cx = 0, cy = 0;
        m_pDoc->GetBitmapSize(cx, cy);
        m_pPicture->SetPictureSize(cx, cy);
        UpdateTitle();
    });
    resize(640, 480);
}

CChildFrame::~CChildFrame() {
    m_pDoc->RemoveObserver(m_nObserver);
}

void CChildFrame::SetFormActive(bool active) {
    // Repeated clicks in the same pane return here, so the main frame recomputes its commands only
    // when the active pane really changes.
    if (m_bFormActive == active)
        return;
    m_bFormActive = active;
    m_pMain->OnUpdateTemplateCommand();
}

void CChildFrame::NextPane() {
    // There are only two panes, so F6 and Shift+F6 both just swap them.
    const bool toForm = !m_bFormActive;
    SetFormActive(toForm);
    if (toForm)
        m_pForm->m_listType->setFocus(Qt::TabFocusReason);
    else
        m_pPicture->setFocus(Qt::TabFocusReason);
}

void CChildFrame::UpdateTitle() {
    QString title = m_pMain->DocumentTitle(*m_pDoc);
    if (m_pDoc->IsModified())
        title += QStringLiteral(" *");
    setWindowTitle(title);
    // The parent is the MDI sub-window whose title bar shows the name; it is checked because the
    // frame may not have been placed in one yet.
    if (parentWidget())
        parentWidget()->setWindowTitle(title);
    m_pMain->UpdateFrameTitle();  // a save may have given the library another name
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_bSplitterCreated)
        return;
    // The form gets two thirds of the height. At 480 pixels the sizes are 320 and 160; the second
    // is the remainder, so the two always add up to h.
    const int h = m_wndSplitter->height();
    m_wndSplitter->setSizes({h * 2 / 3, h - h * 2 / 3});
    int cx = 0, cy = 0;
    m_pDoc->GetBitmapSize(cx, cy);
    m_pPicture->SetPictureSize(cx, cy);
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        SetFormActive(watched != m_pPicture->viewport() && watched != m_pPicture);
    return QWidget::eventFilter(watched, event);
}

CMainFrame::CMainFrame() {
    // ShowOnlineHelp opens the guide only through this member, which starts as the desktop opener.
    m_fnOpenHelp = [this](const QString& path, std::function<void()> failed) {
        vantry::ui::OpenWithDesktop(path, this, std::move(failed));
    };
    setWindowTitle(kFrameTitle);
    setAcceptDrops(true);
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { OnUpdateTemplateCommand(); });

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QToolBar* toolbar = addToolBar(QStringLiteral("工具栏"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    // Each action is connected with this frame as context, so its handler goes away with the
    // frame. An empty key leaves the action without a shortcut.
    auto act = [&](QMenu* menu, const QString& text, const QString& key, auto handler) {
        QAction* a = menu->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(QKeySequence(key));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QAction* newAct =
        act(file, QStringLiteral("新建(&N)"), QStringLiteral("Ctrl+N"), [this] { OnFileNew(); });
    QAction* openAct =
        act(file, QStringLiteral("打开(&O)"), QStringLiteral("Ctrl+O"), [this] { OnFileOpen(); });
    m_actClose = act(file, QStringLiteral("关闭"), QString(), [this] { OnFileClose(); });
    m_actSave =
        act(file, QStringLiteral("保存"), QStringLiteral("Ctrl+S"), [this] { OnFileSave(); });
    m_actSaveAs = act(file, QStringLiteral("另存为"), QString(), [this] { OnFileSaveAs(); });
    file->addSeparator();
    m_menuRecent = file->addMenu(QStringLiteral("最近文件"));
    file->addSeparator();
    act(file, QStringLiteral("退出(&X)"), QString(), [this] { close(); });

    QMenu* design = menuBar()->addMenu(QStringLiteral("截面设计(&D)"));
    auto formAct = [&](const QString& text, const QString& key, void (CFormOrnav::*handler)(),
                       const QString& tip) {
        // Template-form commands go through FormCommand, which does nothing unless the active
        // child's form is the active pane.
        QAction* a = act(design, text, key, [this, handler] { FormCommand(handler); });
        a->setStatusTip(tip);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    m_actAdd = formAct(QStringLiteral("新增"), QStringLiteral("Ctrl+A"), &CFormOrnav::OnAddType,
                       QStringLiteral("新增截面类型"));
    m_actDelete = formAct(QStringLiteral("删除"), QStringLiteral("Ctrl+D"),
                          &CFormOrnav::OnDeleteType, QStringLiteral("删除当前截面类型"));
    design->addSeparator();
    m_actBitmap = formAct(QStringLiteral("载入位图"), QStringLiteral("Ctrl+B"),
                          &CFormOrnav::OnLoadBitmap, QStringLiteral("载入位图"));
    design->addSeparator();
    m_actParam = act(design, QStringLiteral("参数定义"), QStringLiteral("Ctrl+F"),
                     [this] { OnParamDefine(); });
    m_actParam->setStatusTip(QStringLiteral("定义截面设计参数"));
    design->addSeparator();
    m_actPolygon = act(design, QStringLiteral("多边形定义"), QStringLiteral("Ctrl+G"),
                       [this] { OnPolygonDefine(); });
    m_actPolygon->setStatusTip(QStringLiteral("多边形绘图函数列表"));
    m_actArc = act(design, QStringLiteral("圆弧线定义"), QStringLiteral("Ctrl+H"),
                   [this] { OnArcDefine(); });
    m_actLine = act(design, QStringLiteral("直线定义"), QStringLiteral("Ctrl+L"),
                    [this] { OnLineDefine(); });
    // Keys of the template form that have no menu item.
    m_actRename = formAct(QStringLiteral("重命名"), QStringLiteral("Ctrl+M"),
                          &CFormOrnav::OnRenameType, QString());
    m_actCut = formAct(QStringLiteral("剪切"), QStringLiteral("Ctrl+X"), &CFormOrnav::OnCopyType,
                       QString());
    m_actCopy = formAct(QStringLiteral("复制"), QStringLiteral("Ctrl+C"), &CFormOrnav::OnCopyType,
                        QString());
    m_actPaste = formAct(QStringLiteral("粘贴"), QStringLiteral("Ctrl+V"), &CFormOrnav::OnPasteType,
                         QString());
    // These are taken out of the menu but added to the main window, so their shortcuts keep
    // working without menu items.
    for (QAction* a : {m_actRename, m_actCut, m_actCopy, m_actPaste}) {
        design->removeAction(a);
        addAction(a);
    }

    QMenu* view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    QAction* toolbarAct = toolbar->toggleViewAction();
    toolbarAct->setText(QStringLiteral("工具栏(&T)"));
    view->addAction(toolbarAct);
    // The status bar has no toggle action of its own, so this checkable action shows and hides it.
    QAction* statusAct = view->addAction(QStringLiteral("状态栏(&S)"));
    statusAct->setCheckable(true);
    statusAct->setChecked(true);
    connect(statusAct, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    QMenu* window = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    act(window, QStringLiteral("新建窗口(&N)"), QString(), [this] { OnWindowNew(); });
    act(window, QStringLiteral("层叠(&C)"), QString(), [this] { m_mdi->cascadeSubWindows(); });
    act(window, QStringLiteral("平铺(&T)"), QString(), [this] { m_mdi->tileSubWindows(); });
    act(window, QStringLiteral("排列图标(&A)"), QString(), [this] { m_mdi->tileSubWindows(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    act(help, QStringLiteral("在线帮助(&O)..."), QString(), [this] { ShowOnlineHelp(); });
    QAction* aboutAct =
        act(help, QStringLiteral("关于 Ornav(&A)..."), QString(), [this] { OnAppAbout(); });

    toolbar->addAction(newAct);
    toolbar->addAction(openAct);
    toolbar->addAction(m_actSave);
    toolbar->addSeparator();
    toolbar->addAction(aboutAct);

    statusBar()->showMessage(QStringLiteral("就绪"));
    const QString indicatorTexts[] = {QStringLiteral("大写"), QStringLiteral("数字"),
                                      QStringLiteral("滚动")};
    for (int i = 0; i < 3; ++i) {
        m_indicators[i] = new QLabel(indicatorTexts[i], this);
        m_indicators[i]->setAlignment(Qt::AlignCenter);
        m_indicators[i]->setFrameShape(QFrame::Panel);
        m_indicators[i]->setFrameShadow(QFrame::Sunken);
        // Eight pixels beyond the text's width leave room for the text inside the sunken frame.
        m_indicators[i]->setMinimumWidth(m_indicators[i]->sizeHint().width() + 8);
        statusBar()->addPermanentWidget(m_indicators[i]);
    }
    // The lights change outside the program too: looked at twice a second.
    auto* lockTimer = new QTimer(this);
    connect(lockTimer, &QTimer::timeout, this, [this] { UpdateIndicators(); });
    lockTimer->start(500);
    // An application-wide filter sees key presses sent to any widget, which eventFilter needs in
    // order to follow the lock keys.
    qApp->installEventFilter(this);
    UpdateIndicators();

    // F6 and Shift+F6: the other pane of the active library window.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        auto* pane = new QAction(this);
        pane->setShortcut(key);
        connect(pane, &QAction::triggered, this, [this] {
            if (CChildFrame* child = ActiveChild())
                child->NextPane();
        });
        addAction(pane);
    }
    // Commands are enabled only after every action has been created, since OnUpdateTemplateCommand
    // touches each of them.
    LoadRecentFileList();
    OnUpdateTemplateCommand();
    resize(900, 680);
}

void CMainFrame::UpdateIndicators() {
    // The index matches the LockKey value: 0 is caps, 1 is num and 2 is scroll.
    for (int i = 0; i < 3; ++i)
        m_indicators[i]->setEnabled(m_lockKeys.IsOn(static_cast<LockKey>(i)));
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A lock key pressed anywhere in the program (seen once, at the widget that has the focus).
    const QWidget* focus = QApplication::focusWidget();
    // An application filter sees a key press again at each parent it propagates to. Only the
    // delivery to the focus widget, or to this frame when nothing has focus, is counted.
    // Auto-repeats are skipped so that holding the key counts as one press.
    const bool atFocus = focus ? watched == focus : watched == this;
    if (event->type() == QEvent::KeyPress && atFocus) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (key->key() == Qt::Key_CapsLock)
                m_lockKeys.Pressed(LockKey::Caps);
            else if (key->key() == Qt::Key_NumLock)
                m_lockKeys.Pressed(LockKey::Num);
            else if (key->key() == Qt::Key_ScrollLock)
                m_lockKeys.Pressed(LockKey::Scroll);
            else
                return QMainWindow::eventFilter(watched, event);
            UpdateIndicators();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

CMainFrame::~CMainFrame() {
    // The modeless dialogs go before the libraries they look at.
    m_pParamDlg.reset();
    m_pPolygonDlg.reset();
    m_pArcDlg.reset();
    m_pLineDlg.reset();
    // Disconnected first so that neither subWindowActivated nor the destroyed handlers set up in
    // AddChild call back into this frame while the sub-windows are deleted.
    m_mdi->disconnect(this);
    for (QMdiSubWindow* w : m_mdi->subWindowList()) {
        w->disconnect(this);
        delete w;
    }
}

QString CMainFrame::DocumentTitle(const templates::COrnavDoc& doc) const {
    if (!doc.GetPathName().empty())
        return QFileInfo(QString::fromStdString(doc.GetPathName().string())).fileName();
    const auto it = m_untitled.find(&doc);
    // An untitled library uses the name given in OnFileNew; any other document falls back to
    // Profilo.
    return it == m_untitled.end() ? QStringLiteral("Profilo") : it->second;
}

CChildFrame* CMainFrame::ActiveChild() const {
    QMdiSubWindow* w = m_mdi->activeSubWindow();
    // activeSubWindow is null while the main window itself is not active, so the current
    // sub-window stands in whenever any window exists.
    if (!w && !m_mdi->subWindowList().isEmpty())
        w = m_mdi->currentSubWindow();
    return w ? qobject_cast<CChildFrame*>(w->widget()) : nullptr;
}

std::vector<CChildFrame*> CMainFrame::Children() const {
    std::vector<CChildFrame*> out;
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (auto* c = qobject_cast<CChildFrame*>(w->widget()))
            out.push_back(c);
    return out;
}

std::shared_ptr<templates::COrnavDoc> CMainFrame::ActiveDocument() const {
    CChildFrame* c = ActiveChild();
    return c ? c->Document() : nullptr;
}

// A child window that closes: the last window of a library asks to save it first.
class CChildWindow : public QMdiSubWindow {
  public:
    CChildWindow(CMainFrame* main) : m_pMain(main) {}
    void closeEvent(QCloseEvent* event) override {
        auto* child = qobject_cast<CChildFrame*>(widget());
        // The count includes this window, so 1 means it is the library's last one; other windows
        // of the same library close without a question.
        int windows = 0;
        for (CChildFrame* c : m_pMain->Children())
            windows += c->Document() == child->Document();
        // A cancelled question or a failed save keeps the window open.
        if (windows == 1 && !m_pMain->SaveModified(child->Document())) {
            event->ignore();
            return;
        }
        if (windows == 1)
            m_pMain->CloseDialogsOf(child->Document().get());
        QMdiSubWindow::closeEvent(event);
    }
    CMainFrame* m_pMain;
};

CChildFrame* CMainFrame::AddChild(const std::shared_ptr<templates::COrnavDoc>& doc) {
    auto* child = new CChildFrame(doc, this);
    auto* window = new CChildWindow(this);
    window->setWidget(child);
    // The sub-window deletes itself, and with it the child frame, when it is closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_mdi->addSubWindow(window);
    window->resize(680, 520);
    child->UpdateTitle();
    window->show();
    m_mdi->setActiveSubWindow(window);
    // Once the window is gone (never while it is being destroyed).
    connect(window, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, [this] { OnUpdateTemplateCommand(); }); });
    OnUpdateTemplateCommand();
    return child;
}

void CMainFrame::OnFileNew() {
    auto doc = std::make_shared<templates::COrnavDoc>();
    doc->OnNewDocument();
    // Numbers keep rising during the session: the first new library is Profilo1 and the second is
    // Profilo2, even if the first was closed.
    m_untitled[doc.get()] = QStringLiteral("Profilo%1").arg(++m_nUntitled);
    AddChild(doc);
}

void CMainFrame::OnFileOpen() {
    FileRequest request;
    request.title = QStringLiteral("打开");
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("cst");
    const QString path = ChooseFile(this, request);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

bool CMainFrame::OpenDocumentFile(const QString& path) {
    // The path is made absolute so the comparison and the recent list both use one form.
    const std::filesystem::path wanted = std::filesystem::absolute(path.toStdString());
    for (CChildFrame* c : Children()) {
        std::error_code ec;
        // Untitled libraries have no path and are skipped. equivalent reports errors through ec,
        // so a path that no longer exists simply does not match.
        if (!c->Document()->GetPathName().empty() &&
            std::filesystem::equivalent(c->Document()->GetPathName(), wanted, ec)) {
            m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(c->parentWidget()));
            return true;
        }
    }
    // The document is read before any window is created, so a failed read leaves nothing open.
    auto doc = std::make_shared<templates::COrnavDoc>();
    try {
        doc->OnOpenDocument(wanted);
    } catch (const templates::CstError& e) {
        ShowAppMessage(this,
                       QStringLiteral("打开文档失败。\n%1").arg(QString::fromStdString(e.what())));
        return false;
    }
    AddToRecentFileList(QString::fromStdString(wanted.string()));
    AddChild(doc);
    return true;
}

bool CMainFrame::DoSave(const std::shared_ptr<templates::COrnavDoc>& doc, QString path) {
    // An empty path means Save As: the dialog starts at the library's current name, and cancelling
    // it returns false.
    if (path.isEmpty()) {
        FileRequest request;
        request.save = true;
        request.title = QStringLiteral("另存为");
        request.filter = kFilter;
        request.defaultSuffix = QStringLiteral("cst");
        request.initialFile = DocumentTitle(*doc);
        path = ChooseFile(this, request);
        if (path.isEmpty())
            return false;
    }
    try {
        doc->OnSaveDocument(std::filesystem::absolute(path.toStdString()));
    } catch (const templates::CstError& e) {
        ShowAppMessage(this, QString::fromStdString(e.what()));
        return false;
    }
    // The path is read back from the document after the save, and every window showing this
    // library is retitled.
    AddToRecentFileList(QString::fromStdString(doc->GetPathName().string()));
    for (CChildFrame* c : Children())
        if (c->Document() == doc)
            c->UpdateTitle();
    return true;
}

bool CMainFrame::OnFileSave() {
    const auto doc = ActiveDocument();
    // An untitled library has an empty path, so DoSave asks for one, as in Save As.
    return doc && DoSave(doc, QString::fromStdString(doc->GetPathName().string()));
}

bool CMainFrame::OnFileSaveAs() {
    const auto doc = ActiveDocument();
    return doc && DoSave(doc, QString());
}

bool CMainFrame::SaveModified(const std::shared_ptr<templates::COrnavDoc>& doc) {
    if (!doc->IsModified())
        return true;
    const auto answer = vantry::ui::ShowMessage(
        this, vantry::ui::MessageKind::Question,
        QStringLiteral("是否保存对 %1 的修改？").arg(DocumentTitle(*doc)),
        Msg(templates::kAppTitle), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes saves at the current path, asking for one when the library is untitled. No lets the
    // caller go on and leaves the library modified.
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    return DoSave(doc, QString::fromStdString(doc->GetPathName().string()));
}

void CMainFrame::OnFileClose() {
    const auto doc = ActiveDocument();
    if (!doc || !SaveModified(doc))
        return;
    doc->SetModifiedFlag(false);  // asked once for all its windows
    for (CChildFrame* c : Children())
        if (c->Document() == doc)
            c->parentWidget()->close();
}

void CMainFrame::OnWindowNew() {
    if (const auto doc = ActiveDocument())
        AddChild(doc);
}

void CMainFrame::FormCommand(void (CFormOrnav::*handler)()) {
    CChildFrame* c = ActiveChild();
    // Template commands act only while the form pane is active, matching the enabled state set in
    // OnUpdateTemplateCommand.
    if (!c || !c->FormActive())
        return;
    CFormOrnav* form = c->m_pForm;
    (form->*handler)();
}

template <class Dlg>
void CMainFrame::ModelessDialog(std::unique_ptr<Dlg>& slot) {
    const auto doc = ActiveDocument();
    if (!doc)
        return;
    slot.reset();  // at most one of each kind
    slot = std::make_unique<Dlg>(*doc, this);
    // The dialog is built on a reference to the library; the shared pointer stored in it holds the
    // library for as long as the dialog lives.
    slot->m_pKeepAlive = doc;
    slot->setModal(false);
    slot->show();
}

void CMainFrame::OnParamDefine() {
    CChildFrame* c = ActiveChild();
    // With the form active, the form's own handler runs. Otherwise the picture pane is active, and
    // a modeless dialog for the active library opens in place of any earlier one of its kind; the
    // polygon, arc and line commands below route the same way.
    if (c && c->FormActive())
        c->m_pForm->OnParamDefine();
    else
        ModelessDialog(m_pParamDlg);
}

void CMainFrame::OnPolygonDefine() {
    CChildFrame* c = ActiveChild();
    if (c && c->FormActive())
        c->m_pForm->OnPolygonDefine();
    else
        ModelessDialog(m_pPolygonDlg);
}

void CMainFrame::OnArcDefine() {
    CChildFrame* c = ActiveChild();
    if (c && c->FormActive())
        c->m_pForm->OnArcDefine();
    else
        ModelessDialog(m_pArcDlg);
}

void CMainFrame::OnLineDefine() {
    CChildFrame* c = ActiveChild();
    if (c && c->FormActive())
        c->m_pForm->OnLineDefine();
    else
        ModelessDialog(m_pLineDlg);
}

void CMainFrame::OnUpdateTemplateCommand() {
    CChildFrame* c = ActiveChild();
    const bool open = c != nullptr;
    const bool form = open && c->FormActive();
    // Element commands need only an open window, while the template commands also need the form
    // pane active. All of them turn off when no child is open.
    for (QAction* a : {m_actParam, m_actPolygon, m_actArc, m_actLine})
        a->setEnabled(open);
    for (QAction* a :
         {m_actAdd, m_actDelete, m_actBitmap, m_actRename, m_actCut, m_actCopy, m_actPaste})
        a->setEnabled(form);
    for (QAction* a : {m_actClose, m_actSave, m_actSaveAs})
        a->setEnabled(open);
    UpdateFrameTitle();
}

void CMainFrame::UpdateFrameTitle() {
    if (auto doc = ActiveDocument())
        setWindowTitle(kFrameTitle + QStringLiteral(" - [") + DocumentTitle(*doc) +
                       QStringLiteral("]"));
    else
        setWindowTitle(kFrameTitle);
}

void CMainFrame::CloseDialogsOf(const templates::COrnavDoc* doc) {
    // Only dialogs showing this library are destroyed; dialogs of other libraries stay open.
    auto close = [doc](auto& slot) {
        if (slot && slot->Document() == doc)
            slot.reset();
    };
    close(m_pParamDlg);
    close(m_pPolygonDlg);
    close(m_pArcDlg);
    close(m_pLineDlg);
}

void CMainFrame::ShowOnlineHelp() {
    const QString failed = QStringLiteral("运行联机帮助文件失败！请检查是否正确安装帮助文件。");
    // The guide ships beside the program; a help location in the registry names another
    // folder.
    QString folder = QString::fromStdString(ReadRegistryString("HelpFile Location", "Location"));
    // An empty or unreadable registry value falls back to the program's own folder.
    if (folder.isEmpty())
        folder = QString::fromStdString(vantry::ProgramDir().string());
    const QString file = QDir(folder).filePath(QStringLiteral("Profilo.html"));
    if (!QFileInfo(file).isFile()) {
        ShowAppMessage(this, failed);
        return;
    }
    // The opener may report a failure after this frame is gone, so the message is shown only while
    // the QPointer still points at it.
    QPointer<CMainFrame> self(this);
    m_fnOpenHelp(file, [self, failed] {
        if (self)
            ShowAppMessage(self, failed);
    });
}

void CMainFrame::OnAppAbout() {
    QDialog about(this);
    about.setWindowTitle(QStringLiteral("关于 Ornav"));
    auto* layout = new QVBoxLayout(&about);
    layout->addWidget(new QLabel(QStringLiteral("桥梁横断面参数化设计程序 Profilo V3.1"), &about));
    auto* buttons = new QDialogButtonBox(&about);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    // The dialog runs modally on the stack, so it and its children are freed when it returns.
    about.exec();
}

void CMainFrame::AddToRecentFileList(const QString& path) {
    // For example, with the list A, B, C, D, adding C gives C, A, B, D. Adding E to that gives E,
    // C, A, B, and the oldest path is dropped.
    std::erase(m_recent, path);
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > 4)
        m_recent.resize(4);
    SaveRecentFileList();
    FillRecentMenu();
}

void CMainFrame::LoadRecentFileList() {
    vantry::Registry reg;
    m_recent.clear();
    // Empty values are skipped, so gaps among File1 to File4 close up in the list.
    for (int i = 1; i <= 4; ++i) {
        const std::string v = reg.read(RecentKey().toStdString(), "File" + std::to_string(i), "");
        if (!v.empty())
            m_recent.push_back(QString::fromStdString(v));
    }
    FillRecentMenu();
}

void CMainFrame::SaveRecentFileList() const {
    vantry::Registry reg;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string name = "File" + std::to_string(i + 1);
        // Slots beyond the list are erased so that paths taken off the list do not come back on
        // the next load.
        if (i < m_recent.size())
            reg.write(RecentKey().toStdString(), name, m_recent[i].toStdString());
        else
            reg.erase(RecentKey().toStdString(), name);
    }
}

void CMainFrame::OpenRecentFile(const QString& path) {
    if (OpenDocumentFile(path))
        return;
    // A library that can no longer be opened leaves the list. The menu is filled again once
    // the item that was chosen has finished its work.
    std::erase(m_recent, path);
    SaveRecentFileList();
    QTimer::singleShot(0, this, [this] { FillRecentMenu(); });
}

void CMainFrame::FillRecentMenu() {
    m_menuRecent->clear();
    for (std::size_t i = 0; i < m_recent.size(); ++i) {
        const QString path = m_recent[i];
        // The path is copied into the handler, so each item opens its own path even after the list
        // changes. The prefixes &1 to &4 give each item its number as a mnemonic.
        m_menuRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this,
                                [this, path] { OpenRecentFile(path); });
    }
    m_menuRecent->setEnabled(!m_recent.empty());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    std::vector<std::shared_ptr<templates::COrnavDoc>> docs;
    // Libraries are collected without duplicates, so each is asked once even when several windows
    // show it.
    for (CChildFrame* c : Children())
        if (std::find(docs.begin(), docs.end(), c->Document()) == docs.end())
            docs.push_back(c->Document());
    for (const auto& doc : docs) {
        if (!SaveModified(doc)) {  // a library answered No before stays modified
            event->ignore();
            return;
        }
    }
    for (const auto& doc : docs)
        doc->SetModifiedFlag(false);  // asked once, not again by its windows
    // The dialogs are destroyed before the child windows, as in the destructor.
    m_pParamDlg.reset();
    m_pPolygonDlg.reset();
    m_pArcDlg.reset();
    m_pLineDlg.reset();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL drag is accepted here; dropEvent ignores URLs that are not local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenDocumentFile(url.toLocalFile());
    event->acceptProposedAction();
}

}  // namespace profilo
