#pragma once
// The recordset wrapper: opens a query on a connection wrapper, moves through its rows and
// reads and writes its columns. The rows are read into memory when the recordset opens.
// Every provider call is guarded: a failure gives the operation's failure value. The one
// message of the wrapper classes is the warning before a text read on a closed recordset; it
// goes through the handler below.

#include "ado/AdoConnection.h"

#include <functional>

// Shows the recordset's warning. The default writes it to standard error; a window program
// installs one that shows a modal information box, tests one that records it. Returns the
// handler it replaces.
using AdoMessageHandler = std::function<void(const CString& text, const CString& caption)>;
AdoMessageHandler SetAdoMessageHandler(AdoMessageHandler handler);

class CAdoRecordSet {
  public:
    CAdoRecordSet();
    explicit CAdoRecordSet(CAdoConnection* connection);
    virtual ~CAdoRecordSet();
    CAdoRecordSet(const CAdoRecordSet&) = delete;
    CAdoRecordSet& operator=(const CAdoRecordSet&) = delete;

    // Connection, opening and closing.
    void AttachConnection(CAdoConnection* connection) { m_pAdoConnection = connection; }
    BOOL PutCursorLocation(CursorLocationEnum location);
    BOOL Open(const CString& source, long options, CursorTypeEnum cursor, LockTypeEnum lock);
    BOOL Requery(long options);
    BOOL Resync(AffectEnum affect, ResyncEnum resync);
    void Close();
    void Release();

    // State.
    long GetState();
    BOOL IsOpen();
    long GetEditMode();
    BOOL CancelUpdate();

    // Position and navigation. IsEOF and IsBOF give -1 for true; they report the end of the
    // data when the state cannot be read, so reading loops always end.
    BOOL IsEOF();
    BOOL IsBOF();
    BOOL MoveFirst();
    BOOL MoveLast();
    BOOL MovePrevious();
    BOOL MoveNext();
    BOOL Move(long count, CVariant start);
    long GetAbsolutePosition();
    BOOL SetAbsolutePosition(long position);
    long GetRecordCount();
    long GetFieldsCount();

    // Typed column reads of the current row.
    BOOL GetCollect(long index, COleDateTime& value);
    BOOL GetCollect(const CString& name, COleDateTime& value);
    BOOL GetCollect(long index, COleCurrency& value);
    BOOL GetCollect(const CString& name, COleCurrency& value);
    BOOL GetCollect(long index, bool& value);
    BOOL GetCollect(const CString& name, bool& value);
    BOOL GetCollect(long index, BYTE& value);
    BOOL GetCollect(const CString& name, BYTE& value);
    BOOL GetCollect(long index, short& value);
    BOOL GetCollect(const CString& name, short& value);
    BOOL GetCollect(long index, int& value);
    BOOL GetCollect(const CString& name, int& value);
    BOOL GetCollect(long index, long& value);
    BOOL GetCollect(const CString& name, long& value);
    BOOL GetCollect(long index, DWORD& value);
    BOOL GetCollect(const CString& name, DWORD& value);
    BOOL GetCollect(long index, float& value);
    BOOL GetCollect(const CString& name, float& value);
    BOOL GetCollect(long index, double& value);
    BOOL GetCollect(const CString& name, double& value);
    BOOL GetCollect(long index, CString& value);
    BOOL GetCollect(const CString& name, CString& value);

    // Editing and batch updates.
    BOOL AddNew();
    BOOL Update();
    BOOL UpdateBatch(AffectEnum affect);
    BOOL CancelBatch(AffectEnum affect);
    BOOL Delete(AffectEnum affect);
    HRESULT Cancel();

    // Persistence in the recordset file format (see the provider's Save).
    BOOL Save(const CString& path, PersistFormatEnum format);
    BOOL Load(const CString& path);

    // Recordset properties.
    long GetStatus();
    long GetMaxRecordCount();
    BOOL SetMaxRecordCount(long count);
    long GetPageCount();
    long GetPageSize();
    BOOL SetCacheSize(const long& size);
    long GetAbsolutePage();
    BOOL SetAbsolutePage(int page);
    long GetCursorLocation();
    long GetCursorType();
    BOOL SetCursorType(CursorTypeEnum type);
    BOOL Supports(CursorOptionEnum option);

