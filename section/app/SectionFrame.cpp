// The main frame of the designer: the four panes in their splitters, the keys that move the
// focus between them, and leaving, which writes the project once. The designer has no new
// and open commands: it works on the one project it was started on.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <iterator>

#include "platform/ui/MessageBox.h"
#include "section/SectionSession.h"
#include "section/app/SectionViewText.h"
#include "section/app/SectionViews.h"

namespace section::app {

CMainFrame::CMainFrame(CSectionDoc& doc, std::string databasePath)
    : m_doc(doc), m_strDatabasePath(std::move(databasePath)) {
    setObjectName(QStringLiteral("CMainFrame"));
    SetCaption(QString::fromStdString(m_strDatabasePath));
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndLeftSplitter = new QSplitter(Qt::Vertical, m_wndSplitter);
    m_wndRightSplitter = new QSplitter(Qt::Vertical, m_wndSplitter);
    m_bitmapView = new CBitmapview(doc);
    m_gridView = new CCrossValueView2(doc);
    m_picker = new COrnavTabView(doc, *m_gridView, *m_bitmapView);
    m_form = new CCrossCon(doc, *m_gridView, *this);
    m_wndLeftSplitter->addWidget(m_picker);
    m_wndLeftSplitter->addWidget(m_bitmapView);
    m_wndRightSplitter->addWidget(m_gridView);
    m_wndRightSplitter->addWidget(m_form);
    m_picker->setMinimumWidth(300);
    m_bitmapView->setFocusPolicy(Qt::StrongFocus);
    // Tab goes round the window as it is laid out: the template picker, its picture, the
    // grid's pages and values, then the form's fields and buttons.
    QWidget* const order[] = {
        m_picker->m_tabCategory, m_picker->m_ctlTemplateList, m_bitmapView,
        m_gridView->m_tabPage,   m_gridView->m_grid_,         m_form->m_editNumber};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    auto* nextPane = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(nextPane, &QShortcut::activated, this, [this] { NextPane(true); });
    auto* previousPane = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previousPane, &QShortcut::activated, this, [this] { NextPane(false); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndSplitter);
    resize(800, 600);
    m_wndSplitter->setSizes({530, 270});
    m_wndLeftSplitter->setSizes({600 - m_nBitmapPaneHeight, m_nBitmapPaneHeight});
    m_wndRightSplitter->setSizes({300, 300});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // A save that finds sections another program changed since they were read asks first.
    m_doc.m_fnAskConflict = [this](const std::string& text) {
        switch (vantry::ui::ShowMessage(this, vantry::ui::MessageKind::Question, U(text), kTitle,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
            case QMessageBox::Yes:
                return ConflictChoice::Overwrite;
            case QMessageBox::No:
                return ConflictChoice::KeepProject;
            default:
                return ConflictChoice::Cancel;
        }
    };
    m_picker->m_showBitmapPane = [this](bool show) { ShowBitmapPane(show); };
    m_gridView->Grid().m_onShowTemplate = [this](int t1, int t2) {
        m_picker->ShowTemplate(t1, t2);
    };
    InitialUpdate();
}

void CMainFrame::SetCaption(const QString& file) {
    setWindowTitle(file.section(QLatin1Char('/'), -1) + QStringLiteral(" - ") + kTitle);
}

void CMainFrame::InitialUpdate() {
    m_picker->OnInitialUpdate();
    m_gridView->Grid().SelectPage(0);
    m_gridView->Refresh();
    m_form->OnInitialUpdate();
}

int CMainFrame::FocusPane() const {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* panes[] = {m_picker, m_bitmapView, m_gridView, m_form};
    for (int i = 0; i < 4; ++i)
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            return i;
    return -1;
}

void CMainFrame::NextPane(bool forward) {
    QWidget* targets[] = {m_picker->m_ctlTemplateList, m_bitmapView, m_gridView->m_grid_, m_form};
    const int here = FocusPane();
    const int next = here < 0 ? (forward ? 0 : 3) : (here + (forward ? 1 : 3)) % 4;
    if (!m_gridView->CommitOpenEdit())
        return;  // a text that is no number waits in its cell
    QWidget* target = targets[next];
    if (target == m_form) {
        // The form's first control that takes the focus.
        target = m_form->m_editNumber->isEnabled() ? static_cast<QWidget*>(m_form->m_editNumber)
                                                   : static_cast<QWidget*>(m_form->m_btnAdd);
    }
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void CMainFrame::ShowBitmapPane(bool show) {
    const int total = height();
    int top = show ? total - m_nBitmapPaneHeight : total;
    if (top < 1)
        top = 0;
    m_wndLeftSplitter->setSizes({top, total - top});
}

bool CMainFrame::SaveOnce() {
    if (m_bSaved)
        return true;
    // Only a project held by another writer, a section refused before anything was written
    // (a negative torsion dimension: the user changes or deletes it), or a save the user put
    // off when asked about sections another program changed, is worth a second try; after any
    // other failure (its message shown) the designer closes as before.
    m_bSaved = SaveProjectDatabase(m_doc, m_strDatabasePath) ||
               !(m_doc.m_bSaveLocked || m_doc.m_bSaveRefused || m_doc.m_bSaveCancelled);
    return m_bSaved;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_bSaved && !m_form->ConfirmLeave()) {
        event->ignore();
        return;
    }
    // A write refused by the lock, a section refused for its torsion dimensions, or a save
    // put off when asked, keeps the designer open with everything in it: closing the main
    // program's dialog, or changing the section, and leaving again writes the sections. A section
    // refused for its torsion dimensions may be one the user cannot mend here (a template without
    // the dimensions its category reads): the user may also leave without writing anything.
    if (!SaveOnce()) {
        const bool leaveUnsaved =
            m_doc.m_bSaveRefused &&
            vantry::ui::AskYesNo(this, QStringLiteral("截面未能保存。是否不保存而退出？"
                                                      "（项目文件保持打开时的内容）"));
        if (!leaveUnsaved) {
            event->ignore();
            return;
        }
    }
    for (QWidget* w : findChildren<CCrossPreview1*>())
        w->close();
    event->accept();
}

}  // namespace section::app
