/*
 * Wraps an adodb Recordset in CAdoRecordSet, which reports outcomes as BOOL or sentinel values
 * instead of exceptions. Most methods run their call through Guard with a fallback value (FALSE,
 * -1, adEditNone, null or an empty name), and a few catch CComError themselves. The recordset is
 * created with the object, opened against the attached connection from SQL text or from a saved
 * file, and released at destruction. Typed reads and writes map variants to and from C++ types by
 * column index or name, and chunk methods move long binary data. Find keeps its criteria,
 * direction and bookmark in members so FindNext can resume after the last match.
 */
#include "ado/AdoRecordSet.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

using adodb::Checked;
using adodb::Guard;

namespace {

// The handler lives in a function-local static created on first use. By default it writes
// "caption: text" to standard error.
AdoMessageHandler& MessageHandler() {
    static AdoMessageHandler handler = [](const CString& text, const CString& caption) {
        std::cerr << caption << ": " << text << "\n";
    };
    return handler;
}

}  // namespace

// Installs the new handler and returns the old one, so a caller can restore it afterwards.
AdoMessageHandler SetAdoMessageHandler(AdoMessageHandler handler) {
    AdoMessageHandler previous = MessageHandler();
    MessageHandler() = std::move(handler);
    return previous;
}

CAdoRecordSet::CAdoRecordSet() : m_pRecordset(adodb::CreateRecordset()) {}

// Delegates to the default constructor, so the recordset exists before the connection is attached.
CAdoRecordSet::CAdoRecordSet(CAdoConnection* connection) : CAdoRecordSet() {
    AttachConnection(connection);
}

CAdoRecordSet::~CAdoRecordSet() {
    Release();
}

BOOL CAdoRecordSet::PutCursorLocation(CursorLocationEnum location) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->SetCursorLocation(location);
        return TRUE;
    });
}

// An empty source reuses the SQL from the previous Open, so Open("") runs the same query again.
// Without a connection, a recordset or SQL text it returns FALSE and does nothing, and an open
// recordset is closed first.
BOOL CAdoRecordSet::Open(const CString& source, long options, CursorTypeEnum cursor,
                         LockTypeEnum lock) {
    if (!source.empty())
        m_strSQL = source;
    if (!m_pAdoConnection || !m_pRecordset || m_strSQL.empty())
        return FALSE;
    if (IsOpen())
        Close();
    return Guard<BOOL>(FALSE, [&] {
        m_pRecordset->Open(m_strSQL, m_pAdoConnection->GetConnection(), cursor, lock, options);
        return TRUE;
    });
}

BOOL CAdoRecordSet::Requery(long options) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->Requery(options);
        return TRUE;
    });
}

BOOL CAdoRecordSet::Resync(AffectEnum affect, ResyncEnum resync) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->Resync(affect, resync);
        return TRUE;
    });
}

// Any pending edit is cancelled before closing, and errors are swallowed, so the destructor and
// Release can call this without an exception escaping. A missing or already closed recordset is
// left alone.
void CAdoRecordSet::Close() {
    try {
        if (m_pRecordset && m_pRecordset->State() != adStateClosed) {
            if (GetEditMode() != adEditNone)
                CancelUpdate();
            m_pRecordset->Close();
        }
    } catch (const CComError&) {
    }
}

void CAdoRecordSet::Release() {
    if (!m_pRecordset)
        return;
    // Closing before the reset cancels any pending edit first. Afterwards, methods that test
    // m_pRecordset themselves (Open, CancelUpdate, RecordBinding) return FALSE at once.
    if (IsOpen())
        Close();
    m_pRecordset.reset();
}

long CAdoRecordSet::GetState() {
    // -1 means the state could not be read; it is not a state value.
    return Guard<long>(-1, [&] { return Checked(m_pRecordset)->State(); });
}

BOOL CAdoRecordSet::IsOpen() {
    const long state = GetState();
    // The -1 failure value has the open bit set, so it is excluded first; otherwise a failed read
    // would count as open.
    return m_pRecordset && state != -1 && (state & adStateOpen) ? TRUE : FALSE;
}

long CAdoRecordSet::GetEditMode() {
    return Guard<long>(adEditNone,
                       [&] { return static_cast<long>(Checked(m_pRecordset)->GetEditMode()); });
}

