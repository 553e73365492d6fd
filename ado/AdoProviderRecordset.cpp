// The recordset's rows in memory: opening (a table, a query, a command's result or a saved
// file), reading every row at once, closing and running the source again; the columns and
// the current row's values, long values in chunks, the Field objects, the record-binding
// interface and the cursor's properties.
#include "ado/AdoProviderInternal.h"

#include <sqlite3.h>

#include <algorithm>

namespace adodb {

long Recordset::State() const {
    CheckFault();
    return m_state;
}

void Recordset::RequireOpen() const {
    CheckFault();
    if (m_state == adStateClosed)
        Raise(adErrObjectClosed, "记录集已关闭");
}

void Recordset::RequireScrollable() const {
    RequireOpen();
    if (m_cursor == adOpenForwardOnly)
        Raise(adErrFeatureNotAvailable, "只进记录集不能执行此操作");
}

// Also refuses a row deleted since the last move, which stays in the view until the position
// moves.
void Recordset::RequireCurrent() const {
    RequireOpen();
    if (m_pos < 0 || m_pos >= static_cast<long>(m_view.size()) ||
        m_rows[m_view[static_cast<size_t>(m_pos)]].deleted)
        Raise(adErrNoCurrentRecord, "没有当前行");
}

Recordset::Row& Recordset::CurrentRow() {
    RequireCurrent();
    return m_rows[m_view[static_cast<size_t>(m_pos)]];
}
const Recordset::Row& Recordset::CurrentRow() const {
    RequireCurrent();
    return m_rows[m_view[static_cast<size_t>(m_pos)]];
}

// Every check, and the preparing of the statement, come before any member changes, so a refused
// open leaves the recordset closed and untouched. A failure while reading rows closes it again,
// with no rows, columns or view.
void Recordset::Open(const std::string& source, const ConnectionPtr& connection,
                     CursorTypeEnum cursor, LockTypeEnum lock, long options) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "记录集已经打开");
    if (!connection)
        Raise(adErrInvalidConnection, "没有连接");
    connection->Db();
    if (source.empty())
        Raise(adErrInvalidArgument, "没有数据源");
    if (options == adCmdUnspecified)
        options = adCmdText;  // all bits set is no kind, not every kind at once
    if (options & (adCmdStoredProc | adCmdFile))
        Raise(adErrFeatureNotAvailable, "不支持这种数据源");
    // adCmdTable or adCmdTableDirect reads the whole table with SELECT *, and QuoteKnownTable
    // raises for a name that is neither a table nor a view. Any other option, adCmdUnknown
    // included, runs the source as SQL.
    const long kind = options & (adCmdTable | adCmdTableDirect) ? adCmdTable : adCmdText;
    const std::string sql =
        kind == adCmdTable ? "SELECT * FROM " + QuoteKnownTable(*connection, source) : source;
    Statement st = PrepareOne(*connection, sql);
    m_connection = connection;
    m_source = source;
    m_sourceKind = kind;
    // An unspecified cursor becomes forward-only, but a client-side location always yields a
    // static cursor.
    m_cursor = cursor == adOpenUnspecified ? adOpenForwardOnly : cursor;
    if (m_location == adUseClient)
        m_cursor = adOpenStatic;
    m_lock = lock == adLockUnspecified ? adLockReadOnly : lock;
    try {
        Load(st.get());
    } catch (...) {
        m_state = adStateClosed;
        m_rows.clear();
        m_view.clear();
        m_columns.clear();
        throw;
    }
}

void Recordset::Open(const std::string& source, const std::string& connect, CursorTypeEnum cursor,
                     LockTypeEnum lock, long options) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "记录集已经打开");
    // A connection string containing "provider=mspersist" in any ASCII case loads the saved file
    // named by source. Any other string opens a new Connection, which the recordset then holds.
    if (Lower(connect).find("provider=mspersist") == std::string::npos) {
        auto connection = std::make_shared<Connection>();
        connection->Open(connect, adConnectUnspecified);
        Open(source, connection, cursor, lock, options);
        return;
    }
    // With m_connection left empty, Requery refuses and Supports can offer edits without a table.
    // The cursor location is not consulted on this path.
    LoadFile(source);
    m_source = source;
    m_connection = nullptr;
    m_table.clear();
    m_cursor = cursor == adOpenUnspecified ? adOpenForwardOnly : cursor;
    m_lock = lock == adLockUnspecified ? adLockReadOnly : lock;
}

// Always forward-only and read-only. A statement with no result columns is stepped to its end and
// Load never runs, so the state is left as it was.
void Recordset::OpenResult(sqlite3_stmt* statement, const ConnectionPtr& connection,
                           const std::string& source, long kind) {
    m_connection = connection;
    m_source = source;
    m_sourceKind = kind;
    m_cursor = adOpenForwardOnly;
    m_lock = adLockReadOnly;
    if (sqlite3_column_count(statement) == 0) {
        StepToEnd(*connection, statement);
        return;
    }
    Load(statement);
}

