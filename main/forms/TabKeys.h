#pragma once
// Tab and Shift+Tab in a table view of a dialog: from cell to cell in the grid's order, and past
// the last cell (before the first) on to the window's next (previous) control, as between any two
// other controls. Qt's grid turns Tab round from the last cell to the first and so keeps the
// focus for ever: a dialog whose 确定 lies behind its grid could not be reached by keys, and
// Tab in the last cell's editor went on to edit the first row's key.
// Tab opens no editor: typing edits the cell it reaches.

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QModelIndex>
#include <QWidget>

namespace vantry {

// View: a QTableView or a class made from one.
template <class View>
class TabLeavesAtEnds : public View {
  public:
    using View::View;

  protected:
    // Tab on a cell with no editor open.
    bool focusNextPrevChild(bool next) override {
        if (this->tabKeyNavigation() && !LaterCellByTab(next))
            return this->QWidget::focusNextPrevChild(next);
        return View::focusNextPrevChild(next);
    }
    // Tab in a cell's editor: the delegate has taken its text and asks for the next cell. The
    // editor closes and Tab goes where it goes from the cell without an editor.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        if (!next && hint != QAbstractItemDelegate::EditPreviousItem) {
            View::closeEditor(editor, hint);
            return;
        }
        View::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(next);
    }

  private:
    // Whether Tab (Shift+Tab) finds a cell after (before) the current one without turning round.
    bool LaterCellByTab(bool next) {
        const QModelIndex at = this->currentIndex();
        if (!at.isValid())
            return false;
        const QModelIndex to = this->moveCursor(
            next ? QAbstractItemView::MoveNext : QAbstractItemView::MovePrevious, Qt::NoModifier);
        if (!to.isValid() || to == at)
            return false;
        const bool after =
            to.row() != at.row() ? to.row() > at.row() : VisualColumn(to) > VisualColumn(at);
        return after == next;
    }
    int VisualColumn(const QModelIndex& index) const {
        return this->horizontalHeader()->visualIndex(index.column());
    }
};

}  // namespace vantry
