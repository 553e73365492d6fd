#pragma once
// What the input page shows for a node of the input tree: a one-row table as a two-column
// name/value list, an item table as a read-only grid, and which input drawing goes with it.
// No widgets here: the main form lays out its panels and grids from an InputView.

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QVariant>
#include <vector>

namespace vantry {

enum class InputViewKind {
    None,  // a node without a view: empty caption and empty grid
    List,  // name/value pairs in the string grid
    Grid,  // a table in the data grid
};

enum class InputDrawing {
    None,                // no picture: the drawing area keeps its last one
    TransverseLayout,    // deck cross layout of the main span
    SectionShape,        // outline of the node-line table beside the grid
    TendonLayoutDesign,  // designed tendon layout of girderKind
    TendonLayoutCheck,   // tendon layout of the check tables of girderKind
};

struct ListRow {
    QString label;
    QString value;
};

// A grid column by position (0 = first) that gets a title of its own or is hidden.
struct GridColumnFormat {
    int position = 0;
    QString title;
    bool hidden = false;
};

struct InputView {
    InputViewKind kind = InputViewKind::None;
    // The node-line layout: the list panel narrowed with the section outline beside it.
    bool sectionLayout = false;
    QString caption;  // the node text followed by "表"; empty for nodes without a view

    // List: the string grid's default column width and its rows (every row, empty ones
    // included).
    int columnWidth = 160;
    std::vector<ListRow> rows;

    // Grid: the table and the statement that reads it in key order.
    QString table;
    QString sql;
    std::vector<GridColumnFormat> columns;
    bool tendonCheckColumns = false;  // the check tables' own column titles follow

    InputDrawing drawing = InputDrawing::None;
    int girderKind = 0;  // 1 edge girder, 2 middle girder (tendon drawings)
};

// The text a value shows: stored texts as they are, numbers in their shortest general form
// (15 significant digits), null as empty.
QString DisplayText(const QVariant& value);
// The girder's frequency (Hz) as stored by a computation: one stored as kFrequencyBeyondField
// or more reads "≥100", since it stands for any frequency from there up.
QString FrequencyText(const QVariant& value);

// The view of the input-tree node with this text, read from the open project. Reads only.
// Throws DatabaseError when a template table or a column is missing.
InputView DescribeInputNode(QSqlDatabase db, const QString& nodeText);

// Runs the statement into the model and fetches every row at once: a model that fetches
// lazily keeps its statement open on the project, and an open statement blocks the
// engines' writes. Titles given to the former query's columns are dropped: the columns show
// their field names until titled anew. Throws DatabaseError, leaving the model empty.
void LoadWholeQuery(QSqlQueryModel& model, QSqlDatabase db, const QString& sql);

// Empties the model and lets go of its connection. QSqlQueryModel::clear keeps a statement
// made by the connection's driver, and clearing that model again once the connection was
// closed and removed reads the freed driver; a model closed here holds no statement of any
// connection and may be closed, cleared or loaded again after any reconnect.
void CloseQuery(QSqlQueryModel& model);

}  // namespace vantry
