#include "ado/AdoProvider.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace adodb {
namespace {

int g_creationFailures = 0;
int g_faults = 0;

constexpr HRESULT adErrInvalidConnection = static_cast<HRESULT>(0x800A0E7Du);  // 3709

[[noreturn]] void Raise(HRESULT hr, const std::string& what) {
    throw CComError(hr, what);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool IEquals(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Quotes a name taken from the schema as an SQL identifier.
std::string Quote(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string ShortestDouble(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The whole text (blanks around allowed) as a number, in the C locale.
bool ParseNumber(const std::string& text, double& out) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    if (t.empty())
        return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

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

// The signed value of an integer-kind variant.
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

// A numeric variant's value (texts are not numbers here).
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

std::string HexOf(const std::vector<unsigned char>& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool FromHex(const std::string& text, std::vector<unsigned char>& out) {
    if (text.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(text.data() + i, text.data() + i + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != text.data() + i + 2)
            return false;
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

struct TypeInfo {
    DataTypeEnum type;
    long size;
    long attributes;
};

// The data type of a column from its declared type; adEmpty when the column has none (an
// expression), in which case the values decide.
TypeInfo TypeFromDeclared(const char* declared) {
    if (!declared || !*declared)
        return {adEmpty, 0, 0};
    const std::string d = Lower(declared);
    auto has = [&d](const char* w) { return d.find(w) != std::string::npos; };
    if (has("memo") || has("longtext") || has("longchar") || has("clob") || has("note"))
        return {adLongVarWChar, 536870910, adFldLong};
    if (has("blob") || has("binary") || has("image") || has("oleobject") || has("general"))
        return {adLongVarBinary, 1073741823, adFldLong};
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
    if (has("single") || has("float4"))
        return {adSingle, 4, adFldFixed};
    if (has("double") || has("float") || has("real") || has("number"))
        return {adDouble, 8, adFldFixed};
    if (has("date") || has("time"))
        return {adDate, 8, adFldFixed};
    return {adEmpty, 0, 0};
}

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

// A stored value as it is: INTEGER as VT_I8, REAL as VT_R8, TEXT, BLOB as a byte array.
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

std::string TextOfStored(const CVariant& s) {
    if (s.vt == VT_I8)
        return std::to_string(s.intVal);
    if (s.vt == VT_R8)
        return ShortestDouble(s.dblVal);
    if (s.vt == VT_BSTR)
        return s.strVal;
    return std::string(s.bytes.begin(), s.bytes.end());
}

// The value of a column of this type from its stored value. A stored value that does not fit
// the declared type keeps a type that holds it unchanged (a text in a number column stays a
// text), so nothing read is altered.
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
            if (type == adBoolean)
                return CVariant::OfBits(VT_BOOL, v != 0 ? -1 : 0);
            if (v != std::trunc(v))
                return CVariant::OfDouble(VT_R8, v);
            const double lo = type == adUnsignedTinyInt ? 0
                              : type == adSmallInt      ? INT16_MIN
                                                        : INT32_MIN;
            const double hi = type == adUnsignedTinyInt ? 255
                              : type == adSmallInt      ? INT16_MAX
                                                        : INT32_MAX;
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
            if (type == adCurrency && std::fabs(v) < 9.2e14)
                return CVariant::OfBits(VT_CY, std::llround(v * 10000.0));
            return CVariant::OfDouble(VT_R8, v);
        }
        case adDate: {
            COleDateTime d;
            if (s.vt == VT_BSTR && d.ParseDateTime(s.strVal))
                return CVariant::OfDouble(VT_DATE, d.m_dt);
            return s;
        }
        case adVarWChar:
        case adLongVarWChar:
            return s.vt == VT_BSTR || s.vt == (VT_ARRAY | VT_UI1) ? s : CVariant(TextOfStored(s));
        case adLongVarBinary:
            if (s.vt == VT_BSTR)
                return CVariant::ByteArray(
                    std::vector<unsigned char>(s.strVal.begin(), s.strVal.end()));
            return s.vt == (VT_ARRAY | VT_UI1) ? s : CVariant(TextOfStored(s));
        default:
            return general();
    }
}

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

// Binds a value to a statement's placeholder.
void Bind(sqlite3_stmt* st, int index, const CVariant& v) {
    int rc = SQLITE_OK;
    if (v.IsNullOrEmpty()) {
        rc = sqlite3_bind_null(st, index);
    } else if (v.vt == VT_BOOL) {
        rc = sqlite3_bind_int(st, index, v.intVal != 0 ? 1 : 0);
    } else if (IsIntegerKind(v.vt)) {
        rc = sqlite3_bind_int64(st, index, IntegerValue(v));
    } else if (v.vt == VT_R4 || v.vt == VT_R8 || v.vt == VT_DECIMAL) {
        rc = sqlite3_bind_double(st, index, v.dblVal);
    } else if (v.vt == VT_CY) {
        rc = sqlite3_bind_double(st, index, static_cast<double>(v.intVal) / 10000.0);
    } else if (v.vt == VT_DATE) {
        const std::string t = COleDateTime(v.dblVal).Format("%Y-%m-%d %H:%M:%S");
        if (t.empty())
            Raise(DISP_E_OVERFLOW, "the value is outside the range of dates");
        rc = sqlite3_bind_text(st, index, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (v.vt == VT_BSTR || v.vt == VT_LPSTR || v.vt == VT_LPWSTR) {
        rc = sqlite3_bind_text(st, index, v.strVal.data(), static_cast<int>(v.strVal.size()),
                               SQLITE_TRANSIENT);
    } else if (v.vt == (VT_ARRAY | VT_UI1) || v.vt == VT_BLOB) {
        rc = sqlite3_bind_blob(st, index, v.bytes.data(), static_cast<int>(v.bytes.size()),
                               SQLITE_TRANSIENT);
    } else {
        Raise(DISP_E_TYPEMISMATCH, "a value of this type cannot be stored");
    }
    if (rc != SQLITE_OK)
        Raise(adErrProvider, "cannot bind a value");
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Prepares exactly one statement: a text with a second statement after the first is refused.
Statement PrepareOne(Connection& connection, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection.Db(), sql.c_str(), static_cast<int>(sql.size()) + 1, &raw,
                           &tail) != SQLITE_OK)
        connection.RaiseDb("cannot prepare the statement");
    Statement st(raw);
    if (!st)
        Raise(adErrProvider, "the command text holds no statement");
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != ';' && *tail != '\n' && *tail != '\r' && *tail != '\t')
            Raise(adErrProvider, "the command text holds more than one statement");
    return st;
}

void StepToEnd(Connection& connection, sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        connection.RaiseDb("the statement failed");
}

// A write refused before the database was asked: recorded as the connection's error, so
// that its error text tells this failure and not an earlier one.
[[noreturn]] void RaiseWrite(Connection& connection, const std::string& what) {
    const ErrorsPtr errors = connection.GetErrors();
    errors->Clear();
    errors->Append({what, "HY000", 0, "SQLite"});
    Raise(adErrProvider, what);
}

// The quoted name of a table or view that exists (exact comparison of the name).
std::string QuoteKnownTable(Connection& connection, const std::string& name) {
    Statement st = PrepareOne(connection,
                              "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                              "AND name = ?1");
    Bind(st.get(), 1, CVariant(name));
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        Raise(adErrProvider, "no table named " + name);
    return Quote(name);
}

// ---- Criteria of Find and Filter: "column op value" joined by AND and OR -----------------
struct Clause {
    long column = 0;
    std::string op;  // = <> < > <= >= like
    CVariant literal;
};
struct Criteria {
    std::vector<std::vector<Clause>> anyOf;  // OR of ANDs
};

class CriteriaParser {
  public:
    CriteriaParser(const std::string& text, const Recordset& rs) : m_t(text), m_rs(rs) {}

    Criteria Parse() {
        Criteria c;
        c.anyOf.emplace_back();
        for (;;) {
            c.anyOf.back().push_back(ParseClause());
            SkipBlanks();
            if (m_i >= m_t.size())
                break;
            const std::string word = Lower(Word());
            if (word == "or")
                c.anyOf.emplace_back();
            else if (word != "and")
                Fail();
        }
        return c;
    }

  private:
    [[noreturn]] void Fail() const {
        Raise(adErrInvalidArgument, "cannot read the criteria " + m_t);
    }
    void SkipBlanks() {
        while (m_i < m_t.size() && (m_t[m_i] == ' ' || m_t[m_i] == '\t'))
            ++m_i;
    }
    std::string Word() {
        SkipBlanks();
        const size_t b = m_i;
        while (m_i < m_t.size() && m_t[m_i] != ' ' && m_t[m_i] != '\t' &&
               std::string("=<>").find(m_t[m_i]) == std::string::npos)
            ++m_i;
        return m_t.substr(b, m_i - b);
    }
    Clause ParseClause() {
        Clause c;
        SkipBlanks();
        std::string name;
        if (m_i < m_t.size() && m_t[m_i] == '[') {
            const size_t e = m_t.find(']', m_i);
            if (e == std::string::npos)
                Fail();
            name = m_t.substr(m_i + 1, e - m_i - 1);
            m_i = e + 1;
        } else {
            name = Word();
        }
        if (name.empty())
            Fail();
        c.column = m_rs.ColumnIndex(CVariant(name));
        SkipBlanks();
        static const char* kOps[] = {"<=", ">=", "<>", "=", "<", ">"};
        for (const char* op : kOps)
            if (m_t.compare(m_i, std::char_traits<char>::length(op), op) == 0) {
                c.op = op;
                m_i += c.op.size();
                break;
            }
        if (c.op.empty()) {
            if (Lower(Word()) != "like")
                Fail();
            c.op = "like";
        }
        SkipBlanks();
        if (m_i >= m_t.size())
            Fail();
        if (m_t[m_i] == '\'') {
            std::string s;
            for (++m_i;; ++m_i) {
                if (m_i >= m_t.size())
                    Fail();
                if (m_t[m_i] == '\'') {
                    if (m_i + 1 < m_t.size() && m_t[m_i + 1] == '\'') {
                        s += '\'';
                        ++m_i;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                s += m_t[m_i];
            }
            c.literal = CVariant(s);
        } else if (m_t[m_i] == '#') {
            const size_t e = m_t.find('#', m_i + 1);
            COleDateTime d;
            if (e == std::string::npos || !d.ParseDateTime(m_t.substr(m_i + 1, e - m_i - 1)))
                Fail();
            c.literal = CVariant::OfDouble(VT_DATE, d.m_dt);
            m_i = e + 1;
        } else {
            const std::string w = Word();
            double v = 0;
            if (IEquals(w, "null"))
                c.literal = CVariant::Null();
            else if (ParseNumber(w, v))
                c.literal = CVariant(v);
            else
                Fail();
        }
        if (c.op == "like" && c.literal.vt != VT_BSTR)
            Fail();
        return c;
    }

    std::string m_t;
    const Recordset& m_rs;
    size_t m_i = 0;
};

bool Like(const std::string& text, const std::string& pattern) {
    const std::string t = Lower(text), p = Lower(pattern);
    // Iterative glob with '*' and '%' for any run of characters.
    size_t ti = 0, pi = 0, star = std::string::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == '*' || p[pi] == '%')) {
            star = pi++;
            mark = ti;
        } else if (pi < p.size() && p[pi] == t[ti]) {
            ++pi;
            ++ti;
        } else if (star != std::string::npos) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '%'))
        ++pi;
    return pi == p.size();
}

template <class T>
bool Holds(const std::string& op, T a, T b) {
    if (op == "=")
        return a == b;
    if (op == "<>")
        return a != b;
    if (op == "<")
        return a < b;
    if (op == ">")
        return a > b;
    if (op == "<=")
        return a <= b;
    return a >= b;
}

bool Satisfies(const CVariant& value, const Clause& c) {
    if (c.literal.vt == VT_NULL)
        return c.op == "=" ? value.IsNullOrEmpty() : c.op == "<>" && !value.IsNullOrEmpty();
    if (value.IsNullOrEmpty())
        return false;
    if (c.op == "like")
        return value.vt == VT_BSTR && Like(value.strVal, c.literal.strVal);
    double number = 0, wanted = 0;
    const bool numeric = AsNumber(value, number);
    if (c.literal.vt == VT_BSTR) {
        if (!numeric)
            return value.vt == VT_BSTR && Holds(c.op, Lower(value.strVal), Lower(c.literal.strVal));
        COleDateTime d;
        if (value.vt == VT_DATE && d.ParseDateTime(c.literal.strVal))
            return Holds(c.op, number, d.m_dt);
        return ParseNumber(c.literal.strVal, wanted) && Holds(c.op, number, wanted);
    }
    AsNumber(c.literal, wanted);
    if (!numeric) {
        COleDateTime d;
        if (value.vt != VT_BSTR)
            return false;
        if (c.literal.vt == VT_DATE && d.ParseDateTime(value.strVal))
            return Holds(c.op, d.m_dt, wanted);
        return ParseNumber(value.strVal, number) && Holds(c.op, number, wanted);
    }
    return Holds(c.op, number, wanted);
}

bool Matches(const std::vector<CVariant>& values, const Criteria& criteria) {
    for (const auto& all : criteria.anyOf) {
        bool ok = true;
        for (const Clause& c : all)
            ok = ok && Satisfies(values[static_cast<size_t>(c.column)], c);
        if (ok)
            return true;
    }
    return false;
}

// Order of values for Sort: nulls first, then numbers by value, then texts without regard
// to ASCII case.
int CompareValues(const CVariant& a, const CVariant& b) {
    if (a.IsNullOrEmpty() || b.IsNullOrEmpty())
        return (b.IsNullOrEmpty() ? 0 : -1) + (a.IsNullOrEmpty() ? 0 : 1);
    double x = 0, y = 0;
    const bool na = AsNumber(a, x), nb = AsNumber(b, y);
    if (na && nb)
        return x < y ? -1 : x > y ? 1 : 0;
    if (na != nb)
        return na ? -1 : 1;
    const std::string la = Lower(a.strVal), lb = Lower(b.strVal);
    if (la != lb)
        return la < lb ? -1 : 1;
    return a.strVal < b.strVal ? -1 : a.strVal > b.strVal ? 1 : 0;
}

std::string EscapeField(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool UnescapeField(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t b = 0;
    for (;;) {
        const size_t e = line.find('\t', b);
        out.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos)
            return out;
        b = e + 1;
    }
}

std::string EncodeValue(const CVariant& v) {
    std::string out = std::to_string(v.vt) + ":";
    if (v.IsNullOrEmpty())
        return out;
    if (v.vt == VT_BSTR || v.vt == VT_LPSTR || v.vt == VT_LPWSTR)
        return out + EscapeField(v.strVal);
    if (v.vt == (VT_ARRAY | VT_UI1) || v.vt == VT_BLOB)
        return out + HexOf(v.bytes);
    if (v.vt == VT_R4 || v.vt == VT_R8 || v.vt == VT_DATE || v.vt == VT_DECIMAL)
        return out + ShortestDouble(v.dblVal);
    return out + std::to_string(v.intVal);
}

bool DecodeValue(const std::string& text, CVariant& v) {
    const size_t colon = text.find(':');
    unsigned vt = 0;
    if (colon == std::string::npos ||
        std::from_chars(text.data(), text.data() + colon, vt).ptr != text.data() + colon)
        return false;
    const std::string payload = text.substr(colon + 1);
    v = CVariant();
    v.vt = static_cast<VARTYPE>(vt);
    if (v.IsNullOrEmpty())
        return payload.empty();
    if (v.vt == VT_BSTR || v.vt == VT_LPSTR || v.vt == VT_LPWSTR)
        return UnescapeField(payload, v.strVal);
    if (v.vt == (VT_ARRAY | VT_UI1) || v.vt == VT_BLOB)
        return FromHex(payload, v.bytes);
    if (v.vt == VT_R4 || v.vt == VT_R8 || v.vt == VT_DATE || v.vt == VT_DECIMAL)
        return ParseNumber(payload, v.dblVal);
    auto r = std::from_chars(payload.data(), payload.data() + payload.size(), v.intVal);
    return r.ec == std::errc() && r.ptr == payload.data() + payload.size();
}

std::string PercentEncode(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~' ||
            c >= 0x80)
            out += static_cast<char>(c);
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The key of a connection-string pair when the text starts one; a ';' inside a value (in a
// path, say) is kept when what follows it does not begin a known key.
bool StartsPair(const std::string& segment) {
    const auto eq = segment.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string key = Lower(Trim(segment.substr(0, eq)));
    static const char* kKeys[] = {"provider",
                                  "data source",
                                  "persist security info",
                                  "user id",
                                  "password",
                                  "pwd",
                                  "mode",
                                  "file name",
                                  "initial catalog",
                                  "extended properties"};
    if (key.rfind("jet oledb:", 0) == 0)
        return true;
    for (const char* k : kKeys)
        if (key == k)
            return true;
    return false;
}

std::vector<std::pair<std::string, std::string>> ParseConnect(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t b = 0;
    while (b <= text.size()) {
        size_t e = text.find(';', b);
        std::string segment = text.substr(b, e == std::string::npos ? std::string::npos : e - b);
        if (!pairs.empty() && !Trim(segment).empty() && !StartsPair(segment))
            pairs.back().second += ";" + segment;
        else if (!Trim(segment).empty()) {
            const auto eq = segment.find('=');
            pairs.emplace_back(Lower(Trim(segment.substr(0, eq))),
                               eq == std::string::npos ? "" : segment.substr(eq + 1));
        }
        if (e == std::string::npos)
            break;
        b = e + 1;
    }
    return pairs;
}

}  // namespace

ScopedCreationFailure::ScopedCreationFailure() {
    ++g_creationFailures;
}
ScopedCreationFailure::~ScopedCreationFailure() {
    --g_creationFailures;
}
ScopedProviderFault::ScopedProviderFault() {
    ++g_faults;
}
ScopedProviderFault::~ScopedProviderFault() {
    --g_faults;
}

void CheckFault() {
    if (g_faults > 0)
        Raise(E_FAIL, "provider fault");
}

template <class T>
static std::shared_ptr<T> Create() {
    if (g_creationFailures > 0)
        return nullptr;
    return std::make_shared<T>();
}
ConnectionPtr CreateConnection() {
    return Create<Connection>();
}
RecordsetPtr CreateRecordset() {
    return Create<Recordset>();
}
CommandPtr CreateCommand() {
    return Create<Command>();
}
ParameterPtr CreateParameter() {
    return Create<Parameter>();
}

// ---- Errors --------------------------------------------------------------------------------
long Errors::Count() const {
    CheckFault();
    return static_cast<long>(m_items.size());
}
ErrorPtr Errors::Item(long index) const {
    CheckFault();
    if (index < 0 || index >= Count())
        Raise(adErrItemNotFound, "no error at this index");
    return m_items[static_cast<size_t>(index)];
}
void Errors::Clear() {
    m_items.clear();
}
void Errors::Append(const Error& error) {
    m_items.push_back(std::make_shared<Error>(error));
}

// ---- Value conversion ----------------------------------------------------------------------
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

CVariant CoerceTo(DataTypeEnum type, const CVariant& value) {
    if (value.IsNullOrEmpty())
        return CVariant::Null();
    const VARTYPE target = VariantTypeOf(type);
    if (target == VT_EMPTY || (value.vt == target && target != VT_DATE))
        return value;
    const bool isText = value.vt == VT_BSTR || value.vt == VT_LPSTR || value.vt == VT_LPWSTR;
    if (target == VT_BSTR) {
        if (isText)
            return CVariant(value.strVal);
        if (value.vt == VT_DATE)
            return CVariant(COleDateTime(value.dblVal).Format("%Y-%m-%d %H:%M:%S"));
        if (value.vt == VT_BOOL)
            return CVariant(value.intVal ? "True" : "False");
        if (IsIntegerKind(value.vt))
            return CVariant(std::to_string(IntegerValue(value)));
        if (value.vt == VT_R4 || value.vt == VT_R8 || value.vt == VT_DECIMAL)
            return CVariant(ShortestDouble(value.dblVal));
        if (value.vt == VT_CY)
            return CVariant(ShortestDouble(static_cast<double>(value.intVal) / 10000.0));
        Raise(DISP_E_TYPEMISMATCH, "the value cannot become a text");
    }
    if (target == (VT_ARRAY | VT_UI1)) {
        if (isText)
            return CVariant::ByteArray(
                std::vector<unsigned char>(value.strVal.begin(), value.strVal.end()));
        if (value.vt == VT_BLOB)
            return CVariant::ByteArray(value.bytes);
        Raise(DISP_E_TYPEMISMATCH, "the value cannot become binary data");
    }
    double v = 0;
    if (isText) {
        COleDateTime d;
        const std::string t = Trim(value.strVal);
        if (target == VT_DATE && d.ParseDateTime(t))
            return CVariant::OfDouble(VT_DATE, d.m_dt);
        if (target == VT_BOOL && (IEquals(t, "true") || IEquals(t, "false")))
            return CVariant::OfBits(VT_BOOL, IEquals(t, "true") ? -1 : 0);
        if (!ParseNumber(t, v))
            Raise(DISP_E_TYPEMISMATCH, "the text " + value.strVal + " is not a number");
    } else if (!AsNumber(value, v)) {
        Raise(DISP_E_TYPEMISMATCH, "the value is not a number");
    }
    if (!std::isfinite(v))
        Raise(DISP_E_OVERFLOW, "the number is out of range");
    switch (target) {
        case VT_BOOL:
            return CVariant::OfBits(VT_BOOL, v != 0 ? -1 : 0);
        case VT_R4:
            if (std::fabs(v) > std::numeric_limits<float>::max())
                Raise(DISP_E_OVERFLOW, "the number is out of range");
            return CVariant::OfDouble(VT_R4, static_cast<float>(v));
        case VT_DATE:
            // Formats to nothing outside the range of dates: such a value is no date.
            if (COleDateTime(v).Format("%Y").empty())
                Raise(DISP_E_OVERFLOW, "the value is outside the range of dates");
            return CVariant::OfDouble(target, v);
        case VT_R8:
        case VT_DECIMAL:
            return CVariant::OfDouble(target, v);
        case VT_CY:
            if (std::fabs(v) >= 9.2e14)
                Raise(DISP_E_OVERFLOW, "the number is out of range");
            return CVariant::OfBits(VT_CY, std::llround(v * 10000.0));
        default:
            break;
    }
    // Integer kinds: rounded to the nearest, halves to even.
    const double r = std::nearbyint(v);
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
    if (r < lo || r > hi)
        Raise(DISP_E_OVERFLOW, "the number is out of range");
    return CVariant::OfBits(target, static_cast<std::int64_t>(r));
}

// ---- Connection ----------------------------------------------------------------------------
Connection::~Connection() {
    if (m_db)
        sqlite3_close_v2(m_db);
}

sqlite3* Connection::Db() const {
    CheckFault();
    if (!m_db)
        Raise(adErrObjectClosed, "the connection is closed");
    return m_db;
}

void Connection::RaiseDb(const std::string& what) {
    Error e;
    e.Description = what + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database");
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
    e.NativeError = code;
    e.SQLState = (code & 0xff) == SQLITE_CONSTRAINT ? "23000"
                 : (code & 0xff) == SQLITE_ERROR    ? "42000"
                                                    : "HY000";
    e.Source = "SQLite";
    m_errors->Clear();
    m_errors->Append(e);
    Raise(adErrProvider, e.Description);
}

void Connection::Open(const std::string& connect, long /*options*/) {
    CheckFault();
    if (m_db)
        Raise(adErrObjectOpen, "the connection is already open");
    std::string path;
    bool havePath = false;
    for (const auto& [key, value] : ParseConnect(connect)) {
        if (key == "data source") {
            path = value;
            havePath = true;
        } else if (key == "file name" ||
                   (key == "provider" && Lower(value).find("jet.oledb") == std::string::npos)) {
            // Only the project database files are served: no data-link files, no servers.
            Raise(adErrFeatureNotAvailable, "this kind of connection is not available");
        }
    }
    m_errors->Clear();
    if (!havePath || path.empty()) {
        m_errors->Append({"no database file in the connection string", "HY000", 0, "SQLite"});
        Raise(adErrInvalidConnection, "no database file in the connection string");
    }
    // Read-write and never created: a missing file must fail here, not become a new database.
    const bool readOnly = (m_mode & 3) == adModeRead;
    // An absolute path gets an empty authority, so that a path beginning with "//" stays a path.
    const std::string uri = std::string(path[0] == '/' ? "file://" : "file:") +
                            PercentEncode(path) + (readOnly ? "?mode=ro" : "?mode=rw");
    const int flags = SQLITE_OPEN_URI | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (sqlite3_open_v2(uri.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        try {
            RaiseDb("cannot open " + path);
        } catch (...) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw;
        }
    }
    sqlite3_busy_timeout(m_db, 5000);
    // A file that is not a database fails only at its first query: probe it now.
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        try {
            RaiseDb("cannot read " + path);
        } catch (...) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw;
        }
    }
    m_path = path;
    m_level = 0;
}

void Connection::Close() {
    Db();
    sqlite3_close_v2(m_db);  // rolls back a transaction left open
    m_db = nullptr;
    m_level = 0;
}

long Connection::State() const {
    CheckFault();
    return m_db ? adStateOpen : adStateClosed;
}

long Connection::BeginTrans() {
    Db();
    // A transaction takes the write lock at once (waiting on the busy timeout): a deferred
    // one that reads first cannot wait for another program's write lock, SQLite refuses it
    // at once to avoid a deadlock.
    const std::string sql =
        m_level == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT ado_trans_" + std::to_string(m_level);
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseDb("cannot begin a transaction");
    return ++m_level;
}

void Connection::CommitTrans() {
    Db();
    if (m_level == 0)
        Raise(adErrProvider, "no transaction is active");
    const std::string sql =
        m_level == 1 ? "COMMIT" : "RELEASE ado_trans_" + std::to_string(m_level - 1);
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseDb("cannot commit the transaction");
    --m_level;
}

void Connection::RollbackTrans() {
    Db();
    if (m_level == 0)
        Raise(adErrProvider, "no transaction is active");
    const std::string name = "ado_trans_" + std::to_string(m_level - 1);
    const std::string sql = m_level == 1 ? "ROLLBACK" : "ROLLBACK TO " + name + "; RELEASE " + name;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseDb("cannot roll the transaction back");
    --m_level;
}

RecordsetPtr Connection::Execute(const std::string& sql, long /*options*/) {
    Db();
    Statement st = PrepareOne(*this, sql);
    auto rs = std::make_shared<Recordset>();
    rs->OpenResult(st.get(), shared_from_this(), sql, adCmdText);
    return rs;
}

RecordsetPtr Connection::OpenSchema(SchemaEnum schema) {
    Db();
    std::string sql;
    if (schema == adSchemaTables)
        sql =
            "SELECT NULL AS TABLE_CATALOG, NULL AS TABLE_SCHEMA, name AS TABLE_NAME, "
            "CASE WHEN type = 'view' THEN 'VIEW' WHEN name LIKE 'sqlite\\_%' ESCAPE '\\' "
            "THEN 'SYSTEM TABLE' ELSE 'TABLE' END AS TABLE_TYPE FROM sqlite_master "
            "WHERE type IN ('table', 'view') ORDER BY name";
    else if (schema == adSchemaColumns)
        sql =
            "SELECT m.name AS TABLE_NAME, p.name AS COLUMN_NAME, p.cid + 1 AS "
            "ORDINAL_POSITION, p.type AS TYPE_NAME, p.\"notnull\" = 0 AS IS_NULLABLE "
            "FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
            "WHERE m.type = 'table' ORDER BY m.name, p.cid";
    else
        Raise(adErrFeatureNotAvailable, "this schema is not available");
    return Execute(sql, adCmdText);
}

HRESULT Connection::Cancel() {
    CheckFault();
    return S_OK;  // statements run to their end before a call returns: nothing is pending
}

ErrorsPtr Connection::GetErrors() const {
    CheckFault();
    return m_errors;
}
long Connection::GetConnectionTimeout() const {
    CheckFault();
    return m_timeout;
}
void Connection::SetConnectionTimeout(long seconds) {
    CheckFault();
    if (seconds < 0)
        Raise(adErrInvalidArgument, "a time-out cannot be negative");
    m_timeout = seconds;
}
std::string Connection::GetDefaultDatabase() const {
    CheckFault();
    return m_db ? m_path : std::string();
}
std::string Connection::GetProvider() const {
    CheckFault();
    return "SQLite";
}
std::string Connection::GetVersion() const {
    CheckFault();
    return sqlite3_libversion();
}
ConnectModeEnum Connection::GetMode() const {
    CheckFault();
    return m_mode;
}
void Connection::SetMode(ConnectModeEnum mode) {
    CheckFault();
    if (m_db)
        Raise(adErrObjectOpen, "the mode cannot change while the connection is open");
    m_mode = mode;
}

// ---- Recordset -----------------------------------------------------------------------------
long Recordset::State() const {
    CheckFault();
    return m_state;
}

void Recordset::RequireOpen() const {
    CheckFault();
    if (m_state == adStateClosed)
        Raise(adErrObjectClosed, "the recordset is closed");
}

void Recordset::RequireScrollable() const {
    RequireOpen();
    if (m_cursor == adOpenForwardOnly)
        Raise(adErrFeatureNotAvailable, "a forward-only recordset cannot do this");
}

void Recordset::RequireCurrent() const {
    RequireOpen();
    if (m_pos < 0 || m_pos >= static_cast<long>(m_view.size()) ||
        m_rows[m_view[static_cast<size_t>(m_pos)]].deleted)
        Raise(adErrNoCurrentRecord, "there is no current row");
}

Recordset::Row& Recordset::CurrentRow() {
    RequireCurrent();
    return m_rows[m_view[static_cast<size_t>(m_pos)]];
}
const Recordset::Row& Recordset::CurrentRow() const {
    RequireCurrent();
    return m_rows[m_view[static_cast<size_t>(m_pos)]];
}

void Recordset::Open(const std::string& source, const ConnectionPtr& connection,
                     CursorTypeEnum cursor, LockTypeEnum lock, long options) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "the recordset is already open");
    if (!connection)
        Raise(adErrInvalidConnection, "no connection");
    connection->Db();
    if (source.empty())
        Raise(adErrInvalidArgument, "no source");
    if (options == adCmdUnspecified)
        options = adCmdText;  // all bits set is no kind, not every kind at once
    if (options & (adCmdStoredProc | adCmdFile))
        Raise(adErrFeatureNotAvailable, "this kind of source is not available");
    const long kind = options & (adCmdTable | adCmdTableDirect) ? adCmdTable : adCmdText;
    const std::string sql =
        kind == adCmdTable ? "SELECT * FROM " + QuoteKnownTable(*connection, source) : source;
    Statement st = PrepareOne(*connection, sql);
    m_connection = connection;
    m_source = source;
    m_sourceKind = kind;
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
        Raise(adErrObjectOpen, "the recordset is already open");
    if (Lower(connect).find("provider=mspersist") == std::string::npos) {
        auto connection = std::make_shared<Connection>();
        connection->Open(connect, adConnectUnspecified);
        Open(source, connection, cursor, lock, options);
        return;
    }
    LoadFile(source);
    m_source = source;
    m_connection = nullptr;
    m_table.clear();
    m_cursor = cursor == adOpenUnspecified ? adOpenForwardOnly : cursor;
    m_lock = lock == adLockUnspecified ? adLockReadOnly : lock;
}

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
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        m_connection->RaiseDb("cannot read the rows");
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
    RequireOpen();
    if (!m_connection)
        Raise(adErrFeatureNotAvailable, "a loaded recordset has no source to run again");
    const CursorTypeEnum cursor = m_cursor;
    const LockTypeEnum lock = m_lock;
    const std::string source = m_source;
    const ConnectionPtr connection = m_connection;
    Close();
    Open(source, connection, cursor, lock, m_sourceKind);
}