// Succeeds at once when nothing is being edited, so Close and Update can call it unconditionally.
BOOL CAdoRecordSet::CancelUpdate() {
    if (!m_pRecordset)
        return FALSE;
    if (GetEditMode() == adEditNone)
        return TRUE;
    return Guard<BOOL>(FALSE, [&] {
        m_pRecordset->CancelUpdate();
        return TRUE;
    });
}

BOOL CAdoRecordSet::IsEOF() {
    // Returns -1 for true and 0 for false. A failure also yields -1, so a loop such as while
    // (!IsEOF()) ends instead of spinning.
    return Guard<BOOL>(-1, [&] { return Checked(m_pRecordset)->IsEOF() ? -1 : 0; });
}

BOOL CAdoRecordSet::IsBOF() {
    return Guard<BOOL>(-1, [&] { return Checked(m_pRecordset)->IsBOF() ? -1 : 0; });
}

BOOL CAdoRecordSet::MoveFirst() {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->MoveFirst();
        return TRUE;
    });
}

BOOL CAdoRecordSet::MoveLast() {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->MoveLast();
        return TRUE;
    });
}

BOOL CAdoRecordSet::MovePrevious() {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->MovePrevious();
        return TRUE;
    });
}

BOOL CAdoRecordSet::MoveNext() {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->MoveNext();
        return TRUE;
    });
}

BOOL CAdoRecordSet::Move(long count, CVariant start) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->Move(count, start);
        return TRUE;
    });
}

long CAdoRecordSet::GetAbsolutePosition() {
    // -1 when the position cannot be read.
    return Guard<long>(-1, [&] { return Checked(m_pRecordset)->GetAbsolutePosition(); });
}

BOOL CAdoRecordSet::SetAbsolutePosition(long position) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->SetAbsolutePosition(position);
        return TRUE;
    });
}

long CAdoRecordSet::GetRecordCount() {
    // A negative count from the recordset falls through to the walk below. Each helper there runs
    // its own Guard, so a failing step ends the walk with the rows counted so far. With three rows
    // and the cursor on the second, the walk counts 3 and SetAbsolutePosition(2) puts the cursor
    // back.
    return Guard<long>(-1, [&] {
        const long count = Checked(m_pRecordset)->GetRecordCount();
        if (count >= 0)
            return count;
        // The cursor does not know its count: walk the rows and go back where it was.
        const long position = GetAbsolutePosition();
        long walked = 0;
        MoveFirst();
        while (!IsEOF()) {
            ++walked;
            if (!MoveNext())
                break;  // a move that fails must not keep the walk going
        }
        SetAbsolutePosition(position);
        return walked;
    });
}

long CAdoRecordSet::GetFieldsCount() {
    // -1 when the recordset or its fields cannot be read.
    return Guard<long>(-1, [&] { return Checked(m_pRecordset)->GetFields()->Count(); });
}

// ---- Typed reads ---------------------------------------------------------------------------
template <class K, class T, class C>
BOOL CAdoRecordSet::ReadAs(const K& key, T& value, T failure, C convert) {
    // Any CComError, from the column lookup or from convert, sets value to failure and returns
    // FALSE. The caller's variable therefore always holds a defined value afterwards.
    try {
        const CVariant v = Checked(m_pRecordset)->GetCollect(Column(key));
        value = convert(v);
        return TRUE;
    } catch (const CComError&) {
        value = failure;
        return FALSE;
    }
}

// Null and empty read as 0. Only VT_I4 and VT_UI4 values are accepted; any other type returns
// FALSE and leaves value as it was.
template <class K>
BOOL CAdoRecordSet::ReadDword(const K& key, DWORD& value) {
    try {
        const CVariant v = Checked(m_pRecordset)->GetCollect(Column(key));
        if (v.IsNullOrEmpty())
            value = 0;
        else if (v.vt == VT_I4 || v.vt == VT_UI4)
            value = static_cast<DWORD>(v.intVal);
        else
            return FALSE;
        return TRUE;
    } catch (const CComError&) {
        value = 0;
        return FALSE;
    }
}

// Null reads as 0, and 8-bit, 16-bit and single-precision values are accepted. Any other type, a
// double included, returns FALSE and leaves value untouched.
template <class K>
BOOL CAdoRecordSet::ReadFloat(const K& key, float& value) {
    try {
        const CVariant v = Checked(m_pRecordset)->GetCollect(Column(key));
        if (v.IsNullOrEmpty())
            value = 0;
        else if (v.vt == VT_I2 || v.vt == VT_UI2)
            value = static_cast<std::int16_t>(v.intVal);
        else if (v.vt == VT_R4)
            value = static_cast<float>(v.dblVal);
        else if (v.vt == VT_I1 || v.vt == VT_UI1)
            value = static_cast<BYTE>(v.intVal);
        else
            return FALSE;
        return TRUE;
    } catch (const CComError&) {
        value = 0;
        return FALSE;
    }
}

