#include "engines/common/DeckReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/Gbk.h"

namespace engine {

namespace {

bool IsSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t';
}

bool IsBlankLine(const std::string& line) {
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// The length of the first `width` bytes of a GBK text, shortened so that it does not end
// inside a double-byte character.
std::size_t GbkCut(std::string_view gbk, std::size_t width) {
    std::size_t i = 0;
    while (i < gbk.size()) {
        const std::size_t step = static_cast<unsigned char>(gbk[i]) >= 0x81 ? 2 : 1;
        if (i + step > width)
            break;
        i += step;
    }
    return std::min(i, gbk.size());
}

bool ParseValue(const std::string& token, int& out) {
    const char* begin = token.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE ||
        value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseValue(const std::string& token, float& out) {
    // Exponents may be written with D as well as E.
    std::string text = token;
    for (char& c : text)
        if (c == 'd' || c == 'D')
            c = 'e';
    // strtod follows the C locale's decimal point only if the locale is changed; the engines
    // never change it, but an istringstream imbued with the classic locale is safe either way.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    if (in.fail() || !in.eof())
        return false;
    if (std::abs(value) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(value);
    return true;
}

const char* KindName(int*) {
    return "an integer";
}
const char* KindName(float*) {
    return "a number";
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

DeckReader::DeckReader(const std::filesystem::path& file) : name_(file.filename().string()) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DeckError("input deck " + file.string() + " cannot be opened");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw DeckError("input deck " + file.string() + " cannot be read");
    lines_ = SplitLines(text);
}

DeckReader::DeckReader(std::string gbkText, std::string name)
    : name_(std::move(name)), lines_(SplitLines(gbkText)) {}

void DeckReader::fail(std::string_view record, std::string_view what) const {
    throw DeckError(name_ + ": cannot read " + std::string(record) + ": " + std::string(what));
}

std::string DeckReader::readTextLine(std::string_view record, std::size_t width) {
    if (next_ >= lines_.size())
        fail(record, "the deck ends before line " + std::to_string(next_ + 1));
    const std::string& line = lines_[next_++];
    std::string gbk = line.substr(0, GbkCut(line, width));
    gbk.append(width - gbk.size(), ' ');
    return vantry::GbkToUtf8Lossy(gbk);
}

template <class T>
std::vector<T> DeckReader::readValues(std::size_t count, std::string_view record) {
    std::vector<T> values;
    values.reserve(count);
    if (count == 0) {
        // A read of nothing still passes over one line.
        if (next_ >= lines_.size())
            fail(record, "the deck ends before line " + std::to_string(next_ + 1));
        ++next_;
        return values;
    }
    while (values.size() < count) {
        if (next_ >= lines_.size())
            fail(record, "the deck ends after " + std::to_string(values.size()) + " of " +
                             std::to_string(count) + " values");
        const std::size_t lineNumber = next_ + 1;
        const std::string& line = lines_[next_++];
        if (IsBlankLine(line))
            continue;
        std::size_t i = 0;
        bool afterComma = false;
        // A line that starts a read with a comma gives a value that is missing.
        while (i < line.size() && values.size() < count) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i >= line.size())
                break;
            if (line[i] == ',') {
                if (afterComma || i == 0 || IsBlankLine(line.substr(0, i)))
                    fail(record, "line " + std::to_string(lineNumber) + ": value " +
                                     std::to_string(values.size() + 1) + " is missing");
                afterComma = true;
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < line.size() && !IsSeparator(line[end]))
                ++end;
            std::string token = line.substr(i, end - i);
            T value{};
            if (!ParseValue(token, value))
                fail(record, "line " + std::to_string(lineNumber) + ": value " +
                                 std::to_string(values.size() + 1) + " \"" +
                                 vantry::GbkToUtf8Lossy(token) + "\" is not " +
                                 KindName(static_cast<T*>(nullptr)));
            values.push_back(value);
            afterComma = false;
            i = end;
        }
    }
    return values;
}

std::vector<int> DeckReader::readIntegers(std::size_t count, std::string_view record) {
    return readValues<int>(count, record);
}

std::vector<float> DeckReader::readReals(std::size_t count, std::string_view record) {
    return readValues<float>(count, record);
}

}  // namespace engine
