// Texts, numbers and variants inside the provider: the helpers every part uses (case-blind
// names, trimming, quoting of identifiers, numbers in the C locale, integer kinds) and the
// conversion of a variant to the type of a column or parameter (CoerceTo).
#include "ado/AdoProviderInternal.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace adodb {

// Every provider failure leaves through here as a CComError carrying the HRESULT and the message.
[[noreturn]] void Raise(HRESULT hr, const std::string& what) {
    throw CComError(hr, what);
}

// Folds only ASCII A to Z. Other bytes, UTF-8 sequences included, pass through unchanged, so
// non-ASCII names compare exactly.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool IEquals(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

// Strips spaces, tabs, CR and LF from both ends; text that is all blank gives an empty string.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Wraps the name in double quotes and doubles any quote inside it: a"b becomes "a""b".
std::string Quote(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// std::to_chars without a precision writes the shortest text that reads back as the same double,
// with no locale involved: 0.1 gives "0.1" and 1e20 gives "1e+20".
std::string ShortestDouble(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Accepts a number only if the whole trimmed text is one: " +2.5 " gives 2.5, while "2.5x" and ""
// fail. One leading '+' is removed because from_chars rejects it, and values outside the double
// range also fail.
bool ParseNumber(const std::string& text, double& out) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    if (t.empty())
        return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// VT_BOOL counts as an integer kind, so booleans take the integer paths in Bind, AsNumber and
// Parameters::Item.
bool IsIntegerKind(VARTYPE vt) {
    switch (vt) {
        case VT_I1:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_UINT:
        case VT_I8:
        case VT_UI8:
        case VT_BOOL:
            return true;
        default:
            return false;
    }
}

// Narrows intVal to the variant's declared width and sign, then widens it: VT_UI1 with intVal -1
// yields 255, and VT_I1 with 200 yields -56. VT_I8, VT_UI8 and VT_BOOL return intVal unchanged, so
// a true boolean gives -1.
std::int64_t IntegerValue(const CVariant& v) {
    switch (v.vt) {
        case VT_I1:
            return static_cast<std::int8_t>(v.intVal);
        case VT_I2:
            return static_cast<std::int16_t>(v.intVal);
        case VT_UI1:
            return static_cast<std::uint8_t>(v.intVal);
        case VT_UI2:
            return static_cast<std::uint16_t>(v.intVal);
        case VT_I4:
        case VT_INT:
            return static_cast<std::int32_t>(v.intVal);
        case VT_UI4:
        case VT_UINT:
            return static_cast<std::uint32_t>(v.intVal);
        default:
            return v.intVal;
    }
}

// Dates yield their stored day count, and currency yields its scaled integer divided by 10000.
// Text, blobs and other types return false and leave out untouched.
bool AsNumber(const CVariant& v, double& out) {
    if (IsIntegerKind(v.vt)) {
        out = static_cast<double>(IntegerValue(v));
        return true;
    }
    switch (v.vt) {
        case VT_R4:
        case VT_R8:
        case VT_DECIMAL:
        case VT_DATE:
            out = v.dblVal;
            return true;
        case VT_CY:
            out = static_cast<double>(v.intVal) / 10000.0;
            return true;
        default:
            return false;
    }
}

// Types without a mapping give VT_EMPTY, which CoerceTo reads as "leave the value as it is".
VARTYPE VariantTypeOf(DataTypeEnum type) {
    switch (type) {
        case adSmallInt:
            return VT_I2;
        case adInteger:
            return VT_I4;
        case adSingle:
            return VT_R4;
        case adDouble:
            return VT_R8;
        case adCurrency:
            return VT_CY;
        case adDate:
            return VT_DATE;
        case adBoolean:
            return VT_BOOL;
        case adDecimal:
        case adNumeric:
            return VT_DECIMAL;
        case adTinyInt:
            return VT_I1;
        case adUnsignedTinyInt:
            return VT_UI1;
        case adUnsignedSmallInt:
            return VT_UI2;
        case adUnsignedInt:
            return VT_UI4;
        case adBigInt:
            return VT_I8;
        case adBSTR:
        case adVarChar:
        case adLongVarChar:
        case adVarWChar:
        case adLongVarWChar:
            return VT_BSTR;
        case adVarBinary:
        case adLongVarBinary:
            return VT_ARRAY | VT_UI1;
        default:
            return VT_EMPTY;
    }
}

// Converts a value to the variant type of a column or parameter type. Null and empty stay null,
// and text and binary targets are handled first. Every other target goes through a double with a
// range check per target, and a failure raises a type mismatch or an overflow.
CVariant CoerceTo(DataTypeEnum type, const CVariant& value) {
    if (value.IsNullOrEmpty())
        return CVariant::Null();
    const VARTYPE target = VariantTypeOf(type);
    // A value already of the target type is returned as is, except a date, which goes on to the
    // range check below.
    if (target == VT_EMPTY || (value.vt == target && target != VT_DATE))
        return value;
    const bool isText = value.vt == VT_BSTR || value.vt == VT_LPSTR || value.vt == VT_LPWSTR;
    if (target == VT_BSTR) {
        if (isText)
            return CVariant(value.strVal);
        if (value.vt == VT_DATE)
            return CVariant(COleDateTime(value.dblVal).Format("%Y-%m-%d %H:%M:%S"));
        // Booleans become the words "True" and "False", not "-1" and "0".
        if (value.vt == VT_BOOL)
            return CVariant(value.intVal ? "True" : "False");
        if (IsIntegerKind(value.vt))
            return CVariant(std::to_string(IntegerValue(value)));
        if (value.vt == VT_R4 || value.vt == VT_R8 || value.vt == VT_DECIMAL)
            return CVariant(ShortestDouble(value.dblVal));
        if (value.vt == VT_CY)
            return CVariant(ShortestDouble(static_cast<double>(value.intVal) / 10000.0));
        Raise(DISP_E_TYPEMISMATCH, "该值不能转换为文本");
    }
    if (target == (VT_ARRAY | VT_UI1)) {
        // Text becomes its bytes unchanged, while numbers and dates cannot become binary.
        if (isText)
            return CVariant::ByteArray(
                std::vector<unsigned char>(value.strVal.begin(), value.strVal.end()));
        if (value.vt == VT_BLOB)
            return CVariant::ByteArray(value.bytes);
        Raise(DISP_E_TYPEMISMATCH, "该值不能转换为二进制数据");
    }
    double v = 0;
    if (isText) {
        COleDateTime d;
        const std::string t = Trim(value.strVal);
        // For a date or boolean target, text is tried in that form first and only then read as a
        // number. So "true" gives -1, and "1" also gives -1 through the numeric path.
        if (target == VT_DATE && d.ParseDateTime(t))
            return CVariant::OfDouble(VT_DATE, d.m_dt);
        if (target == VT_BOOL && (IEquals(t, "true") || IEquals(t, "false")))
            return CVariant::OfBits(VT_BOOL, IEquals(t, "true") ? -1 : 0);
        if (!ParseNumber(t, v))
            Raise(DISP_E_TYPEMISMATCH, "文本 " + value.strVal + " 不是数字");
    } else if (!AsNumber(value, v)) {
        Raise(DISP_E_TYPEMISMATCH, "该值不是数字");
    }
    // from_chars accepts "inf" and "nan", so such text is caught here as overflow.
    if (!std::isfinite(v))
        Raise(DISP_E_OVERFLOW, "数值超出范围");
    switch (target) {
        case VT_BOOL:
            return CVariant::OfBits(VT_BOOL, v != 0 ? -1 : 0);
        case VT_R4:
            if (std::fabs(v) > std::numeric_limits<float>::max())
                Raise(DISP_E_OVERFLOW, "数值超出范围");
            return CVariant::OfDouble(VT_R4, static_cast<float>(v));
        case VT_DATE:
            // Formats to nothing outside the range of dates: such a value is no date.
            if (COleDateTime(v).Format("%Y").empty())
                Raise(DISP_E_OVERFLOW, "该值超出日期范围");
            return CVariant::OfDouble(target, v);
        case VT_R8:
        case VT_DECIMAL:
            return CVariant::OfDouble(target, v);
        case VT_CY:
            // Currency keeps four decimals in a 64-bit integer, and this bound keeps v times 10000
            // below about 9.2e18. For example, 1.23456 becomes llround(12345.6), which is 12346.
            if (std::fabs(v) >= 9.2e14)
                Raise(DISP_E_OVERFLOW, "数值超出范围");
            return CVariant::OfBits(VT_CY, std::llround(v * 10000.0));
        default:
            break;
    }
    // Integer kinds: rounded to the nearest, halves to even.
    const double r = std::nearbyint(v);
    // Targets not listed below, VT_I4 and VT_INT among them, keep the 32-bit signed range. VT_I8
    // uses plus or minus 9.2e18, so the cast below stays within int64.
    double lo = INT32_MIN, hi = INT32_MAX;
    switch (target) {
        case VT_I1:
            lo = INT8_MIN;
            hi = INT8_MAX;
            break;
        case VT_UI1:
            lo = 0;
            hi = UINT8_MAX;
            break;
        case VT_I2:
            lo = INT16_MIN;
            hi = INT16_MAX;
            break;
        case VT_UI2:
            lo = 0;
            hi = UINT16_MAX;
            break;
        case VT_UI4:
            lo = 0;
            hi = UINT32_MAX;
            break;
        case VT_I8:
            lo = -9.2e18;
            hi = 9.2e18;
            break;
        default:
            break;
    }
    // The check is on the rounded value: 255.4 fits VT_UI1 as 255, but 255.6 rounds to 256 and
    // raises.
    if (r < lo || r > hi)
        Raise(DISP_E_OVERFLOW, "数值超出范围");
    return CVariant::OfBits(target, static_cast<std::int64_t>(r));
}

}  // namespace adodb
