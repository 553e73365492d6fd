#include "DialogHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "DataGrid.h"
#include "main/dialogs/DialogConventions.h"
#include "main/project/ProjectDb.h"
#include "platform/ui/MessageBox.h"

namespace vantry {

namespace {
struct RescueHolder {
    const QWidget* window = nullptr;
    MovedProjectRescue rescue;
};
RescueHolder& movedProjectRescue() {
    static RescueHolder holder;
    return holder;
}
}  // namespace

void SetMovedProjectRescue(const QWidget* window, MovedProjectRescue rescue) {
    movedProjectRescue() = {window, std::move(rescue)};
}

void ClearMovedProjectRescue(const QWidget* window) {
    if (movedProjectRescue().window == window)
        movedProjectRescue() = {};
}

bool RunDialogHandler(QWidget* parent, const std::function<void()>& handler) {
    for (;;) {
        try {
            handler();
            return true;
        } catch (const ProjectMovedError& e) {
            // The rescue asks, and says why it failed; the handler then runs on the copy.
            const MovedProjectRescue rescue = movedProjectRescue().rescue;
            if (!rescue) {
                ui::ShowError(parent, e.message());
                return false;
            }
            if (!rescue(parent))
                return false;
        } catch (const DialogError& e) {
            ui::ShowError(parent, e.message());
            return false;
        } catch (const DatabaseError& e) {
            ui::ShowError(parent, e.message());
            return false;
        } catch (const std::exception& e) {
            ui::ShowError(parent, QString::fromUtf8(e.what()));
            return false;
        }
    }
}

bool MayCountDeleteRows(QWidget* parent, QSqlDatabase db, const QString& table,
                        const QString& keyColumn, int n, const QString& countName) {
    const QStringList keys = FilledRowsDeletedByCount(db, table, keyColumn, n);
    return keys.isEmpty() ||
           ui::AskYesNo(parent, RowsDeletedQuestion(countName, n, keyColumn, keys));
}

void NoFocusOnPageControl(QTabWidget* pages) {
    pages->setFocusPolicy(Qt::NoFocus);
}

namespace {

// A page as the keys reach it: the page controls from the outermost in, each with its page.
using PagePath = std::vector<std::pair<QTabWidget*, int>>;

// The page control whose page holds the widget, within its window; none outside every page.
QTabWidget* EnclosingPageControl(const QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p))
            return tabs;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

// The pages of tabs the keys go through, in the order of its tabs, a nested page control's
// pages in place of the page holding it.
void CollectPages(QTabWidget* tabs, const QList<QTabWidget*>& all, const PagePath& path,
                  std::vector<PagePath>& pages) {
    const bool tabRow = !tabs->tabBar()->isHidden();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabRow ? !tabs->isTabVisible(i) || !tabs->isTabEnabled(i) : i != tabs->currentIndex())
            continue;
        PagePath here = path;
        here.emplace_back(tabs, i);
        bool nested = false;
        for (QTabWidget* inner : all)
            if (!inner->isHidden() && EnclosingPageControl(inner) == tabs &&
                tabs->widget(i)->isAncestorOf(inner)) {
                CollectPages(inner, all, here, pages);
                nested = true;
            }
        if (!nested)
            pages.push_back(std::move(here));
    }
}

// The first control of the page that Tab would stop at.
QWidget* FirstControlOf(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    return nullptr;
}

// Takes the page keys of one window before any of its widgets sees them: a grid or a nested
// page control would take Ctrl+Tab for itself.
class PageKeyFilter : public QObject {
  public:
    explicit PageKeyFilter(QWidget* window) : QObject(window), window_(window) {
        qApp->installEventFilter(this);
    }
    ~PageKeyFilter() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != window_)
            return false;
        return StepPageByKey(window_, *static_cast<QKeyEvent*>(event));
    }

  private:
    QWidget* window_;
};

}  // namespace

