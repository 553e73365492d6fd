// The criteria of Find and Filter ("column op value" joined by AND and OR) and the order of
// values for Sort.
#include "ado/AdoProviderInternal.h"

namespace adodb {
namespace {

// Scans m_t with the cursor m_i and builds the criteria in OR-of-AND form: each entry of anyOf is
// one AND group. Column names are resolved through m_rs.ColumnIndex while parsing, so an unknown
// column fails at once.
class CriteriaParser {
  public:
    CriteriaParser(const std::string& text, const Recordset& rs) : m_t(text), m_rs(rs) {}

    // AND binds tighter than OR and there are no parentheses. "A = 1 AND B > 2 OR C = 'x'" gives
    // the groups [A=1, B>2] and [C='x'].
    Criteria Parse() {
        Criteria c;
        c.anyOf.emplace_back();
        for (;;) {
            c.anyOf.back().push_back(ParseClause());
            SkipBlanks();
            if (m_i >= m_t.size())
                break;
            // Any word between clauses other than AND or OR, in any case, rejects the whole text.
            const std::string word = Lower(Word());
            if (word == "or")
                c.anyOf.emplace_back();
            else if (word != "and")
                Fail();
        }
        return c;
    }

  private:
    [[noreturn]] void Fail() const { Raise(adErrInvalidArgument, "条件 " + m_t + " 无法识别"); }
    void SkipBlanks() {
        while (m_i < m_t.size() && (m_t[m_i] == ' ' || m_t[m_i] == '\t'))
            ++m_i;
    }
    // Stops at a blank or at one of =<>, so "A=1" splits into "A" and the operator. It can return
    // an empty word.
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
        // A bracketed name may hold blanks and operator signs; it ends at the first ']'.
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
        // The two-character operators are tried first, so "<=" is not read as "<" followed by "=".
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
        // In a quoted literal a doubled quote stands for one quote, so 'O''Brien' gives O'Brien. A
        // missing closing quote fails.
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
            // A bare word must be NULL (in any case) or a number that ParseNumber accepts.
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

// Compares without regard to case; '*' and '%' match any run of characters, and every other
// character matches only itself. After a mismatch, the last star is made to cover one more
// character and matching resumes. "abxbd" against "a*bd" first fails at "bx", then succeeds with
// the star covering "bx".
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

// Any operator other than the five tested falls through to ">=".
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

// A NULL literal works only with "=" and "<>", and any other operator gives false. Against any
// other literal, a Null value never matches. Text against text compares without regard to case. A
// text literal against a date value is read as a date, and against another number as a number. A
// number literal against a text value reads that text as a date or a number, and gives false when
// the text does not parse.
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

}  // namespace

Criteria ParseCriteria(const std::string& text, const Recordset& rs) {
    return CriteriaParser(text, rs).Parse();
}

// True when every clause of at least one group holds. Criteria with no groups match nothing. Each
// clause indexes values by its column number.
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

// Orders values for Sort. Nulls come first (Null against a value gives -1, two Nulls give 0),
// numbers come before text, and numbers compare by value.
int CompareValues(const CVariant& a, const CVariant& b) {
    if (a.IsNullOrEmpty() || b.IsNullOrEmpty())
        return (b.IsNullOrEmpty() ? 0 : -1) + (a.IsNullOrEmpty() ? 0 : 1);
    double x = 0, y = 0;
    const bool na = AsNumber(a, x), nb = AsNumber(b, y);
    if (na && nb)
        return x < y ? -1 : x > y ? 1 : 0;
    if (na != nb)
        return na ? -1 : 1;
    // Text compares without regard to case first. Only equal-looking text is then ordered byte by
    // byte, so "A" sorts before "a".
    const std::string la = Lower(a.strVal), lb = Lower(b.strVal);
    if (la != lb)
        return la < lb ? -1 : 1;
    return a.strVal < b.strVal ? -1 : a.strVal > b.strVal ? 1 : 0;
}

}  // namespace adodb