// Unlike the other reads, a text read shows a message through the handler when the recordset is
// not open. At end of file it returns FALSE without reading, and on failure value keeps its old
// contents.
template <class K>
BOOL CAdoRecordSet::ReadText(const K& key, CString& value) {
    if (!IsOpen()) {
        MessageHandler()("数据库可能已经断开,\r\n请重新连接、然后重试.", "提示");
        return FALSE;
    }
    if (IsEOF())
        return FALSE;
    try {
        value = VariantToString(Checked(m_pRecordset)->GetCollect(Column(key)));
        return TRUE;
    } catch (const CComError&) {
        return FALSE;
    }
}

// Each use defines the index and name overloads of GetCollect for one type. Both overloads go
// through ReadAs with the same failure value and converter.
#define ADO_READ_PAIR(T, failure, convert)                          \
    BOOL CAdoRecordSet::GetCollect(long index, T& value) {          \
        return ReadAs<long, T>(index, value, failure, convert);     \
    }                                                               \
    BOOL CAdoRecordSet::GetCollect(const CString& name, T& value) { \
        return ReadAs<CString, T>(name, value, failure, convert);   \
    }

// A failed date or currency read holds what a value of neither type converts to: 0, status null.
ADO_READ_PAIR(COleDateTime, VariantToDateTime(CVariant()), VariantToDateTime)
ADO_READ_PAIR(COleCurrency, VariantToCurrency(CVariant()), VariantToCurrency)
ADO_READ_PAIR(bool, false, VariantToBool)
ADO_READ_PAIR(BYTE, BYTE{0}, VariantToByte)
ADO_READ_PAIR(short, short{0}, VariantToShort)
ADO_READ_PAIR(int, 0, [](const CVariant& v) { return static_cast<int>(VariantToLong(v)); })
ADO_READ_PAIR(long, 0L, VariantToLong)
ADO_READ_PAIR(double, 0.0, VariantToDouble)
#undef ADO_READ_PAIR

BOOL CAdoRecordSet::GetCollect(long index, DWORD& value) {
    return ReadDword(index, value);
}
BOOL CAdoRecordSet::GetCollect(const CString& name, DWORD& value) {
    return ReadDword(name, value);
}
BOOL CAdoRecordSet::GetCollect(long index, float& value) {
    return ReadFloat(index, value);
}
BOOL CAdoRecordSet::GetCollect(const CString& name, float& value) {
    return ReadFloat(name, value);
}

BOOL CAdoRecordSet::GetCollect(long index, CString& value) {
    // The index must lie between 0 and the field count minus 1, so a failed count of -1 rejects
    // every index.
    if (index < 0 || index >= GetFieldsCount())
        return FALSE;
    return ReadText(index, value);
}
BOOL CAdoRecordSet::GetCollect(const CString& name, CString& value) {
    return ReadText(name, value);
}

// ---- Editing -------------------------------------------------------------------------------
BOOL CAdoRecordSet::AddNew() {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->AddNew();
        return TRUE;
    });
}

BOOL CAdoRecordSet::Update() {
    try {
        // On failure the recordset is taken out of edit mode, so a later Move or Close does not
        // meet the rejected row.
        Checked(m_pRecordset)->Update();
        return TRUE;
    } catch (const CComError&) {
        CancelUpdate();  // a failed update drops the pending edit
        return FALSE;
    }
}

BOOL CAdoRecordSet::UpdateBatch(AffectEnum affect) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->UpdateBatch(affect);
        return TRUE;
    });
}

BOOL CAdoRecordSet::CancelBatch(AffectEnum affect) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->CancelBatch(affect);
        return TRUE;
    });
}

BOOL CAdoRecordSet::Delete(AffectEnum affect) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->Delete(affect);
        return TRUE;
    });
}

HRESULT CAdoRecordSet::Cancel() {
    return Guard<HRESULT>(S_OK, [&] { return Checked(m_pRecordset)->Cancel(); });
}

