/*
 * Holds one project table in memory as rows of values with their SQLite rowid, and writes rows
 * back one at a time. load reads the column names and declared types, then reads every row in key
 * order. typeOf sorts each declared type into integer, floating or text, which decides how typed
 * text is converted and how a value is shown. An edit or a new row becomes the pending row, and
 * saved_ keeps its copy from before the change. post validates that row, compares saved_ with what
 * the database now holds to detect changes made by another program, then inserts the row or
 * updates only its touched cells. Moving to another row, inserting or sorting posts the pending
 * row first, and row indices are adjusted when that post drops an untyped new row.
 */
#include "TableModel.h"

#include <QSqlRecord>
#include <algorithm>

#include "DialogConventions.h"
#include "main/project/ProjectDb.h"

namespace vantry {

namespace {

enum class FieldType { Integer, Float, Text };

// Classifies a declared type by substrings, in this order: a type containing "int", or exactly
// "long", is Integer before the floating words are tried. "double", "real", "float" or "num" give
// Float, and anything else, the empty type included, is Text. For example, "INTEGER" gives
// Integer, "NUMERIC(10,2)" gives Float and "VARCHAR(20)" gives Text.
FieldType typeOf(const QString& declType) {
    const QString t = declType.toLower();
    if (t.contains(QStringLiteral("int")) || t == QStringLiteral("long"))
        return FieldType::Integer;
    if (t.contains(QStringLiteral("double")) || t.contains(QStringLiteral("real")) ||
        t.contains(QStringLiteral("float")) || t.contains(QStringLiteral("num")))
        return FieldType::Float;
    return FieldType::Text;
}

// Ascending order of two cell values: empty first, then numbers, then texts.
bool lessThan(const QVariant& a, const QVariant& b) {
    // Nulls sort first. When both are null, neither is less, so stable_sort keeps their order.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    // A value counts as a number when QVariant converts it to double. So the text "10" sorts as
    // 10, after "9", rather than before it as text would.
    bool an = false, bn = false;
    const double ad = a.toDouble(&an), bd = b.toDouble(&bn);
    if (an && bn)
        return ad < bd;
    // When exactly one side is numeric, the number is less: 3 < "abc", but "abc" is not < 3.
    if (an != bn)
        return an;
    // Texts compare by QString's operator<, which orders by UTF-16 code units, not by locale.
    return a.toString() < b.toString();
}

// Whether two values of a cell are the same stored value: both empty, the same number, or
// the same text.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Numbers compare as doubles, so 2, 2.0 and the text "2" are the same value. A number against
    // a non-number falls through to text comparison.
    bool an = false, bn = false;
    const double ad = a.toDouble(&an), bd = b.toDouble(&bn);
    if (an && bn)
        return ad == bd;
    return a.toString() == b.toString();
}

bool sameValues(const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
    // Both ranges are passed, so vectors of different lengths compare unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameValue);
}

}  // namespace

TableModel::TableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TableModel::open(QSqlDatabase db, const QString& table, const QString& keyColumn) {
    // The check runs before any member changes, so if it throws, the model keeps its previous
    // table, key and rows.
    CheckedTableName(table);
    db_ = db;
    table_ = table;
    key_ = keyColumn;
    load();
}

// Uses the table and key kept from open. clearState drops the sort text and titles, while the
// choices and callbacks stay.
void TableModel::reopen() {
    load();
}

// Leaves choices_, place_ and onStaleRow alone, since they are set by the dialog and are not part
// of the rows read.
void TableModel::clearState() {
    open_ = false;
    rows_.clear();
    fields_.clear();
    titles_.clear();
    sort_.clear();
    state_ = State::Browse;
    pending_ = -1;
}

