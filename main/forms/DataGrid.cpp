#include "DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "DialogHost.h"
#include "main/dialogs/DialogConventions.h"
#include "main/project/ProjectDb.h"
#include "platform/ui/MessageBox.h"

namespace vantry {

namespace {
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

// The editor of a count column: a line edit with a button "…" at its right end, which runs
// the grid's EditButtonClick. The button takes no focus, so the cell's editor stays open.
class EllipsisEdit : public QLineEdit {
  public:
    explicit EllipsisEdit(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
        button_->setObjectName(QStringLiteral("EllipsisButton"));
        button_->setText(QStringLiteral("…"));
        button_->setToolTip(QStringLiteral("…"));
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setCursor(Qt::ArrowCursor);
        const int width = std::max(16, fontMetrics().horizontalAdvance(button_->text()) + 8);
        button_->resize(width, height());
        setTextMargins(0, 0, width, 0);
    }
    QToolButton* button() const { return button_; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLineEdit::resizeEvent(event);
        button_->setGeometry(width() - button_->width(), 0, button_->width(), height());
    }

  private:
    QToolButton* button_;
};

// The editor of a pick-list cell: an editable drop-down whose Up and Down step from the value
// typed when it is one of the items (from the cell's value, the list's current item, they
// went on from the value the cell opened with), to the first or last item from another text.
class PickListEdit : public QComboBox {
  public:
    explicit PickListEdit(QWidget* parent) : QComboBox(parent) { setEditable(true); }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool up = event->key() == Qt::Key_Up, down = event->key() == Qt::Key_Down;
        if ((up || down) && event->modifiers() == Qt::NoModifier && count() > 0) {
            const int typed = findText(currentText());
            if (typed < 0) {
                setCurrentIndex(down ? 0 : count() - 1);
                event->accept();
                return;
            }
            if (typed != currentIndex())
                setCurrentIndex(typed);
        }
        QComboBox::keyPressEvent(event);
    }
};

// Cell editors: a drop-down of the pick list, a line edit with an ellipsis button, or a
// plain line edit. Typed texts go to TableModel::setCellText; a conversion error is shown
// and the cell keeps its value.
class DataGridDelegate : public QStyledItemDelegate {
  public:
    explicit DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        QWidget* editor = nullptr;
        QLineEdit* typed = nullptr;  // where the text is typed
        const QStringList items = grid_->pickList(index.column());
        if (!items.isEmpty()) {
            auto* combo = new PickListEdit(parent);
            combo->addItems(items);
            editor = combo;
            typed = combo->lineEdit();
        } else if (grid_->hasEllipsis(index.column())) {
            auto* edit = new EllipsisEdit(parent);
            QObject::connect(edit->button(), &QToolButton::clicked, grid_,
                             [g = grid_, edit] { g->EllipsisClicked(edit); });
            editor = typed = edit;
        } else {
            editor = typed = new QLineEdit(parent);
        }
        // The column widens while a value is typed, as it will once the value is taken.
        QObject::connect(typed, &QLineEdit::textChanged, grid_,
                         [g = grid_, editor, column = index.column()](const QString& text) {
                             g->WidenForEditor(editor, column, text);
                         });
        return editor;
    }

    // Enter in a cell editor: the grid takes the text and closes the editor itself, before
    // the base class sees the key. The base class would take the text a second time, later,
    // from an editor the grid has already closed.
    // Escape in an editor is the grid's, by the one rule of DataGrid::EscapePending.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (grid_->ChildTableKey(key, editor))
                return true;
            if (isEnter(key->key())) {
                grid_->EditorEnter(editor, key->key());
                return true;
            }
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                grid_->indexWidget(grid_->currentIndex()) == editor && grid_->EscapePending())
                return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The list stands on the cell's value, so that the up and down keys step from it
            // and the list opens on it; a value none of the items is shown as it stands.
            combo->setCurrentIndex(combo->findText(text));
            combo->setCurrentText(text);
            // A typed key replaces the value, as in every other cell; the view selects the
            // text of a line edit editor, not of a drop-down's.
            if (QLineEdit* typed = combo->lineEdit())
                typed->selectAll();
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        TableModel* model = grid_->tableModel();
        grid_->editorRefused_ = false;
        if (!model || text == model->text(index.row(), index.column()))
            return;
        try {
            model->setCellText(index.row(), index.column(), text);
        } catch (const DialogError& e) {
            grid_->editorRefused_ = true;
            ui::ShowError(grid_, e.message());
        } catch (const DatabaseError& e) {
            grid_->editorRefused_ = true;
            ui::ShowError(grid_, e.message());
        }
    }

  private:
    DataGrid* grid_;
};

