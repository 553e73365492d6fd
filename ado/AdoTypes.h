#pragma once
// Plain types of the database wrapper classes: the result and size types of the MFC-era
// interface, the provider's enumerations with their published values, the error object a
// provider call raises, our variant, and the date, currency and bitmap values.
// Text is UTF-8 everywhere (in memory and in the database).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
typedef unsigned char BYTE;
typedef std::uint32_t DWORD;
typedef std::int32_t HRESULT;
typedef unsigned short VARTYPE;
typedef std::string CString;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
// Provider errors in the 0x800A0000 range, numbered like the provider's own error codes.
constexpr HRESULT adErrInvalidArgument = static_cast<HRESULT>(0x800A0BB9u);      // 3001
constexpr HRESULT adErrNoCurrentRecord = static_cast<HRESULT>(0x800A0BCDu);      // 3021
constexpr HRESULT adErrFeatureNotAvailable = static_cast<HRESULT>(0x800A0CB3u);  // 3251
constexpr HRESULT adErrItemNotFound = static_cast<HRESULT>(0x800A0CC1u);         // 3265
constexpr HRESULT adErrObjectClosed = static_cast<HRESULT>(0x800A0E78u);         // 3704
constexpr HRESULT adErrObjectOpen = static_cast<HRESULT>(0x800A0E79u);           // 3705
constexpr HRESULT adErrProvider = static_cast<HRESULT>(0x80040E14u);             // SQL engine error

// Variant types (published codes).
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_BLOB = 65,
    VT_BLOB_OBJECT = 70,
    VT_ARRAY = 0x2000
};

enum DataTypeEnum {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adNumeric = 131,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205
};
enum ParameterDirectionEnum {
    adParamUnknown = 0,
    adParamInput = 1,
    adParamOutput = 2,
    adParamInputOutput = 3,
    adParamReturnValue = 4
};
enum CommandTypeEnum {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdFile = 256,
    adCmdTableDirect = 512
};
enum ExecuteOptionEnum { adExecuteNoRecords = 0x80 };
enum ConnectOptionEnum { adConnectUnspecified = -1, adAsyncConnect = 16 };
enum ConnectModeEnum {
    adModeUnknown = 0,
    adModeRead = 1,
    adModeWrite = 2,
    adModeReadWrite = 3,
    adModeShareDenyRead = 4,
    adModeShareDenyWrite = 8,
    adModeShareExclusive = 12,
    adModeShareDenyNone = 16
};
enum ObjectStateEnum {
    adStateClosed = 0,
    adStateOpen = 1,
    adStateConnecting = 2,
    adStateExecuting = 4,
    adStateFetching = 8
};
enum CursorTypeEnum {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3
};
enum LockTypeEnum {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};
enum CursorLocationEnum { adUseNone = 1, adUseServer = 2, adUseClient = 3 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };
enum AffectEnum { adAffectCurrent = 1, adAffectGroup = 2, adAffectAll = 3 };
enum ResyncEnum { adResyncUnderlyingValues = 1, adResyncAllValues = 2 };
enum SearchDirectionEnum { adSearchBackward = -1, adSearchForward = 1 };
enum PersistFormatEnum { adPersistADTG = 0, adPersistXML = 1 };
enum PositionEnum { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum BookmarkEnum { adBookmarkCurrent = 0, adBookmarkFirst = 1, adBookmarkLast = 2 };
enum RecordStatusEnum {
    adRecOK = 0,
    adRecNew = 1,
    adRecModified = 2,
    adRecDeleted = 4,
    adRecUnmodified = 8
};
enum FieldAttributeEnum {
    adFldUpdatable = 0x4,
    adFldUnknownUpdatable = 0x8,
    adFldFixed = 0x10,
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80
};
enum SchemaEnum { adSchemaColumns = 4, adSchemaTables = 20 };
enum CursorOptionEnum : long {
    adHoldRecords = 0x100,
    adMovePrevious = 0x200,
    adBookmark = 0x2000,
    adApproxPosition = 0x4000,
    adUpdateBatch = 0x10000,
    adResync = 0x20000,
    adNotify = 0x40000,
    adFind = 0x80000,
    adIndex = 0x100000,
    adSeek = 0x200000,
    adAddNew = 0x1000400,
    adDelete = 0x1000800,
    adUpdate = 0x1008000
};

// The error a provider call raises. The wrapper classes catch it and turn it into the
// failure value of the operation; it never reaches their callers except where an operation
// is documented as unguarded.
class CComError : public std::runtime_error {
  public:
    CComError(HRESULT hr, const std::string& description)
        : std::runtime_error(description), m_hr(hr) {}
    HRESULT Error() const { return m_hr; }