bool StepPageByKey(QWidget* window, const QKeyEvent& key) {
    const Qt::KeyboardModifiers m = key.modifiers() & ~Qt::KeypadModifier;
    if (!(m & Qt::ControlModifier) || (m & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const bool shift = m & Qt::ShiftModifier;
    int step = 1;
    bool outer = false;
    switch (key.key()) {
        case Qt::Key_Tab:
            step = shift ? -1 : 1;
            break;
        case Qt::Key_Backtab:
            step = -1;
            break;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            if (shift)
                return false;
            step = key.key() == Qt::Key_PageDown ? 1 : -1;
            outer = true;
            break;
        default:
            return false;
    }
    QList<QTabWidget*> all;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (tabs->window() == window)
            all.push_back(tabs);
    std::vector<PagePath> pages;
    for (QTabWidget* tabs : all)
        if (!tabs->isHidden() && !EnclosingPageControl(tabs))
            CollectPages(tabs, all, {}, pages);
    if (pages.empty())
        return !all.isEmpty();
    const int n = static_cast<int>(pages.size());
    const auto shown = [](const PagePath& path) {
        return std::all_of(path.begin(), path.end(),
                           [](const auto& p) { return p.first->currentIndex() == p.second; });
    };
    const auto at = std::find_if(pages.begin(), pages.end(), shown);
    PagePath target;
    if (at == pages.end()) {
        target = pages.front();
    } else {
        const int from = static_cast<int>(at - pages.begin());
        int to = (from + step + n) % n;
        // The outer control's next page keeps the nested control's page as it is.
        while (outer && to != from && pages[to].front() == pages[from].front())
            to = (to + step + n) % n;
        if (to == from)
            return true;
        target = outer ? PagePath{pages[to].front()} : pages[to];
    }
    for (const auto& [tabs, index] : target)
        if (tabs->currentIndex() != index)
            tabs->setCurrentIndex(index);
    const auto& [tabs, index] = target.back();
    QWidget* page = tabs->widget(index);
    QWidget* focus = QApplication::focusWidget();
    if (page && !(focus && page->isAncestorOf(focus)))
        if (QWidget* first = FirstControlOf(page))
            first->setFocus(Qt::TabFocusReason);
    return true;
}

DataEntryDialog::DataEntryDialog(QWidget* owner, QSqlDatabase project)
    : QDialog(owner), project_(project) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DialogFont(13));
    new PageKeyFilter(this);
}

DataEntryDialog::~DataEntryDialog() = default;  // an open savepoint rolls back

void DataEntryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_ || event->spontaneous())
        return;
    activated_ = true;
    // Whether the caller placed the dialog itself (QDialog's own placement does not count).
    const bool placed = testAttribute(Qt::WA_Moved);
    if (!ClosingKeepsChanges() && project_.isValid() && project_.isOpen())
        RunDialogHandler(this, [this] { changes_ = std::make_unique<Savepoint>(project_); });
    RunDialogHandler(this, [this] { FormActivate(); });
    KeepDefaultButton();
    FitToGrids();
    if (!placed)
        CentreOverMainWindow();
    for (auto* tabs : findChildren<QTabWidget*>())
        connect(tabs, &QTabWidget::currentChanged, this, [this] { FitToGrids(); });
}

void DataEntryDialog::KeepDefaultButton() {
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->window() == this)
            button->setAutoDefault(false);
}

