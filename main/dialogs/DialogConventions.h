#pragma once
// What every data-entry dialog shares, without widgets: numbers typed under the user's
// locale and the standard conversion error, the table names a dialog may build, the writes
// of one-row settings tables, the row-count editor of item tables, the title-click sort,
// the pick-list cycle of a double click, the count-column rule, the edge-to-middle copy and
// the column added to older files.
//
// The widgets that go with these rules are in DataGrid.h (the one grid of every grid
// dialog, with the row-count arrows) and DialogHost.h (what a dialog asks of the main
// window after a save).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vantry {

// A problem a dialog reports to the user; the dialog stays open and nothing is written.
class DialogError : public std::runtime_error {
  public:
    explicit DialogError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// The standard conversion error: a typed text that is not a number.
class ConversionError : public DialogError {
  public:
    using DialogError::DialogError;
};

// ---- Numbers typed by the user ---------------------------------------------------------------

// A floating-point number typed under the user's locale (blanks around it ignored, no
// group separators). Throws ConversionError "“text”不是有效的数值", also for "nan", "inf" and a
// number beyond the range of a double ("1e999"): no value that a computation cannot take
// passes as a number, and SQLite would store NaN as an empty value.
double TextToFloat(const QString& text);
// An integer typed under the user's locale. Throws ConversionError "“text”不是有效的整数" (a
// decimal point included).
int TextToInt(const QString& text);
// The same, the message naming the entry or cell the text was typed into:
// "车行道宽度：“abc”不是有效的数值".
double TextToFloat(const QString& text, const QString& fieldName);
int TextToInt(const QString& text, const QString& fieldName);
// The shortest text of a number with up to 15 significant digits, under the user's locale
// (3.0 shows as 3, 0.08 as 0.08).
QString FloatToText(double value);

// ---- Table names -----------------------------------------------------------------------------

// The name unchanged when it is an input table of the template, a table that dialogs
// create ("第%d类截面参数", "边梁第%d层钢束信息", "中梁第%d层钢束信息" with a number from
// 1 up, "特载轴位个数", "特载信息") or a table of the section designer that dialogs read
// ("截面类型", "第%d类截面参数HBT"); anything else throws DatabaseError. Every dialog passes
// a table name through this before it goes into SQL.
QString CheckedTableName(const QString& name);

// ---- Settings tables (one row) ---------------------------------------------------------------

// The value of a text column: an empty text is stored as an empty text, never as NULL.
QVariant StoredText(const QString& text);

using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// Replaces every row of the table by one row holding these values (other columns empty),
// in one transaction: a failure leaves the old rows in place.
void ReplaceSettingsRow(QSqlDatabase db, const QString& table, const ColumnValues& values);
// Replaces the table's first row by one row holding these values (other columns empty), in
// the first row's place, so that it stays the row every reader takes; other rows stay. An
// empty table gets the row. One transaction.
void ReplaceFirstSettingsRow(QSqlDatabase db, const QString& table, const ColumnValues& values);
// Deletes the table's first row, then sets these columns of the row that followed it, which
// is now the first, or inserts the row when none is left. One transaction.
void DeleteFirstAndWriteNextSettingsRow(QSqlDatabase db, const QString& table,
                                        const ColumnValues& values);
// Sets these columns of the table's first row, or inserts the row when the table has none,
// in one transaction. Other columns keep their values.
void UpdateSettingsRow(QSqlDatabase db, const QString& table, const ColumnValues& values);
// UpdateSettingsRow of several tables, all in one transaction.
void UpdateSettingsRows(QSqlDatabase db,
                        const std::vector<std::pair<QString, ColumnValues>>& tables);

// ---- Item tables -----------------------------------------------------------------------------

// Number of rows of a table.
int RecordCount(QSqlDatabase db, const QString& table);

// The row-count editor: brings the item table to n rows keyed by keyColumn, in one
// transaction. New rows hold only their key, numbered on from the largest key; surplus rows
// go from the largest keys down, whatever order a grid shows. A table keyed 1..k stays keyed
// 1..n. A negative n throws DialogError; nothing changes when n equals the row count.
void ApplyRowCount(QSqlDatabase db, const QString& table, const QString& keyColumn, int n);

// The rows ApplyRowCount(db, table, keyColumn, n) would delete, when one of them holds a
// value besides its key: their keys in ascending order (an empty key as an empty text).
// Empty when n is not below the row count, or when every such row holds only its key.
QStringList FilledRowsDeletedByCount(QSqlDatabase db, const QString& table,
                                     const QString& keyColumn, int n);

// The rows of table that would go, when one of them holds a value besides its key (anything
// but NULL and an empty text; a 0 is a value): their keys in the order selected. select
// makes the statement that reads them as "Select <key>, <holdsValue> From …" from the SQL
// test that a row holds a value; it is run with the bound values. Empty when no row holds
// one, or the table has no column but its key.
QStringList KeysOfRowsGoingWithValues(QSqlDatabase db, const QString& table,
                                      const QString& keyColumn,
                                      const std::function<QString(const QString&)>& select,
                                      const QVariantList& values);

// The question a dialog without 取消 asks before a lowered count deletes rows that hold
// values: the count by its name, the new count and the rows that go by their keys ("3至5"
// for a run of keys).
QString RowsDeletedQuestion(const QString& countName, int n, const QString& keyColumn,
                            const QStringList& keys);

// The sort text after a click on the title of field: "field DESC" when the current sort
// text holds "ASC" anywhere, else "field ASC".
QString NextSortText(const QString& currentSort, const QString& field);

// A double click on a choice cell: the item after the cell's text in the pick list (the first
// after the last). A text that is none of the items stays as it is.
QString NextChoice(const QStringList& items, const QString& text);

// The message of a count cell on a row without a key.
inline const QString kFirstColumnEmpty = QStringLiteral("第一列不可为空值。");

// What a double click on a count cell does.
enum class CountCellAction {
    Nothing,     // no rows, not an integer field, or a count of 0
    KeyMissing,  // the row's first column is empty: show kFirstColumnEmpty
    OpenEditor,  // open the child-table editor with the row's key and count
};
CountCellAction CountCellActionFor(const QString& firstColumnText, int rowCount, bool integerField,
                                   int count);

// Replaces the middle girder's table by a copy of the edge girder's (columns and rows), in
// one transaction. The middle table must exist: when it does not, DatabaseError and nothing
// is copied.
void CopyEdgeTable(QSqlDatabase db, const QString& edgeTable, const QString& middleTable);

// Adds a column that older project files lack to one of the input tables
// (AddColumnIfMissing); nothing when the table has it. True when the column was added.
bool EnsureColumn(QSqlDatabase db, const QString& table, const QString& column,
                  const QString& declType);

}  // namespace vantry