// ---- Persistence ---------------------------------------------------------------------------
BOOL CAdoRecordSet::Save(const CString& path, PersistFormatEnum format) {
    // Only a save to a new path passes that path on and records it. Saving again to the same path
    // passes an empty destination to the recordset's Save.
    CString destination;
    if (path != m_strFileName) {
        m_strFileName = path;
        destination = path;  // an existing file is replaced: written anew and renamed over it
    }
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->Save(destination, format);
        return TRUE;
    });
}

BOOL CAdoRecordSet::Load(const CString& path) {
    // Any open result is closed first. The file is then opened through the persistence provider
    // string as a forward-only, optimistic recordset with adCmdFile.
    if (IsOpen())
        Close();
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)
            ->Open(path, CString("Provider=MSPersist;"), adOpenForwardOnly, adLockOptimistic,
                   adCmdFile);
        return TRUE;
    });
}

// ---- Properties ----------------------------------------------------------------------------
long CAdoRecordSet::GetStatus() {
    return Guard<long>(-1, [&] { return Checked(m_pRecordset)->GetStatus(); });
}
long CAdoRecordSet::GetMaxRecordCount() {
    return Guard<long>(-1, [&] { return Checked(m_pRecordset)->GetMaxRecords(); });
}
BOOL CAdoRecordSet::SetMaxRecordCount(long count) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->SetMaxRecords(count);
        return TRUE;
    });
}
long CAdoRecordSet::GetPageCount() {
    return Guard<long>(-1, [&] { return Checked(m_pRecordset)->GetPageCount(); });
}
long CAdoRecordSet::GetPageSize() {
    return Guard<long>(-1, [&] { return Checked(m_pRecordset)->GetPageSize(); });
}
BOOL CAdoRecordSet::SetCacheSize(const long& size) {
    // Returns TRUE even when nothing is set, either because there is no recordset or because it is
    // executing. A failed GetState gives -1, whose executing bit is set, so the size is skipped
    // then too.
    return Guard<BOOL>(FALSE, [&] {
        if (m_pRecordset && !(GetState() & adStateExecuting))
            m_pRecordset->SetCacheSize(size);
        return TRUE;
    });
}
long CAdoRecordSet::GetAbsolutePage() {
    return Guard<long>(-1, [&] { return Checked(m_pRecordset)->GetAbsolutePage(); });
}
BOOL CAdoRecordSet::SetAbsolutePage(int page) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->SetAbsolutePage(page);
        return TRUE;
    });
}
long CAdoRecordSet::GetCursorLocation() {
    return Guard<long>(
        adUseNone, [&] { return static_cast<long>(Checked(m_pRecordset)->GetCursorLocation()); });
}
long CAdoRecordSet::GetCursorType() {
    return Guard<long>(adOpenUnspecified,
                       [&] { return static_cast<long>(Checked(m_pRecordset)->GetCursorType()); });
}
BOOL CAdoRecordSet::SetCursorType(CursorTypeEnum type) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->SetCursorType(type);
        return TRUE;
    });
}
BOOL CAdoRecordSet::Supports(CursorOptionEnum option) {
    // -1 when the option is supported, 0 otherwise or on failure.
    return Guard<BOOL>(FALSE, [&] { return Checked(m_pRecordset)->Supports(option) ? -1 : 0; });
}

// ---- Field information ---------------------------------------------------------------------
FieldsPtr CAdoRecordSet::GetFields() {
    return Guard<FieldsPtr>(nullptr, [&] { return Checked(m_pRecordset)->GetFields(); });
}
CString CAdoRecordSet::GetFieldName(long index) {
    // An empty name on failure.
    return Guard<CString>(
        "", [&] { return Checked(m_pRecordset)->GetFields()->Item(Column(index))->Name(); });
}

// Defines the index and name overloads of one field property. f is the field found through Column,
// and expr is evaluated with it inside Guard.
#define ADO_FIELD_PAIR(R, name, failure, expr)                                     \
    R CAdoRecordSet::name(long index) {                                            \
        return Guard<R>(failure, [&] {                                             \
            FieldPtr f = Checked(m_pRecordset)->GetFields()->Item(Column(index));  \
            return expr;                                                           \
        });                                                                        \
    }                                                                              \
    R CAdoRecordSet::name(const CString& column) {                                 \
        return Guard<R>(failure, [&] {                                             \
            FieldPtr f = Checked(m_pRecordset)->GetFields()->Item(Column(column)); \
            return expr;                                                           \
        });                                                                        \
    }