void Recordset::Resync(AffectEnum, ResyncEnum) {
    RequireOpen();
    if (m_editMode != adEditNone)
        Raise(adErrFeatureNotAvailable, "finish the edit first");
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

void Recordset::RebuildView() {
    m_view.clear();
    Criteria criteria;
    const bool filtered = !m_filter.empty();
    if (filtered)
        criteria = CriteriaParser(m_filter, *this).Parse();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].deleted && (!filtered || Matches(m_rows[i].values, criteria)))
            m_view.push_back(i);
    if (m_sort.empty())
        return;
    std::vector<std::pair<long, bool>> keys;  // column, descending
    std::stringstream in(m_sort);
    std::string part;
    while (std::getline(in, part, ',')) {
        std::string t = Trim(part);
        bool descending = false;
        const std::string lower = Lower(t);
        if (lower.size() > 5 && lower.ends_with(" desc")) {
            descending = true;
            t = Trim(t.substr(0, t.size() - 5));
        } else if (lower.size() > 4 && lower.ends_with(" asc")) {
            t = Trim(t.substr(0, t.size() - 4));
        }
        if (t.size() > 1 && t.front() == '[' && t.back() == ']')
            t = t.substr(1, t.size() - 2);
        keys.emplace_back(ColumnIndex(CVariant(t)), descending);
    }
    std::stable_sort(m_view.begin(), m_view.end(), [&](size_t a, size_t b) {
        for (const auto& [column, descending] : keys) {
            const auto c = static_cast<size_t>(column);
            const int r = CompareValues(m_rows[a].values[c], m_rows[b].values[c]);
            if (r != 0)
                return descending ? r > 0 : r < 0;
        }
        return false;
    });
}

