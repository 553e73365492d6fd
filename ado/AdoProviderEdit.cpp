// Editing a recordset: values put into the current or a new row, long values appended in
// chunks, Update, Delete and the batch; the rows written to their table in one savepoint
// (all of them or none), found by the values read and read back after the write.
#include "ado/AdoProviderInternal.h"

#include <sqlite3.h>

#include <algorithm>

namespace adodb {

// The first put on a row that is not being edited copies the current row into m_edit and starts
// adEditInProgress. During AddNew, m_edit already holds Nulls. A column with no declared type
// takes the value uncoerced.
void Recordset::PutCollect(const CVariant& column, const CVariant& value) {
    const long index = ColumnIndex(column);
    if (m_lock == adLockReadOnly)
        Raise(adErrFeatureNotAvailable, "记录集是只读的");
    const Column& c = m_columns[static_cast<size_t>(index)];
    const CVariant coerced = c.type == adEmpty ? value : CoerceTo(c.type, value);
    if (m_editMode == adEditNone) {
        m_edit = CurrentRow().values;
        m_touched.assign(m_columns.size(), false);
        m_editMode = adEditInProgress;
    }
    m_edit[static_cast<size_t>(index)] = coerced;
    m_touched[static_cast<size_t>(index)] = true;
    // Any put ends a run of chunks, so the next AppendChunk replaces the value instead of adding
    // to it.
    m_appendColumn = -1;
}

EditModeEnum Recordset::GetEditMode() const {
    RequireOpen();
    return m_editMode;
}

// m_appendColumn of -1 means no run of chunks is under way.
void Recordset::ClearEdit() {
    m_editMode = adEditNone;
    m_edit.clear();
    m_touched.clear();
    m_appendColumn = -1;
}

void Recordset::CancelUpdate() {
    RequireOpen();
    ClearEdit();
}

// A pending edit is written, as Update does, before the caller starts another operation.
void Recordset::FinishEdit() {
    if (m_editMode != adEditNone)
        Update();
}

void Recordset::AddNew() {
    RequireOpen();
    if (m_lock == adLockReadOnly)
        Raise(adErrFeatureNotAvailable, "记录集是只读的");
    FinishEdit();
    // The new row starts all Null with no column touched, so only the columns that are put get
    // inserted.
    m_edit.assign(m_columns.size(), CVariant::Null());
    m_touched.assign(m_columns.size(), false);
    m_editMode = adEditAdd;
}

// Consecutive chunks to the same column are joined: chunks "ab" then "cd" give "abcd". The first
// chunk, or one after a put or after a chunk to another column, replaces the value.
void Recordset::AppendChunk(long index, const CVariant& data) {
    const Column& c = ColumnAt(index);
    if (!(c.attributes & adFldLong))
        Raise(adErrFeatureNotAvailable, "该列不是长数据列");
    if (m_lock == adLockReadOnly)
        Raise(adErrFeatureNotAvailable, "记录集是只读的");
    const CVariant chunk = CoerceTo(c.type, data);
    // Saved before PutCollect, because PutCollect resets m_appendColumn to -1.
    const long keep = m_appendColumn;
    // Outside an edit, putting the field's own value starts the edit and copies the row into
    // m_edit.
    if (m_editMode == adEditNone)
        PutCollect(CVariant(static_cast<int>(index)), FieldValue(index));
    auto& value = m_edit[static_cast<size_t>(index)];
    if (keep != index || value.IsNullOrEmpty()) {
        value = chunk;  // the first chunk replaces the stored value
    } else if (chunk.vt == VT_BSTR) {
        value.strVal += chunk.strVal;
    } else {
        value.bytes.insert(value.bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    }
    m_touched[static_cast<size_t>(index)] = true;
    m_appendColumn = index;
}

// Writes one row to the base table: the caller holds the savepoint. The row's values and
// stored values are read back from the table afterwards, so defaults and the table's own
// conversions show.
void Recordset::WriteRow(Row& row, bool isNew) {
    // A changed or deleted row is found by comparing every column with IS against the stored
    // values read, so NULLs match too. The row's current values are not used, because they may
    // already hold the edit.
    Connection& conn = *m_connection;
    const std::string table = Quote(m_table);
    sqlite3_int64 rowid = 0;
    if (!isNew) {
        std::string sql = "SELECT rowid FROM " + table + " WHERE ";
        for (size_t i = 0; i < m_columns.size(); ++i)
            sql +=
                (i ? " AND " : "") + Quote(m_columns[i].origin) + " IS ?" + std::to_string(i + 1);
        // The row is found by the values read; when another row of the table has the same
        // values in these columns, writing "the first" could change the wrong row: refused.
        Statement st = PrepareOne(conn, sql + " LIMIT 2");
        for (size_t i = 0; i < m_columns.size(); ++i)
            Bind(st.get(), static_cast<int>(i + 1), row.stored[i]);
        int rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW)
            rowid = sqlite3_column_int64(st.get(), 0);
        else if (rc == SQLITE_DONE)
            RaiseWrite(conn, "该行读出后已被修改或删除");
        else
            conn.RaiseDb("找不到该行");
        // LIMIT 2 makes a second step able to see a twin row. Two rows with identical values are
        // refused rather than guessing which one to change.
        rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW)
            RaiseWrite(conn, "表中另有一行与该行的值完全相同,无法区分");
        if (rc != SQLITE_DONE)
            conn.RaiseDb("找不到该行");
    }
    if (row.deleted) {
        Statement st = PrepareOne(conn, "DELETE FROM " + table + " WHERE rowid = ?1");
        sqlite3_bind_int64(st.get(), 1, rowid);
        StepToEnd(conn, st.get());
        return;
    }
    // Only columns marked changed are written. In a new row the other columns get the table's
    // defaults, and a row with nothing changed is inserted with DEFAULT VALUES.
    std::vector<size_t> changed;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (i < row.changed.size() && row.changed[i])
            changed.push_back(i);
    if (isNew) {
        std::string names, marks;
        for (size_t k = 0; k < changed.size(); ++k) {
            names += (k ? ", " : "") + Quote(m_columns[changed[k]].origin);
            marks += (k ? ", ?" : "?") + std::to_string(k + 1);
        }
        Statement st = PrepareOne(conn, changed.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                                        : "INSERT INTO " + table + " (" + names +
                                                              ") VALUES (" + marks + ")");
        for (size_t k = 0; k < changed.size(); ++k)
            Bind(st.get(), static_cast<int>(k + 1), row.values[changed[k]]);
        StepToEnd(conn, st.get());
        // The rowid of the insert just made identifies the new row for the read-back below.
        rowid = sqlite3_last_insert_rowid(conn.Db());
    } else if (!changed.empty()) {
        std::string sets;
        for (size_t k = 0; k < changed.size(); ++k)
            sets += (k ? ", " : "") + Quote(m_columns[changed[k]].origin) + " = ?" +
                    std::to_string(k + 1);
        Statement st = PrepareOne(conn, "UPDATE " + table + " SET " + sets + " WHERE rowid = ?" +
                                            std::to_string(changed.size() + 1));
        for (size_t k = 0; k < changed.size(); ++k)
            Bind(st.get(), static_cast<int>(k + 1), row.values[changed[k]]);
        sqlite3_bind_int64(st.get(), static_cast<int>(changed.size() + 1), rowid);
        StepToEnd(conn, st.get());
    }
    // Reading back by rowid refreshes both stored and shown values. A later WriteRow can then find
    // the row by these stored values.
    std::string names;
    for (size_t i = 0; i < m_columns.size(); ++i)
        names += (i ? ", " : "") + Quote(m_columns[i].origin);
    Statement st = PrepareOne(conn, "SELECT " + names + " FROM " + table + " WHERE rowid = ?1");
    sqlite3_bind_int64(st.get(), 1, rowid);
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        conn.RaiseDb("不能读回写入的行");
    for (size_t i = 0; i < m_columns.size(); ++i) {
        row.stored[i] = StoredValue(st.get(), static_cast<int>(i));
        row.values[i] = ValueOf(m_columns[i].type, row.stored[i]);
    }
}

