// Column types and stored values: the data type a declared column type stands for, a value
// as SQLite stores it, and the value a column of a type shows for it.
#include "ado/AdoProviderInternal.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>

namespace adodb {
namespace {

// Integers become decimal text, reals become text through ShortestDouble, and text stays as it is.
// Any other value is a byte array, and its bytes are taken one for one as characters.
std::string TextOfStored(const CVariant& s) {
    if (s.vt == VT_I8)
        return std::to_string(s.intVal);
    if (s.vt == VT_R8)
        return ShortestDouble(s.dblVal);
    if (s.vt == VT_BSTR)
        return s.strVal;
    return std::string(s.bytes.begin(), s.bytes.end());
}

}  // namespace

// Checks substrings of the lower-cased declared type in a fixed order, and the first hit wins, so
// the order decides the result. "longtext" is caught as a long text before the "text" test, and
// "bigint" falls to the "int" test as adInteger. A null or empty declaration, or one that matches
// nothing, gives adEmpty with size 0.
TypeInfo TypeFromDeclared(const char* declared) {
    if (!declared || !*declared)
        return {adEmpty, 0, 0};
    const std::string d = Lower(declared);
    auto has = [&d](const char* w) { return d.find(w) != std::string::npos; };
    if (has("memo") || has("longtext") || has("longchar") || has("clob") || has("note"))
        return {adLongVarWChar, 536870910, adFldLong};
    if (has("blob") || has("binary") || has("image") || has("oleobject") || has("general"))
        return {adLongVarBinary, 1073741823, adFldLong};
    // The size is the number right after the first '(' and parsing stops at the first non-digit.
    // "nvarchar(80)" gives 80 and "char(10,2)" gives 10. No parenthesis, or a number that is not
    // positive, keeps 255.
    if (has("char") || has("text") || has("string")) {
        long size = 255;
        const auto open = d.find('(');
        if (open != std::string::npos) {
            long n = 0;
            auto r = std::from_chars(d.data() + open + 1, d.data() + d.size(), n);
            if (r.ec == std::errc() && n > 0)
                size = n;
        }
        return {adVarWChar, size, 0};
    }
    if (has("bit") || has("bool") || has("yesno") || has("logical"))
        return {adBoolean, 2, adFldFixed};
    // Only the whole word "byte" counts here; a longer type name merely containing it does not.
    if (has("tinyint") || d == "byte")
        return {adUnsignedTinyInt, 1, adFldFixed};
    if (has("smallint") || has("short"))
        return {adSmallInt, 2, adFldFixed};
    if (has("int") || has("long") || has("counter") || has("autoincrement"))
        return {adInteger, 4, adFldFixed};
    if (has("currency") || has("money"))
        return {adCurrency, 8, adFldFixed};
    if (has("decimal") || has("numeric"))
        return {adNumeric, 19, adFldFixed};
    // "float4" is tested before the plain "float" test below, which would otherwise take it as
    // adDouble.
    if (has("single") || has("float4"))
        return {adSingle, 4, adFldFixed};
    if (has("double") || has("float") || has("real") || has("number"))
        return {adDouble, 8, adFldFixed};
    if (has("date") || has("time"))
        return {adDate, 8, adFldFixed};
    return {adEmpty, 0, 0};
}

// Gives the width in bytes of a fixed-size type. Every type not listed, text and date included,
// gets 8.
long FixedSizeOf(DataTypeEnum type) {
    switch (type) {
        case adUnsignedTinyInt:
            return 1;
        case adSmallInt:
        case adBoolean:
            return 2;
        case adInteger:
        case adSingle:
            return 4;
        case adNumeric:
            return 19;
        default:
            return 8;
    }
}

// Reads column i of the statement's current row by its SQLite storage class. Text is copied with
// its byte count, so embedded zero bytes are kept. A NULL, or any unlisted class, gives Null.
CVariant StoredValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return CVariant::OfBits(VT_I8, sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return CVariant::OfDouble(VT_R8, sqlite3_column_double(st, i));
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return CVariant(std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, i))));
        }
        case SQLITE_BLOB: {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
            const int n = sqlite3_column_bytes(st, i);
            return CVariant::ByteArray(std::vector<unsigned char>(b, b + n));
        }
        default:
            return CVariant::Null();
    }
}

