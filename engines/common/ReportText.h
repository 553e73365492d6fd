#pragma once
// Fixed-width report fields and the engines' text files.
//
// Fields: Fw.d is a real right-aligned in w characters with d decimals, Iw an integer
// right-aligned in w characters; a value that does not fit fills its field with asterisks.
// Labels are fixed-width texts counted in bytes of GBK, the code page of the report files.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Fw.d: rounded to d decimals; the zero before the decimal point is left out when only that
// makes the value fit (0.7 as F3.2 is ".70"); w asterisks when it still does not fit, and
// for a value that is not a number.
std::string FormatF(double value, int width, int decimals);
// Iw.
std::string FormatI(long long value, int width);
std::string Blanks(std::size_t count);

// Bytes the UTF-8 text takes in GBK (a character GBK lacks counts as one '?').
std::size_t GbkWidth(std::string_view utf8);
// The text cut or blank-padded to exactly `width` bytes of GBK; a double-byte character
// that would be split at the cut is replaced by a blank.
std::string FitGbk(std::string_view utf8, std::size_t width);

// When the lines of an engine's text file reach the file.
enum class LineFlush {
    AtClose,   // buffered: the file is written in large blocks and completed by close()
    EachLine,  // every line at once, for a file that another program reads while it grows
};

// A text file of the engine: lines given in UTF-8 are written in GBK with CR LF. A character
// GBK lacks is written as '?'. Opened (created or emptied) by the constructor, or on the
// first line for a file created only when written to (`lazy`). A file that cannot be opened
// or written throws EngineError naming it; for a buffered file the failure may show only at
// flush() or close(), one of which a run therefore calls before it commits its results (the
// destructor closes without a word).
class EngineTextFile {
  public:
    explicit EngineTextFile(std::filesystem::path path, bool lazy = false,
                            LineFlush flush = LineFlush::AtClose);
    ~EngineTextFile();
    EngineTextFile(const EngineTextFile&) = delete;
    EngineTextFile& operator=(const EngineTextFile&) = delete;

    void line(std::string_view utf8 = {});
    // Writes the lines waiting in the buffer; the file stays open for more (a report takes
    // the stop line of a commit that fails after it).
    void flush();
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

  private:
    void open();
    static constexpr std::size_t kBufferSize = 8 * 1024;
    std::filesystem::path path_;
    LineFlush flush_;
    std::unique_ptr<char[]> buffer_;  // outlives file_: closed before it goes
    std::FILE* file_ = nullptr;
};

// The progress file that the driver shows while the engine runs: one line per finished
// step, two blanks and the text, each line in the file as soon as it is written.
class ProgressFile {
  public:
    explicit ProgressFile(std::filesystem::path path)
        : file_(std::move(path), /*lazy=*/false, LineFlush::EachLine) {}
    void line(std::string_view text);
    void close() { file_.close(); }
    const std::filesystem::path& path() const { return file_.path(); }

  private:
    EngineTextFile file_;
};

// The end of a run that stopped on an error: "<engine>: <message>" on stderr and, when the
// report is open, a blank line and "  <stop>: <message>" (the stop caption names the work
// that ended, 内力计算中止 or 配筋计算中止). A report that cannot take the lines is left as it is.
void ReportStop(std::string_view engine, std::string_view stop, const std::string& message,
                EngineTextFile* report);

// The end of a run stopped by the exception being handled (call it in a catch block only):
// its message through ReportStop, and the exit code to end with, an EngineError's own or
// kEngineRunError. An error of the text encoding is said as it is, any other exception as
// "内部错误: " and its text. An exception of no std::exception type is thrown on.
int StopRun(std::string_view engine, std::string_view stop, EngineTextFile* report);

}  // namespace engine