// Moves to a view index (-1 before the first row, size() after the last) and drops rows
// deleted meanwhile from the view.
void Recordset::SetPos(long viewIndex) {
    const long n = static_cast<long>(m_view.size());
    const size_t target =
        viewIndex >= 0 && viewIndex < n ? m_view[static_cast<size_t>(viewIndex)] : SIZE_MAX;
    std::erase_if(m_view, [this](size_t r) { return m_rows[r].deleted; });
    if (viewIndex < 0)
        m_pos = -1;
    else if (target == SIZE_MAX)
        m_pos = static_cast<long>(m_view.size());
    else
        m_pos = static_cast<long>(std::find(m_view.begin(), m_view.end(), target) - m_view.begin());
    m_appendColumn = -1;
}

long Recordset::VisibleCount() const {
    return static_cast<long>(std::count_if(m_view.begin(), m_view.end(),
                                           [this](size_t r) { return !m_rows[r].deleted; }));
}

long Recordset::VisibleOrdinal(long viewIndex) const {
    long ordinal = 0;
    for (long i = 0; i <= viewIndex; ++i)
        if (!m_rows[m_view[static_cast<size_t>(i)]].deleted)
            ++ordinal;
    return ordinal;
}

long Recordset::ViewIndexOfOrdinal(long ordinal) const {
    long seen = 0;
    for (size_t i = 0; i < m_view.size(); ++i)
        if (!m_rows[m_view[i]].deleted && ++seen == ordinal)
            return static_cast<long>(i);
    return static_cast<long>(m_view.size());
}

