/*
 * Splits a GBK deck, taken from a file or from memory, into lines with their line ends removed,
 * then hands the lines out in order through one cursor, next_. Each text read or value read uses
 * up the lines it takes, so the records must be read in the deck's order. A value read splits each
 * line on commas, blanks and tabs, checks the count against the read's layout and parses every
 * token as the kind read. It also keeps each value's line in valueLines_, so that checkValue and
 * checkWholeNumber, called after that read, can name the line. Every failure throws DeckError with
 * the reader's name and a 1-based line number.
 */
#include "engines/common/DeckReader.h"
#include "engines/common/DeckRecords.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

#include "platform/Gbk.h"

namespace engine {

namespace {

// CR is not a separator: SplitTextLines removes only a CR at the end of a line, so a CR inside a
// line stays in its token and that token fails to parse.
bool IsSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t';
}

// An empty line is blank as well. Only blanks and tabs count, so a line holding a comma is not
// blank.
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
        // A byte of 0x81 or more leads a two-byte character. Example: width 2 over "A", a two-byte
        // character, then "B": i becomes 1 after "A", and 1 + 2 > 2 stops the loop there, so the
        // cut is 1 and not 2.
        const std::size_t step = static_cast<unsigned char>(gbk[i]) >= 0x81 ? 2 : 1;
        if (i + step > width)
            break;
        i += step;
    }
    // A lead byte as the text's last byte steps i one past the end; the minimum keeps the cut
    // within the text.
    return std::min(i, gbk.size());
}

// The whole token must be a base-10 integer that fits an int, so "12x", "1.0" and "99999999999"
// are refused. On failure out keeps its value.
bool ParseValue(const std::string& token, int& out) {
    const char* begin = token.c_str();
    char* end = nullptr;
    // strtol only sets errno on overflow, so it is cleared first, or an earlier ERANGE would
    // refuse a good value.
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
    // Every d or D becomes e, so "1.5D3" reads as 1500.
    for (char& c : text)
        if (c == 'd' || c == 'D')
            c = 'e';
    // strtod follows the C locale's decimal point only if the locale is changed; the engines
    // never change it, but an istringstream imbued with the classic locale is safe either way.
    // One stream serves every value: making a stream and giving it its locale cost several
    // times what reading the value does.
    struct ClassicStream {
        std::istringstream in;
        ClassicStream() { in.imbue(std::locale::classic()); }
    };
    // thread_local gives each thread its own stream, so readers on different threads do not share
    // its state.
    thread_local ClassicStream stream;
    std::istringstream& in = stream.in;
    // clear() drops the fail and eof flags left by the previous value; without it every read after
    // the first would fail.
    in.clear();
    in.str(std::move(text));
    double value = 0.0;
    in >> value;
    // Only a token read to its end sets eof, so trailing text such as "1.5x" or "2..0" is refused.
    if (in.fail() || !in.eof())
        return false;
    // The value is read as a double and refused beyond float's range, so out never becomes
    // infinite.
    if (std::abs(value) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(value);
    return true;
}

// readValues picks the overload with a null T pointer; the name completes the "不是…" message for a
// token that does not parse.
const char* KindName(int*) {
    return "整数";
}
const char* KindName(float*) {
    return "数";
}

}  // namespace

std::string GeneralNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A text ending in a line end gives no empty last line, because the loop stops when start reaches
// the size. Empty text gives no lines.
std::vector<std::string> SplitTextLines(const std::string& text) {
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

DeckReader::DeckReader(const std::filesystem::path& file) : name_(file.filename().string()) {
    // Binary mode passes the bytes through unchanged on every platform; SplitTextLines then
    // removes the CRs itself.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DeckError("输入数据文件 " + file.string() + " 不存在或不能打开");
    // A folder opens like a file on Linux and fails only at the first read, which the
    // stream library reports by throwing.
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        throw DeckError("输入数据文件 " + file.string() + " 不能读");
    }
    // A read error that does not throw still leaves the stream bad.
    if (in.bad())
        throw DeckError("输入数据文件 " + file.string() + " 不能读");
    lines_ = SplitTextLines(text);
}

DeckReader::DeckReader(std::string gbkText, std::string name)
    : name_(std::move(name)), lines_(SplitTextLines(gbkText)) {}

void DeckReader::fail(std::size_t line, std::string_view what) const {
    throw DeckError(name_ + " 第" + std::to_string(line) + "行: " + std::string(what));
}

std::string DeckReader::readTextLine(std::string_view record, std::size_t width) {
    if (next_ >= lines_.size())
        throw DeckError(name_ + " 在第" + std::to_string(next_ + 1) + "行之前结束,缺少" +
                        std::string(record));
    const std::string& line = lines_[next_++];
    // GbkCut never returns more than width, so the padding below cannot underflow. The text is
    // always exactly width GBK bytes before it is converted.
    std::string gbk = line.substr(0, GbkCut(line, width));
    gbk.append(width - gbk.size(), ' ');
    return vantry::GbkToUtf8Lossy(gbk);
}

