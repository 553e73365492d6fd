#pragma once
// The values the deck takes as numbers: a number column (declared int or double) of a table
// the deck reads holds a number, or nothing, which the deck takes as 0. One rule for the deck
// writer, which refuses the first such value before anything is written, and for the data
// check, which names every one of them and refuses a computation with the first.

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "main/project/SettingsRows.h"

namespace vantry {

// A value the deck cannot take as the number it needs: text, binary data or a value that is
// not finite; in an int column a fraction or a value beyond the range of an integer; a node
// line numbered below 1.
struct DeckNumberProblem {
    QString table;
    int row = 0;  // from 1, in the grid's order
    QString column;
    // "表“上构主跨横向信息”第1行的车行道宽度的值“abc”不是数值，无法写入计算数据文件"
    QString message;
    // A number, but not a finite one ("nan", an infinity): a value rule of the column names
    // it too.
    bool notFinite = false;
};

// Every such value of the tables the deck of this project reads, table by table in the order
// the deck writer checks them, each table's rows in the grid's order; a table that does not
// exist is left to the record that needs it.
std::vector<DeckNumberProblem> DeckNumberProblems(QSqlDatabase db, const ControlRow& control);

}  // namespace vantry
