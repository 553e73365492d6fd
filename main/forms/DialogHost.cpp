#include "DialogHost.h"

#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <algorithm>

#include "DataGrid.h"
#include "main/dialogs/DialogConventions.h"
#include "main/project/ProjectDb.h"
#include "platform/ui/MessageBox.h"

namespace vantry {

bool RunDialogHandler(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const DialogError& e) {
        ui::ShowError(parent, e.message());
    } catch (const DatabaseError& e) {
        ui::ShowError(parent, e.message());
    } catch (const std::exception& e) {
        ui::ShowError(parent, QString::fromUtf8(e.what()));
    }
    return false;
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

DataEntryDialog::DataEntryDialog(QWidget* owner, QSqlDatabase project)
    : QDialog(owner), project_(project) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DialogFont(13));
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
        // Nothing typed is kept: pending rows are not posted, the savepoint is undone.
        if (RunDialogHandler(this, [&] {
                const std::function<void()> keep = KeptOnCancel();
                changes_->rollback();
                if (keep)
                    InTransaction(project_, keep);
            }))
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