void DataEntryDialog::keyPressEvent(QKeyEvent* event) {
    const auto* button = qobject_cast<QPushButton*>(focusWidget());
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && button &&
        !button->isDefault()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DataEntryDialog::CentreOverMainWindow() {
    // The window at the top of the owners: a nested dialog's owner is a dialog.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    while (main && main->parentWidget())
        main = main->parentWidget()->window();
    if (!main || !main->isVisible())
        return;
    // The frame a window manager puts around a window, as the main window has it: the
    // dialog's own is not known before it is shown, and move() places the frame.
    const QPoint frame = main->geometry().topLeft() - main->pos();
    QRect client(QPoint(), size());
    client.moveCenter(main->geometry().center());
    QPoint at = client.topLeft() - frame;
    // Within the screen, as QDialog keeps it.
    if (const QScreen* s = main->screen()) {
        const QRect desk = s->availableGeometry();
        at.setX(std::max(std::min(at.x(), desk.right() + 1 - frame.x() - width()), desk.left()));
        at.setY(std::max(std::min(at.y(), desk.bottom() + 1 - frame.y() - height()), desk.top()));
    }
    move(at);
}

void DataEntryDialog::FitToGrids() {
    if (QLayout* l = layout())
        l->activate();
    int extra = 0;
    for (const DataGrid* grid : findChildren<DataGrid*>())
        if (grid->isVisible())  // a grid on another tab is fitted when its tab is chosen
            extra = std::max(extra, grid->widthForColumns() - grid->width());
    if (extra <= 0)
        return;
    int target = width() + extra;
    if (const QScreen* s = screen())
        target = std::min(target, s->availableGeometry().width());
    if (target <= width())
        return;
    const int grown = target - width();
    if (minimumWidth() == maximumWidth())
        setFixedWidth(target);
    else
        resize(target, height());
    move(x() - grown / 2, y());  // stays centred over its owner
}

void DataEntryDialog::done(int result) {
    if (changes_ && result != QDialog::Accepted) {
        // Nothing typed is kept: pending rows are not posted, the savepoint is undone. What is
        // to be written again afterwards is taken once, before: when writing it fails, the next
        // try (the run again on the copy of a moved project, or the next 取消) writes the same.
        // A read-only project takes none of it: once the box has said so, the dialog closes.
        const Writing written = RunWriting([&] {
            if (changes_->isOpen()) {
                keptOnCancel_ = KeptOnCancel();
                changes_->rollback();
            }
            if (keptOnCancel_) {
                InTransaction(project_, keptOnCancel_);
                keptOnCancel_ = nullptr;
            }
        });
        if (written != Writing::Failed)
            QDialog::done(result);
        return;
    }
    // A dialog that keeps its changes on every way of closing keeps a cell still being typed
    // into as well, before FormClose checks what was entered. 确定 posts in its own handler
    // before accepting, so nothing is taken after it.
    const bool leaving = result != QDialog::Accepted && ClosingKeepsChanges();
    // A cell's text refused with its message keeps the dialog open with the text, as 关闭
    // does: closing would drop it.
    if (leaving && !TakeOpenEditors())
        return;
    bool close = false;
    // Nothing the dialog holds can be written to a read-only project: once the box has said
    // so, leaving gives it up, where the dialog would keep the user for ever.
    if (RunWriting([&] { close = FormClose(); }) == Writing::ReadOnly && leaving)
        close = true;
    if (close)
        Leave(result);
}

void DataEntryDialog::CloseKeepingChanges(const std::function<void()>& post) {
    if (!TakeOpenEditors())
        return;  // as in done
    // As in done: on a read-only project what could not be posted is given up.
    if (RunWriting(post) != Writing::Failed)
        Leave(QDialog::Rejected);
}

void DataEntryDialog::RunCloseButton(const std::function<void()>& steps) {
    // As the close box: what could not be written to a read-only project is given up.
    if (RunWriting(steps) == Writing::ReadOnly)
        Leave(QDialog::Rejected);
}

DataEntryDialog::Writing DataEntryDialog::RunWriting(const std::function<void()>& handler) {
    // The read-only refusal is shown as every other error is; only its kind is noted.
    Writing outcome = Writing::Failed;
    RunDialogHandler(this, [&] {
        outcome = Writing::Failed;  // a run again (on the copy of a moved project) starts anew
        try {
            handler();
            outcome = Writing::Done;
        } catch (const ReadOnlyProjectError&) {
            outcome = Writing::ReadOnly;
            throw;
        }
    });
    return outcome;
}

void DataEntryDialog::Leave(int result) {
    if (changes_ && !RunDialogHandler(this, [&] { changes_->release(); }))
        return;
    QDialog::done(result);
}

bool DataEntryDialog::TakeOpenEditors() {
    for (DataGrid* grid : findChildren<DataGrid*>())
        if (grid->window() == this && !grid->TakeOpenEditor())  // not a nested dialog's grids
            return false;
    return true;
}

QHBoxLayout* DataEntryDialog::OkCancelRow(QPushButton*& ok, QPushButton*& cancel,
                                          const char* cancelName) {
    ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

}  // namespace vantry
