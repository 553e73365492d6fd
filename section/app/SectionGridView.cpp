// The parameter and node-line grid of the designer (top right): its two pages, the keys that
// step through the value cells, the columns sized to their texts and the values typed in.
// The grid's texts and what a typed value does live in the section core (CSectionGrid).
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/ItemViews.h"
#include "platform/ui/MessageBox.h"
#include "section/app/SectionViewText.h"
#include "section/app/SectionViews.h"

namespace section::app {

namespace {

// Twips of the grid's column widths in pixels of a 96-dpi screen.
int TwipsToPixels(int twips) {
    return twips / 15;
}

// Room a cell's text leaves to the cell's edges, both sides together.
constexpr int kCellPadding = 12;

// A caption as the grid shows it: on one line when it fits `width`, else broken after its
// first half onto a second line ("至下缘高度" as "至下缘" over "高度").
QString FittedCaption(const QString& caption, const QFontMetrics& metrics, int width) {
    if (caption.contains(QLatin1Char('\n')) ||
        metrics.horizontalAdvance(caption) + kCellPadding <= width || caption.size() < 2)
        return caption;
    const qsizetype half = (caption.size() + 1) / 2;
    return caption.left(half) + QLatin1Char('\n') + caption.mid(half);
}

// The width a text of one or more lines needs in a cell.
int CellTextWidth(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + kCellPadding;
}

// The value table: the keys step through the value cells only (rows and columns from 1),
// Tab and Right along the row and on to column 1 of the next row, Shift+Tab and Left back
// to the last column of the row above, Down and Up within rows 1 to the last; Right in the
// last cell, Left in cell (1, 1) and Down and Up in the last and first rows keep the cell.
// Tab past the last value cell (Shift+Tab before the first) leaves the grid for the window's
// next (previous) control, as between any two controls; values shown and not edited are one
// stop of Tab, and a grid without value cells takes no Tab at all. The caption row and the
// name column take no focus. In an open cell editor the
// same keys leave the cell with its value and open the editor of the cell they step to
// (CCellKeys).
class CValueTable : public vantry::ui::NoTextSearchView<QTableWidget> {
  public:
    using NoTextSearchView::NoTextSearchView;

    bool HasValueCells() const { return rowCount() > 1 && columnCount() > 1; }
    // The focus to the window's next (previous) control.
    void LeaveByTab(bool next) { QWidget::focusNextPrevChild(next); }

    // The step a key makes from the current cell (Tab, Shift+Tab, Left, Right, Up, Down);
    // false for another key.
    static bool IsStepKey(const QKeyEvent& key) {
        switch (key.key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Right:
            case Qt::Key_Left:
            case Qt::Key_Down:
            case Qt::Key_Up:
                return true;
            default:
                return false;
        }
    }
    // Makes the cell a step key leads to current and opens its editor when it is editable.
    // False when the key leads no farther: Tab in the last value cell and Shift+Tab in the
    // first leave the grid then, without opening an editor.
    bool StepAndEdit(const QKeyEvent& key) {
        CursorAction action = MoveNext;
        switch (key.key()) {
            case Qt::Key_Tab:
                action = key.modifiers() & Qt::ShiftModifier ? MovePrevious : MoveNext;
                break;
            case Qt::Key_Backtab:
                action = MovePrevious;
                break;
            case Qt::Key_Right:
                action = MoveRight;
                break;
            case Qt::Key_Left:
                action = MoveLeft;
                break;
            case Qt::Key_Down:
                action = MoveDown;
                break;
            case Qt::Key_Up:
                action = MoveUp;
                break;
            default:
                return false;
        }
        const bool tab = action == MoveNext || action == MovePrevious;
        if (tab && !LaterCellByTab(action == MoveNext))
            return false;
        const QModelIndex next = moveCursor(action, Qt::NoModifier);
        if (!next.isValid())
            return false;
        setCurrentIndex(next);
        if (next.flags() & Qt::ItemIsEditable)
            edit(next);
        return true;
    }