// Writes rows (new, changed or deleted) in one savepoint: all of them or none. The rows in
// memory change only when every write succeeded.
void Recordset::WriteRows(const std::vector<size_t>& rowIndexes) {
    // Without a connection, nothing is written and the rows in memory keep their flags.
    if (!m_connection)
        return;  // a loaded recordset lives in memory only
    if (m_table.empty())
        RaiseWrite(*m_connection, "记录集的列不是出自同一个表");
    sqlite3* db = m_connection->Db();
    // A savepoint nests inside a transaction opened with BeginTrans, so this write commits or
    // rolls back together with it.
    if (sqlite3_exec(db, "SAVEPOINT ado_write", nullptr, nullptr, nullptr) != SQLITE_OK)
        m_connection->RaiseDb("不能开始写入");
    std::vector<Row> written;
    try {
        for (size_t r : rowIndexes) {
            // Each row is written as a copy, so m_rows stays untouched when any write fails. A new
            // row has no stored values yet, so its stored list is padded with Nulls.
            Row copy = m_rows[r];
            copy.stored.resize(m_columns.size(), CVariant::Null());
            WriteRow(copy, copy.status == adRecNew);
            written.push_back(std::move(copy));
        }
    } catch (...) {
        // Rolling back to the savepoint undoes every row written so far, and RELEASE then ends the
        // savepoint before the error goes on.
        sqlite3_exec(db, "ROLLBACK TO ado_write; RELEASE ado_write", nullptr, nullptr, nullptr);
        throw;
    }
    // Releasing an outermost savepoint commits, so this step can fail too; the writes are then
    // rolled back.
    if (sqlite3_exec(db, "RELEASE ado_write", nullptr, nullptr, nullptr) != SQLITE_OK) {
        try {
            m_connection->RaiseDb("不能完成写入");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK TO ado_write; RELEASE ado_write", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // Only after every write succeeded do the copies replace the rows and lose their pending and
    // changed marks.
    for (size_t k = 0; k < rowIndexes.size(); ++k) {
        Row& r = m_rows[rowIndexes[k]];
        r = std::move(written[k]);
        r.status = adRecUnmodified;
        r.pending = false;
        r.changed.clear();
        r.original.clear();
    }
}

// Builds the row from the edit buffer. A new row takes the next id and its touched columns as
// changed. An existing row gets its touched columns replaced and marked changed. Without batch
// locking the row is written at once.
void Recordset::Update() {
    RequireOpen();
    if (m_editMode == adEditNone)
        return;
    const bool batch = m_lock == adLockBatchOptimistic;
    Row row;
    size_t index = m_rows.size();
    if (m_editMode == adEditAdd) {
        row.values = m_edit;
        row.id = m_nextId;
        row.status = adRecNew;
        row.changed = m_touched;
    } else {
        index = m_view[static_cast<size_t>(m_pos)];
        row = m_rows[index];
        // The first edit of a row in a batch keeps its original values for CancelBatch; later
        // edits keep that first copy.
        if (batch && !row.pending)
            row.original = row.values;
        row.changed.resize(m_columns.size(), false);
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_touched[i]) {
                row.values[i] = m_edit[i];
                row.changed[i] = true;
            }
        if (row.status != adRecNew)
            row.status = adRecModified;
    }
    row.pending = true;
    const bool isNew = index == m_rows.size();
    // The row is added at the end only so that WriteRows can address it by index. It is removed
    // again on success and on failure, and the row at index stays as it was until the write
    // succeeded.
    m_rows.push_back(std::move(row));  // temporarily, so that WriteRows can address it
    try {
        if (!batch)
            WriteRows({m_rows.size() - 1});
    } catch (...) {
        m_rows.pop_back();
        throw;
    }
    Row done = std::move(m_rows.back());
    m_rows.pop_back();
    // A recordset without a connection writes nothing, so the row is marked unmodified here
    // instead.
    if (!batch && !m_connection) {
        done.pending = false;
        done.status = adRecUnmodified;
    }
    // A new row goes to the end of the rows and of the view, and the cursor moves onto it. An
    // existing row is replaced in place.
    if (isNew) {
        ++m_nextId;
        m_rows.push_back(std::move(done));
        m_view.push_back(m_rows.size() - 1);
        ClearEdit();
        SetPos(static_cast<long>(m_view.size()) - 1);
    } else {
        m_rows[index] = std::move(done);
        ClearEdit();
    }
}

void Recordset::Delete(AffectEnum affect) {
    RequireOpen();
    if (m_lock == adLockReadOnly)
        Raise(adErrFeatureNotAvailable, "记录集是只读的");
    std::vector<size_t> targets;
    if (affect == adAffectCurrent) {
        // Called for its check that a current row exists.
        CurrentRow();
        targets.push_back(m_view[static_cast<size_t>(m_pos)]);
    } else {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (!m_rows[i].deleted && (affect == adAffectAll ||
                                       std::find(m_view.begin(), m_view.end(), i) != m_view.end()))
                targets.push_back(i);
    }
    ClearEdit();
    m_bViewMayHoldDeleted = true;
    // In a batch, rows are only marked. A row that was new and never written needs no deletion in
    // the table, so it is not made pending.
    if (m_lock == adLockBatchOptimistic) {
        for (size_t r : targets) {
            m_rows[r].deleted = true;
            m_rows[r].pending = m_rows[r].status != adRecNew;
        }
        return;
    }
    // Written as deletions in one savepoint; the rows are marked only when all succeeded.
    for (size_t r : targets)
        m_rows[r].deleted = true;
    try {
        WriteRows(targets);
    } catch (...) {
        for (size_t r : targets)
            m_rows[r].deleted = false;
        throw;
    }
    for (size_t r : targets)
        m_rows[r].deleted = true;
}

// Ends any edit, then writes every pending row in one savepoint; the affect argument is not used.
// The loop below also clears the marks when there is no connection, because WriteRows then returns
// without touching the rows.
void Recordset::UpdateBatch(AffectEnum) {
    RequireOpen();
    FinishEdit();
    std::vector<size_t> pending;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].pending)
            pending.push_back(i);
    if (pending.empty())
        return;
    WriteRows(pending);
    for (size_t r : pending) {
        m_rows[r].pending = false;
        m_rows[r].status = adRecUnmodified;
    }
}

void Recordset::CancelBatch(AffectEnum) {
    RequireOpen();
    ClearEdit();
    // Rows never written (new ones) are dropped by marking them deleted. Other pending rows get
    // back their original values and lose their deleted mark.
    for (Row& r : m_rows) {
        if (!r.pending && !(r.status == adRecNew && r.deleted))
            continue;
        if (r.status == adRecNew) {
            r.deleted = true;
            m_bViewMayHoldDeleted = true;
        } else {
            if (!r.original.empty())
                r.values = r.original;
            r.deleted = false;
            r.status = adRecUnmodified;
        }
        r.pending = false;
        r.original.clear();
        r.changed.clear();
    }
    // The cursor keeps its visible ordinal across the rebuild when that ordinal still exists. A
    // cursor on the third visible row stays on the third; otherwise it goes to view position 0.
    const long ordinal =
        m_pos >= 0 && m_pos < static_cast<long>(m_view.size()) ? VisibleOrdinal(m_pos) : 1;
    RebuildView();
    SetPos(ordinal > 0 && ordinal <= VisibleCount() ? ViewIndexOfOrdinal(ordinal) : 0);
}

}  // namespace adodb