// The row indicator: the model's mark of a row being edited ("I") or added ("*"), and on
// the current row while browsing a triangle pointing at it.
class RowIndicator : public QHeaderView {
  public:
    explicit RowIndicator(DataGrid* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int row) const override {
        QHeaderView::paintSection(painter, rect, row);
        if (grid_->rowIndicator(row) != DataGrid::kCurrentRowMark)
            return;
        const QPoint c = rect.center();
        const int half = std::clamp(rect.height() / 4, 2, 5);
        painter->save();
        // The style leaves the painter clipped to what it was given: nothing, here.
        painter->setClipRect(rect);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        const QPoint corners[] = {QPoint(c.x() - half / 2, c.y() - half),
                                  QPoint(c.x() + half - half / 2, c.y()),
                                  QPoint(c.x() - half / 2, c.y() + half)};
        painter->drawPolygon(corners, 3);
        painter->restore();
    }

  private:
    DataGrid* grid_;
};

DataGrid::DataGrid(QWidget* parent) : TabLeavesAtEnds(parent) {
    auto* indicator = new RowIndicator(this);
    indicator->setSectionsClickable(true);  // as the view's own row header
    indicator->setHighlightSections(true);
    setVerticalHeader(indicator);
    setItemDelegate(new DataGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the selected cell opens its editor too, once no double click followed
    // (ClickToEditView's wait, which a key typed meanwhile ends with that key).
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(14);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit TitleClick(column); });
    focusMoves_ = connect(qApp, &QApplication::focusChanged, this, &DataGrid::focusMoved);
}

DataGrid::~DataGrid() {
    // Deleting the grid moves the focus away from it, after this part of it is gone.
    disconnect(focusMoves_);
}

void DataGrid::setTableModel(TableModel* model) {
    model_ = model;
    setModel(model);
    // A row another program changed since it was read: the user decides whether the cells
    // typed here go over it; a row that is gone is only told of.
    model->onStaleRow = [this](const QString& text, bool canWrite) {
        if (canWrite)
            return ui::AskYesNo(window(), text);
        ui::Inform(window(), text);
        return false;
    };
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        resizeColumnsToContents();
        // Rows read again start on the first row, in the column that was selected, as the
        // rows first opened: a grid with rows has a current row, marked and taking keys.
        if (model_ && !currentIndex().isValid() && model_->recordCount() > 0)
            selectCell(0, column_ < model_->fieldCount() ? column_ : 0);
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                WidenToTexts(from.row(), to.row(), from.column(), to.column());
                verticalHeader()->viewport()->update();  // the row's mark
            });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (model_)
                    WidenToTexts(first, last, 0, model_->fieldCount() - 1);
            });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DataGrid::currentRowLeft);
}

void DataGrid::WidenToTexts(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    if (!model_)
        return;
    const int grid = showGrid() ? 1 : 0;  // as resizeColumnsToContents counts
    for (int c = std::max(firstColumn, 0); c <= lastColumn && c < model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        int wanted = 0;
        for (int r = std::max(firstRow, 0); r <= lastRow && r < model_->rowCount(); ++r)
            wanted = std::max(wanted, sizeHintForIndex(model_->index(r, c)).width() + grid);
        if (wanted > columnWidth(c))
            setColumnWidth(c, wanted);
    }
}

