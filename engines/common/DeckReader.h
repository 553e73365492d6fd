#pragma once
// Reading the input deck the way the engines read it. The file is GBK text; lines may end
// in CR LF or LF.
//
// A free-form read starts on a new line, takes values separated by commas or blanks and
// passes over empty lines. Its values lie on the lines as the deck writer writes them (the
// layout of the read) and it ends where a line ends: a value left over on its last line, or
// a line holding fewer or more values than its record, means a line of the deck is
// missing, duplicated or out of place, and the deck is refused. A read of no values still
// uses up one line. A text line is one whole line, whatever it holds (a line of blanks is a
// text line like any other).
//
// A deck that ends too soon, a value that is not a number of the kind read, lines that do
// not fit their record, or a value outside the range its rule allows throw DeckError naming
// the record and the line, in the words of the report (Chinese).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engines/common/EngineError.h"

namespace engine {

// The lines of a text, with LF or CR LF line ends; no line end after the last line is
// needed.
std::vector<std::string> SplitTextLines(const std::string& text);

// A number as the engines' messages and reports write it: general notation, at most six
// significant digits, as the deck writer writes them.
std::string GeneralNumber(double value);

class DeckError : public EngineError {
  public:
    using EngineError::EngineError;
};

// The range a deck value must lie in (both ends included) and its name as the user knows
// it from the input forms. note, when not empty, is added to the message.
struct DeckValueRule {
    std::string_view name;
    double low;
    double high;
    std::string_view note = {};
};

// Layouts of a read: all values on one line, n values on each line, or broken anywhere.
inline constexpr std::size_t kOneLine = 0;
inline constexpr std::size_t kAnyLines = static_cast<std::size_t>(-1);

class DeckReader {
  public:
    // Reads the whole file. A missing or unreadable file throws DeckError.
    explicit DeckReader(const std::filesystem::path& file);
    // A deck held in memory (GBK bytes); name is used in messages.
    DeckReader(std::string gbkText, std::string name);

    // One line as a text record of `width` bytes of GBK: a longer line is cut (never inside
    // a character), a shorter one padded with blanks. Returned as UTF-8.
    std::string readTextLine(std::string_view record, std::size_t width);

    // `count` values of the record; perLine is kOneLine, kAnyLines or the number of values
    // on each line.
    std::vector<int> readIntegers(std::size_t count, std::string_view record,
                                  std::size_t perLine = kOneLine);
    std::vector<float> readReals(std::size_t count, std::string_view record,
                                 std::size_t perLine = kOneLine);

    // The line (from 1) of value i (from 0) of the last read.
    std::size_t lineOf(std::size_t i) const;
    // Throws DeckError naming the record, the value (number i from 0 of the last read, and
    // the rule's name), the value itself and its line unless it lies in the rule's range.
    // A record read over several lines gives the place of the read's first value in the
    // record as `firstPosition` (from 0), so that the value is named by its place in the
    // record.
    void checkValue(std::string_view record, std::size_t i, double value, const DeckValueRule& rule,
                    std::size_t firstPosition = 0) const;
    // Throws DeckError in the same words unless the value is a whole number: a count or a
    // flag read among reals.
    void checkWholeNumber(std::string_view record, std::size_t i, double value,
                          const DeckValueRule& rule) const;

    // Throws DeckError naming the first line after the last read that holds anything but
    // blanks: for a file whose records end where its last read ends (what follows is text
    // that no reader takes).
    void checkEnd(std::string_view record) const;

    // How many values the next line holds (0 for an empty or blank line, or past the end),
    // without reading it: for a block whose width only its own lines tell.
    std::size_t valuesOnNextLine() const;

    // The number of the next line to be read (1-based).
    std::size_t nextLine() const { return next_ + 1; }
    const std::string& name() const { return name_; }

  private:
    template <class T>
    std::vector<T> readValues(std::size_t count, std::string_view record, std::size_t perLine);
    [[noreturn]] void fail(std::size_t line, std::string_view what) const;

    std::string name_;
    std::vector<std::string> lines_;       // GBK bytes, line ends removed
    std::size_t next_ = 0;                 // index of the next unread line
    std::vector<std::size_t> valueLines_;  // line of each value of the last read
};

}  // namespace engine
