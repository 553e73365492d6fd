#pragma once
// Numbers in files, independent of the process locale: a German locale must never turn
// 0.5 into "0,5" in a comma-separated deck.

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The shortest text that reads back as the same double ("0.5", "30", "1e-07").
std::string NumberToText(double value);
// At most `significant` significant digits, trailing zeros dropped, like %.*g.
std::string NumberToText(double value, int significant);
// Fixed decimals, like %.*f ("1.240" for 1.24 and 3).
std::string FixedText(double value, int decimals);
std::string IntegerText(long long value);

// A number written in a file: leading and trailing blanks are ignored, the rest must be one
// finite number in C notation. Empty on anything else ("nan", "inf", "1e999" included).
std::optional<double> TextToNumber(std::string_view text);

}  // namespace vantry