long Recordset::ViewIndexOfId(long id) const {
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_rows[m_view[i]].id == id && !m_rows[m_view[i]].deleted)
            return static_cast<long>(i);
    return -1;
}

bool Recordset::AnyVisible() const {
    return std::any_of(m_view.begin(), m_view.end(),
                       [this](size_t r) { return !m_rows[r].deleted; });
}

bool Recordset::IsEOF() const {
    RequireOpen();
    return m_pos >= static_cast<long>(m_view.size()) || !AnyVisible();
}

bool Recordset::IsBOF() const {
    RequireOpen();
    return m_pos < 0 || !AnyVisible();
}

void Recordset::MoveFirst() {
    RequireOpen();
    FinishEdit();
    SetPos(VisibleCount() == 0 ? static_cast<long>(m_view.size()) : ViewIndexOfOrdinal(1));
}

void Recordset::MoveLast() {
    RequireScrollable();
    FinishEdit();
    const long count = VisibleCount();
    SetPos(count == 0 ? static_cast<long>(m_view.size()) : ViewIndexOfOrdinal(count));
}

void Recordset::MoveNext() {
    Move(1, CVariant());
}

void Recordset::MovePrevious() {
    RequireScrollable();
    Move(-1, CVariant());
}

void Recordset::Move(long count, const CVariant& start) {
    RequireOpen();
    const long n = static_cast<long>(m_view.size());
    long i = m_pos;
    if (start.vt == VT_R8) {
        RequireScrollable();
        i = ViewIndexOfId(static_cast<long>(start.dblVal));
        if (i < 0)
            Raise(adErrInvalidArgument, "no row has this bookmark");
    } else if (start.vt == VT_I4 && start.intVal == adBookmarkFirst) {
        i = ViewIndexOfOrdinal(1);
    } else if (start.vt == VT_I4 && start.intVal == adBookmarkLast) {
        RequireScrollable();
        i = ViewIndexOfOrdinal(VisibleCount());
    } else if (!(start.vt == VT_EMPTY || start.vt == VT_ERROR ||
                 (start.vt == VT_I4 && start.intVal == adBookmarkCurrent))) {
        Raise(adErrInvalidArgument, "not a bookmark");
    } else if ((m_pos >= n && count > 0) || (m_pos < 0 && count < 0) ||
               (VisibleCount() == 0 && count != 0)) {
        Raise(adErrNoCurrentRecord, "the position is before the first or after the last row");
    }
    if (count < 0 && m_cursor == adOpenForwardOnly)
        Raise(adErrFeatureNotAvailable, "a forward-only recordset cannot move back");
    FinishEdit();
    const long step = count < 0 ? -1 : 1;
    // From before the first row (or after the last) the first step lands on the first (last).
    unsigned long left =
        count < 0 ? 0UL - static_cast<unsigned long>(count) : static_cast<unsigned long>(count);
    for (; left > 0; --left) {
        i += step;
        while (i >= 0 && i < n && m_rows[m_view[static_cast<size_t>(i)]].deleted)
            i += step;
        if (i < 0 || i >= n)
            break;
    }
    SetPos(std::clamp(i, -1L, n));
}