// Reads every row into memory before returning. m_table is kept only when each column comes
// straight from one table of the "main" database. A join of two tables, or an expression column,
// clears it, and with it the updatability of every column.
void Recordset::Load(sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    m_columns.clear();
    m_rows.clear();
    m_table.clear();
    bool oneTable = n > 0;
    for (int i = 0; i < n; ++i) {
        Column c;
        c.name = sqlite3_column_name(st, i);
        const TypeInfo t = TypeFromDeclared(sqlite3_column_decltype(st, i));
        c.type = t.type;
        c.definedSize = t.size;
        c.attributes = t.attributes;
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        const char* db = sqlite3_column_database_name(st, i);
        if (table && origin && db && std::string(db) == "main") {
            c.origin = origin;
            if (i == 0)
                m_table = table;
            else if (m_table != table)
                oneTable = false;
        } else {
            oneTable = false;
        }
        m_columns.push_back(c);
    }
    if (!oneTable)
        m_table.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // An m_maxRecords of 0 means no limit. With a limit of 3, the fourth stepped row is not
        // kept and the loop ends.
        if (m_maxRecords > 0 && static_cast<long>(m_rows.size()) >= m_maxRecords)
            break;
        Row row;
        for (int i = 0; i < n; ++i) {
            row.stored.push_back(StoredValue(st, i));
            row.values.push_back(
                ValueOf(m_columns[static_cast<size_t>(i)].type, row.stored.back()));
        }
        row.id = m_nextId++;
        m_rows.push_back(std::move(row));
    }
    // A break on the limit leaves rc at SQLITE_ROW, which is accepted; any other result raises
    // through the connection.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        m_connection->RaiseDb("不能读取记录");
    // A column with no declared type takes the type of its first non-null value, or adVarWChar
    // when all its values are null. Its defined size becomes 255 for text and 1073741823 for long
    // binary, which is also marked adFldLong.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        if (c.type == adEmpty) {
            c.type = adVarWChar;
            for (const Row& r : m_rows)
                if (!r.values[i].IsNullOrEmpty()) {
                    c.type = TypeOfValue(r.values[i]);
                    break;
                }
            c.definedSize = c.type == adVarWChar        ? 255
                            : c.type == adLongVarBinary ? 1073741823
                                                        : FixedSizeOf(c.type);
            if (c.type == adLongVarBinary)
                c.attributes |= adFldLong;
        }
        // notNull stays 0 when there is no single table or the lookup fails, so such columns are
        // marked nullable. Only a column the lookup finds becomes updatable.
        int notNull = 0;
        if (!m_table.empty() && sqlite3_table_column_metadata(
                                    m_connection->Db(), "main", m_table.c_str(), c.origin.c_str(),
                                    nullptr, nullptr, &notNull, nullptr, nullptr) == SQLITE_OK)
            c.attributes |= adFldUpdatable;
        if (!notNull)
            c.attributes |= adFldIsNullable | adFldMayBeNull;
    }
    m_filter.clear();
    m_sort.clear();
    m_state = adStateOpen;
    RebuildView();
    SetPos(0);
}

// Keeps the connection, source, cursor, lock, location and maximum row count, which Requery and a
// later Open can use.
void Recordset::Close() {
    RequireOpen();
    ClearEdit();
    m_state = adStateClosed;
    m_rows.clear();
    m_view.clear();
    m_columns.clear();
    m_table.clear();
    m_filter.clear();
    m_sort.clear();
    m_pos = 0;
}

// Runs the source again as it was opened (a table name as the table, a query as the query):
// the options carry nothing this provider acts on.
void Recordset::Requery(long) {
    // Reopens with the saved cursor and lock, passing m_sourceKind as the options so a table
    // reopens as a table. Load clears the filter and sort. If reopening fails, the recordset stays
    // closed.
    RequireOpen();
    if (!m_connection)
        Raise(adErrFeatureNotAvailable, "从文件载入的记录集没有可以重新执行的数据源");
    const CursorTypeEnum cursor = m_cursor;
    const LockTypeEnum lock = m_lock;
    const std::string source = m_source;
    const ConnectionPtr connection = m_connection;
    Close();
    Open(source, connection, cursor, lock, m_sourceKind);
}

