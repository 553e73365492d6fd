#pragma once
// The formula evaluator of the cross-section templates. A template formula reaches it with
// its parameter references already replaced by numbers (COrnavObj::SubstituteParams), so it
// sees numbers, the operators + - * / ^ MOD, parentheses and the function names ABS ATAN COS
// EXP LN ROUND SIN SQRT SQR TRUNC NOT BOOL SGN (any case). A table-driven shift-reduce parser
// reads the text and computes its value in one pass, without recursion.
//
// Use:
//     CFormulaEvaluator ev(text);
//     ev.Parse();
//     double v = ev.m_nErrorIndicator ? 0.0 : ev.m_dResult;
//
// Grammar (productions numbered as the reductions):
//     E -> E + T (1) | E - T (2) | T (3)
//     T -> T * M (4) | T / M (5) | M (6)
//     M -> B ^ M (7, right-associative) | B (8) | M MOD M (100)
//     B -> - U (9, unary minus) | U (10)
//     U -> K (12)
//     K -> ( E ) (14) | number (15) | function ( E ) (16)
// A unary minus may stand only before a number or a function call: "--1", "-(1)" are errors,
// "10--2" is 12 and "-2^2" is a math error (the minus belongs to the base).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace templates {

// One entry of the parse stack, and the parser's current item.
struct FormulaStackItem {
    std::uint8_t m_nState = 0;
    double m_dValue = 0.0;
    std::string m_strFunction;  // function name (upper case) of a function token
};

// Token codes of the scanner.
enum FormulaToken : int {
    kTokenPlus = 0,
    kTokenMinus = 1,
    kTokenTimes = 2,
    kTokenDivide = 3,
    kTokenPower = 4,
    kTokenOpen = 5,
    kTokenClose = 6,
    kTokenNumber = 7,
    kTokenFunction = 8,
    kTokenEnd = 9,
    kTokenBad = 10,
    kTokenBang = 11,
    kTokenMod = 12,
};

// Syntax error words (m_nErrorWord).
enum FormulaErrorWord : int {
    kNoError = 0,
    kStackFull = 1,
    kOperandExpected = 3,
    kOperatorExpected = 4,
    kOpenExpected = 5,            // "(" expected after a function name
    kCloseOrOperatorExpected = 6  // ")" or an operator expected inside parentheses
};

class CFormulaEvaluator {
  public:
    static constexpr int kStackSize = 100;

    explicit CFormulaEvaluator(std::string_view formula);

    // Parses and computes the formula. Afterwards m_nErrorIndicator is 0 and m_dResult holds
    // the value, or m_nErrorIndicator is 1 and m_dResult is 0.0 (a syntax error, a math
    // error such as a division by zero, or "!" in operand position).
    void Parse();

    // What went wrong, for people reading a formula ("division by zero", "operand expected
    // at position 4"); empty when the formula has a value. Callers in the programs ignore it
    // and take 0.0.
    const std::string& ErrorText() const { return m_strErrorText; }

    // Rounds halves up (2.5 -> 3, -2.5 -> -2). Values beyond the 32-bit range, infinities
    // and NaN saturate (NaN gives 0); the conversion never has undefined behaviour.
    static int Round(double x);

    // Members in the order the class has always kept them.
    std::string m_strFormula;  // the text, upper-cased as scanning proceeds
    FormulaStackItem m_current;
    int m_nErrorFlag = 0;  // set by a math error and by "!" in operand position
    FormulaStackItem m_stack[kStackSize];
    int m_nTop = -1;  // index of the top entry, -1 when empty
    int m_nErrorWord = kNoError;
    std::size_t m_nTokenLength = 0;  // length of the last token
    int m_nToken = kTokenEnd;
    struct Variable {
        std::string name;
        double value = 0.0;
    };
    std::vector<Variable> m_variables;  // looked up case-insensitively; nothing adds to it
    // Scan position. A size type: a 16-bit position wrapped on long formulas and rescanned
    // from the start forever.
    std::size_t m_nPosition = 0;
    int m_nErrorIndicator = 1;  // 1 when the formula has no value
    double m_dResult = 0.0;

  private:
    int NextToken();
    bool MatchKeyword(std::string_view keyword, std::size_t length) const;
    bool ReadVariable(std::string_view name);
    bool FindVariable(std::string_view name, double& value) const;
    void Shift(std::uint8_t state);
    void Reduce(int production);
    std::uint8_t GotoState(int production) const;
    void Push(const FormulaStackItem& item);
    bool Pop(FormulaStackItem& item);

    void SetMathError(const char* what);
    void SetSyntaxError(int word);
    double ApplyFunction(const std::string& name, double v);

    std::string m_strErrorText;
};

// Substitution-free convenience: the value of one formula, or 0.0 when it has none.
double EvaluateFormulaText(std::string_view formula);

}  // namespace templates
