/*
 * Turns doubles and integers into text and reads such text back through std::to_chars and
 * std::from_chars, which never consult the process locale.
 */
#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vantry {

std::string NumberToText(double value) {
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), r.ptr);
}

std::string NumberToText(double value, int significant) {
    std::array<char, 128> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general,
                           significant);
    return std::string(buf.data(), r.ptr);
}

std::string FixedText(double value, int decimals) {
    std::array<char, 400> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed,
                           decimals);
    std::string s(buf.data(), r.ptr);
    // A negative value that rounds to zero loses its sign: -0.0004 with 3 decimals gives "-0.000",
    // which becomes "0.000".
    if (s.starts_with('-') && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string IntegerText(long long value) {
    return std::to_string(value);
}

std::optional<double> TextToNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n");
    text = text.substr(first, last - first + 1);
    // std::from_chars accepts no leading plus sign, so "+2.5" is read as "2.5".
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    // The whole trimmed text must be used, so "1.5x" fails, and "1e999" fails with
    // result_out_of_range.
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "nan" and "inf" as well.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace vantry