// IsFieldNull tests VT_NULL only, so an empty value is not reported as null.
ADO_FIELD_PAIR(long, GetFieldAttributes, -1L, f->Attributes())
ADO_FIELD_PAIR(long, GetDefineSize, -1L, f->DefinedSize())
ADO_FIELD_PAIR(long, GetFieldActualSize, -1L, f->ActualSize())
ADO_FIELD_PAIR(DataTypeEnum, GetFieldType, adEmpty, f->Type())
ADO_FIELD_PAIR(BOOL, IsFieldNull, FALSE, f->Value().vt == VT_NULL ? TRUE : FALSE)
ADO_FIELD_PAIR(FieldPtr, GetField, nullptr, f)
#undef ADO_FIELD_PAIR

// ---- Column writes -------------------------------------------------------------------------
BOOL CAdoRecordSet::PutCollect(long index, CVariant& value) {
    // The variant goes to the recordset at the column given by Column, and any failure gives
    // FALSE.
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->PutCollect(Column(index), value);
        return TRUE;
    });
}
BOOL CAdoRecordSet::PutCollect(const CString& name, CVariant& value) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->PutCollect(Column(name), value);
        return TRUE;
    });
}

// Each use builds the variant for one type and forwards it to the variant overloads. DWORD is
// written as VT_UI4 bits and a date as VT_DATE from its day count. An empty CString becomes Null,
// so "" is never stored.
#define ADO_WRITE_PAIR(T, make)                                           \
    BOOL CAdoRecordSet::PutCollect(long index, const T& value) {          \
        CVariant v = make;                                                \
        return PutCollect(index, v);                                      \
    }                                                                     \
    BOOL CAdoRecordSet::PutCollect(const CString& name, const T& value) { \
        CVariant v = make;                                                \
        return PutCollect(name, v);                                       \
    }

ADO_WRITE_PAIR(bool, CVariant(value))
ADO_WRITE_PAIR(BYTE, CVariant(value))
ADO_WRITE_PAIR(short, CVariant(value))
ADO_WRITE_PAIR(int, CVariant(value))
ADO_WRITE_PAIR(long, CVariant(value))
ADO_WRITE_PAIR(DWORD, CVariant::OfBits(VT_UI4, value))
ADO_WRITE_PAIR(float, CVariant(value))
ADO_WRITE_PAIR(double, CVariant(value))
ADO_WRITE_PAIR(COleDateTime, CVariant::OfDouble(VT_DATE, value.m_dt))
ADO_WRITE_PAIR(CString, value.empty() ? CVariant::Null() : CVariant(value))
#undef ADO_WRITE_PAIR

BOOL CAdoRecordSet::PutCollect(long index, const COleCurrency& value) {
    // An invalid currency is refused before writing. Otherwise its 64-bit m_cur, already scaled by
    // 10000, is stored as VT_CY.
    if (value.GetStatus() == COleCurrency::invalid)
        return FALSE;
    CVariant v = CVariant::OfBits(VT_CY, value.m_cur);
    return PutCollect(index, v);
}
BOOL CAdoRecordSet::PutCollect(const CString& name, const COleCurrency& value) {
    if (value.GetStatus() == COleCurrency::invalid)
        return FALSE;
    CVariant v = CVariant::OfBits(VT_CY, value.m_cur);
    return PutCollect(name, v);
}

// ---- Long binary data ----------------------------------------------------------------------
BOOL CAdoRecordSet::AppendChunk(const FieldPtr& field, const void* data, unsigned long bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The bytes are copied into a single byte-array chunk before the call; zero bytes give an
    // empty chunk.
    const CVariant chunk = CVariant::ByteArray(std::vector<unsigned char>(p, p + bytes));
    return Guard<BOOL>(FALSE, [&] {
        Checked(field)->AppendChunk(chunk);
        return TRUE;
    });
}

BOOL CAdoRecordSet::AppendChunk(long index, const void* data, unsigned long bytes) {
    // Only fields whose attributes mark them as long take chunks; any other field returns FALSE
    // without a write.
    if (!IsLong(GetFieldAttributes(index)))
        return FALSE;
    return AppendChunk(GetField(index), data, bytes);
}

BOOL CAdoRecordSet::AppendChunk(const CString& name, const void* data, unsigned long bytes) {
    if (!IsLong(GetFieldAttributes(name)))
        return FALSE;
    return AppendChunk(GetField(name), data, bytes);
}

