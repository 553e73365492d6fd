#include "engines/common/ReportText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

#include "engines/common/EngineError.h"
#include "platform/ExitCode.h"
#include "platform/Gbk.h"

namespace engine {

std::string Blanks(std::size_t count) {
    return std::string(count, ' ');
}

namespace {

// The value rounded to `decimals` decimals, as std::to_chars writes it in fixed notation:
// the binary value itself rounded, an exact half to the even digit. A report's values are
// done here by whole numbers; only a value too large or too small for that, or more than
// nine decimals, goes through the general conversion.
std::to_chars_result FixedText(char* first, char* last, double value, int decimals) {
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr std::uint64_t kPower[] = {1,      10,      100,      1000,      10000,
                                               100000, 1000000, 10000000, 100000000, 1000000000};
    constexpr double kWholeLimit = 4503599627370496.0;  // 2^52: below it a double's ulp <= 1/2
    if (decimals < 0 || decimals > 9 || !(std::abs(value) < 1e300) || last - first < 40)
        return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    const double scale = kScale[decimals];
    // value · scale exactly: the rounded product and its error (both exact in a double).
    const double product = value * scale;
    if (!(std::abs(product) < kWholeLimit))
        return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    const double error = std::fma(value, scale, -product);
    // Rounded by hand, not by the floating-point unit, so that the digits do not depend on
    // its rounding mode: floor and the subtraction are exact, and the product, rounded in any
    // direction, never lies across a half from the exact value.
    const double magnitude = std::abs(product);
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;  // exact, in [0, 1)
    // How far the exact |value·scale| lies above the magnitude (below it if negative).
    const double beyond = std::signbit(product) ? -error : error;
    std::uint64_t digits = static_cast<std::uint64_t>(whole);
    // Halfway only when the product is a half and its error 0: then to the even digit.
    if (fraction > 0.5 || (fraction == 0.5 && (beyond > 0.0 || (beyond == 0.0 && digits % 2 != 0))))
        ++digits;
    char* p = first;
    if (std::signbit(value))
        *p++ = '-';
    const std::uint64_t power = kPower[decimals];
    p = std::to_chars(p, last, digits / power).ptr;
    if (decimals > 0) {
        *p++ = '.';
        digits %= power;
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
        p += decimals;
    }
    return {p, std::errc()};
}

}  // namespace

std::string FormatF(double value, int width, int decimals) {
    const std::size_t w = static_cast<std::size_t>(width > 0 ? width : 0);
    if (!std::isfinite(value))
        return std::string(w, '*');
    char text[400];
    auto [end, ec] = FixedText(text, text + sizeof text, value, decimals);
    if (ec != std::errc())
        return std::string(w, '*');
    std::string digits(text, end);
    // A value that rounds to zero is written without a sign.
    if (digits.front() == '-' && digits.find_first_not_of("-0.") == std::string::npos)
        digits.erase(0, 1);
    if (digits.size() > w) {
        // The zero before the decimal point is optional.
        const std::size_t zero = digits.front() == '-' ? 1 : 0;
        if (decimals > 0 && digits.compare(zero, 2, "0.") == 0)
            digits.erase(zero, 1);
    }
    if (digits.size() > w)
        return std::string(w, '*');
    return std::string(w - digits.size(), ' ') + digits;
}

std::string FormatI(long long value, int width) {
    const std::size_t w = static_cast<std::size_t>(width > 0 ? width : 0);
    std::string digits = std::to_string(value);
    if (digits.size() > w)
        return std::string(w, '*');
    return std::string(w - digits.size(), ' ') + digits;
}

std::size_t GbkWidth(std::string_view utf8) {
    return vantry::Utf8ToGbkLossy(utf8).size();
}

std::string FitGbk(std::string_view utf8, std::size_t width) {
    std::string out;
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // One UTF-8 character at a time.
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, utf8.size() - i);
        const std::string_view character = utf8.substr(i, length);
        const std::size_t bytes = vantry::Utf8ToGbkLossy(character).size();
        if (used + bytes > width)
            break;
        out += character;
        used += bytes;
        i += length;
    }
    out.append(width - used, ' ');
    return out;
}

EngineTextFile::EngineTextFile(std::filesystem::path path, bool lazy, LineFlush flush)
    : path_(std::move(path)), flush_(flush) {
    if (!lazy)
        open();
}

EngineTextFile::~EngineTextFile() {
    if (file_ != nullptr)
        std::fclose(file_);
}

void EngineTextFile::open() {
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr)
        throw EngineError("不能创建文件 " + path_.string() + ": " + std::strerror(errno));
    // A report of thousands of lines in blocks, not one system call per line. The block is
    // small: every page of a buffer is new memory to the process, and touching a page for the
    // first time costs more than the few more writes of a smaller block (the C library's own
    // buffer would be the file system's block size, 4 KiB).
    if (flush_ == LineFlush::AtClose) {
        if (!buffer_)
            buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
        std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
    }
}

void EngineTextFile::line(std::string_view utf8) {
    if (file_ == nullptr)
        open();
    std::string bytes = vantry::Utf8ToGbkLossy(utf8);
    bytes += "\r\n";
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        (flush_ == LineFlush::EachLine && std::fflush(file_) != 0))
        throw EngineError("不能写文件 " + path_.string() + ": " + std::strerror(errno));
}

void EngineTextFile::flush() {
    if (file_ != nullptr && std::fflush(file_) != 0)
        throw EngineError("不能写文件 " + path_.string() + ": " + std::strerror(errno));
}

void EngineTextFile::close() {
    if (file_ == nullptr)
        return;
    const int rc = std::fclose(file_);
    file_ = nullptr;
    if (rc != 0)
        throw EngineError("不能写文件 " + path_.string() + ": " + std::strerror(errno));
}

void ProgressFile::line(std::string_view text) {
    file_.line("  " + std::string(text));
}

void ReportStop(std::string_view engine, std::string_view stop, const std::string& message,
                EngineTextFile* report) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(engine.size()), engine.data(),
                 message.c_str());
    if (report == nullptr || !report->isOpen())
        return;
    try {
        report->line();
        report->line("  " + std::string(stop) + ": " + message);
    } catch (const std::exception&) {
        // The message is on stderr already.
    }
}

int StopRun(std::string_view engine, std::string_view stop, EngineTextFile* report) {
    int code = vantry::kEngineRunError;
    std::string message;
    try {
        throw;
    } catch (const EngineError& e) {
        code = e.exitCode();
        message = e.what();
    } catch (const vantry::EncodingError& e) {
        message = e.what();
    } catch (const std::exception& e) {
        message = std::string("内部错误: ") + e.what();
    }
    ReportStop(engine, stop, message, report);
    return code;
}

}  // namespace engine
