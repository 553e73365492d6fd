#pragma once
// The one data grid of every grid dialog and the row-count arrows beside it.
//
// DataGrid shows a TableModel and edits it in place: a cell edit is written when the row is
// posted, which happens when the user moves to another row; Ctrl+Delete deletes the
// current row after a question. Its events reach the dialog as signals named after the
// handlers the dialogs keep (KeyDown, TitleClick, DblClick, EditButtonClick); the dialog's
// handler then calls the shared steps here: AddRowOnEnter, SortByTitle, CycleChoice.
// Columns are attached to behaviour by their title: a pick list (a drop-down of choices)
// or an ellipsis button (a count column that opens a child table).
//
// Typing edits the current cell, whatever came before: a typed key opens the cell's editor
// with that key, also while a click on the selected cell is still waiting to open it (the
// wait, ClickToEditView's, lets a double click come first); in a drop-down cell too the key
// replaces the value, and Up and Down step from the value typed. No key jumps to a row by its
// text. Tab and Shift+Tab go from cell to cell and, past the last cell (before the first), on
// to the dialog's next (previous) control (TabLeavesAtEnds); Ctrl+Enter on a count cell opens
// its child table. Escape follows one rule, in a cell's editor and on the grid alike
// (EscapePending): it gives up what is pending, the text typed into an open editor first, else
// the row being edited wherever the current cell is; only with nothing pending is it the
// dialog's. A new row nothing was typed into is dropped too when the focus leaves the grid for
// another control of its window. Columns grow to show every value typed or added whole, also
// while it is being typed; they never shrink. The row indicator marks a row being edited
// ("I"), a new row ("*") and otherwise the current row (a triangle).
//
// UpDown is the pair of arrows beside a count edit: a click moves the edit's number by one
// within the bounds and emits Click, whose handler applies the number (ApplyRowCount). A
// number typed into the edit is applied the same way on Enter, or by applyTyped (the dialogs'
// 确定 and 关闭): leaving the edit applies nothing. A text that is no integer, or one outside
// the bounds, is refused with a message naming the count. Up and Down in the edit are the arrows;
// the arrows themselves take no focus.

#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <map>

#include "TabKeys.h"
#include "main/dialogs/TableModel.h"
#include "platform/ui/ItemViews.h"

class QToolButton;

namespace vantry {

class DataGrid : public TabLeavesAtEnds<ui::ClickToEditView<QTableView>> {
    Q_OBJECT

  public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setTableModel(TableModel* model);
    TableModel* tableModel() const { return model_; }

    // The selected cell, -1 when there is none. An empty grid keeps its selected column.
    int selectedRow() const;
    int selectedColumn() const;
    void selectCell(int row, int column);
    void selectColumn(int column);
    // Whether the selected column is the last field column.
    bool isLastColumnSelected() const;

    // Pick lists and ellipsis buttons by column title; cleared by clearColumnBehaviour. A
    // pick list's items are the model's choices of the column (TableModel::setChoices): a
    // value typed that is none of them is refused when the row is posted.
    void clearColumnBehaviour();
    void setPickList(int column, const QStringList& items);
    QStringList pickList(int column) const;
    void setEllipsis(int column, bool on);
    bool hasEllipsis(int column) const;
    // The column whose title is this text, -1 when none.
    int columnOfTitle(const QString& title) const;

    // Shared steps of the handlers.
    // A key of KeyDown: Return or Enter in the last column moves to the next row, and on the
    // last row (or in an empty grid) adds one row with the next key; either way the column
    // after the key is selected. Any other key or column: nothing.
    void AddRowOnEnter(int key);
    // A title click: the sort toggle on that column's field (nothing when the model is
    // closed).
    void SortByTitle(int column);
    // A double click on a choice cell: the next item of the column's pick list, and the row
    // posted. Nothing when the column has fewer than two items.
    void CycleChoice();
    // The dialog's key and title handlers of a grid that does only the shared steps: a key
    // goes to AddRowOnEnter, a title click to SortByTitle; an error shows over the dialog.
    void HandleEnterInLastColumn(QWidget* dialog);
    void HandleTitleClicks(QWidget* dialog);
    // Posts the pending row; a failure is shown in the standard error box. False then.
    bool PostPending();
    // The text of a cell editor still open goes to its row, as leaving the cell would take
    // it, and the editor closes. A text refused (its message shown) stays in the open editor
    // to be mended: false then.
    bool TakeOpenEditor();