// Runs as a full Requery, then puts back the filter and sort and returns to the same visible
// ordinal, not the same row. From the 3rd row it goes to the 3rd row of the fresh data, or stays
// at the first row when fewer remain.
void Recordset::Resync(AffectEnum, ResyncEnum) {
    RequireOpen();
    if (m_editMode != adEditNone)
        Raise(adErrFeatureNotAvailable, "请先完成编辑");
    const long ordinal =
        m_pos >= 0 && m_pos < static_cast<long>(m_view.size()) ? VisibleOrdinal(m_pos) : 0;
    const std::string filter = m_filter, sort = m_sort;
    Requery(adCmdText);
    if (!filter.empty())
        SetFilter(CVariant(filter));
    if (!sort.empty())
        SetSort(sort);
    if (ordinal > 0 && ordinal <= VisibleCount())
        SetPos(ViewIndexOfOrdinal(ordinal));
}

const Column& Recordset::ColumnAt(long index) const {
    RequireOpen();
    if (index < 0 || index >= static_cast<long>(m_columns.size()))
        Raise(adErrItemNotFound, "没有此序号的列");
    return m_columns[static_cast<size_t>(index)];
}

long Recordset::ColumnCount() const {
    CheckFault();
    return m_state == adStateClosed ? 0 : static_cast<long>(m_columns.size());
}

// Text names match by IEquals. Integer kinds other than VT_BOOL are 0-based ordinals. Any other
// type, a double included, is refused.
long Recordset::ColumnIndex(const CVariant& column) const {
    RequireOpen();
    if (column.vt == VT_BSTR) {
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (IEquals(m_columns[i].name, column.strVal))
                return static_cast<long>(i);
        Raise(adErrItemNotFound, "没有名为 " + column.strVal + " 的列");
    }
    if (!IsIntegerKind(column.vt) || column.vt == VT_BOOL)
        Raise(adErrInvalidArgument, "列须以序号或名称指定");
    const std::int64_t i = IntegerValue(column);
    if (i < 0 || i >= static_cast<std::int64_t>(m_columns.size()))
        Raise(adErrItemNotFound, "没有此序号的列");
    return static_cast<long>(i);
}

// During AddNew every value comes from the edit buffer. During an edit only the columns marked in
// m_touched come from it; the rest come from the current row.
CVariant Recordset::FieldValue(long index) const {
    ColumnAt(index);
    const auto i = static_cast<size_t>(index);
    if (m_editMode == adEditAdd || (m_editMode == adEditInProgress && m_touched[i]))
        return m_edit[i];
    return CurrentRow().values[i];
}

CVariant Recordset::GetCollect(const CVariant& column) const {
    return FieldValue(ColumnIndex(column));
}

// Text is measured in bytes of strVal. A fixed-size type reports its defined size.
long Recordset::ColumnActualSize(long index) const {
    const CVariant v = FieldValue(index);
    if (v.IsNullOrEmpty())
        return 0;
    if (v.vt == VT_BSTR)
        return static_cast<long>(v.strVal.size());
    if (v.vt == (VT_ARRAY | VT_UI1))
        return static_cast<long>(v.bytes.size());
    return FixedSizeOf(m_columns[static_cast<size_t>(index)].type);
}

// rowId and offset belong to the Field and restart whenever the current row changes; the row id is
// 0 during AddNew. A 10-byte value read with length 4 gives 4, 4 and 2 bytes, then null. A length
// of 0 gives an empty piece and leaves the offset where it was.
CVariant Recordset::GetChunk(long index, long length, long& rowId, size_t& offset) {
    const Column& c = ColumnAt(index);
    if (!(c.attributes & adFldLong))
        Raise(adErrFeatureNotAvailable, "该列不是长数据列");
    if (length < 0)
        Raise(adErrInvalidArgument, "分段长度不能为负数");
    const CVariant v = FieldValue(index);
    const long current = m_editMode == adEditAdd ? 0 : CurrentRow().id;
    if (rowId != current) {
        rowId = current;
        offset = 0;
    }
    const size_t size = v.vt == VT_BSTR ? v.strVal.size() : v.bytes.size();
    if (v.IsNullOrEmpty() || offset >= size)
        return CVariant::Null();
    const size_t n = std::min(size - offset, static_cast<size_t>(length));
    const size_t from = offset;
    offset += n;
    if (v.vt == VT_BSTR)
        return CVariant(v.strVal.substr(from, n));
    return CVariant::ByteArray(std::vector<unsigned char>(
        v.bytes.begin() + static_cast<long>(from), v.bytes.begin() + static_cast<long>(from + n)));
}

// shared_from_this requires the recordset to be owned by a std::shared_ptr.
FieldsPtr Recordset::GetFields() {
    CheckFault();
    return std::make_shared<Fields>(shared_from_this());
}

HRESULT Recordset::Cancel() {
    CheckFault();
    return S_OK;  // nothing runs asynchronously
}

