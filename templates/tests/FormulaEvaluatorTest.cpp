#include "templates/FormulaEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace templates {
namespace {

struct Outcome {
    int indicator;
    int errorWord;
    int errorFlag;
    double result;
    std::string errorText;
};

Outcome Evaluate(const std::string& formula) {
    CFormulaEvaluator ev(formula);
    ev.Parse();
    return {ev.m_nErrorIndicator, ev.m_nErrorWord, ev.m_nErrorFlag, ev.m_dResult, ev.ErrorText()};
}

TEST(FormulaEvaluatorTest, ValuesAgreeWithHandCalculation) {
    struct Case {
        const char* formula;
        double value;
    } cases[] = {
        // Precedence and associativity.
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2^3^2", 512},  // right-associative: 2^9
        {"10-4-3", 3},   // left-associative: (10-4)-3
        {"8/4/2", 1},
        {"2+3^2*2", 20},  // 2 + 9·2
        {"  3 *  ( 4 + 1 ) ", 15},
        // Unary minus before a number or a function call.
        {"10--2", 12},
        {"2*-3", -6},
        {"2^-1", 0.5},
        {"-SIN(0)+1", 1},
        {"ABS(-2.5)", 2.5},
        // MOD: operands rounded half up, remainder with the dividend's sign; MOD binds
        // within a factor, so 7 MOD 3*2 is (7 MOD 3)·2.
        {"7 MOD 3", 1},
        {"-7 MOD 3", -1},
        {"7.6 MOD 3", 2},  // 8 remainder 3
        {"7 MOD 3*2", 2},
        {"7 mod 3", 1},
        {"-2147483648 MOD -1", 0},  // the one quotient beyond the 32-bit range
        // Numbers.
        {"1E3", 1000},
        {"1E-3", 0.001},
        {"1e+2", 100},
        {".5*2", 1},
        // Functions, any case.
        {"sin(0)", 0},
        {"COS(0)", 1},
        {"ATAN(1)*4", 3.14159265358979323846},
        {"EXP(0)", 1},
        {"LN(1)", 0},
        {"sqrt(4)", 2},
        {"SQR(16)", 4},  // a square root, not a square
        {"ROUND(2.5)", 3},
        {"ROUND(-2.5)", -2},
        {"ROUND(-2.6)", -3},
        {"TRUNC(-2.7)", -2},
        {"SGN(-5)", 0},  // 1 only for positive values
        {"SGN(0.1)", 1},
        {"NOT(0.0005)", 1},
        {"NOT(0.002)", 0},
        {"BOOL(-0.001)", 1},  // -0.001 is outside the open interval (-0.001, 0.001)
        {"BOOL(0)", 0},
        // A non-number after a unary minus stands for a function name and calls the
        // function the scanner matched last: here the "(" after the minus calls ABS, so
        // -((0-3) is -ABS(-3) = -3 and the sum 1 - 3.
        {"ABS(1)+-((0-3)", -2},
        // With no function matched before, the argument passes unchanged.
        {"-((2)", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const Outcome o = Evaluate(c.formula);
        EXPECT_EQ(o.indicator, 0) << o.errorText;
        EXPECT_NEAR(o.result, c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
    }
}

TEST(FormulaEvaluatorTest, ErrorsGiveNoValue) {
    constexpr int kMath = -1;  // a math error: the flag set, no syntax error word
    struct Case {
        const char* formula;
        int errorWord;
    } cases[] = {
        // After a unary minus only a number or a function call may follow.
        {"--1", kOpenExpected},
        {"-(1)", kOpenExpected},
        {"-X", kOpenExpected},
        // The minus belongs to the base, and a power needs a positive base.
        {"-2^2", kMath},
        {"0^2", kMath},
        {"2^1E5", kMath},      // |1E5 · ln 2| = 69315 > 11356
        {"7 MOD 0.3", kMath},  // the divisor rounds to 0
        {"7 MOD 0", kMath},
        {"2147483648 MOD 3", kMath},  // rounds beyond the 32-bit range
        {"2*7 MOD 3", kOperatorExpected},
        {"1/0", kMath},
        {"1/0.0000001", kMath},  // |divisor| < 0.000001
        {"LN(0)", kMath},
        {"SQRT(-1)", kMath},
        {"SQR(-4)", kMath},
        {"EXP(11357)", kMath},
        {"ROUND(1E10)", kMath},
        {"TRUNC(-2E9)", kMath},
        {"SIN(1E19)", kMath},
        {"!", kMath},
        {"1+!", kMath},
        {"", kOperandExpected},
        {".", kOperandExpected},
        {"1+", kOperandExpected},
        {"(1+2", kCloseOrOperatorExpected},
        {"1 2", kOperatorExpected},
        {"1.5.5", kOperatorExpected},
        {"SIN 0", kOpenExpected},
        {"SINX(1)", kOperandExpected},
        {"1\t+2", kOperatorExpected},  // a tab is no blank
        {"\t1", kOperandExpected},
        {"#b#*2", kOperandExpected},  // a reference left unsubstituted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const Outcome o = Evaluate(c.formula);
        EXPECT_EQ(o.indicator, 1);
        EXPECT_EQ(o.result, 0.0);
        EXPECT_FALSE(o.errorText.empty());
        if (c.errorWord == kMath) {
            EXPECT_EQ(o.errorFlag, 1);
            EXPECT_EQ(o.errorWord, kNoError);
        } else {
            EXPECT_EQ(o.errorWord, c.errorWord);
        }
    }
}

TEST(FormulaEvaluatorTest, DivisionByZeroIsNamed) {
    EXPECT_EQ(Evaluate("3/(2-2)").errorText, "除数为零");
    // The syntax error says where: "1 2" stops at the second number, character 3.
    EXPECT_EQ(Evaluate("1 2").errorText, "第3个字符处应为运算符或公式结束");
}

TEST(FormulaEvaluatorTest, StackOfHundredEntries) {
    // The bottom entry and 97 parentheses leave room for the number and each closing one.
    const std::string nested = std::string(97, '(') + "1" + std::string(97, ')');
    EXPECT_EQ(Evaluate(nested).indicator, 0);
    EXPECT_EQ(Evaluate(nested).result, 1.0);
    // 99 opening parentheses fill the stack; the number's push fails.
    const Outcome full = Evaluate(std::string(99, '(') + "1" + std::string(99, ')'));
    EXPECT_EQ(full.indicator, 1);
    EXPECT_EQ(full.errorWord, kStackFull);
}

TEST(FormulaEvaluatorTest, FormulaLongerThanSixteenBitPositions) {
    // 80001 characters: a 16-bit scan position wrapped and rescanned forever.
    std::string formula = "1";
    for (int i = 0; i < 40000; ++i)
        formula += "+1";
    const Outcome o = Evaluate(formula);
    EXPECT_EQ(o.indicator, 0);
    EXPECT_EQ(o.result, 40001.0);
    // An error far along still reports its place.
    EXPECT_EQ(Evaluate(formula + "+").errorText, "第80003个字符处应为数或函数");
}

// A result beyond the double range is the math error a division by zero is, wherever it
// arises: a number written too large, a sum, a product, a power of e, an infinity that
// a later step would turn into a plausible number.
TEST(FormulaEvaluatorTest, ResultsBeyondTheDoubleRangeAreMathErrors) {
    for (const char* formula :
         {"1e308*10", "1e308+1e308", "-1e308-1e308", "1E9999", "-1E9999", "1E9999-1E9999",
          "1e300*1e300/1e10", "EXP(800)", "2^1023*2", "ROUND(1E9999-1E9999)",
          "(1E9999-1E9999) MOD 2", "ATAN(1E9999)", "0*1E9999", "1/1E9999"}) {
        const Outcome o = Evaluate(formula);
        EXPECT_EQ(o.indicator, 1) << formula;
        EXPECT_EQ(o.errorFlag, 1) << formula;
        EXPECT_EQ(o.errorWord, kNoError) << formula;
        EXPECT_EQ(o.result, 0.0) << formula;
        EXPECT_EQ(EvaluateFormulaText(formula), 0.0) << formula;
    }
    // At most four exponent digits are read: 1E9999 followed by 9 is a syntax error.
    EXPECT_EQ(Evaluate("1E99999").errorWord, kOperatorExpected);
    // The largest values that are numbers still are.
    EXPECT_EQ(Evaluate("1e308*1.5").result, 1.5e308);
    EXPECT_EQ(Evaluate("-1e308-7e307").result, -1.7e308);
    EXPECT_EQ(Evaluate("1/1e300").result, 1e-300);
}

TEST(FormulaEvaluatorTest, RoundHalvesUpAndSaturates) {
    struct Case {
        double x;
        int rounded;
    } cases[] = {
        {2.5, 3},
        {2.4, 2},
        {-2.5, -2},
        {-2.6, -3},
        {-0.5, 0},
        {0.0, 0},
        {1e12, std::numeric_limits<int>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFormulaEvaluator::Round(c.x), c.rounded) << c.x;
}

}  // namespace
}  // namespace templates
