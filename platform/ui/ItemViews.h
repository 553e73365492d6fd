#pragma once
// Item views whose typed keys never jump to a row by its text. Qt's views search their rows
// for the text typed on a cell that opens no editor: in a grid of numbers a key then selects
// the first row whose value begins with it, and what is typed next goes there. The grids and
// lists of the programs take no such search; their arrows and page keys still move.

#include <QString>

namespace vantry::ui {

template <class View>
class NoTextSearchView : public View {
  public:
    using View::View;
    void keyboardSearch(const QString&) override {}
};

}  // namespace vantry::ui