void DataGrid::WidenForEditor(QWidget* editor, int column, const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(editor);
    const QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
    // Not for the value the editor opens with: it is laid out once shown.
    if (!edit || !editor->isVisible() || isColumnHidden(column))
        return;
    const QMargins margins = edit->textMargins(), contents = edit->contentsMargins();
    const int frame = edit->hasFrame()
                          ? 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit)
                          : 0;
    // A line edit keeps 2 pixels either side of its text, and the cursor after it.
    const int wanted = edit->fontMetrics().horizontalAdvance(text) + margins.left() +
                       margins.right() + contents.left() + contents.right() + frame + 2 * 2 + 2;
    const int shortBy = wanted - edit->width();
    if (shortBy <= 0)
        return;
    setColumnWidth(column, columnWidth(column) + shortBy);
    updateEditorGeometries();
}

bool DataGrid::EditorTyped(QWidget* editor) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    const QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
    const QModelIndex at = currentIndex();
    return edit && model_ &&
           (edit->isModified() || edit->text() != model_->text(at.row(), at.column()));
}

bool DataGrid::EscapePending() {
    QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    const bool editorOpen = editor != nullptr;
    const auto closeOpenEditor = [&] {
        if (editor)
            closeEditor(std::exchange(editor, nullptr), QAbstractItemDelegate::RevertModelCache);
    };
    // Something typed or picked in the cell: the Escape gives that up first.
    if (editor && EditorTyped(editor)) {
        closeOpenEditor();
        return true;
    }
    if (model_ && model_->pendingRow() >= 0) {
        closeOpenEditor();
        const int row = model_->pendingRow();
        if (selectedRow() != row)  // left after its post was refused
            selectCell(row, selectedColumn() >= 0 ? selectedColumn() : 0);
        if (DropUntypedNewRow())
            return true;
        if (model_->state() == TableModel::State::Edit) {
            model_->cancel();
            return true;
        }
        if (model_->restoreNewRowKey())
            return true;
    }
    // An editor open when nothing else was pending: the Escape closes it.
    closeOpenEditor();
    return editorOpen;
}

void DataGrid::EllipsisClicked(QWidget* editor) {
    // The count typed so far goes to its row first, as leaving the cell would take it; a
    // text refused with its message opens nothing.
    if (state() == QAbstractItemView::EditingState && indexWidget(currentIndex()) == editor) {
        commitData(editor);
        if (editorRefused_)
            return;
    }
    emit EditButtonClick();
}

QString DataGrid::rowIndicator(int row) const {
    if (!model_ || row < 0 || row >= model_->recordCount())
        return {};
    const QString mark = model_->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    if (!mark.isEmpty())
        return mark;
    return row == selectedRow() ? kCurrentRowMark : QString();
}

void DataGrid::focusMoved(QWidget* old, QWidget* now) {
    const auto inGrid = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    // Only a move to another control of the same window: a message box or a nested dialog
    // opened from the grid leaves the row as it is.
    if (!inGrid(old) || !now || inGrid(now) || now->window() != window())
        return;
    if (model_ && model_->pendingRowIsUntypedNew() && !DropUntypedNewRow())
        model_->cancel();
}

void DataGrid::currentRowLeft(const QModelIndex& current, const QModelIndex& previous) {
    verticalHeader()->viewport()->update();  // the current row's mark moves
    if (current.isValid())
        column_ = current.column();
    if (!model_ || !previous.isValid() || current.row() == previous.row())
        return;
    if (model_->state() != TableModel::State::Browse && model_->pendingRow() == previous.row())
        PostPending();
}

bool DataGrid::PostPending() {
    // A project whose file was moved since it was opened may be saved as a new file from the
    // refusal, and the row posted there.
    return !model_ || RunDialogHandler(this, [this] { model_->post(); });
}