// The file's contents are appended as one chunk, held whole in memory first.
template <class K>
BOOL CAdoRecordSet::WriteChunkFile(const K& key, const CString& filePath) {
    if (!IsLong(GetFieldAttributes(key)))
        return FALSE;
    // Only a regular file is read, whole: a folder, a device or a short read is refused, and
    // no stream error escapes.
    std::vector<unsigned char> buffer;
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(filePath, ec))
            return FALSE;
        const std::uintmax_t size = std::filesystem::file_size(filePath, ec);
        if (ec)
            return FALSE;
        std::ifstream file(filePath, std::ios::binary);
        if (!file)
            return FALSE;
        buffer.resize(static_cast<size_t>(size));
        file.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(size));
        if (static_cast<std::uintmax_t>(file.gcount()) != size)
            return FALSE;
    } catch (const std::exception&) {
        return FALSE;
    }
    return AppendChunk(GetField(key), buffer.data(), static_cast<unsigned long>(buffer.size()));
}

BOOL CAdoRecordSet::AppendChunk(long index, const CString& filePath) {
    return WriteChunkFile(index, filePath);
}
BOOL CAdoRecordSet::AppendChunk(const CString& name, const CString& filePath) {
    return WriteChunkFile(name, filePath);
}

// Pulls chunks of up to 100 bytes until ActualSize bytes are copied, and ActualSize is read again
// on each pass. The buffer must hold at least ActualSize bytes. A chunk that is not a byte array
// ends the read with FALSE.
BOOL CAdoRecordSet::GetChunk(const FieldPtr& field, void* buffer) {
    return Guard<BOOL>(FALSE, [&] {
        auto* out = static_cast<unsigned char*>(buffer);
        long count = 0;
        while (count < Checked(field)->ActualSize()) {
            const CVariant chunk = field->GetChunk(100);
            if (chunk.vt != (VT_ARRAY | VT_UI1))
                return FALSE;
            for (size_t i = 0; i < chunk.bytes.size() && i < 100; ++i)
                out[count++] = chunk.bytes[i];
        }
        return TRUE;
    });
}

BOOL CAdoRecordSet::GetChunk(long index, void* buffer) {
    if (!IsLong(GetFieldAttributes(index)))
        return FALSE;
    return GetChunk(GetField(index), buffer);
}

BOOL CAdoRecordSet::GetChunk(const CString& name, void* buffer) {
    if (!IsLong(GetFieldAttributes(name)))
        return FALSE;
    return GetChunk(GetField(name), buffer);
}

BOOL CAdoRecordSet::GetChunk(long index, CBitmap& bitmap) {
    // Goes through the column's name, so a bitmap can also be read by index.
    return GetChunk(GetFieldName(index), bitmap);
}

BOOL CAdoRecordSet::GetChunk(const CString& name, CBitmap& bitmap) {
    const long size = GetFieldActualSize(name);
    // A failed size of -1, or an empty field, is refused before any buffer is made.
    if (!IsLong(GetFieldAttributes(name)) || size <= 0)
        return FALSE;
    std::vector<unsigned char> buffer(static_cast<size_t>(size));
    if (!GetChunk(name, buffer.data()))
        return FALSE;
    // A bitmap file: a 14-byte file header of type "BM", the information header at 14, the
    // bits at the offset in bytes 10 to 13.
    constexpr size_t kFileHeader = 14, kInfoHeader = 40;
    if (buffer.size() < kFileHeader + kInfoHeader || buffer[0] != 'B' || buffer[1] != 'M')
        return FALSE;
    std::uint32_t bitsOffset = 0;
    std::memcpy(&bitsOffset, buffer.data() + 10, 4);
    // The bits must start after both headers and no later than the end of the data. For example, a
    // 58-byte blob with an offset of 54 passes.
    if (bitsOffset < kFileHeader + kInfoHeader || bitsOffset > buffer.size())
        return FALSE;
    bitmap.DeleteObject();
    // m_dib gets everything after the file header: the information header, any palette and the
    // bits. For the 58-byte blob that is 44 bytes.
    bitmap.m_dib.assign(buffer.begin() + kFileHeader, buffer.end());
    return TRUE;
}