    // Field information.
    FieldsPtr GetFields();
    CString GetFieldName(long index);
    long GetFieldAttributes(long index);
    long GetFieldAttributes(const CString& name);
    long GetDefineSize(long index);
    long GetDefineSize(const CString& name);
    long GetFieldActualSize(long index);
    long GetFieldActualSize(const CString& name);
    DataTypeEnum GetFieldType(long index);
    DataTypeEnum GetFieldType(const CString& name);
    BOOL IsFieldNull(long index);
    BOOL IsFieldNull(const CString& name);
    FieldPtr GetField(long index);
    FieldPtr GetField(const CString& name);

    // Column writes of the current row.
    BOOL PutCollect(long index, CVariant& value);
    BOOL PutCollect(const CString& name, CVariant& value);
    BOOL PutCollect(long index, const bool& value);
    BOOL PutCollect(const CString& name, const bool& value);
    BOOL PutCollect(long index, const BYTE& value);
    BOOL PutCollect(const CString& name, const BYTE& value);
    BOOL PutCollect(long index, const short& value);
    BOOL PutCollect(const CString& name, const short& value);
    BOOL PutCollect(long index, const int& value);
    BOOL PutCollect(const CString& name, const int& value);
    BOOL PutCollect(long index, const long& value);
    BOOL PutCollect(const CString& name, const long& value);
    BOOL PutCollect(long index, const DWORD& value);
    BOOL PutCollect(const CString& name, const DWORD& value);
    BOOL PutCollect(long index, const float& value);
    BOOL PutCollect(const CString& name, const float& value);
    BOOL PutCollect(long index, const double& value);
    BOOL PutCollect(const CString& name, const double& value);
    BOOL PutCollect(long index, const COleDateTime& value);
    BOOL PutCollect(const CString& name, const COleDateTime& value);
    BOOL PutCollect(long index, const COleCurrency& value);
    BOOL PutCollect(const CString& name, const COleCurrency& value);
    BOOL PutCollect(long index, const CString& value);
    BOOL PutCollect(const CString& name, const CString& value);
    // A C string is written as a text (it would otherwise convert to bool).
    BOOL PutCollect(long index, const char* value) {
        return PutCollect(index, CString(value ? value : ""));
    }
    BOOL PutCollect(const CString& name, const char* value) {
        return PutCollect(name, CString(value ? value : ""));
    }

    // Long binary data.
    BOOL AppendChunk(const FieldPtr& field, const void* data, unsigned long bytes);
    BOOL AppendChunk(long index, const void* data, unsigned long bytes);
    BOOL AppendChunk(const CString& name, const void* data, unsigned long bytes);
    BOOL AppendChunk(long index, const CString& filePath);
    BOOL AppendChunk(const CString& name, const CString& filePath);
    BOOL GetChunk(const FieldPtr& field, void* buffer);
    BOOL GetChunk(long index, void* buffer);
    BOOL GetChunk(const CString& name, void* buffer);
    BOOL GetChunk(long index, CBitmap& bitmap);
    BOOL GetChunk(const CString& name, CBitmap& bitmap);

    // Find, filter, sort and bookmarks.
    BOOL Find(const CString& criteria, SearchDirectionEnum direction);
    BOOL FindNext();
    BOOL SetFilter(const CString& filter);
    BOOL SetSort(const CString& sort);
    CVariant GetBookmark();
    BOOL SetBookmark(CVariant bookmark);

    // The recordset object.
    RecordsetPtr& GetRecordset() { return m_pRecordset; }
    RecordsetPtr AssignRecordset(RecordsetPtr recordset);
    BOOL Clone(CAdoRecordSet& target);
    CString GetLastError();

    // Record binding.
    BOOL RecordBinding(CADORecordBinding& binding);
    BOOL AddNew(CADORecordBinding& binding);

    CAdoConnection* m_pAdoConnection = nullptr;
    RecordsetPtr m_pRecordset;
    CString m_strSQL;
    CString m_strFind;
    CString m_strFileName;
    std::shared_ptr<IADORecordBinding> m_pRecBinding;
    long m_nSearchDirection = adSearchForward;
    CVariant m_varBookmark;

  private:
    CVariant Column(long index) const { return CVariant(static_cast<int>(index)); }
    CVariant Column(const CString& name) const { return CVariant(name); }
    template <class K, class T, class C>
    BOOL ReadAs(const K& key, T& value, T failure, C convert);
    template <class K>
    BOOL ReadDword(const K& key, DWORD& value);
    template <class K>
    BOOL ReadFloat(const K& key, float& value);
    template <class K>
    BOOL ReadText(const K& key, CString& value);
    template <class K>
    BOOL WriteChunkFile(const K& key, const CString& filePath);
    BOOL IsLong(long attributes) const { return attributes != -1 && (attributes & adFldLong); }
};