long Recordset::GetAbsolutePosition() const {
    RequireOpen();
    if (m_cursor == adOpenForwardOnly)
        return adPosUnknown;
    if (m_pos < 0)
        return adPosBOF;
    if (m_pos >= static_cast<long>(m_view.size()) || VisibleCount() == 0)
        return adPosEOF;
    if (m_rows[m_view[static_cast<size_t>(m_pos)]].deleted)
        return adPosUnknown;
    return VisibleOrdinal(m_pos);
}

void Recordset::SetAbsolutePosition(long position) {
    RequireScrollable();
    if (position < 1 || position > VisibleCount())
        Raise(adErrInvalidArgument, "no row at this position");
    FinishEdit();
    SetPos(ViewIndexOfOrdinal(position));
}

long Recordset::GetRecordCount() const {
    RequireOpen();
    if (m_cursor == adOpenForwardOnly)
        return -1;  // a forward-only cursor does not know its count
    return VisibleCount();
}

long Recordset::GetPageCount() const {
    RequireOpen();
    if (m_cursor == adOpenForwardOnly)
        return -1;
    return (VisibleCount() + kPageSize - 1) / kPageSize;
}

long Recordset::GetPageSize() const {
    CheckFault();
    return kPageSize;
}

long Recordset::GetAbsolutePage() const {
    const long position = GetAbsolutePosition();
    return position < 0 ? position : (position - 1) / kPageSize + 1;
}

