#pragma once
// Item views whose typed keys never jump to a row by its text. Qt's views search their rows
// for the text typed on a cell that opens no editor: in a grid of numbers a key then selects
// the first row whose value begins with it, and what is typed next goes there. The grids and
// lists of the programs take no such search; their arrows and page keys still move.

#include <QAbstractItemView>
#include <QApplication>
#include <QBasicTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QString>
#include <QTimerEvent>

namespace vantry::ui {

template <class View>
class NoTextSearchView : public View {
  public:
    using View::View;
    void keyboardSearch(const QString&) override {}
};

// A view whose click on the selected cell (the edit trigger SelectedClicked) opens the cell's
// editor without losing the keys typed meanwhile. Qt's view waits a double-click interval
// before it opens that editor, lest a double click follow, and refuses every other edit while
// it waits: a value typed within the wait (0.07 typed 0.1 s after the click) went nowhere and
// the editor then opened empty. Here the view keeps the wait itself: a key typed within it
// ends it and opens the editor with that key, as a key on any cell does; any other key, a
// double click or another press ends it too, and the release that ends a double click starts
// none.
template <class View>
class ClickToEditView : public NoTextSearchView<View> {
  public:
    using NoTextSearchView<View>::NoTextSearchView;
    using View::edit;  // edit(index), which the trigger's override below would hide

  protected:
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
              QEvent* event) override {
        if (trigger != QAbstractItemView::SelectedClicked) {
            clickEdit_.stop();
            return View::edit(index, trigger, event);
        }
        if (!(this->editTriggers() & QAbstractItemView::SelectedClicked) || !index.isValid() ||
            afterDoubleClick_)
            return false;
        clickEditAt_ = index;
        clickEdit_.start(QApplication::doubleClickInterval(), this);
        return true;
    }
    void mousePressEvent(QMouseEvent* event) override {
        clickEdit_.stop();
        afterDoubleClick_ = false;
        View::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        DoubleClickArrived();
        View::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        EndClickWait();
        View::keyPressEvent(event);
    }
    // For a view that handles these events itself without the base class's handler.
    void EndClickWait() { clickEdit_.stop(); }
    void DoubleClickArrived() {
        clickEdit_.stop();
        afterDoubleClick_ = true;
    }
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != clickEdit_.timerId()) {
            View::timerEvent(event);
            return;
        }
        clickEdit_.stop();
        if (clickEditAt_.isValid() && clickEditAt_ == this->currentIndex() &&
            this->state() != QAbstractItemView::EditingState)
            View::edit(this->currentIndex());  // at once: Qt's own wait is not started
    }

  private:
    QBasicTimer clickEdit_;
    QPersistentModelIndex clickEditAt_;
    bool afterDoubleClick_ = false;  // until the next press
};

}  // namespace vantry::ui