    // Ends an open cell editor with its text committed.
    void CommitEditor() {
        if (state() != EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

  protected:
    // Tab and Shift+Tab on a cell without an open editor.
    bool focusNextPrevChild(bool next) override {
        if (tabKeyNavigation() && !LaterCellByTab(next)) {
            LeaveByTab(next);
            return true;
        }
        return QTableWidget::focusNextPrevChild(next);
    }
    // Entered on a caption cell (as the grid starts, or after its rows changed): on the first
    // value cell, by Shift+Tab on the last.
    void focusInEvent(QFocusEvent* event) override {
        if (HasValueCells() && (currentRow() < 1 || currentColumn() < 1)) {
            if (event->reason() == Qt::BacktabFocusReason)
                setCurrentCell(rowCount() - 1, columnCount() - 1);
            else
                setCurrentCell(1, 1);
        }
        QTableWidget::focusInEvent(event);
    }
    // A click on a caption cell makes it no current cell; the grid takes the focus.
    void mousePressEvent(QMouseEvent* event) override {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && (at.row() == 0 || at.column() == 0)) {
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
        QTableWidget::mousePressEvent(event);
    }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const int lastRow = rowCount() - 1;
        const int lastColumn = columnCount() - 1;
        if (lastRow < 1 || lastColumn < 1)
            return currentIndex();  // captions only: nothing to step to
        int row = currentRow();
        int column = currentColumn();
        if (row < 1 || column < 1)
            return model()->index(action == MovePrevious ? lastRow : 1,
                                  action == MovePrevious ? lastColumn : 1);
        switch (action) {
            case MoveNext:
            case MoveRight:
                NextCell(lastRow, lastColumn, row, column);
                break;
            case MovePrevious:
            case MoveLeft:
                PrevCell(lastRow, lastColumn, row, column);
                break;
            case MoveDown:
                NextRow(lastRow, row, column);
                break;
            case MoveUp:
                PrevRow(row, column);
                break;
            default:
                return QTableWidget::moveCursor(action, modifiers);
        }
        return model()->index(row, column);
    }

  private:
    // Whether Tab (Shift+Tab) finds a value cell after (before) the current one. Values that
    // cannot be changed (a section shown, not edited) are one stop: Tab leaves them at once,
    // the arrows still step through them.
    bool LaterCellByTab(bool next) {
        if (!HasValueCells() || !(item(1, 1) && (item(1, 1)->flags() & Qt::ItemIsEditable)))
            return false;
        const QModelIndex at = currentIndex();
        if (!at.isValid() || at.row() < 1 || at.column() < 1)
            return true;
        const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (!to.isValid() || to == at)
            return false;
        const bool after = to.row() != at.row() ? to.row() > at.row() : to.column() > at.column();
        return after == next;
    }
};

// The keys of an open cell editor. Tab, Shift+Tab, Left, Right, Up and Down end the edit with
// the value typed and step as the table's keys do, opening the next cell; Enter ends it in
// place. A text that is no number ("" counts as 0) is not taken: "请输入一个数字。" and the
// editor stays open on the cell with the text, so that nothing typed is lost.
class CCellKeys : public QStyledItemDelegate {
  public:
    CCellKeys(CValueTable* table, QWidget* owner)
        : QStyledItemDelegate(table), m_table(table), m_owner(owner) {}

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor && event->type() == QEvent::FocusOut && m_bWarning)
            return true;  // the message box has the focus for a moment; the edit goes on
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool step = CValueTable::IsStepKey(*key);
        if (!step && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return QStyledItemDelegate::eventFilter(object, event);
        double v = 0.0;
        const QString typed =
            editor->text().trimmed().isEmpty() ? QStringLiteral("0") : editor->text();
        if (!ReadDouble(typed, v)) {
            m_bWarning = true;
            vantry::ui::Warn(m_owner, QStringLiteral("请输入一个数字。"), kTitle);
            m_bWarning = false;
            editor->setFocus();
            return true;
        }
        if (!step)
            return QStyledItemDelegate::eventFilter(object, event);
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!m_table->StepAndEdit(*key) && tab)
            m_table->LeaveByTab(key->key() == Qt::Key_Tab &&
                                !(key->modifiers() & Qt::ShiftModifier));
        return true;
    }

  private:
    CValueTable* m_table;
    QWidget* m_owner;
    bool m_bWarning = false;
};

}  // namespace

CCrossValueView2::CCrossValueView2(CSectionDoc& doc, QWidget* parent)
    : QWidget(parent), m_grid(doc) {
    setObjectName(QStringLiteral("CCrossValueView2"));
    m_tabPage = new QTabBar(this);
    m_tabPage->addTab(QStringLiteral("截面参数"));
    m_tabPage->addTab(QStringLiteral("截面节线"));
    auto* table = new CValueTable(this);
    auto* keys = new CCellKeys(table, this);
    table->setItemDelegate(keys);
    // Escape gives up the text, and the cell shows its value.
    connect(keys, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    m_bUntaken = false;
            });
    m_grid_ = table;
    m_grid_->horizontalHeader()->hide();
    m_grid_->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabPage);
    layout->addWidget(m_grid_);
    connect(m_tabPage, &QTabBar::currentChanged, this, [this](int p) { OnPageChange(p); });
    connect(m_grid_, &QTableWidget::cellChanged, this,
            [this](int r, int c) { OnCellChanged(r, c); });
}