    // The mark of a row in the row indicator: "I", "*", kCurrentRowMark or nothing.
    QString rowIndicator(int row) const;
    static inline const QString kCurrentRowMark = QStringLiteral("▶");

    // The width that shows every column whole: row indicator, columns, frame and a vertical
    // scroll bar. Columns take the width of their titles and values whenever the model is
    // opened or reopened, and grow to a value set or a row added later.
    int widthForColumns() const;

    // No key jumps to a row by its text: in a grid of numbers, a value typed while the
    // view searched went into the row whose number began with its first digit.
    void keyboardSearch(const QString& search) override;

  signals:
    void KeyDown(int key);
    void TitleClick(int column);
    void DblClick();
    void EditButtonClick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    friend class DataGridDelegate;
    // Escape, in the grid or in a cell's editor. The text typed or picked in an open editor
    // is given up first (the editor closes, the cell shows its value). Else the pending row,
    // selected again when another row is current (its post was refused on leaving it): a new
    // row nothing was typed into is dropped, a row being edited gives up its edits, a new
    // row whose key was cleared takes its key again; an editor still open closes with it.
    // Else an editor still open closes. False when nothing was pending and no editor open:
    // the Escape is the dialog's.
    bool EscapePending();
    // Whether something was typed or picked in the editor.
    bool EditorTyped(QWidget* editor) const;
    // The focus went from old to now: a new row nothing was typed into is dropped when the
    // focus left the grid for another control of its window.
    void focusMoved(QWidget* old, QWidget* now);
    // The column of an open editor widens to the text being typed.
    void WidenForEditor(QWidget* editor, int column, const QString& text);
    // The ellipsis button of a count cell's editor: the text goes to the row, then
    // EditButtonClick.
    void EllipsisClicked(QWidget* editor);
    // Escape on the current row when it is a new row nothing was typed into: the row is
    // dropped and the cell above selected. False when there is no such row.
    bool DropUntypedNewRow();
    // Widens the columns first to last where a value of the rows first to last is wider.
    void WidenToTexts(int firstRow, int lastRow, int firstColumn, int lastColumn);
    // Enter pressed in the cell editor.
    void EditorEnter(QWidget* editor, int key);
    // Ctrl+Enter on a count cell, or in its editor, opens the child table as the cell's "…"
    // does. False for any other key or cell.
    bool ChildTableKey(const QKeyEvent* event, QWidget* editor = nullptr);
    void currentRowLeft(const QModelIndex& current, const QModelIndex& previous);

    TableModel* model_ = nullptr;
    int column_ = 0;  // the selected column, also while the grid has no rows
    std::map<int, bool> ellipsis_;
    bool editorRefused_ = false;  // the last text taken from an editor was refused
    QMetaObject::Connection focusMoves_;
};

class UpDown : public QWidget {
    Q_OBJECT

  public:
    UpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent = nullptr);
    int position() const { return position_; }
    void setPosition(int position);
    // One step up (+1) or down (-1) as a click on an arrow does, then Click.
    void step(int delta);
    // Applies a number typed into the edit as Enter does. False when the text was refused
    // or Click's handler kept another number (a question answered No); true when the number
    // was applied or nothing was typed.
    bool applyTyped();
    // The count's name in a refusal of its text ("截面类型总数：“abc”不是有效的整数"), asked when
    // a text is refused: a label's text can change with the project.
    void setFieldName(std::function<QString()> name) { fieldName_ = std::move(name); }
    // That name as it stands, without a label's closing colon; empty when none was set.
    QString fieldName() const;

  signals:
    void Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Up or Down pressed in the edit: one step, as the arrow's click. False for any other
    // event.
    bool StepKey(const QEvent* event);

    QLineEdit* associate_;
    std::function<QString()> fieldName_;
    bool applying_ = false;
    int minimum_, maximum_, position_;
    QToolButton *up_, *down_;
};

}  // namespace vantry