bool DataGrid::TakeOpenEditor() {
    if (state() != QAbstractItemView::EditingState)
        return true;
    if (auto* editor = indexWidget(currentIndex())) {
        commitData(editor);
        if (editorRefused_) {
            editor->setFocus();  // the text refused stays to be mended
            return false;
        }
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return true;
}

int DataGrid::selectedRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int DataGrid::selectedColumn() const {
    const QModelIndex i = currentIndex();
    if (i.isValid())
        return i.column();
    return model_ && column_ < model_->fieldCount() ? column_ : -1;
}

void DataGrid::selectCell(int row, int column) {
    if (!model_)
        return;
    column_ = column;
    setCurrentIndex(model_->index(row, column));
}

void DataGrid::selectColumn(int column) {
    column_ = column;
    if (model_ && selectedRow() >= 0)
        setCurrentIndex(model_->index(selectedRow(), column));
}

bool DataGrid::isLastColumnSelected() const {
    return model_ && model_->fieldCount() > 0 && selectedColumn() == model_->fieldCount() - 1;
}

void DataGrid::clearColumnBehaviour() {
    if (model_)
        model_->clearChoices();
    ellipsis_.clear();
}

void DataGrid::setPickList(int column, const QStringList& items) {
    if (model_)
        model_->setChoices(column, items);
}

QStringList DataGrid::pickList(int column) const {
    return model_ ? model_->choices(column) : QStringList();
}

void DataGrid::setEllipsis(int column, bool on) {
    ellipsis_[column] = on;
}

bool DataGrid::hasEllipsis(int column) const {
    const auto it = ellipsis_.find(column);
    return it != ellipsis_.end() && it->second;
}

int DataGrid::columnOfTitle(const QString& title) const {
    if (!model_)
        return -1;
    for (int c = 0; c < model_->fieldCount(); ++c)
        if (model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title)
            return c;
    return -1;
}

void DataGrid::AddRowOnEnter(int key) {
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !isLastColumnSelected())
        return;
    if (!model_ || !model_->isOpen())
        return;
    // The first column to type into: the one after the key, which new rows already carry.
    const int first =
        model_->fieldIndex(model_->keyColumn()) == 0 && model_->fieldCount() > 1 ? 1 : 0;
    const int selected = selectedRow();
    if (selected >= 0 && selected + 1 < model_->recordCount()) {
        selectCell(selected + 1, first);  // the rows already there are filled in turn
        return;
    }
    selectCell(model_->appendRow(), first);
}

void DataGrid::HandleEnterInLastColumn(QWidget* dialog) {
    connect(this, &DataGrid::KeyDown, dialog,
            [this, dialog](int key) { RunDialogHandler(dialog, [&] { AddRowOnEnter(key); }); });
}

void DataGrid::HandleTitleClicks(QWidget* dialog) {
    connect(this, &DataGrid::TitleClick, dialog,
            [this, dialog](int column) { RunDialogHandler(dialog, [&] { SortByTitle(column); }); });
}

void DataGrid::SortByTitle(int column) {
    if (!model_ || !model_->isOpen())
        return;
    model_->setSortText(NextSortText(model_->sortText(), model_->fieldName(column)));
}

void DataGrid::CycleChoice() {
    if (!model_ || selectedRow() < 0)
        return;
    const int row = selectedRow(), column = selectedColumn();
    const QStringList items = pickList(column);
    if (items.size() <= 1)
        return;
    const QString now = model_->text(row, column);
    const QString next = NextChoice(items, now);
    if (next != now)
        model_->setCellText(row, column, next);
    model_->post();
}

void DataGrid::keyboardSearch(const QString&) {}

bool DataGrid::DropUntypedNewRow() {
    if (!model_ || !model_->pendingRowIsUntypedNew() || selectedRow() != model_->pendingRow())
        return false;
    const int row = model_->pendingRow(), column = selectedColumn();
    model_->cancel();
    if (model_->recordCount() > 0)
        selectCell(std::min(std::max(row - 1, 0), model_->recordCount() - 1), column);
    return true;
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // A key ends the wait of a click: a typed character opens the editor with itself
    // (AnyKeyPressed), any other key does what it does without an editor.
    EndClickWait();
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && EscapePending()) {
        event->accept();
        return;
    }
    if (model_ && event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        const int row = selectedRow();
        if (row >= 0 && ui::AskYesNo(this, QStringLiteral("删除记录吗？")))
            RunDialogHandler(this, [&] { model_->deleteRow(row); });
        return;
    }
    if (ChildTableKey(event))
        return;
    if (isEnter(event->key())) {
        emit KeyDown(event->key());
        return;
    }
    emit KeyDown(event->key());
    ClickToEditView<QTableView>::keyPressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The grid's own double click (DblClick) in place of the view's: no wait of a click
    // follows it.
    DoubleClickArrived();
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid())
        setCurrentIndex(at);
    emit DblClick();
}

