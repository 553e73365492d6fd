#pragma once
// Text in the GBK code page (CP936) for the files whose format is Windows text: the input
// deck, the reports, the progress files and the template libraries. Everything in memory,
// in the database and in file names is UTF-8.

#include <stdexcept>
#include <string>
#include <string_view>

namespace vantry {

class EncodingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Strict conversion: a character that GBK lacks, or bytes that are not UTF-8, throw
// EncodingError naming the position.
std::string Utf8ToGbk(std::string_view utf8);
// Lenient conversion for reports and progress lines: a character that GBK lacks becomes '?'.
std::string Utf8ToGbkLossy(std::string_view utf8);
// GBK to UTF-8; bytes that are not GBK throw EncodingError.
std::string GbkToUtf8(std::string_view gbk);
// GBK to UTF-8; bytes that are not GBK become U+FFFD.
std::string GbkToUtf8Lossy(std::string_view gbk);

}  // namespace vantry
