#pragma once
// The provider objects under the wrapper classes: connection, recordset, command, parameter,
// field and error objects over the SQLite C API. Every operation either succeeds or throws
// CComError; the wrapper classes catch it. Objects are held through shared pointers, which
// play the part of counted interface pointers.
//
// A recordset reads all rows of its source into memory when it opens, so no statement stays
// unfinished while the project is open. Edits of a recordset whose columns all come from one
// table are written to that table inside a savepoint: a failure leaves the table as it was.
// Values are bound to statements, never pasted into SQL; table and column names come from
// the schema and are quoted.
//
// The code is split by concern over AdoProvider*.cpp; AdoProviderInternal.h lists the files
// and declares what they share.

#include "ado/AdoTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Lists the columns that a record-binding object binds, each to a variant member of it.
class CRecordBindingMap {
  public:
    struct Entry {
        std::string column;
        CVariant* value;
    };
    void Bind(const std::string& column, CVariant& value) { m_entries.push_back({column, &value}); }
    std::vector<Entry> m_entries;
};

// The caller's record-binding object: a class of the caller derives from it, holds a variant
// member per bound column and names them in BindColumns.
class CADORecordBinding {
  public:
    virtual ~CADORecordBinding() = default;
    virtual void BindColumns(CRecordBindingMap& map) { (void)map; }
};

namespace adodb {

class Connection;
class Recordset;
class Command;
class Parameter;
class Field;
class Fields;
class Error;
class Errors;
class Parameters;
class RecordBinding;

using ConnectionPtr = std::shared_ptr<Connection>;
using RecordsetPtr = std::shared_ptr<Recordset>;
using CommandPtr = std::shared_ptr<Command>;
using ParameterPtr = std::shared_ptr<Parameter>;
using ParametersPtr = std::shared_ptr<Parameters>;
using FieldPtr = std::shared_ptr<Field>;
using FieldsPtr = std::shared_ptr<Fields>;
using ErrorPtr = std::shared_ptr<Error>;
using ErrorsPtr = std::shared_ptr<Errors>;

// Test seams. While a ScopedCreationFailure lives, creating a provider object gives an empty
// pointer. While a ScopedProviderFault lives, every operation of every provider object raises
// E_FAIL. Both nest.
class ScopedCreationFailure {
  public:
    ScopedCreationFailure();
    ~ScopedCreationFailure();
    ScopedCreationFailure(const ScopedCreationFailure&) = delete;
    ScopedCreationFailure& operator=(const ScopedCreationFailure&) = delete;
};
class ScopedProviderFault {
  public:
    ScopedProviderFault();
    ~ScopedProviderFault();
    ScopedProviderFault(const ScopedProviderFault&) = delete;
    ScopedProviderFault& operator=(const ScopedProviderFault&) = delete;
};

// Create a provider object, or give an empty pointer while creation is made to fail.
ConnectionPtr CreateConnection();
RecordsetPtr CreateRecordset();
CommandPtr CreateCommand();
ParameterPtr CreateParameter();

// Throws E_POINTER for an empty pointer, the error of a call through a missing object.
template <class P>
P& Checked(P& p) {
    if (!p)
        throw CComError(E_POINTER, "无效指针");
    return p;
}

// Runs a provider call and gives the failure value when it raises its error.
template <class R, class F>
R Guard(R failure, F&& body) {
    try {
        return body();
    } catch (const CComError&) {
        return failure;
    }
}

class Error {
  public:
    std::string Description;
    std::string SQLState;
    long NativeError = 0;
    std::string Source;
};

class Errors {
  public:
    long Count() const;
    ErrorPtr Item(long index) const;
    void Clear();
    void Append(const Error& error);

  private:
    std::vector<ErrorPtr> m_items;
};

// Converts a value to the variant type that a column or parameter of this data type holds.
// Texts must be whole numbers or dates where such are wanted; a number out of the type's
// range raises DISP_E_OVERFLOW, an unconvertible value DISP_E_TYPEMISMATCH. Null and empty
// give null.
CVariant CoerceTo(DataTypeEnum type, const CVariant& value);
// The variant type that values of a data type have.
VARTYPE VariantTypeOf(DataTypeEnum type);

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    ~Connection();
    // Opens a connection string "Provider=...; Data Source=<path>;...". The file must exist
    // and be a database; it is opened read-write and never created. Every other key is
    // accepted and ignored (the project files carry no password).
    void Open(const std::string& connect, long options);
    void Close();
    long State() const;
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // Runs one statement; a row-returning statement gives an open recordset, any other a
    // closed one.
    RecordsetPtr Execute(const std::string& sql, long options);
    RecordsetPtr OpenSchema(SchemaEnum schema);
    HRESULT Cancel();
    ErrorsPtr GetErrors() const;
    long GetConnectionTimeout() const;
    void SetConnectionTimeout(long seconds);
    std::string GetDefaultDatabase() const;
    std::string GetProvider() const;
    std::string GetVersion() const;
    ConnectModeEnum GetMode() const;
    void SetMode(ConnectModeEnum mode);