void DataGrid::EditorEnter(QWidget* editor, int key) {
    // The text is taken, the editor closed, and the grid's key handler sees the Enter as if
    // no editor had been open.
    if (state() == QAbstractItemView::EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    emit KeyDown(key);
}

bool DataGrid::ChildTableKey(const QKeyEvent* event, QWidget* editor) {
    if (!isEnter(event->key()) || !(event->modifiers() & Qt::ControlModifier) ||
        !hasEllipsis(currentIndex().column()))
        return false;
    if (editor)
        EllipsisClicked(editor);
    else
        emit EditButtonClick();
    return true;
}

UpDown::UpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent)
    : QWidget(parent),
      associate_(associate),
      minimum_(minimum),
      maximum_(maximum),
      position_(minimum) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(16, 11);
        b->setAutoRepeat(false);
        b->setFocusPolicy(Qt::NoFocus);  // Up and Down in the edit step as they do
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    associate_->installEventFilter(this);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // Not while the edit is being destroyed (it loses the focus then, and is no edit any more).
    if (watched == associate_ && qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)->key())) {
            applyTyped();
            return true;  // Enter applies the count and presses no button of the dialog
        }
        if (StepKey(event))
            return true;
        // Leaving the edit applies nothing: a count left half typed (the 1 of 12) would
        // delete rows unasked.
    }
    return QWidget::eventFilter(watched, event);
}

bool UpDown::applyTyped() {
    if (applying_ || !associate_->isModified())
        return true;  // nothing typed; or a message box of Click's handler runs its own loop
    applying_ = true;
    const QString text = associate_->text().trimmed();
    bool ok = false;
    const int typed = text.toInt(&ok);
    bool applied = true;
    const QString name = fieldName();
    if (!ok) {
        // The conversion error of any count edit; the edit shows the count again.
        associate_->setText(QString::number(position_));
        applied = false;
        try {
            if (name.isEmpty())
                TextToInt(text);
            else
                TextToInt(text, name);
        } catch (const DialogError& e) {
            ui::ShowError(this, e.message());
        }
    } else if (typed < minimum_ || typed > maximum_) {
        associate_->setText(QString::number(position_));
        applied = false;
        ui::Inform(
            this,
            (name.isEmpty() ? QString() : name + QStringLiteral("：")) +
                QStringLiteral("请输入%1到%2之间的整数: %3").arg(minimum_).arg(maximum_).arg(text));
    } else if (typed != position_ || text != QString::number(position_)) {
        position_ = typed;
        associate_->setText(QString::number(position_));
        emit Click();                  // applied as the arrows apply it
        applied = position_ == typed;  // a handler that kept the rows set their count back
    }
    associate_->setModified(false);
    applying_ = false;
    return applied;
}

QString UpDown::fieldName() const {
    QString name = fieldName_ ? fieldName_() : QString();
    while (name.endsWith(QChar(u'：')) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

bool UpDown::StepKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier ||
        (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
        return false;
    step(key->key() == Qt::Key_Up ? +1 : -1);
    return true;
}

void UpDown::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDown::step(int delta) {
    // The arrows count on from the number the edit shows, when it shows one.
    bool ok = false;
    const int shown = associate_->text().trimmed().toInt(&ok);
    if (ok)
        position_ = std::clamp(shown, minimum_, maximum_);
    setPosition(position_ + delta);
    associate_->setText(QString::number(position_));
    emit Click();
}

int DataGrid::widthForColumns() const {
    int width = verticalHeader()->width() + 2 * frameWidth() +
                style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (model())
        for (int c = 0; c < model()->columnCount(); ++c)
            if (!isColumnHidden(c))
                width += columnWidth(c);
    return width;
}

}  // namespace vantry
