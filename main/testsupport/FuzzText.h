#pragma once
// Text helpers of the engines' fuzz tests: a file as its lines (each keeping its end, CR
// included), joined back, split into comma-separated values, and whether a value's text lies
// outside a declared range.

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vantry::testing {

inline std::vector<std::string> FuzzLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");  // the CR, when there is one, stays in the line
    return lines;
}

inline std::string FuzzJoin(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

inline std::vector<std::string> FuzzFields(const std::string& line) {
    std::string text = line.substr(0, line.find_first_of("\r\n"));
    std::vector<std::string> fields;
    std::istringstream in(text);
    for (std::string f; std::getline(in, f, ',');)
        fields.push_back(f);
    return fields;
}

// Whether `text` is not a number, or a number outside [low, high] (NaN and infinities
// included).
inline bool FuzzOutside(double low, double high, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return *end != '\0' || !std::isfinite(value) || value < low || value > high;
}

}  // namespace vantry::testing
