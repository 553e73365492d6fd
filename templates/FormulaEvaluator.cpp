#include "templates/FormulaEvaluator.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "templates/Saturate.h"

namespace templates {
namespace {

// The function names in the order the scanner compares them.
constexpr std::string_view kFunctions[] = {"ABS",  "ATAN", "COS",   "EXP", "LN",   "ROUND", "SIN",
                                           "SQRT", "SQR",  "TRUNC", "NOT", "BOOL", "SGN"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsOperandState(std::uint8_t state) {
    switch (state) {
        case 0:
        case 9:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 20:
        case 40:
            return true;
        default:
            return false;
    }
}

// Decimal conversion as the C run-time's atof does it, whatever the process locale: an
// overflow gives ±infinity, an underflow 0 or a subnormal.
double DecimalValue(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

constexpr std::uint8_t kNoState = 0xFF;

}  // namespace

CFormulaEvaluator::CFormulaEvaluator(std::string_view formula) : m_strFormula(formula) {}

int CFormulaEvaluator::Round(double x) {
    return SaturatingInt32(RoundHalfUp(x));
}

bool CFormulaEvaluator::MatchKeyword(std::string_view keyword, std::size_t length) const {
    return length == keyword.size() && m_strFormula.compare(m_nPosition, length, keyword) == 0;
}

bool CFormulaEvaluator::FindVariable(std::string_view name, double& value) const {
    for (const Variable& v : m_variables) {
        if (v.name.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = Upper(v.name[i]) == Upper(name[i]);
        if (same) {
            value = v.value;
            return true;
        }
    }
    return false;
}

bool CFormulaEvaluator::ReadVariable(std::string_view name) {
    double value = 0.0;
    if (!FindVariable(name, value))
        return false;
    m_current.m_dValue = value;
    return true;
}

int CFormulaEvaluator::NextToken() {
    std::string& f = m_strFormula;
    const std::size_t n = f.size();
    while (m_nPosition < n && f[m_nPosition] == ' ')
        ++m_nPosition;
    if (m_nPosition >= n) {
        m_nTokenLength = 0;
        return kTokenEnd;
    }
    // Upper-case in place, one character at a time as the scan reaches it.
    auto at = [&f](std::size_t i) {
        f[i] = Upper(f[i]);
        return f[i];
    };
    const char c = at(m_nPosition);

    if (c == '!') {
        m_nTokenLength = 0;  // the position stays on it
        return kTokenBang;
    }

    if (IsDigit(c) || c == '.') {
        const std::size_t start = m_nPosition;
        std::size_t i = start;
        bool dot = false;
        while (i < n) {
            const char d = at(i);
            if (IsDigit(d)) {
                ++i;
            } else if (d == '.' && !dot) {
                dot = true;
                ++i;
            } else {
                break;
            }
        }
        if (i - start == 1 && f[start] == '.') {
            m_nPosition = i;
            m_nTokenLength = 1;
            return kTokenBad;
        }
        if (i < n && at(i) == 'E') {
            ++i;
            if (i < n && (f[i] == '+' || f[i] == '-'))
                ++i;
            // At most four exponent digits: a fifth is the start of the next token.
            for (int digits = 0; digits < 4 && i < n && IsDigit(f[i]); ++digits)
                ++i;
        }
        std::string text = f.substr(start, i - start);
        if (text.front() == '.')
            text.insert(text.begin(), '0');
        m_current.m_dValue = DecimalValue(text);
        m_nTokenLength = i - start;
        m_nPosition = i;
        return kTokenNumber;
    }

    if (IsLetter(c)) {
        std::size_t i = m_nPosition;
        while (i < n) {
            const char d = at(i);
            if (IsLetter(d) || IsDigit(d) || d == '_')
                ++i;
            else
                break;
        }
        const std::size_t length = i - m_nPosition;
        int token = kTokenBad;
        for (std::string_view name : kFunctions) {
            if (MatchKeyword(name, length)) {
                m_current.m_strFunction = std::string(name);
                token = kTokenFunction;
                break;
            }
        }
        if (token == kTokenBad && MatchKeyword("MOD", length))
            token = kTokenMod;
        if (token == kTokenBad && ReadVariable(std::string_view(f).substr(m_nPosition, length)))
            token = kTokenNumber;
        m_nTokenLength = length;
        m_nPosition = i;  // an unknown name has been passed over
        return token;
    }

    switch (c) {
        case '+':
            m_nTokenLength = 1;
            ++m_nPosition;
            return kTokenPlus;
        case '-':
            m_nTokenLength = 1;
            ++m_nPosition;
            return kTokenMinus;
        case '*':
            m_nTokenLength = 1;
            ++m_nPosition;
            return kTokenTimes;
        case '/':
            m_nTokenLength = 1;
            ++m_nPosition;
            return kTokenDivide;
        case '^':
            m_nTokenLength = 1;
            ++m_nPosition;
            return kTokenPower;
        case '(':
            m_nTokenLength = 1;
            ++m_nPosition;
            return kTokenOpen;
        case ')':
            m_nTokenLength = 1;
            ++m_nPosition;
            return kTokenClose;
        default:
            m_nTokenLength = 0;
            return kTokenBad;
    }
}

void CFormulaEvaluator::Push(const FormulaStackItem& item) {
    if (m_nTop + 1 >= kStackSize) {
        SetSyntaxError(kStackFull);
        return;
    }
    m_stack[++m_nTop] = item;
}

bool CFormulaEvaluator::Pop(FormulaStackItem& item) {
    if (m_nTop < 0)
        return false;
    item = m_stack[m_nTop--];
    return true;
}

void CFormulaEvaluator::Shift(std::uint8_t state) {
    m_current.m_nState = state;
    Push(m_current);
    m_nToken = NextToken();
}

void CFormulaEvaluator::SetMathError(const char* what) {
    m_nErrorFlag = 1;
    if (m_strErrorText.empty())
        m_strErrorText = what;
}

void CFormulaEvaluator::SetSyntaxError(int word) {
    m_nErrorWord = word;
    m_nPosition -= std::min(m_nPosition, m_nTokenLength);
    if (!m_strErrorText.empty())
        return;
    const std::string at = "第" + std::to_string(m_nPosition + 1) + "个字符处";
    switch (word) {
        case kStackFull:
            m_strErrorText = "公式嵌套过深";
            break;
        case kOperandExpected:
            m_strErrorText = at + "应为数或函数";
            break;
        case kOperatorExpected:
            m_strErrorText = at + "应为运算符或公式结束";
            break;
        case kOpenExpected:
            m_strErrorText = at + "函数名后应为\"(\"";
            break;
        default:
            m_strErrorText = at + "应为\")\"或运算符";
            break;
    }
}

double CFormulaEvaluator::ApplyFunction(const std::string& name, double v) {
    auto outOfRange = [&]() {
        SetMathError(("函数" + name + "的自变量超出范围").c_str());
        return m_current.m_dValue;
    };
    if (name == "ABS")
        return std::fabs(v);
    if (name == "ATAN")
        return std::atan(v);
    if (name == "COS" || name == "SIN") {
        if (v < -9e18 || v > 9e18)
            return outOfRange();
        return name == "COS" ? std::cos(v) : std::sin(v);
    }
    if (name == "EXP") {
        if (v < -11356 || v > 11356)
            return outOfRange();
        return std::exp(v);
    }
    if (name == "LN") {
        if (v <= 0)
            return outOfRange();
        return std::log(v);
    }
    if (name == "ROUND") {
        if (v < -1e9 || v > 1e9)
            return outOfRange();
        return Round(v);
    }
    if (name == "SQRT") {
        if (v < 0)
            return outOfRange();
        return std::sqrt(v);
    }
    if (name == "SQR") {
        // A negative argument has no root either: an error, as for SQRT.
        if (v < -1e246 || v > 1e246 || v < 0)
            return outOfRange();
        return std::sqrt(v);
    }
    if (name == "TRUNC") {
        if (v < -1e9 || v > 1e9)
            return outOfRange();
        return std::trunc(v);
    }
    if (name == "NOT")
        return (v > -0.001 && v < 0.001) ? 1.0 : 0.0;
    if (name == "BOOL")
        return (v > -0.001 && v < 0.001) ? 0.0 : 1.0;
    if (name == "SGN")
        return v > 0 ? 1.0 : 0.0;  // 0 for negative values too
    // A non-function token shifted after a unary minus with no function matched before.
    return v;
}

std::uint8_t CFormulaEvaluator::GotoState(int production) const {
    if (m_nTop < 0)
        return kNoState;
    const std::uint8_t s = m_stack[m_nTop].m_nState;
    switch (production) {
        case 1:
        case 2:
        case 3:
            return s == 0 ? 1 : s == 9 ? 19 : s == 20 ? 28 : kNoState;
        case 4:
        case 5:
        case 6:
            return (s == 0 || s == 9 || s == 20) ? 2 : s == 12 ? 21 : s == 13 ? 22 : kNoState;
        case 7:
        case 8:
        case 100:
            switch (s) {
                case 0:
                case 9:
                case 12:
                case 13:
                case 20:
                    return 3;
                case 14:
                    return 23;
                case 15:
                    return 24;
                case 16:
                    return 25;
                case 40:
                    return 80;
                default:
                    return kNoState;
            }
        case 9:
        case 10:
            return IsOperandState(s) ? 4 : kNoState;
        case 11:
        case 12:
            return s == 5 ? 17 : IsOperandState(s) ? 6 : kNoState;
        case 13:
        case 14:
        case 15:
        case 16:
            return (s == 5 || IsOperandState(s)) ? 8 : kNoState;
        default:
            return kNoState;
    }
}

void CFormulaEvaluator::Reduce(int production) {
    int count = 1;
    switch (production) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 7:
        case 100:
        case 14:
            count = 3;
            break;
        case 9:
            count = 2;
            break;
        case 16:
            count = 4;
            break;
        default:
            count = 1;
            break;
    }
    // popped[0] is the top entry, popped[count - 1] the deepest.
    FormulaStackItem popped[4];
    for (int i = 0; i < count; ++i) {
        if (!Pop(popped[i])) {
            SetSyntaxError(kOperatorExpected);  // cannot happen with the tables above
            return;
        }
    }
    const double x = popped[count - 1].m_dValue;  // left operand of a binary production
    const double y = popped[0].m_dValue;          // right operand
    double value = m_current.m_dValue;  // kept as it was when the reduction has a math error
    switch (production) {
        case 1:
            value = x + y;
            break;
        case 2:
            value = x - y;
            break;
        case 4:
            value = x * y;
            break;
        case 5:
            if (std::fabs(y) < 0.000001)
                SetMathError("除数为零");
            else
                value = x / y;
            break;
        case 100: {
            const double rx = RoundHalfUp(x);
            const double ry = RoundHalfUp(y);
            if (std::fabs(y) < 0.000001 || ry == 0) {
                SetMathError("MOD的除数为零");
            } else if (!FitsInt32(rx) || !FitsInt32(ry)) {
                // A remainder of saturated operands would be a wrong number, not a value.
                SetMathError("MOD的运算数超出整数范围");
            } else {
                // Truncating division: the remainder takes the sign of the dividend.
                value = static_cast<double>(static_cast<std::int64_t>(rx) %
                                            static_cast<std::int64_t>(ry));
            }
            break;
        }
        case 7:
            if (x < 0 || x == 0) {
                SetMathError("乘方的底数不大于零");
            } else {
                const double e = y * std::log(x);
                if (std::fabs(e) > 11356)
                    SetMathError("乘方超出范围");
                else
                    value = std::exp(e);
            }
            break;
        case 9:
            value = -y;
            break;
        case 14:
            value = popped[1].m_dValue;
            break;
        case 16:
            value = ApplyFunction(popped[3].m_strFunction, popped[1].m_dValue);
            break;
        default:  // 3, 6, 8, 10, 11, 12, 13, 15: the one popped entry
            value = y;
            break;
    }
    // A value beyond the double range (1E308*10, a number written as 1E9999) is no length
    // of a section: refused like a division by zero, the value kept as it was.
    if (std::isfinite(value))
        m_current.m_dValue = value;
    else
        SetMathError("运算结果超出数值范围");
    const std::uint8_t state = GotoState(production);
    if (state == kNoState) {
        SetSyntaxError(kOperatorExpected);  // cannot happen with the tables above
        return;
    }
    m_current.m_nState = state;
    Push(m_current);
}

void CFormulaEvaluator::Parse() {
    m_nPosition = 0;
    m_nTop = -1;
    m_nErrorWord = kNoError;
    m_nErrorFlag = 0;
    m_strErrorText.clear();
    m_current = FormulaStackItem{};
    Push(m_current);
    m_nToken = NextToken();

    bool done = false;
    while (!done && m_nErrorWord == kNoError) {
        const std::uint8_t state = m_stack[m_nTop].m_nState;
        const int t = m_nToken;
        if (IsOperandState(state)) {
            if (t == kTokenNumber)
                Shift(10);
            else if (t == kTokenFunction)
                Shift(11);
            else if (t == kTokenMinus)
                Shift(5);
            else if (t == kTokenOpen)
                Shift(9);
            else if (t == kTokenBang) {
                m_nErrorFlag = 1;
                if (m_strErrorText.empty())
                    m_strErrorText = "公式中有\"!\"";
                done = true;
            } else
                SetSyntaxError(kOperandExpected);
            continue;
        }
        switch (state) {
            case 1:
                if (t == kTokenEnd)
                    done = true;
                else if (t == kTokenPlus)
                    Shift(12);
                else if (t == kTokenMinus)
                    Shift(13);
                else
                    SetSyntaxError(kOperatorExpected);
                break;
            case 2:
                if (t == kTokenTimes)
                    Shift(14);
                else if (t == kTokenDivide)
                    Shift(15);
                else
                    Reduce(3);
                break;
            case 3:
                if (t == kTokenMod)
                    Shift(40);
                else
                    Reduce(6);
                break;
            case 4:
                if (t == kTokenPower)
                    Shift(16);
                else
                    Reduce(8);
                break;
            case 5:
                // Anything but a number goes on as a function token.
                Shift(t == kTokenNumber ? 10 : 11);
                break;
            case 6:
                Reduce(10);
                break;
            case 8:
                Reduce(12);
                break;
            case 10:
                Reduce(15);
                break;
            case 17:
                Reduce(9);
                break;
            case 11:
                if (t == kTokenOpen)
                    Shift(20);
                else
                    SetSyntaxError(kOpenExpected);
                break;
            case 19:
            case 28:
                if (t == kTokenPlus)
                    Shift(12);
                else if (t == kTokenMinus)
                    Shift(13);
                else if (t == kTokenClose)
                    Shift(state == 19 ? 27 : 29);
                else
                    SetSyntaxError(kCloseOrOperatorExpected);
                break;
            case 21:
            case 22:
                if (t == kTokenTimes)
                    Shift(14);
                else if (t == kTokenDivide)
                    Shift(15);
                else
                    Reduce(state == 21 ? 1 : 2);
                break;
            case 23:
                Reduce(4);
                break;
            case 24:
                Reduce(5);
                break;
            case 25:
                Reduce(7);
                break;
            case 27:
                Reduce(14);
                break;
            case 29:
                Reduce(16);
                break;
            case 80:
                Reduce(100);
                break;
            default:
                SetSyntaxError(kOperatorExpected);  // cannot happen with the tables above
                break;
        }
    }

    if (m_nErrorFlag == 0 && m_nErrorWord == kNoError) {
        m_nErrorIndicator = 0;
        m_dResult = m_stack[m_nTop].m_dValue;
    } else {
        m_nErrorIndicator = 1;
        m_dResult = 0.0;
    }
}

double EvaluateFormulaText(std::string_view formula) {
    CFormulaEvaluator evaluator(formula);
    evaluator.Parse();
    return evaluator.m_nErrorIndicator ? 0.0 : evaluator.m_dResult;
}

}  // namespace templates