    // For the other provider objects.
    sqlite3* Db() const;
    // Records the database's current error in the Errors collection and throws it.
    [[noreturn]] void RaiseDb(const std::string& what);

  private:
    sqlite3* m_db = nullptr;
    ConnectModeEnum m_mode = adModeUnknown;
    long m_timeout = 15;
    int m_level = 0;
    std::string m_path;
    ErrorsPtr m_errors = std::make_shared<Errors>();
};

// One column of a recordset.
struct Column {
    std::string name;
    DataTypeEnum type = adEmpty;
    long definedSize = 0;
    long attributes = 0;
    std::string origin;  // the table column it comes from; empty for an expression
};

class Recordset : public std::enable_shared_from_this<Recordset> {
  public:
    struct Row {
        std::vector<CVariant> values;
        std::vector<CVariant> stored;  // the values as stored, to find the row in its table
        long id = 0;                   // bookmark
        long status = adRecUnmodified;
        bool deleted = false;
        bool pending = false;            // changed in memory, not yet written (batch updating)
        std::vector<bool> changed;       // columns to write
        std::vector<CVariant> original;  // values before a pending batch change
    };

    // Runs a statement on a connection and reads its rows.
    void Open(const std::string& source, const ConnectionPtr& connection, CursorTypeEnum cursor,
              LockTypeEnum lock, long options);
    // "Provider=MSPersist;" with a file as source loads a saved recordset; any other string
    // opens a private connection.
    void Open(const std::string& source, const std::string& connect, CursorTypeEnum cursor,
              LockTypeEnum lock, long options);
    void Close();
    void Requery(long options);
    void Resync(AffectEnum affect, ResyncEnum resync);
    long State() const;

    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long count, const CVariant& start);
    long GetAbsolutePosition() const;
    void SetAbsolutePosition(long position);
    long GetRecordCount() const;
    long GetAbsolutePage() const;
    void SetAbsolutePage(long page);
    long GetPageCount() const;
    long GetPageSize() const;
    long GetStatus() const;

    FieldsPtr GetFields();
    CVariant GetCollect(const CVariant& column) const;
    void PutCollect(const CVariant& column, const CVariant& value);
    EditModeEnum GetEditMode() const;
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete(AffectEnum affect);
    void UpdateBatch(AffectEnum affect);
    void CancelBatch(AffectEnum affect);
    HRESULT Cancel();

    void Find(const std::string& criteria, long skip, SearchDirectionEnum direction,
              const CVariant& start);
    void SetFilter(const CVariant& filter);
    void SetSort(const std::string& sort);
    CVariant GetBookmark() const;
    void SetBookmark(const CVariant& bookmark);
    RecordsetPtr Clone(LockTypeEnum lock) const;
    void Save(const std::string& destination, PersistFormatEnum format);
    bool Supports(long options) const;
    std::shared_ptr<RecordBinding> QueryRecordBinding();

    CursorLocationEnum GetCursorLocation() const;
    void SetCursorLocation(CursorLocationEnum location);
    CursorTypeEnum GetCursorType() const;
    void SetCursorType(CursorTypeEnum type);
    long GetMaxRecords() const;
    void SetMaxRecords(long count);
    // The rows are held in memory: the size is checked and has nothing else to set.
    void SetCacheSize(long size);

    // Field access for the Field objects.
    const Column& ColumnAt(long index) const;
    long ColumnCount() const;
    long ColumnIndex(const CVariant& column) const;
    CVariant FieldValue(long index) const;
    long ColumnActualSize(long index) const;
    void AppendChunk(long index, const CVariant& data);
    // Reads on from `offset` of the current row's value; a read of another row starts over.
    CVariant GetChunk(long index, long length, long& rowId, size_t& offset);
    // For a statement result built by a command; `kind` is adCmdTable when `source` names a
    // table.
    void OpenResult(sqlite3_stmt* statement, const ConnectionPtr& connection,
                    const std::string& source, long kind);

  private:
    void RequireOpen() const;
    void RequireScrollable() const;
    void RequireCurrent() const;
    Row& CurrentRow();
    const Row& CurrentRow() const;
    void Load(sqlite3_stmt* statement);
    void LoadFile(const std::string& path);
    void RebuildView();
    void SetPos(long viewIndex);
    long VisibleCount() const;
    bool AnyVisible() const;
    long VisibleOrdinal(long viewIndex) const;
    long ViewIndexOfOrdinal(long ordinal) const;
    long ViewIndexOfId(long id) const;
    void FinishEdit();
    void WriteRows(const std::vector<size_t>& rowIndexes);
    void WriteRow(Row& row, bool isNew);
    void ClearEdit();

    ConnectionPtr m_connection;
    std::string m_source;
    long m_sourceKind = adCmdText;  // adCmdTable when m_source names a table
    std::string m_persistPath;
    long m_state = adStateClosed;
    CursorLocationEnum m_location = adUseServer;
    CursorTypeEnum m_cursor = adOpenForwardOnly;
    LockTypeEnum m_lock = adLockReadOnly;
    long m_maxRecords = 0;
    static constexpr long kPageSize = 10;
    std::vector<Column> m_columns;
    std::string m_table;  // the one table that all columns come from; empty when none
    std::vector<Row> m_rows;
    std::vector<size_t> m_view;  // rows shown, in order, after filter and sort
    long m_pos = 0;              // index into m_view; -1 before the first, size() after the last
    // A row may have been marked deleted since SetPos last dropped the deleted rows from the
    // view: until one is, the view holds none and SetPos keeps the positions as they are.
    bool m_bViewMayHoldDeleted = false;
    std::string m_filter;
    std::string m_sort;
    long m_nextId = 1;
    EditModeEnum m_editMode = adEditNone;
    std::vector<CVariant> m_edit;
    std::vector<bool> m_touched;
    long m_appendColumn = -1;  // the column AppendChunk appends to
};

