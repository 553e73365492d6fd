#include "ado/AdoConnection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// A C-library style prefix read: leading blanks, an optional sign, then as many digits
// (or a decimal number) as there are; 0 when there is none. Independent of the locale.
long LeadingLong(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\n\r\f\v");
    if (i == std::string::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL)
            v = 2147483648LL;  // saturates like the 32-bit C library
    }
    v = negative ? -v : v;
    return static_cast<long>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

double LeadingDouble(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\n\r\f\v");
    if (i == std::string::npos)
        return 0.0;
    if (text[i] == '+')
        ++i;
    double v = 0.0;
    std::from_chars(text.data() + i, text.data() + text.size(), v);
    return v;
}

// Truncation toward zero after adding 0.5 (2.5 gives 3, -2.5 gives -2); a value outside the
// 32-bit range gives the smallest 32-bit integer, as the processor's conversion does.
long RoundHalfUp(double v) {
    const double t = std::trunc(v + 0.5);
    if (!(t >= INT32_MIN && t <= INT32_MAX))
        return INT32_MIN;
    return static_cast<long>(t);
}

// The system's conversion to a 4-byte integer: nearest, halves to even; out of range is an
// error.
long SystemToLong(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= INT32_MIN && r <= INT32_MAX))
        throw CComError(DISP_E_OVERFLOW, "该值超出4字节整数的范围");
    return static_cast<long>(r);
}

// A value that is a whole number already (of the integer types), as it is.
long Whole(double v) {
    return static_cast<long>(v);
}

std::string Fixed(double v, int decimals) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string CurrencyText(std::int64_t units) {
    const bool negative = units < 0;
    const unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(units)
                                          : static_cast<unsigned long long>(units);
    std::string text = std::to_string(u / 10000);
    unsigned long long fraction = u % 10000;
    if (fraction) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04llu", fraction);
        std::string f = buf;
        while (f.back() == '0')
            f.pop_back();
        text += "." + f;
    }
    return negative ? "-" + text : text;
}

// The number a variant holds, by the one table both numeric conversions follow: its value,
// the rule by which a whole number is made of it, or the text whose leading number it is.
struct HeldNumber {
    double value = 0.0;
    long (*whole)(double) = Whole;
    const std::string* text = nullptr;  // read by LeadingLong or LeadingDouble instead
};

HeldNumber NumberIn(const CVariant& v) {
    switch (v.vt) {
        case VT_I2:
        case VT_UI2:
            return {static_cast<double>(static_cast<std::int16_t>(v.intVal))};
        case VT_I4:
        case VT_INT:
        case VT_UI4:
            return {static_cast<double>(static_cast<std::int32_t>(v.intVal))};
        case VT_R4:
        case VT_R8:
            return {v.dblVal, RoundHalfUp};
        case VT_CY:
            return {static_cast<double>(v.intVal) / 10000.0, SystemToLong};
        case VT_DECIMAL:
            return {v.dblVal, SystemToLong};
        case VT_BSTR:
        case VT_LPSTR:
        case VT_LPWSTR:
            return {0.0, Whole, &v.strVal};
        case VT_BOOL:
            return {v.intVal != 0 ? -1.0 : 0.0};
        case VT_I1:
        case VT_UI1:
            return {static_cast<double>(static_cast<BYTE>(v.intVal))};
        default:
            return {};
    }
}

}  // namespace

bool VariantToBool(const CVariant& v) {
    return v.vt == VT_BOOL && v.intVal != 0;
}

BYTE VariantToByte(const CVariant& v) {
    return v.vt == VT_I1 || v.vt == VT_UI1 ? static_cast<BYTE>(v.intVal) : 0;
}

short VariantToShort(const CVariant& v) {
    switch (v.vt) {
        case VT_I2:
        case VT_BOOL:
        case VT_UI2:
            return static_cast<short>(v.intVal);
        case VT_I1:
        case VT_UI1:
            return static_cast<short>(static_cast<BYTE>(v.intVal));
        default:
            return 0;
    }
}