void Recordset::SetAbsolutePage(long page) {
    RequireScrollable();
    if (page < 1 || page > GetPageCount())
        Raise(adErrInvalidArgument, "no such page");
    SetAbsolutePosition((page - 1) * kPageSize + 1);
}

long Recordset::GetStatus() const {
    RequireOpen();
    if (m_pos < 0 || m_pos >= static_cast<long>(m_view.size()))
        Raise(adErrNoCurrentRecord, "there is no current row");
    const Row& r = m_rows[m_view[static_cast<size_t>(m_pos)]];
    return r.deleted ? static_cast<long>(adRecDeleted) : r.status;
}

const Column& Recordset::ColumnAt(long index) const {
    RequireOpen();
    if (index < 0 || index >= static_cast<long>(m_columns.size()))
        Raise(adErrItemNotFound, "no column at this index");
    return m_columns[static_cast<size_t>(index)];
}

long Recordset::ColumnCount() const {
    CheckFault();
    return m_state == adStateClosed ? 0 : static_cast<long>(m_columns.size());
}

long Recordset::ColumnIndex(const CVariant& column) const {
    RequireOpen();
    if (column.vt == VT_BSTR) {
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (IEquals(m_columns[i].name, column.strVal))
                return static_cast<long>(i);
        Raise(adErrItemNotFound, "no column named " + column.strVal);
    }
    if (!IsIntegerKind(column.vt) || column.vt == VT_BOOL)
        Raise(adErrInvalidArgument, "a column is given by its index or its name");
    const std::int64_t i = IntegerValue(column);
    if (i < 0 || i >= static_cast<std::int64_t>(m_columns.size()))
        Raise(adErrItemNotFound, "no column at this index");
    return static_cast<long>(i);
}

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

void Recordset::PutCollect(const CVariant& column, const CVariant& value) {
    const long index = ColumnIndex(column);
    if (m_lock == adLockReadOnly)
        Raise(adErrFeatureNotAvailable, "the recordset is read-only");
    const Column& c = m_columns[static_cast<size_t>(index)];
    const CVariant coerced = c.type == adEmpty ? value : CoerceTo(c.type, value);
    if (m_editMode == adEditNone) {
        m_edit = CurrentRow().values;
        m_touched.assign(m_columns.size(), false);
        m_editMode = adEditInProgress;
    }
    m_edit[static_cast<size_t>(index)] = coerced;
    m_touched[static_cast<size_t>(index)] = true;
    m_appendColumn = -1;
}

EditModeEnum Recordset::GetEditMode() const {
    RequireOpen();
    return m_editMode;
}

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

void Recordset::FinishEdit() {
    if (m_editMode != adEditNone)
        Update();
}

void Recordset::AddNew() {
    RequireOpen();
    if (m_lock == adLockReadOnly)
        Raise(adErrFeatureNotAvailable, "the recordset is read-only");
    FinishEdit();
    m_edit.assign(m_columns.size(), CVariant::Null());
    m_touched.assign(m_columns.size(), false);
    m_editMode = adEditAdd;
}

// Writes one row to the base table: the caller holds the savepoint. The row's values and
// stored values are read back from the table afterwards, so defaults and the table's own
// conversions show.
void Recordset::WriteRow(Row& row, bool isNew) {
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
            RaiseWrite(conn, "the row was changed or deleted since it was read");
        else
            conn.RaiseDb("cannot find the row");
        rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW)
            RaiseWrite(conn, "the row cannot be told apart from another row of the table");
        if (rc != SQLITE_DONE)
            conn.RaiseDb("cannot find the row");
    }
    if (row.deleted) {
        Statement st = PrepareOne(conn, "DELETE FROM " + table + " WHERE rowid = ?1");
        sqlite3_bind_int64(st.get(), 1, rowid);
        StepToEnd(conn, st.get());
        return;
    }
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
    std::string names;
    for (size_t i = 0; i < m_columns.size(); ++i)
        names += (i ? ", " : "") + Quote(m_columns[i].origin);
    Statement st = PrepareOne(conn, "SELECT " + names + " FROM " + table + " WHERE rowid = ?1");
    sqlite3_bind_int64(st.get(), 1, rowid);
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        conn.RaiseDb("cannot read the written row back");
    for (size_t i = 0; i < m_columns.size(); ++i) {
        row.stored[i] = StoredValue(st.get(), static_cast<int>(i));
        row.values[i] = ValueOf(m_columns[i].type, row.stored[i]);
    }
}