// The record-binding interface of a recordset. BindToRecordset checks the bound columns and
// copies the current row into the object; AddNew starts a new row with the object's values;
// Update writes it. A failed AddNew or Update drops the pending row.
class RecordBinding {
  public:
    explicit RecordBinding(RecordsetPtr recordset) : m_recordset(std::move(recordset)) {}
    void BindToRecordset(CADORecordBinding& binding);
    void AddNew(CADORecordBinding& binding);
    void Update(CADORecordBinding& binding);

  private:
    RecordsetPtr m_recordset;
};

class Field {
  public:
    Field(RecordsetPtr recordset, long index) : m_recordset(std::move(recordset)), m_index(index) {}
    std::string Name() const;
    DataTypeEnum Type() const;
    long DefinedSize() const;
    long ActualSize() const;
    long Attributes() const;
    CVariant Value() const;
    void AppendChunk(const CVariant& data);
    CVariant GetChunk(long length);

  private:
    RecordsetPtr m_recordset;
    long m_index;
    long m_chunkRow = -1;  // the row GetChunk reads, from m_chunkOffset on
    size_t m_chunkOffset = 0;
};

class Fields {
  public:
    explicit Fields(RecordsetPtr recordset) : m_recordset(std::move(recordset)) {}
    long Count() const;
    FieldPtr Item(const CVariant& column) const;

  private:
    RecordsetPtr m_recordset;
};

class Parameter {
  public:
    std::string Name;
    DataTypeEnum Type = adEmpty;
    ParameterDirectionEnum Direction = adParamInput;
    long Size = 0;
    BYTE Precision = 0;
    BYTE NumericScale = 0;
    CVariant Value;
    // Each property access checks the fault seam.
    void Touch() const;
};

class Parameters {
  public:
    long Count() const;
    ParameterPtr Item(const CVariant& index) const;
    void Append(const ParameterPtr& parameter);
    std::vector<ParameterPtr> m_items;
};

class Command {
  public:
    void SetActiveConnection(const ConnectionPtr& connection);
    void SetCommandText(const std::string& text);
    std::string GetCommandText() const;
    void SetCommandType(CommandTypeEnum type);
    CommandTypeEnum GetCommandType() const;
    void SetCommandTimeout(long seconds);
    long State() const;
    HRESULT Cancel();
    ParametersPtr GetParameters() const;
    ParameterPtr CreateParameter(const std::string& name, DataTypeEnum type,
                                 ParameterDirectionEnum direction, long size,
                                 const CVariant& value) const;
    // Binds the input parameters in order to the statement's placeholders and runs it.
    RecordsetPtr Execute(long options);

  private:
    ConnectionPtr m_connection;
    std::string m_text;
    CommandTypeEnum m_type = adCmdUnknown;
    long m_timeout = 30;
    ParametersPtr m_parameters = std::make_shared<Parameters>();
};

// Throws E_FAIL while a ScopedProviderFault lives.
void CheckFault();

}  // namespace adodb

// The interface pointer names of the wrapper classes.
using ConnectionPtr = adodb::ConnectionPtr;
using RecordsetPtr = adodb::RecordsetPtr;
using CommandPtr = adodb::CommandPtr;
using ParameterPtr = adodb::ParameterPtr;
using ParametersPtr = adodb::ParametersPtr;
using FieldPtr = adodb::FieldPtr;
using FieldsPtr = adodb::FieldsPtr;
using ErrorPtr = adodb::ErrorPtr;
using ErrorsPtr = adodb::ErrorsPtr;
using IADORecordBinding = adodb::RecordBinding;