template <class T>
std::vector<T> DeckReader::readValues(std::size_t count, std::string_view record,
                                      std::size_t perLine) {
    const std::string title(record);
    std::vector<T> values;
    // The lines are cleared first, so after a read of nothing lineOf falls back to next_ and never
    // points into an earlier read.
    valueLines_.clear();
    if (count == 0) {
        // A read of nothing still passes over one line.
        if (next_ >= lines_.size())
            throw DeckError(name_ + " 在第" + std::to_string(next_ + 1) + "行之前结束,缺少" +
                            title);
        ++next_;
        return values;
    }
    // The counts come from the deck: a read never reserves more than the deck can hold.
    values.reserve(std::min(count, lines_.size() * 8));
    while (values.size() < count) {
        if (next_ >= lines_.size())
            throw DeckError(name_ + " 在读" + title + "时结束: 读到" +
                            std::to_string(values.size()) + "个值,应有" + std::to_string(count) +
                            "个");
        const std::size_t lineNumber = next_ + 1;
        const std::string& line = lines_[next_++];
        if (IsBlankLine(line))
            continue;
        // The values of the whole line: a line holds values of one record only.
        std::vector<std::string> tokens;
        std::size_t i = 0;
        // A comma seen since the last token. Blanks around a comma join it into one separator: "1
        // , 2" gives two tokens. A comma at the end of a line passes.
        bool afterComma = false;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i >= line.size())
                break;
            if (line[i] == ',') {
                // A comma at the start of a line, or after another one, stands for a value
                // that is missing.
                if (afterComma || tokens.empty())
                    fail(lineNumber, title + "第" +
                                         std::to_string(values.size() + tokens.size() + 1) +
                                         "个值缺失");
                afterComma = true;
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < line.size() && !IsSeparator(line[end]))
                ++end;
            tokens.push_back(line.substr(i, end - i));
            afterComma = false;
            i = end;
        }
        // Example: seven values with three on each line take lines of 3, 3 and 1. kOneLine wants
        // all the values on the first line that holds any, and kAnyLines takes whatever a line
        // holds, up to the values still wanted.
        const std::size_t remaining = count - values.size();
        std::size_t expected = tokens.size();
        if (perLine == kOneLine)
            expected = count;
        else if (perLine != kAnyLines)
            expected = std::min(perLine, remaining);
        // With kAnyLines expected is the line's own count, so only a line holding more than the
        // values still wanted fails.
        if (tokens.size() != expected || tokens.size() > remaining)
            fail(lineNumber,
                 title +
                     (perLine == kAnyLines ? "只剩" + std::to_string(remaining) + "个值"
                                           : "一行应有" + std::to_string(expected) + "个值") +
                     ",此行有" + std::to_string(tokens.size()) + "个(数据行缺失、重复或错位)");
        for (const std::string& token : tokens) {
            T value{};
            if (!ParseValue(token, value))
                fail(lineNumber, title + "第" + std::to_string(values.size() + 1) + "个值\"" +
                                     vantry::GbkToUtf8Lossy(token) + "\"不是" +
                                     KindName(static_cast<T*>(nullptr)));
            values.push_back(value);
            valueLines_.push_back(lineNumber);
        }
    }
    return values;
}

std::vector<int> DeckReader::readIntegers(std::size_t count, std::string_view record,
                                          std::size_t perLine) {
    return readValues<int>(count, record, perLine);
}

std::vector<float> DeckReader::readReals(std::size_t count, std::string_view record,
                                         std::size_t perLine) {
    return readValues<float>(count, record, perLine);
}

// Counts runs of non-separators without checking commas or parsing, and does not move the cursor.
// "1,,2" counts 2.
std::size_t DeckReader::valuesOnNextLine() const {
    if (next_ >= lines_.size())
        return 0;
    std::size_t count = 0;
    bool inValue = false;
    for (char c : lines_[next_]) {
        const bool separator = IsSeparator(c);
        if (!separator && !inValue)
            ++count;
        inValue = !separator;
    }
    return count;
}

// Quotes at most the first 40 bytes of the offending line, cut at a character boundary.
void DeckReader::checkEnd(std::string_view record) const {
    for (std::size_t i = next_; i < lines_.size(); ++i)
        if (!IsBlankLine(lines_[i]))
            fail(i + 1, std::string(record) + "之后还有多余的内容\"" +
                            vantry::GbkToUtf8Lossy(lines_[i].substr(0, GbkCut(lines_[i], 40))) +
                            "\"");
}

// Past the last value, next_ is the 1-based number of the last line read, for example the line a
// read of nothing passed over.
std::size_t DeckReader::lineOf(std::size_t i) const {
    return i < valueLines_.size() ? valueLines_[i] : next_;
}

void DeckReader::checkValue(std::string_view record, std::size_t i, double value,
                            const DeckValueRule& rule, std::size_t firstPosition) const {
    if (deck::InRange(rule, value))
        return;
    const bool fixed = deck::IsFixed(rule);
    std::string what = std::string(record) + "第" + std::to_string(firstPosition + i + 1) + "个值";
    if (!rule.name.empty())
        what.append("(").append(rule.name).append(")");
    what += "为" + GeneralNumber(value);
    what += fixed ? ",应为" + GeneralNumber(rule.low)
                  : ",应在" + GeneralNumber(rule.low) + "与" + GeneralNumber(rule.high) + "之间";
    if (deck::NoteExplains(rule, value))
        what.append(",").append(rule.note);
    fail(lineOf(i), what);
}

// The value is named by i + 1 alone; unlike checkValue, there is no offset for a record read over
// several lines.
void DeckReader::checkWholeNumber(std::string_view record, std::size_t i, double value,
                                  const DeckValueRule& rule) const {
    if (value == std::trunc(value))
        return;
    std::string what = std::string(record) + "第" + std::to_string(i + 1) + "个值";
    if (!rule.name.empty())
        what.append("(").append(rule.name).append(")");
    what += "为" + GeneralNumber(value) + ",应为整数";
    fail(lineOf(i), what);
}

}  // namespace engine
