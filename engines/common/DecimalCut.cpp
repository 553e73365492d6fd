#include "engines/common/DecimalCut.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

#include "engines/common/EngineError.h"

namespace engine {

namespace {

constexpr std::int64_t kPowersOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000};

// A value cut to its decimals: whole · 10^-decimals, with the sign apart.
struct Cut {
    bool negative = false;
    std::int64_t whole = 0;
    int decimals = 0;
    double magnitude() const {
        return static_cast<double>(whole) / static_cast<double>(kPowersOfTen[decimals]);
    }
};

Cut CutOf(float value, int decimals) {
    constexpr int kLastPower = static_cast<int>(std::size(kPowersOfTen)) - 1;
    constexpr int kCarriedDigits = 7;  // significant decimal digits a float carries
    if (decimals < 0 || decimals > 9)
        throw EngineError("结果值的小数位数 " + std::to_string(decimals) + " 超出范围");
    const auto outOfRange = [value] {
        return EngineError("结果值 " + std::to_string(value) + " 超出范围");
    };
    if (!std::isfinite(value))
        throw outOfRange();

    // The shortest decimal that reads back as this float (at most 9 digits), as
    // d.ddde±x: the number the float stands for, digits · 10^(x - count + 1).
    char text[32];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (ec != std::errc())
        throw outOfRange();
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::int64_t digits = 0;
    int count = 0;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') {
            digits = digits * 10 + (*p - '0');
            ++count;
        }
    }
    int exponent = 0;
    if (p != end) {
        ++p;  // 'e'
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        std::from_chars(p, end, exponent);
        if (negativeExponent)
            exponent = -exponent;
    }
    // A computed value carries noise beyond its 7th digit (7.6999998 for 7.7): rounded off
    // there, when that digit lies at least two places below the last one kept, so that
    // rounding never decides a kept decimal (1234.5677 stays 1234.567 at three decimals).
    int power = exponent - count + 1;                        // of the last digit
    const int seventhPlace = kCarriedDigits - 1 - exponent;  // decimal place of the 7th digit
    if (count > kCarriedDigits && seventhPlace > decimals + 1) {
        const std::int64_t unit = kPowersOfTen[count - kCarriedDigits];
        digits = (digits + unit / 2) / unit;
        power = exponent - kCarriedDigits + 1;
    }

    // The value times 10^decimals, its further decimals dropped toward zero.
    const int shift = power + decimals;
    std::int64_t whole = 0;
    if (digits == 0 || shift < -kLastPower)
        whole = 0;
    else if (shift < 0)
        whole = digits / kPowersOfTen[-shift];
    else if (shift <= 9)  // digits < 10^9: the product stays below 10^18
        whole = digits * kPowersOfTen[shift];
    else
        throw outOfRange();
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    if (whole > limit)
        throw outOfRange();
    return {negative, whole, decimals};
}

float ToFloat(const Cut& cut) {
    if (cut.whole == 0)
        return 0.0f;
    return static_cast<float>(cut.negative ? -cut.magnitude() : cut.magnitude());
}

}  // namespace

float TruncateTowardZero(float value, int decimals) {
    return ToFloat(CutOf(value, decimals));
}

double StoredCut(float value, int decimals) {
    const Cut cut = CutOf(value, decimals);
    // A cut of at most six significant digits is the float's shortest text itself: six
    // digits are what a float always keeps, so the decimal reads back unchanged from the
    // float nearest it, and no shorter text reads as that float. Its double is the quotient:
    // numerator and denominator are exact, the division rounds once, as reading the text does.
    if (cut.whole < 1000000) {
        if (cut.whole == 0)
            return 0.0;
        return cut.negative ? -cut.magnitude() : cut.magnitude();
    }
    return StoredReal(ToFloat(cut));
}

double StoredReal(float value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double stored = static_cast<double>(value);
    if (ec == std::errc())
        std::from_chars(text, end, stored);
    return stored;
}

}  // namespace engine