// Turns a value as stored into the value a column of the given type shows; Null passes through
// unchanged. The general fallback gives an integer that fits 32 bits as VT_I4, a larger one as
// VT_R8 (3000000000 becomes 3e9), and returns anything else as stored.
CVariant ValueOf(DataTypeEnum type, const CVariant& s) {
    if (s.vt == VT_NULL)
        return s;
    const bool isInt = s.vt == VT_I8;
    const bool isReal = s.vt == VT_R8;
    auto general = [&]() -> CVariant {
        if (isInt)
            return s.intVal >= INT32_MIN && s.intVal <= INT32_MAX
                       ? CVariant::OfBits(VT_I4, s.intVal)
                       : CVariant::OfDouble(VT_R8, static_cast<double>(s.intVal));
        return s;
    };
    switch (type) {
        case adBoolean:
        case adUnsignedTinyInt:
        case adSmallInt:
        case adInteger: {
            double v = isInt ? static_cast<double>(s.intVal) : s.dblVal;
            if (!isInt && !isReal)
                return s;
            // A boolean shows true as -1 and false as 0; any nonzero number counts as true.
            if (type == adBoolean)
                return CVariant::OfBits(VT_BOOL, v != 0 ? -1 : 0);
            // A fraction is not forced into an integer type: 2.5 in an adInteger column shows as
            // VT_R8 2.5.
            if (v != std::trunc(v))
                return CVariant::OfDouble(VT_R8, v);
            const double lo = type == adUnsignedTinyInt ? 0
                              : type == adSmallInt      ? INT16_MIN
                                                        : INT32_MIN;
            const double hi = type == adUnsignedTinyInt ? 255
                              : type == adSmallInt      ? INT16_MAX
                                                        : INT32_MAX;
            // A value outside the type's range falls back to the general form: 300 in an
            // adUnsignedTinyInt column becomes VT_I4 300.
            if (v < lo || v > hi)
                return general();
            const VARTYPE vt = type == adUnsignedTinyInt ? VT_UI1
                               : type == adSmallInt      ? VT_I2
                                                         : VT_I4;
            return CVariant::OfBits(vt, static_cast<std::int64_t>(v));
        }
        case adSingle:
        case adDouble:
        case adNumeric:
        case adCurrency: {
            if (!isInt && !isReal)
                return s;
            const double v = isInt ? static_cast<double>(s.intVal) : s.dblVal;
            if (type == adSingle)
                return CVariant::OfDouble(VT_R4, static_cast<float>(v));
            if (type == adNumeric)
                return CVariant::OfDouble(VT_DECIMAL, v);
            // Currency is kept as an integer count of ten-thousandths, so 12.345 becomes 123450.
            // The bound keeps v * 10000 below the 64-bit integer limit; larger amounts stay VT_R8.
            if (type == adCurrency && std::fabs(v) < 9.2e14)
                return CVariant::OfBits(VT_CY, std::llround(v * 10000.0));
            return CVariant::OfDouble(VT_R8, v);
        }
        case adDate: {
            // Only text that ParseDateTime accepts becomes a date. Numbers and unparsable text
            // show as stored.
            COleDateTime d;
            if (s.vt == VT_BSTR && d.ParseDateTime(s.strVal))
                return CVariant::OfDouble(VT_DATE, d.m_dt);
            return s;
        }
        case adVarWChar:
        case adLongVarWChar:
            // Text and byte arrays stay as they are; numbers become their text, so integer 42
            // shows as "42".
            return s.vt == VT_BSTR || s.vt == (VT_ARRAY | VT_UI1) ? s : CVariant(TextOfStored(s));
        case adLongVarBinary:
            // Text in a binary column becomes its bytes. A number becomes its text, as in a text
            // column.
            if (s.vt == VT_BSTR)
                return CVariant::ByteArray(
                    std::vector<unsigned char>(s.strVal.begin(), s.strVal.end()));
            return s.vt == (VT_ARRAY | VT_UI1) ? s : CVariant(TextOfStored(s));
        default:
            return general();
    }
}

// Picks a column type for a value by its variant type; every type not listed counts as text.
DataTypeEnum TypeOfValue(const CVariant& v) {
    switch (v.vt) {
        case VT_I4:
            return adInteger;
        case VT_R8:
            return adDouble;
        case VT_BSTR:
            return adVarWChar;
        case VT_ARRAY | VT_UI1:
            return adLongVarBinary;
        default:
            return adVarWChar;
    }
}

}  // namespace adodb