// Writes rows (new, changed or deleted) in one savepoint: all of them or none. The rows in
// memory change only when every write succeeded.
void Recordset::WriteRows(const std::vector<size_t>& rowIndexes) {
    if (!m_connection)
        return;  // a loaded recordset lives in memory only
    if (m_table.empty())
        RaiseWrite(*m_connection, "the recordset's columns do not come from one table");
    sqlite3* db = m_connection->Db();
    if (sqlite3_exec(db, "SAVEPOINT ado_write", nullptr, nullptr, nullptr) != SQLITE_OK)
        m_connection->RaiseDb("cannot begin writing");
    std::vector<Row> written;
    try {
        for (size_t r : rowIndexes) {
            Row copy = m_rows[r];
            copy.stored.resize(m_columns.size(), CVariant::Null());
            WriteRow(copy, copy.status == adRecNew);
            written.push_back(std::move(copy));
        }
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO ado_write; RELEASE ado_write", nullptr, nullptr, nullptr);
        throw;
    }
    if (sqlite3_exec(db, "RELEASE ado_write", nullptr, nullptr, nullptr) != SQLITE_OK) {
        try {
            m_connection->RaiseDb("cannot finish writing");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK TO ado_write; RELEASE ado_write", nullptr, nullptr, nullptr);
            throw;
        }
    }
    for (size_t k = 0; k < rowIndexes.size(); ++k) {
        Row& r = m_rows[rowIndexes[k]];
        r = std::move(written[k]);
        r.status = adRecUnmodified;
        r.pending = false;
        r.changed.clear();
        r.original.clear();
    }
}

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
    if (!batch && !m_connection) {
        done.pending = false;
        done.status = adRecUnmodified;
    }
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
        Raise(adErrFeatureNotAvailable, "the recordset is read-only");
    std::vector<size_t> targets;
    if (affect == adAffectCurrent) {
        CurrentRow();
        targets.push_back(m_view[static_cast<size_t>(m_pos)]);
    } else {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (!m_rows[i].deleted && (affect == adAffectAll ||
                                       std::find(m_view.begin(), m_view.end(), i) != m_view.end()))
                targets.push_back(i);
    }
    ClearEdit();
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
    for (Row& r : m_rows) {
        if (!r.pending && !(r.status == adRecNew && r.deleted))
            continue;
        if (r.status == adRecNew) {
            r.deleted = true;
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
    const long ordinal =
        m_pos >= 0 && m_pos < static_cast<long>(m_view.size()) ? VisibleOrdinal(m_pos) : 1;
    RebuildView();
    SetPos(ordinal > 0 && ordinal <= VisibleCount() ? ViewIndexOfOrdinal(ordinal) : 0);
}

HRESULT Recordset::Cancel() {
    CheckFault();
    return S_OK;  // nothing runs asynchronously
}

void Recordset::Find(const std::string& criteria, long skip, SearchDirectionEnum direction,
                     const CVariant& start) {
    RequireOpen();
    if (direction == adSearchBackward && m_cursor == adOpenForwardOnly)
        Raise(adErrFeatureNotAvailable, "a forward-only recordset cannot search back");
    const Criteria c = CriteriaParser(criteria, *this).Parse();
    FinishEdit();
    const long n = static_cast<long>(m_view.size());
    long i = m_pos;
    if (start.vt == VT_R8) {
        i = ViewIndexOfId(static_cast<long>(start.dblVal));
        if (i < 0)
            Raise(adErrInvalidArgument, "no row has this bookmark");
    } else if (start.vt == VT_I4 && start.intVal == adBookmarkFirst) {
        i = ViewIndexOfOrdinal(1);
    } else if (start.vt == VT_I4 && start.intVal == adBookmarkLast) {
        i = ViewIndexOfOrdinal(VisibleCount());
    }
    const long step = direction == adSearchBackward ? -1 : 1;
    i += step * skip;
    if (step > 0 && i < 0)
        i = 0;
    if (step < 0 && i >= n)
        i = n - 1;
    for (; i >= 0 && i < n; i += step) {
        const Row& r = m_rows[m_view[static_cast<size_t>(i)]];
        if (!r.deleted && Matches(r.values, c)) {
            SetPos(i);
            return;
        }
    }
    SetPos(step > 0 ? n : -1);
}

void Recordset::SetFilter(const CVariant& filter) {
    RequireOpen();
    std::string text;
    if (filter.vt == VT_BSTR)
        text = Trim(filter.strVal);
    else if (!(filter.vt == VT_I4 && filter.intVal == 0) && !filter.IsNullOrEmpty())
        Raise(adErrInvalidArgument, "not a filter");
    if (!text.empty())
        CriteriaParser(text, *this).Parse();  // refuses a filter that cannot be read
    FinishEdit();
    m_filter = text;
    RebuildView();
    SetPos(0);
}

void Recordset::SetSort(const std::string& sort) {
    RequireOpen();
    const std::string old = m_sort;
    m_sort = Trim(sort);
    try {
        FinishEdit();
        RebuildView();
    } catch (...) {
        m_sort = old;
        RebuildView();
        throw;
    }
    SetPos(0);
}

CVariant Recordset::GetBookmark() const {
    RequireScrollable();
    return CVariant::OfDouble(VT_R8, static_cast<double>(CurrentRow().id));
}

void Recordset::SetBookmark(const CVariant& bookmark) {
    RequireScrollable();
    if (bookmark.vt != VT_R8)
        Raise(adErrInvalidArgument, "not a bookmark");
    const long i = ViewIndexOfId(static_cast<long>(bookmark.dblVal));
    if (i < 0)
        Raise(adErrInvalidArgument, "no row has this bookmark");
    FinishEdit();
    SetPos(i);
}

RecordsetPtr Recordset::Clone(LockTypeEnum lock) const {
    RequireOpen();
    auto copy = std::make_shared<Recordset>(*this);
    copy->ClearEdit();
    if (lock != adLockUnspecified)
        copy->m_lock = lock;
    copy->SetPos(0);
    return copy;
}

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
void Recordset::SetCursorLocation(CursorLocationEnum location) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "the recordset is open");
    if (location != adUseServer && location != adUseClient)
        Raise(adErrInvalidArgument, "not a cursor location");
    m_location = location;
}
CursorTypeEnum Recordset::GetCursorType() const {
    CheckFault();
    return m_cursor;
}
void Recordset::SetCursorType(CursorTypeEnum type) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "the recordset is open");
    m_cursor = type;
}
long Recordset::GetMaxRecords() const {
    CheckFault();
    return m_maxRecords;
}
void Recordset::SetMaxRecords(long count) {
    CheckFault();
    if (m_state != adStateClosed)
        Raise(adErrObjectOpen, "the recordset is open");
    if (count < 0)
        Raise(adErrInvalidArgument, "a row limit cannot be negative");
    m_maxRecords = count;
}
void Recordset::SetCacheSize(long size) {
    CheckFault();
    if (size < 1)
        Raise(adErrInvalidArgument, "the cache holds at least one row");
}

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