// ---- Find, filter, sort, bookmarks ---------------------------------------------------------
BOOL CAdoRecordSet::Find(const CString& criteria, SearchDirectionEnum direction) {
    // Criteria that are not empty are kept for FindNext, and empty criteria reuse the last ones.
    if (!criteria.empty())
        m_strFind = criteria;
    if (m_strFind.empty())
        return FALSE;
    return Guard<BOOL>(FALSE, [&] {
        // Searches from the current row with skip 0. A miss at either end returns FALSE and leaves
        // the saved direction unchanged, while a match saves the direction and its bookmark.
        Checked(m_pRecordset)->Find(m_strFind, 0, direction, CVariant(""));
        if (m_pRecordset->IsEOF() || m_pRecordset->IsBOF())
            return FALSE;
        m_nSearchDirection = direction;
        GetBookmark();
        return TRUE;
    });
}

BOOL CAdoRecordSet::FindNext() {
    if (m_strFind.empty())
        return FALSE;
    return Guard<BOOL>(FALSE, [&] {
        // Starts from the bookmark saved by the last match with skip 1, so the current match is
        // passed over.
        Checked(m_pRecordset)
            ->Find(m_strFind, 1, static_cast<SearchDirectionEnum>(m_nSearchDirection),
                   m_varBookmark);
        if (m_pRecordset->IsEOF() || m_pRecordset->IsBOF())
            return FALSE;
        GetBookmark();
        return TRUE;
    });
}

BOOL CAdoRecordSet::SetFilter(const CString& filter) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->SetFilter(CVariant(filter));
        return TRUE;
    });
}

BOOL CAdoRecordSet::SetSort(const CString& sort) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pRecordset)->SetSort(sort);
        return TRUE;
    });
}

CVariant CAdoRecordSet::GetBookmark() {
    // Without an open recordset, or on failure, adBookmarkFirst is returned as a variant. On
    // success the bookmark is also kept in m_varBookmark, the start point for FindNext.
    const CVariant first(static_cast<int>(adBookmarkFirst));
    if (!IsOpen())
        return first;
    return Guard<CVariant>(first, [&] {
        m_varBookmark = m_pRecordset->GetBookmark();
        return m_varBookmark;
    });
}

BOOL CAdoRecordSet::SetBookmark(CVariant bookmark) {
    // A closed recordset, or a null or empty bookmark, is refused before the call.
    if (!IsOpen() || bookmark.IsNullOrEmpty())
        return FALSE;
    return Guard<BOOL>(FALSE, [&] {
        m_pRecordset->SetBookmark(bookmark);
        return TRUE;
    });
}

// ---- The recordset object ------------------------------------------------------------------
RecordsetPtr CAdoRecordSet::AssignRecordset(RecordsetPtr recordset) {
    // The current recordset is closed even when recordset is null. In that case it stays held and
    // nullptr is returned.
    Close();
    if (!recordset)
        return nullptr;
    m_pRecordset = std::move(recordset);
    return m_pRecordset;
}

BOOL CAdoRecordSet::Clone(CAdoRecordSet& target) {
    return Guard<BOOL>(FALSE, [&] {
        // The clone replaces target's recordset, after AssignRecordset closes target's previous
        // one.
        target.AssignRecordset(Checked(m_pRecordset)->Clone(adLockUnspecified));
        return TRUE;
    });
}

CString CAdoRecordSet::GetLastError() {
    // Empty when no connection is attached.
    return m_pAdoConnection ? m_pAdoConnection->GetLastError() : CString();
}

// ---- Record binding ------------------------------------------------------------------------
BOOL CAdoRecordSet::RecordBinding(CADORecordBinding& binding) {
    // Any earlier binding is dropped first. TRUE is returned whenever a recordset exists, whatever
    // the binding's outcome.
    m_pRecBinding.reset();
    if (!m_pRecordset)
        return FALSE;
    try {
        m_pRecBinding = m_pRecordset->QueryRecordBinding();
        m_pRecBinding->BindToRecordset(binding);
    } catch (const CComError&) {
        // A binding that fails is not reported; AddNew then fails on its columns.
    }
    return TRUE;
}

BOOL CAdoRecordSet::AddNew(CADORecordBinding& binding) {
    // Needs a binding set up by RecordBinding. The new row is added and written in one call, and
    // any error gives FALSE.
    if (!m_pRecBinding)
        return FALSE;
    try {
        m_pRecBinding->AddNew(binding);
        // A row that cannot be written is a failure, not a success.
        m_pRecBinding->Update(binding);
        return TRUE;
    } catch (const CComError&) {
        return FALSE;
    }
}
