#pragma once
// The text of the input deck as it goes to disk: GBK bytes, comma-separated values, CR LF
// line ends, numbers written without regard to the process locale. The deck is composed
// in memory and written in one piece, so the engines never see half a deck.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantry::engineio {

// A real as the deck writes it: general notation with at most six significant digits,
// trailing zeros dropped, exponent form below 0.0001 and from 1000000 on ("0.5", "100",
// "1e-05", "1.23457e+06").
std::string DeckReal(double value);

class DeckText {
  public:
    void real(double value);        // the value and a comma
    void integer(long long value);  // the value and a comma
    void lastReal(double value);    // the value without a comma (the line's last value)
    void lastInteger(long long value);
    void literal(std::string_view ascii);  // fixed text such as "0,0,0,0,"
    // A text line from the database (title lines): converted to GBK, where a character that
    // GBK lacks throws DeckError naming the field. Line breaks in the text become blanks.
    void textLine(const QString& text, const QString& fieldName);
    void endLine();  // CR LF

    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Writes bytes to dir/fileName through a temporary file in the same directory that is
// renamed over the target only when it is complete. Throws DeckError when the file cannot
// be written; the target is then left as it was.
void WriteDeckFile(const std::filesystem::path& dir, const std::string& fileName,
                   const std::string& bytes);

}  // namespace vantry::engineio
