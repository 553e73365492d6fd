#pragma once
// Reading the input deck the way the engines read it. The file is GBK text; lines may end
// in CR LF or LF.
//
// A free-form read starts on a new line, takes values separated by commas or blanks,
// continues over as many lines as it needs, passes over empty lines, and ignores the rest
// of its last line. A read of no values still uses up one line. A text line is one whole
// line, whatever it holds (a line of blanks is a text line like any other).
//
// A deck that ends too soon, or a value that is not a number of the kind read, throws
// DeckError naming the record and the line.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engines/common/EngineError.h"

namespace engine {

class DeckError : public EngineError {
  public:
    using EngineError::EngineError;
};

class DeckReader {
  public:
    // Reads the whole file. A missing or unreadable file throws DeckError.
    explicit DeckReader(const std::filesystem::path& file);
    // A deck held in memory (GBK bytes); name is used in messages.
    DeckReader(std::string gbkText, std::string name);

    // One line as a text record of `width` bytes of GBK: a longer line is cut (never inside
    // a character), a shorter one padded with blanks. Returned as UTF-8.
    std::string readTextLine(std::string_view record, std::size_t width);

    std::vector<int> readIntegers(std::size_t count, std::string_view record);
    std::vector<float> readReals(std::size_t count, std::string_view record);

    // The number of the next line to be read (1-based).
    std::size_t nextLine() const { return next_ + 1; }
    const std::string& name() const { return name_; }

  private:
    template <class T>
    std::vector<T> readValues(std::size_t count, std::string_view record);
    [[noreturn]] void fail(std::string_view record, std::string_view what) const;

    std::string name_;
    std::vector<std::string> lines_;  // GBK bytes, line ends removed
    std::size_t next_ = 0;            // index of the next unread line
};

}  // namespace engine
