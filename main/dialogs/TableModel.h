#pragma once
// The data behind every grid dialog: one table of the project read whole into memory (no
// statement stays open on the file, so the engines can always write it), edited row by
// row. A cell edit puts its row into edit state; the row is written when it is posted
// (leaving the row, or a dialog's posting step). A new row started by Enter is written at
// its post, or dropped when nothing was typed into it. Sorting by a title click sorts the
// rows held here; reopening reads the table again in key order.
//
// No widgets: DataGrid shows a TableModel, and the dialogs' logic is tested on it directly.

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vantry {

class TableModel : public QAbstractTableModel {
  public:
    enum class State { Browse, Edit, Insert };

    explicit TableModel(QObject* parent = nullptr);

    // Reads "SELECT * FROM table ORDER BY key" whole. The table name is checked against the
    // known tables. Throws DatabaseError, leaving the model closed.
    void open(QSqlDatabase db, const QString& table, const QString& keyColumn);
    // Reads the same table again in key order; the sort text is dropped, titles given with
    // setHeaderData are kept only until the columns are titled again.
    void reopen();
    // Drops the rows; a pending edit is lost.
    void close();
    bool isOpen() const { return open_; }

    const QString& tableName() const { return table_; }
    const QString& keyColumn() const { return key_; }
    // Rows as the grid shows them, a new row not yet posted included.
    int recordCount() const { return static_cast<int>(rows_.size()); }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    QString fieldName(int column) const;
    int fieldIndex(const QString& name) const;  // -1 when the table has no such column
    // Whether the column is declared as a 32-bit integer (int, integer, long).
    bool isIntegerField(int column) const;

    QVariant value(int row, int column) const;
    // The value as the grid shows it: numbers in their shortest form under the user's
    // locale, NULL as an empty text.
    QString text(int row, int column) const;

    // Where the rows stand on the screen, as a refused cell is named: the window, page or box
    // that shows them ("第1类截面参数", "预应力筋预估信息（边梁）"), asked when a refusal is
    // worded, since a caption can follow the project. Without it, the table's name. A refused
    // cell is named by that place, its row as the grid shows it (from 1, top down) and its
    // column's title: "第1类截面参数第2行的节线宽度(m)".
    void setPlaceName(std::function<QString()> place) { place_ = std::move(place); }
    QString cellName(int row, int column) const;

    // Sets a cell from the text the user typed: an integer or floating-point column
    // converts it under the user's locale (an empty text stores NULL); a text column takes it
    // as it is. Throws ConversionError naming the cell (cellName: "截面信息第3行的上缘计算宽度：
    // “nan”不是有效的数值"), leaving the cell as it was. Starts edit state (or
    // keeps insert state) on that row; another row in edit or insert state is posted first.
    void setCellText(int row, int column, const QString& text);

    State state() const { return state_; }
    int pendingRow() const { return pending_; }  // -1 in browse state
    // Whether the pending row is a new row nothing was typed into (its post drops it).
    bool pendingRowIsUntypedNew() const;
    // Writes the row in edit or insert state; an untouched new row is dropped. Nothing in
    // browse state. Throws DatabaseError, keeping the state, and DialogError naming the cell as
    // setCellText does, writing nothing, for a row whose key is empty, and for a key or a choice
    // the user changed to a value the rows may not hold: a key another row holds or one outside 1
    // to the number of rows (the rows stay keyed 1 to n), a value none of its column's choices,
    // a new row's key that a row another program added meanwhile holds.
    // Only the cells the user set are written, and only over the row as it was read: a row
    // another program changed in the project since (StoredRowChange) goes to onStaleRow
    // first (without it, DialogError and nothing written).
    void post();
    // Asked when post finds that another program changed or deleted the pending row in the
    // project since it was read (or last written) here; `text` names the row, what changed
    // and the cells the user set. With `canWrite` (the row is still there) true writes the
    // user's cells over it, false gives them up: the row then shows what the project holds.
    // A row that is gone (`canWrite` false) leaves the grid whatever the answer.
    std::function<bool(const QString& text, bool canWrite)> onStaleRow;
    // What another program changed in the project of row `row` since it was read or last
    // written here: "" when nothing; else the columns with their values then and now, or
    // that the row is gone (`gone` set: deleted, or its key changed).
    QString StoredRowChange(int row, bool* gone = nullptr) const;
    // The rows (by their key) that another program changed, added or deleted in the project
    // since the table was read here.
    QStringList RowsChangedSinceRead() const;
    // Drops the pending changes of the row (and a new row).
    void cancel();
    // A new row whose key was cleared takes again the key it was given; its other values
    // stay. False, changing nothing, when the pending row is no new row or holds its key.
    bool restoreNewRowKey();

    // Starts a new row at the end, or right after row (a pending row is posted first), with
    // the next key (the largest key held plus one) already in its key column; it is written
    // only once the user types into it. Returns the new row's index.
    int appendRow();
    int insertRowAfter(int row);
    // Deletes the row from the table (a new row not posted is only dropped).
    void deleteRow(int row);

    // The values a column may be set to, as its pick list offers them: a value the user
    // changes to any other is refused when the row is posted. No choices: any value.
    void setChoices(int column, const QStringList& items);
    QStringList choices(int column) const;
    void clearChoices();

    // The client-side sort: "field ASC" or "field DESC"; an empty text keeps the order.
    // A pending row is posted first. Throws DialogError for a field the table lacks.
    void setSortText(const QString& sort);
    const QString& sortText() const { return sort_; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;

  private:
    struct Row {
        qint64 rowid = 0;  // 0 for a new row not written yet
        std::vector<QVariant> values;
        std::vector<bool> touched;  // cells set since the row was last written
        bool typed = false;         // a cell set by the user since then
    };
    struct Field {
        QString name;
        QString declType;
    };

    // Closed, empty and browsing, without telling the views.
    void clearState();
    void load();
    void checkRow(int row) const;
    // A value of the column as text() shows it.
    QString textOf(int column, const QVariant& value) const;
    // The refusals of post for the pending row: its key, and the choices it was set to.
    void checkPendingValues() const;
    // Makes row the pending row (posting another first); returns its index afterwards.
    int beginPending(int row, State state);
    // The values the project holds now under rowid, in the model's columns; none when there
    // is no such row.
    std::optional<std::vector<QVariant>> storedRow(qint64 rowid) const;
    // How the row is named in a message: "截面信息中截面类型编号为2的行".
    QString rowName(const std::vector<QVariant>& values) const;

    QSqlDatabase db_;
    QString table_, key_, sort_;
    bool open_ = false;
    std::vector<Field> fields_;
    std::vector<Row> rows_;
    std::map<int, QString> titles_;
    std::map<int, QStringList> choices_;
    std::function<QString()> place_;
    State state_ = State::Browse;
    int pending_ = -1;
    Row saved_;  // the pending row as it was before the edit
};

}  // namespace vantry
