#include "DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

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

// Cell editors: a drop-down of the pick list, a line edit with an ellipsis button, or a
// plain line edit. Typed texts go to TableModel::setCellText; a conversion error is shown
// and the cell keeps its value.
class DataGridDelegate : public QStyledItemDelegate {
  public:
    explicit DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        QWidget* editor = nullptr;
        const QStringList items = grid_->pickList(index.column());
        if (!items.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->addItems(items);
            editor = combo;
        } else {
            auto* edit = new QLineEdit(parent);
            if (grid_->hasEllipsis(index.column())) {
                QAction* button = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
                button->setText(QStringLiteral("…"));
                button->setToolTip(QStringLiteral("…"));
                QObject::connect(button, &QAction::triggered, grid_,
                                 [g = grid_] { emit g->EditButtonClick(); });
            }
            editor = edit;
        }
        return editor;
    }

    // Enter in a cell editor: the grid takes the text and closes the editor itself, before
    // the base class sees the key. The base class would take the text a second time, later,
    // from an editor the grid has already closed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)->key()))
            if (auto* editor = qobject_cast<QWidget*>(watched)) {
                grid_->EditorEnter(editor, static_cast<QKeyEvent*>(event)->key());
                return true;
            }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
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
        if (!model || text == model->text(index.row(), index.column()))
            return;
        try {
            model->setCellText(index.row(), index.column(), text);
        } catch (const DialogError& e) {
            ui::ShowError(grid_, e.message());
        } catch (const DatabaseError& e) {
            ui::ShowError(grid_, e.message());
        }
    }

  private:
    DataGrid* grid_;
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new DataGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the selected cell opens its editor too, by the grid's own timer (see
    // mouseReleaseEvent): the view's would leave the keys typed meanwhile to its search.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(14);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit TitleClick(column); });
}

void DataGrid::setTableModel(TableModel* model) {
    model_ = model;
    setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { resizeColumnsToContents(); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                WidenToTexts(from.row(), to.row(), from.column(), to.column());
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

void DataGrid::currentRowLeft(const QModelIndex& current, const QModelIndex& previous) {
    if (current != clickEditAt_)
        clickEdit_.stop();
    if (current.isValid())
        column_ = current.column();
    if (!model_ || !previous.isValid() || current.row() == previous.row())
        return;
    if (model_->state() != TableModel::State::Browse && model_->pendingRow() == previous.row())
        PostPending();
}

bool DataGrid::PostPending() {
    if (!model_)
        return true;
    try {
        model_->post();
        return true;
    } catch (const DatabaseError& e) {
        ui::ShowError(this, e.message());
    } catch (const DialogError& e) {
        ui::ShowError(this, e.message());
    }
    return false;
}

void DataGrid::TakeOpenEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (auto* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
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
    pickLists_.clear();
    ellipsis_.clear();
}

void DataGrid::setPickList(int column, const QStringList& items) {
    pickLists_[column] = items;
}

QStringList DataGrid::pickList(int column) const {
    const auto it = pickLists_.find(column);
    return it == pickLists_.end() ? QStringList() : it->second;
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
    clickEdit_.stop();
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        DropUntypedNewRow()) {
        event->accept();
        return;
    }
    if (model_ && event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        const int row = selectedRow();
        if (row >= 0 && ui::AskYesNo(this, QStringLiteral("删除记录吗？"))) {
            try {
                model_->deleteRow(row);
            } catch (const DatabaseError& e) {
                ui::ShowError(this, e.message());
            }
        }
        return;
    }
    if (isEnter(event->key())) {
        emit KeyDown(event->key());
        return;
    }
    emit KeyDown(event->key());
    QTableView::keyPressEvent(event);
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    clickEdit_.stop();
    releaseOfDoubleClick_ = false;
    const QModelIndex at = indexAt(event->position().toPoint());
    const bool onSelected = at.isValid() && at == currentIndex() &&
                            selectionModel()->isSelected(at) && state() != EditingState;
    pressedSelected_ = onSelected ? QPersistentModelIndex(at) : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    // Pressed and released on the cell that was selected: a press dragged to another cell
    // is no click.
    const bool secondClick =
        pressedSelected_.isValid() && at == pressedSelected_ && !releaseOfDoubleClick_;
    pressedSelected_ = QPersistentModelIndex();
    releaseOfDoubleClick_ = false;
    if (!secondClick || event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier ||
        !at.isValid() || at != currentIndex() || state() == EditingState)
        return;
    // The editor opens once no double click follows; a key typed before opens it at once.
    clickEditAt_ = at;
    clickEdit_.start(QApplication::doubleClickInterval(), this);
}

void DataGrid::timerEvent(QTimerEvent* event) {
    if (event->timerId() != clickEdit_.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    clickEdit_.stop();
    if (clickEditAt_.isValid() && clickEditAt_ == currentIndex() && state() != EditingState)
        edit(currentIndex());
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    clickEdit_.stop();
    releaseOfDoubleClick_ = true;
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
    if (!ok) {
        // The conversion error of any count edit; the edit shows the count again.
        associate_->setText(QString::number(position_));
        applied = false;
        try {
            TextToInt(text);
        } catch (const DialogError& e) {
            ui::ShowError(this, e.message());
        }
    } else if (typed < minimum_ || typed > maximum_) {
        associate_->setText(QString::number(position_));
        applied = false;
        ui::Inform(
            this,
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