void CCrossValueView2::Refresh() {
    m_bUntaken = false;
    m_bFilling = true;
    {
        const QSignalBlocker block(m_tabPage);
        m_tabPage->setCurrentIndex(m_grid.Page());
    }
    m_grid_->setRowCount(m_grid.Rows());
    m_grid_->setColumnCount(m_grid.Cols());
    const auto widths = m_grid.ColumnWidths();
    // Every column as wide as its widest value and its caption, the caption on two lines
    // where one would make the column wider than its design width.
    const QFontMetrics metrics(m_grid_->font());
    // Values measured by their shape, each digit as 0 (the font's digits are as wide as one
    // another): an outline of 50,000 points has a few dozen shapes, measured once each.
    QHash<QString, int> shapeWidths;
    const auto valueWidth = [&](const QString& text) {
        QString shape = text;
        for (QChar& ch : shape)
            if (ch.isDigit())
                ch = QLatin1Char('0');
        const auto known = shapeWidths.constFind(shape);
        if (known != shapeWidths.constEnd())
            return *known;
        return *shapeWidths.insert(shape, CellTextWidth(text, metrics));
    };
    bool twoLineCaption = false;
    for (int c = 0; c < m_grid.Cols(); ++c) {
        const int design = c < static_cast<int>(widths.size())
                               ? TwipsToPixels(widths[static_cast<std::size_t>(c)])
                               : 0;
        const QString caption = FittedCaption(U(m_grid.Cell(0, c)), metrics, design);
        twoLineCaption = twoLineCaption || caption.contains(QLatin1Char('\n'));
        int width = std::max(design, CellTextWidth(caption, metrics));
        for (int r = 1; r < m_grid.Rows(); ++r)
            width = std::max(width, valueWidth(U(m_grid.Cell(r, c))));
        m_grid_->setColumnWidth(c, width);
        for (int r = 0; r < m_grid.Rows(); ++r) {
            auto* item = new QTableWidgetItem(r == 0 ? caption : U(m_grid.Cell(r, c)));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (r == 0 || c == 0)
                item->setBackground(QColor(212, 208, 200));
            else if (m_grid.m_bEditable)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            m_grid_->setItem(r, c, item);
        }
    }
    // Without a value cell Tab passes the grid by; a click still reaches it.
    m_grid_->setFocusPolicy(m_grid.Rows() > 1 && m_grid.Cols() > 1 ? Qt::StrongFocus
                                                                   : Qt::ClickFocus);
    if (m_grid.Rows() > 0) {
        const int oneLine = m_grid_->verticalHeader()->defaultSectionSize();
        m_grid_->setRowHeight(0, twoLineCaption ? oneLine + metrics.lineSpacing() : oneLine);
    }
    m_bFilling = false;
}

bool CCrossValueView2::CommitCellEdit(int row, int col, const QString& text) {
    double v = 0.0;
    const QString typed = text.trimmed().isEmpty() ? QStringLiteral("0") : text;
    if (!ReadDouble(typed, v)) {
        // Left by a click elsewhere (a button, another cell, another pane): the cell keeps its
        // value and the user gets the text back in its editor, as the keys keep it.
        vantry::ui::Warn(this, QStringLiteral("请输入一个数字。"), kTitle);
        Refresh();
        ReopenEditor(row, col, text);
        return false;
    }
    m_grid.SetCellValue(row, col, QLocale::c().toString(v, 'g', 17).toStdString());
    Refresh();
    return true;
}

bool CCrossValueView2::FocusFirstValue() {
    if (m_grid_->rowCount() < 2 || m_grid_->columnCount() < 2)
        return false;
    m_grid_->setCurrentCell(1, 1);
    m_grid_->setFocus(Qt::OtherFocusReason);
    return true;
}

void CCrossValueView2::OnCellChanged(int row, int col) {
    if (m_bFilling)
        return;
    const QTableWidgetItem* item = m_grid_->item(row, col);
    CommitCellEdit(row, col, item ? item->text() : QString());
}

bool CCrossValueView2::CommitOpenEdit() {
    static_cast<CValueTable*>(m_grid_)->CommitEditor();
    return !m_bUntaken;
}

void CCrossValueView2::ReopenEditor(int row, int col, const QString& text) {
    m_bUntaken = true;
    // After the editor being closed has gone: a cell has one editor at a time.
    QTimer::singleShot(0, this, [this, row, col, text] {
        if (!m_bUntaken || row >= m_grid_->rowCount() || col >= m_grid_->columnCount())
            return;
        m_grid_->setCurrentCell(row, col);
        m_grid_->editItem(m_grid_->item(row, col));
        if (auto* editor = qobject_cast<QLineEdit*>(m_grid_->indexWidget(m_grid_->currentIndex())))
            editor->setText(text);
    });
}

void CCrossValueView2::OnPageChange(int page) {
    // A value still being typed belongs to the page it was typed on; a text that is no number
    // keeps the page.
    if (!CommitOpenEdit()) {
        const QSignalBlocker block(m_tabPage);
        m_tabPage->setCurrentIndex(m_grid.Page());
        return;
    }
    m_grid.SelectPage(page);
    Refresh();
}

void CCrossValueView2::ShowCurrentSection() {
    m_grid.ShowCurrentSection();
    Refresh();
}
void CCrossValueView2::BeginNewSection(bool copy) {
    m_grid.BeginNewSection(copy);
    Refresh();
}
void CCrossValueView2::BeginModifySection() {
    m_grid.BeginModifySection();
    Refresh();
}
void CCrossValueView2::DeleteSection(int sectionNo) {
    m_grid.DeleteSection(sectionNo);
    Refresh();
}
std::string CCrossValueView2::CommitSection(int sectionNo) {
    CommitOpenEdit();
    std::string refusal = m_grid.CommitSection(sectionNo);
    Refresh();
    return refusal;
}
void CCrossValueView2::ShowTemplateParams() {
    m_grid.ShowTemplateParams();
    Refresh();
}

}  // namespace section::app