  private:
    HRESULT m_hr;
};

// Stands in for the COM variant. Integer kinds, booleans (-1 true, 0 false) and currency
// (in units of 1/10000) keep their bits in intVal; VT_R4, VT_R8, VT_DATE and VT_DECIMAL
// keep their value in dblVal; texts (UTF-8) in strVal; byte arrays and blobs in bytes.
struct CVariant {
    VARTYPE vt = VT_EMPTY;
    std::int64_t intVal = 0;
    double dblVal = 0.0;
    std::string strVal;
    std::vector<unsigned char> bytes;

    CVariant() = default;
    CVariant(short v) : vt(VT_I2), intVal(v) {}
    CVariant(int v) : vt(VT_I4), intVal(v) {}
    CVariant(long v) : vt(VT_I4), intVal(static_cast<std::int32_t>(v)) {}
    CVariant(BYTE v) : vt(VT_UI1), intVal(v) {}
    CVariant(float v) : vt(VT_R4), dblVal(v) {}
    CVariant(double v) : vt(VT_R8), dblVal(v) {}
    CVariant(bool v) : vt(VT_BOOL), intVal(v ? -1 : 0) {}
    CVariant(const char* text) : vt(VT_BSTR), strVal(text ? text : "") {}
    CVariant(const std::string& text) : vt(VT_BSTR), strVal(text) {}

    static CVariant Null() {
        CVariant v;
        v.vt = VT_NULL;
        return v;
    }
    // A variant of any integer kind (or VT_BOOL, VT_CY, VT_VOID) with these bits.
    static CVariant OfBits(VARTYPE type, std::int64_t bits) {
        CVariant v;
        v.vt = type;
        v.intVal = bits;
        return v;
    }
    // A variant of VT_R4, VT_R8, VT_DATE or VT_DECIMAL with this value.
    static CVariant OfDouble(VARTYPE type, double value) {
        CVariant v;
        v.vt = type;
        v.dblVal = value;
        return v;
    }
    // A one-dimensional byte array (VT_ARRAY | VT_UI1).
    static CVariant ByteArray(std::vector<unsigned char> data) {
        CVariant v;
        v.vt = VT_ARRAY | VT_UI1;
        v.bytes = std::move(data);
        return v;
    }
    bool IsNullOrEmpty() const { return vt == VT_EMPTY || vt == VT_NULL; }
    bool operator==(const CVariant& o) const = default;
};

// A date and time as a day count from 1899-12-30 with the time of day as fraction.
class COleDateTime {
  public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    explicit COleDateTime(double date) : m_dt(date) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second) {
        SetDateTime(year, month, day, hour, minute, second);
    }
    // 0 when the date was set; an impossible date leaves the value invalid and gives 1.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // %Y %m %d %H %M %S and %% are replaced; other characters are copied.
    CString Format(const char* format) const;
    // Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (also with a 'T' between
    // date and time); false when the text is not such a date.
    bool ParseDateTime(const std::string& text);

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

// An amount in units of 1/10000.
class COleCurrency {
  public:
    enum CurrencyStatus { valid = 0, invalid = 1, null = 2 };
    COleCurrency() = default;
    explicit COleCurrency(std::int64_t units) : m_cur(units) {}
    CurrencyStatus GetStatus() const { return m_status; }
    void SetStatus(CurrencyStatus status) { m_status = status; }

    std::int64_t m_cur = 0;
    CurrencyStatus m_status = valid;
};

// A device-independent bitmap read from a stored bitmap file: the information header
// followed by the pixel bits. Empty while the object holds no bitmap.
class CBitmap {
  public:
    bool HasBitmap() const { return !m_dib.empty(); }
    void DeleteObject() { m_dib.clear(); }
    long GetWidth() const;
    long GetHeight() const;
    std::vector<unsigned char> m_dib;
};