// The copy starts from this recordset as it stands. Then its edit is cleared, its lock is changed
// when one is given, and its position is set to the first row.
RecordsetPtr Recordset::Clone(LockTypeEnum lock) const {
    RequireOpen();
    auto copy = std::make_shared<Recordset>(*this);
    copy->ClearEdit();
    if (lock != adLockUnspecified)
        copy->m_lock = lock;
    copy->SetPos(0);
    return copy;
}

// Returns true only when every bit asked for is offered. Edits need a lock other than read-only,
// and either a single source table or no connection, as after loading a file.
bool Recordset::Supports(long options) const {
    RequireOpen();
    long have = adHoldRecords | adFind | adNotify;
    if (m_cursor != adOpenForwardOnly)
        have |= adMovePrevious | adBookmark | adApproxPosition |
                (m_connection ? static_cast<long>(adResync) : 0L);
    if (m_lock != adLockReadOnly && (!m_connection || !m_table.empty()))
        have |= adAddNew | adDelete | adUpdate |
                (m_lock == adLockBatchOptimistic ? static_cast<long>(adUpdateBatch) : 0L);
    return (have & options) == options;
}

CursorLocationEnum Recordset::GetCursorLocation() const {
    CheckFault();
    return m_location;
}
// Allowed only while closed; Open reads the value, and a client location forces a static cursor
// there.
void Recordset::SetCursorLocation(CursorLocationEnum location) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "记录集已打开");
    if (location != adUseServer && location != adUseClient)
        Raise(adErrInvalidArgument, "不是游标位置");
    m_location = location;
}
CursorTypeEnum Recordset::GetCursorType() const {
    CheckFault();
    return m_cursor;
}
void Recordset::SetCursorType(CursorTypeEnum type) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "记录集已打开");
    m_cursor = type;
}
long Recordset::GetMaxRecords() const {
    CheckFault();
    return m_maxRecords;
}
void Recordset::SetMaxRecords(long count) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "记录集已打开");
    if (count < 0)
        Raise(adErrInvalidArgument, "最大行数不能为负数");
    m_maxRecords = count;
}
// Only validates the size; it is not stored, since every row is already in memory.
void Recordset::SetCacheSize(long size) {
    CheckFault();
    if (size < 1)
        Raise(adErrInvalidArgument, "缓存至少要容纳一行");
}

std::shared_ptr<RecordBinding> Recordset::QueryRecordBinding() {
    CheckFault();
    return std::make_shared<RecordBinding>(shared_from_this());
}

// Every bound column is looked up first, so a wrong name raises before any value is written.
// Values are copied only when there is a current row, not at BOF or EOF.
void RecordBinding::BindToRecordset(CADORecordBinding& binding) {
    CRecordBindingMap map;
    binding.BindColumns(map);
    for (const auto& e : map.m_entries)
        m_recordset->ColumnIndex(CVariant(e.column));
    if (m_recordset->IsEOF() || m_recordset->IsBOF())
        return;
    for (const auto& e : map.m_entries)
        *e.value = m_recordset->GetCollect(CVariant(e.column));
}

// If PutCollect refuses a value, the new row is cancelled before the error goes on.
void RecordBinding::AddNew(CADORecordBinding& binding) {
    CRecordBindingMap map;
    binding.BindColumns(map);
    m_recordset->AddNew();
    try {
        for (const auto& e : map.m_entries)
            m_recordset->PutCollect(CVariant(e.column), *e.value);
    } catch (...) {
        m_recordset->CancelUpdate();
        throw;
    }
}

// A failed Update is followed by CancelUpdate before the error goes on.
void RecordBinding::Update(CADORecordBinding&) {
    try {
        m_recordset->Update();
    } catch (...) {
        m_recordset->CancelUpdate();
        throw;
    }
}

// Each accessor goes back to the recordset by column index, so a closed recordset raises when the
// Field is used, not when it was made.
std::string Field::Name() const {
    return m_recordset->ColumnAt(m_index).name;
}
DataTypeEnum Field::Type() const {
    return m_recordset->ColumnAt(m_index).type;
}
long Field::DefinedSize() const {
    return m_recordset->ColumnAt(m_index).definedSize;
}
long Field::Attributes() const {
    return m_recordset->ColumnAt(m_index).attributes;
}
long Field::ActualSize() const {
    return m_recordset->ColumnActualSize(m_index);
}
CVariant Field::Value() const {
    return m_recordset->FieldValue(m_index);
}
void Field::AppendChunk(const CVariant& data) {
    m_recordset->AppendChunk(m_index, data);
}
CVariant Field::GetChunk(long length) {
    return m_recordset->GetChunk(m_index, length, m_chunkRow, m_chunkOffset);
}

long Fields::Count() const {
    return m_recordset->ColumnCount();
}
FieldPtr Fields::Item(const CVariant& column) const {
    return std::make_shared<Field>(m_recordset, m_recordset->ColumnIndex(column));
}

}  // namespace adodb