long VariantToLong(const CVariant& v) {
    const HeldNumber n = NumberIn(v);
    return n.text ? LeadingLong(*n.text) : n.whole(n.value);
}

double VariantToDouble(const CVariant& v) {
    const HeldNumber n = NumberIn(v);
    return n.text ? LeadingDouble(*n.text) : n.value;
}

CString VariantToString(const CVariant& v) {
    switch (v.vt) {
        case VT_EMPTY:
        case VT_NULL:
            return "";
        case VT_I2:
            return std::to_string(static_cast<std::int16_t>(v.intVal));
        case VT_I4:
        case VT_INT:
        case VT_UI4:
            return std::to_string(static_cast<std::int32_t>(v.intVal));
        case VT_R4:
            return Fixed(v.dblVal, 4);
        case VT_R8:
        case VT_DECIMAL:
            return Fixed(v.dblVal, 8);
        case VT_CY:
            return CurrencyText(v.intVal);
        case VT_DATE:
            return COleDateTime(v.dblVal).Format("%Y-%m-%d %H:%M:%S");
        case VT_BSTR:
        case VT_LPSTR:
        case VT_LPWSTR:
            return v.strVal;
        case VT_BOOL:
            return v.intVal != 0 ? "TRUE" : "FALSE";
        case VT_I1:
        case VT_UI1:
            return std::to_string(static_cast<BYTE>(v.intVal));
        case VT_UI2:
            return std::to_string(static_cast<std::uint16_t>(v.intVal));
        case VT_I8:
        case VT_UI8:
        case VT_UINT:
            return std::to_string(static_cast<std::int32_t>(v.intVal));
        case VT_VOID: {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%8x",
                          static_cast<unsigned>(static_cast<std::uint32_t>(v.intVal)));
            return buf;
        }
        case VT_BLOB:
        case VT_BLOB_OBJECT:
        case VT_ARRAY | VT_UI1:
            return "[BLOB]";
        default:
            return "UN_KNOW";
    }
}

COleDateTime VariantToDateTime(const CVariant& v) {
    if (v.vt == VT_DATE)
        return COleDateTime(v.dblVal);
    COleDateTime none(0.0);
    none.SetStatus(COleDateTime::null);
    return none;
}

COleCurrency VariantToCurrency(const CVariant& v) {
    if (v.vt == VT_CY)
        return COleCurrency(v.intVal);
    COleCurrency none(0);
    none.SetStatus(COleCurrency::null);
    return none;
}

// ---- CAdoConnection ------------------------------------------------------------------------
using adodb::Checked;
using adodb::Guard;

CAdoConnection::CAdoConnection() : m_pConnection(adodb::CreateConnection()) {
    SetMode(adModeShareDenyNone);
}

CAdoConnection::~CAdoConnection() {
    if (m_pConnection)
        Release();
}

BOOL CAdoConnection::Open(const CString& connect, long options) {
    if (!connect.empty())
        m_strConnect = connect;
    if (m_strConnect.empty())
        return FALSE;
    try {
        if (IsOpen())
            Close();
        Checked(m_pConnection)->Open(m_strConnect, options);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CAdoConnection::OpenAccess(const CString& path, const CString& password, long options) {
    CString connect = "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=" + path + ";";
    if (!password.empty())
        connect += "Jet OLEDB:Database Password=" + password + ";";
    else
        connect += "Persist Security Info=False;";
    return Open(connect, options);
}

BOOL CAdoConnection::OpenSqlServer(const CString& server, const CString& database,
                                   const CString& user, const CString& password, long options) {
    return Open("Provider=SQLOLEDB.1; Data Source=" + server + "; Initial Catalog=" + database +
                    "; User ID=" + user + "; PWD=" + password,
                options);
}

BOOL CAdoConnection::OpenUdl(const char* path, long options) {
    return Open(CString("File Name=") + (path ? path : ""), options);
}

BOOL CAdoConnection::IsOpen() {
    return Guard<BOOL>(FALSE, [&] {
        return m_pConnection && (m_pConnection->State() & adStateOpen) ? TRUE : FALSE;
    });
}

void CAdoConnection::Close() {
    try {
        if (m_pConnection && IsOpen())
            m_pConnection->Close();
    } catch (const CComError&) {
    }
}

void CAdoConnection::Release() {
    if (IsOpen())
        Close();
    Checked(m_pConnection).reset();
}

BOOL CAdoConnection::SetMode(ConnectModeEnum mode) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pConnection)->SetMode(mode);
        return TRUE;
    });
}