void TableModel::load() {
    // The reset brackets the whole read, so views see the new fields and rows only at
    // endResetModel.
    beginResetModel();
    clearState();
    try {
        const QString t = QuoteIdentifier(table_);
        for (const auto& r : SelectAll(
                 db_, QStringLiteral("Select name, type From pragma_table_info(?) Order By cid"),
                 {table_}))
            fields_.push_back({r.value(0).toString(), r.value(1).toString()});
        if (fields_.empty())
            throw DatabaseError(QStringLiteral("数据表不存在: %1").arg(table_));
        // rowid is selected first, so model column c is record column c+1. Using rowid as a
        // tie-breaker among equal keys makes the order repeatable.
        const auto records =
            SelectAll(db_, QStringLiteral("Select rowid, * From %1 Order By %2, rowid")
                               .arg(t, QuoteIdentifier(key_)));
        rows_.reserve(records.size());
        for (const auto& rec : records) {
            Row row;
            row.rowid = rec.value(0).toLongLong();
            for (int c = 0; c < fieldCount(); ++c)
                row.values.push_back(rec.isNull(c + 1) ? QVariant() : rec.value(c + 1));
            row.touched.assign(fields_.size(), false);
            rows_.push_back(std::move(row));
        }
        // Set only after every row is read. On a throw it stays false, as clearState left it.
        open_ = true;
    } catch (...) {
        rows_.clear();
        fields_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void TableModel::close() {
    beginResetModel();
    clearState();
    endResetModel();
}

QString TableModel::fieldName(int column) const {
    if (column < 0 || column >= fieldCount())
        return {};
    return fields_[column].name;
}

// Exact, case-sensitive match on the column name; the first match wins.
int TableModel::fieldIndex(const QString& name) const {
    for (int c = 0; c < fieldCount(); ++c)
        if (fields_[c].name == name)
            return c;
    return -1;
}

// Integer here means typeOf's Integer class, so any declared type containing "int" qualifies.
bool TableModel::isIntegerField(int column) const {
    return column >= 0 && column < fieldCount() &&
           typeOf(fields_[column].declType) == FieldType::Integer;
}

void TableModel::checkRow(int row) const {
    // The message numbers rows from 1, as the grid shows them.
    if (row < 0 || row >= recordCount())
        throw DialogError(QStringLiteral("没有第%1行").arg(row + 1));
}

// Out of range gives an invalid QVariant, which text shows as empty.
QVariant TableModel::value(int row, int column) const {
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        return {};
    return rows_[row].values[column];
}

QString TableModel::text(int row, int column) const {
    return textOf(column, value(row, column));
}

QString TableModel::textOf(int column, const QVariant& v) const {
    if (v.isNull() || column < 0 || column >= fieldCount())
        return {};
    switch (typeOf(fields_[column].declType)) {
        case FieldType::Float: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            // A non-numeric value in a floating column, such as text written there by another
            // program, is shown as it is.
            return ok ? FloatToText(d) : v.toString();
        }
        case FieldType::Integer: {
            bool ok = false;
            const qlonglong i = v.toLongLong(&ok);
            // When toLongLong fails, an integer column falls back to the floating form, then to
            // the plain text.
            if (ok)
                return QString::number(i);
            const double d = v.toDouble(&ok);
            return ok ? FloatToText(d) : v.toString();
        }
        case FieldType::Text:
            break;
    }
    return v.toString();
}

int TableModel::beginPending(int row, State state) {
    // The row already pending keeps its state, so editing a new row keeps insert state and saved_
    // keeps the copy from before the first edit.
    if (pending_ == row)
        return row;
    if (pending_ >= 0) {
        // Posting an untouched new row drops it, and the rows after it move up.
        const int before = recordCount();
        const int was = pending_;
        // post may throw. In that case pending_ is still the earlier row and nothing below runs.
        post();
        // For example, an untyped new row is pending at 2 and an edit is asked for row 5. post
        // drops row 2, the count falls by one, and row 5 is now at 4.
        if (recordCount() < before && was < row)
            --row;
    }
    pending_ = row;
    state_ = state;
    // saved_ is the copy that cancel restores and that the stale-row checks compare against.
    saved_ = rows_[row];
    return row;
}

QString TableModel::cellName(int row, int column) const {
    // The place is asked each time, since a caption can change after setPlaceName.
    const QString place = place_ ? place_() : table_;
    // A title broken over two lines reads as one.
    QString title = headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    title.remove(QLatin1Char('\n'));
    return QStringLiteral("%1第%2行的%3").arg(place).arg(row + 1).arg(title);
}

void TableModel::setCellText(int row, int column, const QString& text) {
    checkRow(row);
    if (column < 0 || column >= fieldCount())
        throw DialogError(QStringLiteral("没有第%1列").arg(column + 1));
    QVariant v;
    // An empty text stores NULL whatever the column type.
    if (!text.isEmpty()) {
        // Conversion happens before beginPending, so refused text posts nothing and leaves every
        // row and the state as they were.
        const QString cell = cellName(row, column);
        switch (typeOf(fields_[column].declType)) {
            case FieldType::Integer:
                v = TextToInt(text, cell);
                break;
            case FieldType::Float:
                v = TextToFloat(text, cell);
                break;
            case FieldType::Text:
                v = text;
                break;
        }
    }
    // row may move up by one if posting another row dropped it.
    row = beginPending(row, State::Edit);
    rows_[row].values[column] = v;
    // touched marks the cell for writing, and typed keeps the row from being dropped as an
    // untouched new row.
    rows_[row].touched[column] = true;
    rows_[row].typed = true;
    emit dataChanged(index(row, column), index(row, column));
}

void TableModel::post() {
    if (state_ == State::Browse || pending_ < 0)
        return;
    Row& row = rows_[pending_];
    // Only typed counts here. A new row's generated key is touched but not typed, so a row holding
    // just that key is still dropped.
    if (row.rowid == 0 && !row.typed) {  // a new row the user left untouched
        const int r = pending_;
        state_ = State::Browse;
        pending_ = -1;
        beginRemoveRows({}, r, r);
        rows_.erase(rows_.begin() + r);
        endRemoveRows();
        return;
    }
    // Validation runs before any SQL, so a refusal writes nothing and keeps the row pending.
    checkPendingValues();
    QStringList columns, marks, sets, names;
    QVariantList bound;
    // Only touched columns are written. columns, marks and sets share the order of bound, which
    // the placeholders need.
    for (int c = 0; c < fieldCount(); ++c) {
        if (!row.touched[c])
            continue;
        const QString col = QuoteIdentifier(fields_[c].name);
        columns << col;
        marks << QStringLiteral("?");
        sets << col + QStringLiteral(" = ?");
        names << fields_[c].name;
        bound << row.values[c];
    }
    const QString t = QuoteIdentifier(table_);
    // Written over another program's row: the row shows the project's other cells afterwards.
    bool readBack = false;
    // A new row, or a stored row with no cells to write, skips the comparison with the project.
    if (row.rowid != 0 && !columns.isEmpty()) {
        // Another program (the section designer) may have written the row since it was read:
        // the user's cells go over it only when the user says so.
        bool gone = false;
        const QString change = StoredRowChange(pending_, &gone);
        if (!change.isEmpty()) {
            const QString text =
                gone ? QStringLiteral(
                           "%1在本对话框读入后已被其他程序（如截面设计程序）删除或改号，"
                           "您对该行的修改（%2）未能保存。")
                           .arg(rowName(saved_.values), names.join(QStringLiteral("、")))
                     : QStringLiteral(
                           "%1在本对话框读入后已被其他程序（如截面设计程序）修改：%2。\n"
                           "是否仍写入您对该行的修改（%3）？选“否”放弃这些修改，"
                           "显示项目中的数据。")
                           .arg(rowName(saved_.values), change, names.join(QStringLiteral("、")));
            // Without a callback the user cannot be asked, so the message is thrown and the row
            // stays pending with its edits.
            if (!onStaleRow)
                throw DialogError(text);
            // For a gone row the callback is still called, but its answer is ignored because there
            // is nothing to write over.
            if (!onStaleRow(text, !gone) || gone) {
                const int r = pending_;
                state_ = State::Browse;
                pending_ = -1;
                // Giving up re-reads the row. If it was deleted meanwhile, the re-read finds
                // nothing and the row leaves the grid like a gone one.
                const auto now = gone ? std::nullopt : storedRow(row.rowid);
                if (!now) {
                    beginRemoveRows({}, r, r);
                    rows_.erase(rows_.begin() + r);
                    endRemoveRows();
                } else {
                    rows_[r].values = *now;
                    rows_[r].touched.assign(fields_.size(), false);
                    rows_[r].typed = false;
                    emit dataChanged(index(r, 0), index(r, fieldCount() - 1));
                }
                return;
            }
            // The user chose to overwrite. After the update the row is read back, so cells the
            // user did not set show the other program's values.
            readBack = true;
        }
    }
    if (row.rowid == 0) {
        // A key a row holds that another program added since the table was read.
        const int key = fieldIndex(key_);
        // checkPendingValues sees only rows held in memory, so the new key is also looked up in
        // the database to catch rows added elsewhere since the read.
        if (key >= 0 && !row.values[key].isNull() &&
            !SelectAll(
                 db_, QStringLiteral("Select 1 From %1 Where %2 = ?").arg(t, QuoteIdentifier(key_)),
                 {row.values[key]})
                 .empty())
            throw DialogError(
                QStringLiteral("%1中已有%2为%3的行（在本对话框读入后由其他程序添加），"
                               "请改用其他%2。")
                    .arg(table_, key_, text(pending_, key)));
        // The insert and last_insert_rowid run in one transaction, so the rowid read is the one
        // this insert made. From then on the row counts as stored, and later posts update it.
        InTransaction(db_, [&] {
            Exec(db_,
                 QStringLiteral("Insert Into %1 (%2) Values (%3)")
                     .arg(t, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 bound);
            row.rowid = SelectAll(db_, QStringLiteral("Select last_insert_rowid()"))
                            .front()
                            .value(0)
                            .toLongLong();
        });
    } else if (!columns.isEmpty()) {
        // rowid is bound last, matching the Where placeholder that follows the Set ones.
        bound << row.rowid;
        Exec(db_,
             QStringLiteral("Update %1 Set %2 Where rowid = ?")
                 .arg(t, sets.join(QStringLiteral(", "))),
             bound);
        if (readBack) {
            if (const auto now = storedRow(row.rowid)) {
                row.values = *now;
                emit dataChanged(index(pending_, 0), index(pending_, fieldCount() - 1));
            }
        }
    }
    // Reached only after a successful write. An exception from Exec leaves touched, typed and the
    // pending state as they were, so the post can be retried.
    row.touched.assign(fields_.size(), false);
    row.typed = false;
    state_ = State::Browse;
    pending_ = -1;
}

std::optional<std::vector<QVariant>> TableModel::storedRow(qint64 rowid) const {
    QStringList columns;
    for (const Field& f : fields_)
        columns << QuoteIdentifier(f.name);
    // Selects the model's columns by name rather than *, so the values line up with fields_ index
    // by index.
    const auto records =
        SelectAll(db_,
                  QStringLiteral("Select %1 From %2 Where rowid = ?")
                      .arg(columns.join(QStringLiteral(", ")), QuoteIdentifier(table_)),
                  {rowid});
    if (records.empty())
        return std::nullopt;
    std::vector<QVariant> values;
    for (int c = 0; c < fieldCount(); ++c)
        values.push_back(records.front().isNull(c) ? QVariant() : records.front().value(c));
    return values;
}

QString TableModel::rowName(const std::vector<QVariant>& values) const {
    const int key = fieldIndex(key_);
    // Without a key column, or with too few values, the row is named only by its table.
    if (key < 0 || key >= static_cast<int>(values.size()))
        return QStringLiteral("%1中的一行").arg(table_);
    return QStringLiteral("%1中%2为%3的行").arg(table_, key_, textOf(key, values[key]));
}

QString TableModel::StoredRowChange(int row, bool* gone) const {
    if (gone)
        *gone = false;
    // A new row has no stored counterpart yet, so nothing can have changed.
    if (row < 0 || row >= recordCount() || rows_[row].rowid == 0)
        return {};
    // The row as it was read or last written: the pending row before the user's edit.
    const std::vector<QVariant>& before = row == pending_ ? saved_.values : rows_[row].values;
    const auto now = storedRow(rows_[row].rowid);
    const int key = fieldIndex(key_);
    // A changed key counts as gone, like a deletion. For example, a row read with key 3 that
    // another program renumbered to 4 is no longer the row the user edited, though its rowid still
    // exists.
    if (!now || (key >= 0 && !sameValue((*now)[key], before[key]))) {
        if (gone)
            *gone = true;
        return QStringLiteral("已删除或改号");
    }
    QStringList changes;
    // Each differing column is listed as name, old text → new text, using textOf so numbers appear
    // as the grid shows them.
    for (int c = 0; c < fieldCount(); ++c)
        if (!sameValue((*now)[c], before[c]))
            changes << QStringLiteral("%1 %2 → %3")
                           .arg(fields_[c].name, textOf(c, before[c]), textOf(c, (*now)[c]));
    return changes.join(QStringLiteral("，"));
}

QStringList TableModel::RowsChangedSinceRead() const {
    QStringList columns;
    for (const Field& f : fields_)
        columns << QuoteIdentifier(f.name);
    // Holds every stored row, keyed by rowid. The loop below erases each matched entry, so the
    // rows left over were added elsewhere.
    std::map<qint64, std::vector<QVariant>> stored;
    for (const auto& rec :
         SelectAll(db_, QStringLiteral("Select rowid, %1 From %2")
                            .arg(columns.join(QStringLiteral(", ")), QuoteIdentifier(table_)))) {
        std::vector<QVariant> values;
        for (int c = 0; c < fieldCount(); ++c)
            values.push_back(rec.isNull(c + 1) ? QVariant() : rec.value(c + 1));
        stored.emplace(rec.value(0).toLongLong(), std::move(values));
    }
    const int key = fieldIndex(key_);
    const auto named = [&](const std::vector<QVariant>& values) {
        return key >= 0 ? QStringLiteral("%1 %2").arg(key_, textOf(key, values[key]))
                        : QStringLiteral("一行");
    };
    QStringList changed;
    for (int r = 0; r < recordCount(); ++r) {
        if (rows_[r].rowid == 0)
            continue;
        // The pending row is compared through saved_, so the user's own unposted edits are not
        // reported as outside changes.
        const std::vector<QVariant>& before = r == pending_ ? saved_.values : rows_[r].values;
        const auto it = stored.find(rows_[r].rowid);
        // A missing rowid means the row was deleted elsewhere, and differing values, a changed key
        // included, mean it was changed.
        if (it == stored.end() || !sameValues(it->second, before))
            changed << named(before);
        if (it != stored.end())
            stored.erase(it);
    }
    // Leftover rows have no model row. The map yields them in rowid order.
    for (const auto& [rowid, values] : stored)
        changed << named(values);
    // Two entries can carry the same key text, for example a row deleted and another added with
    // its key, so each name appears once.
    changed.removeDuplicates();
    return changed;
}

void TableModel::checkPendingValues() const {
    const Row& row = rows_[pending_];
    // Whether the user changed the cell since the row was last written (a new row's key is
    // the one it was given).
    const auto changed = [&](int c) {
        // Compares shown texts, so retyping the value a cell already showed is no change. A new
        // row's generated key sits in saved_, so it is checked only if the user alters it.
        return row.touched[c] && text(pending_, c) != textOf(c, saved_.values[c]);
    };
    const int key = fieldIndex(key_);
    // An empty key is refused whether or not the user changed it.
    if (key >= 0 && row.values[key].isNull())
        throw DialogError(cellName(pending_, key) + QStringLiteral("不可为空值。"));
    // A key typed over: the rows stay keyed 1 to n, each number once, as the counts, the
    // child tables and the deck number them.
    if (key >= 0 && changed(key)) {
        const QString typed = text(pending_, key);
        // Duplicates are found by shown text among the rows held in memory, including the pending
        // new row.
        for (int r = 0; r < recordCount(); ++r)
            if (r != pending_ && text(r, key) == typed)
                throw DialogError(QStringLiteral("%1%2与第%3行重复。")
                                      .arg(cellName(pending_, key), typed)
                                      .arg(r + 1));
        bool whole = false;
        const qlonglong k = row.values[key].toLongLong(&whole);
        // Example: with 5 rows held, the pending new row counted, a typed key of 6 or 0 is
        // refused. A text key column skips the range test.
        if (isIntegerField(key) && (!whole || k < 1 || k > recordCount()))
            throw DialogError(QStringLiteral("%1应在1到%2之间，而不是%3。")
                                  .arg(cellName(pending_, key))
                                  .arg(recordCount())
                                  .arg(typed));
    }
    // Only columns whose value the user changed are checked, so a stored value outside the list
    // that was merely read is still accepted.
    for (const auto& [c, items] : choices_) {
        if (c < 0 || c >= fieldCount() || items.isEmpty() || !changed(c))
            continue;
        const QString value = text(pending_, c);
        if (items.contains(value))
            continue;
        if (value.isEmpty())
            throw DialogError(cellName(pending_, c) + QStringLiteral("不可为空值。"));
        throw DialogError(QStringLiteral("%1应为%2之一，而不是%3。")
                              .arg(cellName(pending_, c), items.join(QStringLiteral("、")), value));
    }
}

void TableModel::setChoices(int column, const QStringList& items) {
    // Replaces any earlier list. clearState leaves choices_ alone, so the lists survive reopen.
    choices_[column] = items;
}

QStringList TableModel::choices(int column) const {
    const auto it = choices_.find(column);
    return it == choices_.end() ? QStringList() : it->second;
}

void TableModel::clearChoices() {
    choices_.clear();
}

bool TableModel::pendingRowIsUntypedNew() const {
    if (state_ == State::Browse || pending_ < 0)
        return false;
    const Row& row = rows_[pending_];
    // The same test post uses to drop the row.
    return row.rowid == 0 && !row.typed;
}

void TableModel::cancel() {
    if (state_ == State::Browse || pending_ < 0)
        return;
    const int r = pending_;
    const bool isNew = rows_[r].rowid == 0;
    state_ = State::Browse;
    pending_ = -1;
    // A new row was never written, so it simply leaves the grid. A stored row gets back the copy
    // saved_ took when it became pending.
    if (isNew) {
        beginRemoveRows({}, r, r);
        rows_.erase(rows_.begin() + r);
        endRemoveRows();
    } else {
        rows_[r] = saved_;
        emit dataChanged(index(r, 0), index(r, fieldCount() - 1));
    }
}

bool TableModel::restoreNewRowKey() {
    if (state_ != State::Insert || pending_ < 0)
        return false;
    const int key = fieldIndex(key_);
    Row& row = rows_[pending_];
    // Acts only when the key is now NULL and the row had been given one. touched is set so post
    // writes the restored key.
    if (key < 0 || !row.values[key].isNull() || saved_.values[key].isNull())
        return false;
    row.values[key] = saved_.values[key];
    row.touched[key] = true;
    emit dataChanged(index(pending_, key), index(pending_, key));
    return true;
}

int TableModel::appendRow() {
    return insertRowAfter(recordCount() - 1);
}

int TableModel::insertRowAfter(int row) {
    if (!open_)
        throw DialogError(QStringLiteral("数据表未打开"));
    // Posting the pending row may throw, and then no row is added.
    if (pending_ >= 0) {
        const int before = recordCount();
        const int was = pending_;
        post();
        // With was <= row, a dropped row that was the anchor itself leaves the new row in its
        // place. Example: an untyped new row is pending at 3 and insertRowAfter(5) is called. Row
        // 3 is dropped, row becomes 4, and the new row goes to index 5, right after the old row 5.
        if (recordCount() < before && was <= row)
            --row;  // the dropped new row stood before the place asked for
    }
    // appendRow passes recordCount()-1, so an empty table gives -1 and the new row goes to 0. The
    // clamp keeps any out-of-range row within 0..count.
    const int at = std::clamp(row + 1, 0, recordCount());
    Row fresh;
    fresh.values.assign(fields_.size(), QVariant());
    fresh.touched.assign(fields_.size(), false);
    // The new row carries the next key, so that no row is ever written without one.
    const int key = fieldIndex(key_);
    if (key >= 0 && isIntegerField(key)) {
        // NULL keys read as 0, so an empty table starts at key 1. Keys 1, 2 and 4 give 5.
        qlonglong largest = 0;
        for (const Row& r : rows_)
            largest = std::max(largest, r.values[key].toLongLong());
        fresh.values[key] = largest + 1;
        fresh.touched[key] = true;
    }
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, std::move(fresh));
    endInsertRows();
    // The new row becomes pending in insert state. saved_ holds its given key, which
    // restoreNewRowKey and the key check compare against.
    pending_ = at;
    state_ = State::Insert;
    saved_ = rows_[at];
    return at;
}

void TableModel::deleteRow(int row) {
    checkRow(row);
    // A new row has no rowid to delete and only leaves the grid.
    if (rows_[row].rowid != 0) {
        // A row another program deleted or renumbered since it was read: its rowid may name
        // another row now, which stays.
        bool gone = false;
        StoredRowChange(row, &gone);
        if (gone) {
            const QString text =
                QStringLiteral("%1在本对话框读入后已被其他程序（如截面设计程序）删除或改号。")
                    .arg(rowName(row == pending_ ? saved_.values : rows_[row].values));
            if (!onStaleRow)
                throw DialogError(text);
            // The callback only informs here: its answer is not used, and nothing is deleted in
            // the project, since the rowid may now belong to another row.
            onStaleRow(text, false);
        } else {
            // A row changed elsewhere but still holding the same key is deleted without asking. If
            // Exec throws, the row stays in the grid.
            Exec(db_, QStringLiteral("Delete From %1 Where rowid = ?").arg(QuoteIdentifier(table_)),
                 {rows_[row].rowid});
        }
    }
    // pending_ is an index and must follow the removal. A deleted pending row loses its edits, and
    // a pending row below it moves up by one.
    if (pending_ == row) {
        state_ = State::Browse;
        pending_ = -1;
    } else if (pending_ > row) {
        --pending_;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void TableModel::setSortText(const QString& sort) {
    const QStringList parts = sort.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // An empty text clears the sort text but leaves the current order.
    if (parts.isEmpty()) {
        sort_.clear();
        return;
    }
    // The field is looked up before posting, so an unknown name changes nothing.
    const int column = fieldIndex(parts.front());
    if (column < 0)
        throw DialogError(QStringLiteral("字段不存在: %1").arg(parts.front()));
    // Any second word other than DESC, or none at all, sorts ascending.
    const bool descending =
        parts.size() > 1 && parts[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
    // The pending row is posted first because sorting moves rows and pending_ is a row index. If
    // post throws, the rows keep their order and sort_ is unchanged.
    post();
    emit layoutAboutToBeChanged();
    // stable_sort keeps rows with equal values in their current order. Descending swaps the
    // arguments rather than negating the result, so equal rows keep that order too.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        return descending ? lessThan(b.values[column], a.values[column])
                          : lessThan(a.values[column], b.values[column]);
    });
    emit layoutChanged();
    sort_ = sort;
}

int TableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: an index with a valid parent has no children.
    return parent.isValid() ? 0 : recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fieldCount();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The edit role also gives the shown text, so an editor opens with what the cell displays.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row(), index.column());
    return {};
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // A DialogError from setCellText, including one from posting the previously pending row,
    // becomes false. Other exceptions pass on to the caller.
    try {
        setCellText(index.row(), index.column(), value.toString());
        return true;
    } catch (const DialogError&) {
        return false;
    }
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical) {
        // The row indicator: "*" on a new row, "I" on a row being edited.
        if (pending_ != section)
            return QString();
        return state_ == State::Insert ? QStringLiteral("*") : QStringLiteral("I");
    }
    const auto it = titles_.find(section);
    // A title given by setHeaderData wins; otherwise the column name is shown.
    return it != titles_.end() ? it->second : fieldName(section);
}

bool TableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                               int role) {
    // Only column titles in range can be set, and they last until the next load clears titles_.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 ||
        section >= fieldCount())
        return false;
    titles_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace vantry