void Recordset::AppendChunk(long index, const CVariant& data) {
    const Column& c = ColumnAt(index);
    if (!(c.attributes & adFldLong))
        Raise(adErrFeatureNotAvailable, "the column holds no long data");
    if (m_lock == adLockReadOnly)
        Raise(adErrFeatureNotAvailable, "the recordset is read-only");
    const CVariant chunk = CoerceTo(c.type, data);
    const long keep = m_appendColumn;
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

CVariant Recordset::GetChunk(long index, long length, long& rowId, size_t& offset) {
    const Column& c = ColumnAt(index);
    if (!(c.attributes & adFldLong))
        Raise(adErrFeatureNotAvailable, "the column holds no long data");
    if (length < 0)
        Raise(adErrInvalidArgument, "a chunk length cannot be negative");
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

FieldsPtr Recordset::GetFields() {
    CheckFault();
    return std::make_shared<Fields>(shared_from_this());
}

// Recordset file, written by Save and read by Load. UTF-8 text, lines ending in LF:
//   LARKSPAN RECORDSET 1
//   format <n>                   the persistence format asked for (0 or 1; both write this)
//   columns <count>
//   <name> TAB <type> TAB <defined size> TAB <attributes>     one line per column; the type
//                                is the data type code, the name escaped as below
//   rows <count>
//   <value> TAB <value> ...      one line per row, a value per column
//   end
// A value is "<variant type>:<payload>": nothing after the colon for null (1) and empty (0);
// the text for texts, with backslash, tab, LF and CR written as \\ \t \n \r; lower-case hex
// digits for byte arrays; the shortest round-trip decimal form for VT_R4, VT_R8, VT_DATE and
// VT_DECIMAL; the decimal integer of the stored bits for every other type (booleans -1 or
// 0, currency in units of 1/10000). Rows deleted from the recordset are not written.
void Recordset::Save(const std::string& destination, PersistFormatEnum format) {
    RequireOpen();
    namespace fs = std::filesystem;
    std::string path = destination;
    if (path.empty())
        path = m_persistPath;
    if (path.empty())
        Raise(adErrInvalidArgument, "no file to save to");
    FinishEdit();
    std::ostringstream out;
    out << "LARKSPAN RECORDSET 1\nformat " << static_cast<int>(format) << "\ncolumns "
        << m_columns.size() << "\n";
    for (const Column& c : m_columns)
        out << EscapeField(c.name) << '\t' << static_cast<int>(c.type) << '\t' << c.definedSize
            << '\t' << c.attributes << '\n';
    out << "rows " << VisibleCount() << "\n";
    for (size_t r : m_view) {
        if (m_rows[r].deleted)
            continue;
        for (size_t i = 0; i < m_columns.size(); ++i)
            out << (i ? "\t" : "") << EncodeValue(m_rows[r].values[i]);
        out << '\n';
    }
    out << "end\n";
    // Written beside the target and renamed over it: an existing file is replaced whole, and
    // a save that fails leaves it as it was.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        file.close();
        if (!file) {
            std::error_code ec;
            fs::remove(temp, ec);
            Raise(adErrProvider, "cannot write " + path);
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        Raise(adErrProvider, "cannot write " + path);
    }
    m_persistPath = path;
}

void Recordset::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Raise(adErrProvider, "cannot open " + path);
    auto bad = [&path]() { Raise(adErrProvider, path + " is not a saved recordset"); };
    std::string line;
    long count = 0;
    auto header = [&](const char* word) {
        if (!std::getline(file, line) || line.rfind(word, 0) != 0)
            bad();
        const std::string number = line.substr(std::char_traits<char>::length(word));
        auto r = std::from_chars(number.data(), number.data() + number.size(), count);
        if (r.ec != std::errc() || r.ptr != number.data() + number.size() || count < 0)
            bad();
    };
    if (!std::getline(file, line) || line != "LARKSPAN RECORDSET 1")
        bad();
    header("format ");
    header("columns ");
    // The counts are only believed as far as the lines are there: a damaged count ends the
    // load at the end of the file instead of sizing memory from it.
    std::vector<Column> columns;
    for (long k = 0; k < count; ++k) {
        if (!std::getline(file, line))
            bad();
        Column& c = columns.emplace_back();
        const auto f = SplitTabs(line);
        long type = 0;
        if (f.size() != 4 || !UnescapeField(f[0], c.name) ||
            std::from_chars(f[1].data(), f[1].data() + f[1].size(), type).ec != std::errc() ||
            std::from_chars(f[2].data(), f[2].data() + f[2].size(), c.definedSize).ec !=
                std::errc() ||
            std::from_chars(f[3].data(), f[3].data() + f[3].size(), c.attributes).ec != std::errc())
            bad();
        static const long kKnown[] = {
            adEmpty,           adSmallInt,         adInteger,      adSingle,
            adDouble,          adCurrency,         adDate,         adBSTR,
            adBoolean,         adVariant,          adDecimal,      adTinyInt,
            adUnsignedTinyInt, adUnsignedSmallInt, adUnsignedInt,  adBigInt,
            adNumeric,         adVarChar,          adLongVarChar,  adVarWChar,
            adLongVarWChar,    adVarBinary,        adLongVarBinary};
        if (std::find(std::begin(kKnown), std::end(kKnown), type) == std::end(kKnown))
            bad();
        c.type = static_cast<DataTypeEnum>(type);
    }
    header("rows ");
    std::vector<Row> rows;
    long id = 1;
    for (long k = 0; k < count; ++k) {
        if (!std::getline(file, line))
            bad();
        Row& r = rows.emplace_back();
        const auto f = SplitTabs(line);
        if (f.size() != std::max<size_t>(columns.size(), 1) || (columns.empty() && !line.empty()))
            bad();
        for (size_t i = 0; i < columns.size(); ++i) {
            CVariant v;
            if (!DecodeValue(f[i], v))
                bad();
            r.values.push_back(v);
        }
        r.stored.assign(columns.size(), CVariant::Null());
        r.id = id++;
    }
    if (!std::getline(file, line) || line != "end")
        bad();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_nextId = id;
    m_persistPath = path;
    m_filter.clear();
    m_sort.clear();
    m_state = adStateOpen;
    RebuildView();
    SetPos(0);
}

// ---- Record binding ------------------------------------------------------------------------
std::shared_ptr<RecordBinding> Recordset::QueryRecordBinding() {
    CheckFault();
    return std::make_shared<RecordBinding>(shared_from_this());
}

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

void RecordBinding::Update(CADORecordBinding&) {
    try {
        m_recordset->Update();
    } catch (...) {
        m_recordset->CancelUpdate();
        throw;
    }
}

// ---- Fields --------------------------------------------------------------------------------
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

// ---- Parameters and commands ---------------------------------------------------------------
void Parameter::Touch() const {
    CheckFault();
}

long Parameters::Count() const {
    CheckFault();
    return static_cast<long>(m_items.size());
}

ParameterPtr Parameters::Item(const CVariant& index) const {
    CheckFault();
    if (index.vt == VT_BSTR) {
        for (const auto& p : m_items)
            if (IEquals(p->Name, index.strVal))
                return p;
        Raise(adErrItemNotFound, "no parameter named " + index.strVal);
    }
    if (!IsIntegerKind(index.vt))
        Raise(adErrInvalidArgument, "a parameter is given by its index or its name");
    const std::int64_t i = IntegerValue(index);
    if (i < 0 || i >= static_cast<std::int64_t>(m_items.size()))
        Raise(adErrItemNotFound, "no parameter at this index");
    return m_items[static_cast<size_t>(i)];
}

void Parameters::Append(const ParameterPtr& parameter) {
    CheckFault();
    if (!parameter)
        Raise(E_POINTER, "no parameter");
    m_items.push_back(parameter);
}

void Command::SetActiveConnection(const ConnectionPtr& connection) {
    CheckFault();
    if (!connection || connection->State() != adStateOpen)
        Raise(adErrInvalidConnection, "the connection is closed");
    m_connection = connection;
}
void Command::SetCommandText(const std::string& text) {
    CheckFault();
    m_text = text;
}
std::string Command::GetCommandText() const {
    CheckFault();
    return m_text;
}
void Command::SetCommandType(CommandTypeEnum type) {
    CheckFault();
    m_type = type;
}
CommandTypeEnum Command::GetCommandType() const {
    CheckFault();
    return m_type;
}
void Command::SetCommandTimeout(long seconds) {
    CheckFault();
    if (seconds < 0)
        Raise(adErrInvalidArgument, "a time-out cannot be negative");
    m_timeout = seconds;
}
long Command::State() const {
    CheckFault();
    return adStateClosed;  // a statement has run to its end when Execute returns
}
HRESULT Command::Cancel() {
    CheckFault();
    return S_OK;
}
ParametersPtr Command::GetParameters() const {
    CheckFault();
    return m_parameters;
}

ParameterPtr Command::CreateParameter(const std::string& name, DataTypeEnum type,
                                      ParameterDirectionEnum direction, long size,
                                      const CVariant& value) const {
    CheckFault();
    auto p = std::make_shared<Parameter>();
    p->Name = name;
    p->Type = type;
    p->Direction = direction;
    p->Size = size;
    p->Value = value;
    return p;
}

RecordsetPtr Command::Execute(long options) {
    CheckFault();
    if (!m_connection)
        Raise(adErrInvalidConnection, "the command has no connection");
    m_connection->Db();
    if (m_text.empty())
        Raise(adErrProvider, "the command has no text");
    if (options == adCmdUnspecified)
        options = 0;  // the command's own type decides
    const bool table = m_type == adCmdTable || m_type == adCmdTableDirect ||
                       (options & (adCmdTable | adCmdTableDirect));
    if (m_type == adCmdStoredProc || (options & adCmdStoredProc))
        Raise(adErrFeatureNotAvailable, "stored procedures are not available");
    const std::string sql =
        table ? "SELECT * FROM " + QuoteKnownTable(*m_connection, m_text) : m_text;
    Statement st = PrepareOne(*m_connection, sql);
    std::vector<ParameterPtr> inputs;
    for (const auto& p : m_parameters->m_items)
        if (p->Direction == adParamInput || p->Direction == adParamInputOutput ||
            p->Direction == adParamUnknown)
            inputs.push_back(p);
    const int wanted = sqlite3_bind_parameter_count(st.get());
    if (wanted > static_cast<int>(inputs.size()))
        Raise(adErrProvider, "no value given for one or more parameters");
    for (int i = 0; i < wanted; ++i) {
        const Parameter& p = *inputs[static_cast<size_t>(i)];
        Bind(st.get(), i + 1, p.Type == adEmpty ? p.Value : CoerceTo(p.Type, p.Value));
    }
    auto rs = std::make_shared<Recordset>();
    rs->OpenResult(st.get(), m_connection, m_text, table ? adCmdTable : adCmdText);
    return rs;
}

}  // namespace adodb