long CAdoConnection::BeginTrans() {
    return Guard<long>(-1, [&] { return Checked(m_pConnection)->BeginTrans(); });
}

BOOL CAdoConnection::CommitTrans() {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pConnection)->CommitTrans();
        return TRUE;
    });
}

BOOL CAdoConnection::RollbackTrans() {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pConnection)->RollbackTrans();
        return TRUE;
    });
}

RecordsetPtr CAdoConnection::Execute(const char* sql, long options) {
    return Guard<RecordsetPtr>(
        nullptr, [&] { return Checked(m_pConnection)->Execute(sql ? sql : "", options); });
}

HRESULT CAdoConnection::Cancel() {
    return Guard<HRESULT>(S_OK, [&] { return Checked(m_pConnection)->Cancel(); });
}

CString CAdoConnection::GetLastError() {
    CString text;
    if (!m_pConnection)
        return text;
    try {
        ErrorsPtr errors = m_pConnection->GetErrors();
        for (long i = 0; i < errors->Count(); ++i) {
            ErrorPtr e = errors->Item(i);
            text += "Description: " + e->Description + "\r\nState: " + e->SQLState +
                    ", Native: " + std::to_string(e->NativeError) + ", Source: " + e->Source +
                    "\r\n";
        }
    } catch (const CComError&) {
    }
    return text;
}

ErrorsPtr CAdoConnection::GetErrors() {
    if (!m_pConnection)
        return nullptr;
    return Guard<ErrorsPtr>(nullptr, [&] { return m_pConnection->GetErrors(); });
}

ErrorPtr CAdoConnection::GetError(long index) {
    if (!m_pConnection)
        return nullptr;
    return Guard<ErrorPtr>(nullptr, [&]() -> ErrorPtr {
        ErrorsPtr errors = m_pConnection->GetErrors();
        if (index < 0 || index >= errors->Count())
            return nullptr;
        return errors->Item(index);
    });
}

long CAdoConnection::GetConnectTimeOut() {
    return Guard<long>(-1, [&] { return Checked(m_pConnection)->GetConnectionTimeout(); });
}

BOOL CAdoConnection::SetConnectTimeOut(long seconds) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pConnection)->SetConnectionTimeout(seconds);
        return TRUE;
    });
}

CString CAdoConnection::GetDefaultDatabase() {
    return Guard<CString>("", [&] { return Checked(m_pConnection)->GetDefaultDatabase(); });
}

CString CAdoConnection::GetProviderName() {
    return Guard<CString>("", [&] { return Checked(m_pConnection)->GetProvider(); });
}

CString CAdoConnection::GetVersion() {
    return Guard<CString>("", [&] { return Checked(m_pConnection)->GetVersion(); });
}

long CAdoConnection::GetState() {
    return Guard<long>(-1, [&] { return Checked(m_pConnection)->State(); });
}

ConnectModeEnum CAdoConnection::GetMode() {
    return Guard<ConnectModeEnum>(adModeUnknown, [&] { return Checked(m_pConnection)->GetMode(); });
}

RecordsetPtr CAdoConnection::OpenSchema(SchemaEnum schema) {
    return Guard<RecordsetPtr>(nullptr, [&] { return Checked(m_pConnection)->OpenSchema(schema); });
}
