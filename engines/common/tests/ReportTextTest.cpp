#include "engines/common/ReportText.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/common/EngineError.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ExitCode.h"
#include "platform/Gbk.h"

namespace {

struct FieldCase {
    double value;
    int width;
    int decimals;
    const char* expected;
};

TEST(ReportText, FormatFRoundsRightAlignsAndFillsWithAsterisks) {
    const FieldCase cases[] = {
        {0.7, 5, 2, " 0.70"},
        {-1.239, 5, 2, "-1.24"},  // rounded, exactly fills the field
        {-1.239, 4, 2, "****"},   // "-1.24" needs five
        {0.7, 3, 2, ".70"},       // the leading zero gives way before asterisks
        {-0.7, 4, 2, "-.70"},
        {100.0, 5, 2, "*****"},  // a span of 100 m in F5.2
        {99.994, 5, 2, "99.99"},
        {99.996, 5, 2, "*****"},  // rounds up to 100.00
        {-0.001, 5, 2, " 0.00"},  // rounds to zero: no sign
        {12.5, 4, 1, "12.5"},
        {34500.0, 10, 2, "  34500.00"},
        {0.5, 24, 6, "                0.500000"},
        {std::nan(""), 5, 2, "*****"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(engine::FormatF(c.value, c.width, c.decimals), c.expected)
            << c.value << " as F" << c.width << "." << c.decimals;
}

// The digits of Fw.d are the binary value rounded to d decimals, an exact half to the even
// digit, as the C library's %.*f writes them. Compared in a field wide enough for every value:
// halves that are exact in binary (0.125, 2.5, -0.375), values a hair either side of a half,
// the single-precision values the engines compute with, products near 2^52 and beyond it,
// tiny values, more decimals than nine, and values spread over every magnitude.
TEST(ReportText, FormatFDigitsAreTheExactlyRoundedValue) {
    std::vector<std::pair<double, int>> values;
    for (int decimals = 0; decimals <= 11; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        for (double half : {0.5, 1.5, 2.5, 12.5, 0.125, 0.375, 1e15 + 0.5, 4503599627370495.5}) {
            for (double v : {half / scale, std::nextafter(half / scale, 0.0),
                             std::nextafter(half / scale, 1e300)})
                for (double s : {v, -v})
                    values.emplace_back(s, decimals);
        }
        for (double v : {0.0, -0.0, 1e-320, 4503599627370496.0 / scale, 9007199254740993.0 / scale,
                         1e-300, 99.995, 1.005, 2.675})
            values.emplace_back(v, decimals);
    }
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> exponent(-12.0, 17.0);
    std::uniform_int_distribution<int> decimals(0, 10);
    for (int i = 0; i < 100000; ++i) {
        double v = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1.0 : -1.0);
        if (i % 3 == 0)
            v = static_cast<double>(static_cast<float>(v));
        values.emplace_back(v, decimals(random));
    }
    int mismatches = 0;
    for (const auto& [value, d] : values) {
        char text[512];
        std::snprintf(text, sizeof text, "%.*f", d, value);
        std::string expected = text;
        if (expected.front() == '-' && expected.find_first_not_of("-0.") == std::string::npos)
            expected.erase(0, 1);
        expected.insert(0, 400 - expected.size(), ' ');
        if (engine::FormatF(value, 400, d) != expected && ++mismatches <= 10)
            ADD_FAILURE() << text << " as F400." << d;
    }
    EXPECT_EQ(mismatches, 0);
}

// A report's digits do not depend on the floating-point unit's rounding direction: a value a
// hair from a half, one that carries into a new digit, exact binary halves and a tiny negative
// value, each under every direction.
TEST(ReportText, FormatFDigitsHoldInEveryRoundingMode) {
    struct Case {
        double value;
        int width;
        int decimals;
        const char* text;
    };
    static constexpr Case kCases[] = {
        {2770.7850000000012, 6, 0, "  2771"},
        {0.347900390625, 12, 9, " 0.347900391"},
        {-1.829999999999999, 6, 2, " -1.83"},
        {0.18199998140335083, 9, 6, " 0.182000"},
        {-999.99950000000024, 10, 3, " -1000.000"},
        {-0.00040449999999999986, 12, 8, " -0.00040450"},
        {-4.957811938766099e-12, 12, 9, " 0.000000000"},
        {0.5, 3, 0, "  0"},
        {2.5, 3, 0, "  2"},
        {-0.125, 6, 2, " -0.12"},
        {0.1, 4, 1, " 0.1"},
        {99.995, 7, 2, " 100.00"},
    };
    struct RestoreRounding {
        int mode = std::fegetround();
        ~RestoreRounding() { std::fesetround(mode); }
    } restore;
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const Case& c : kCases)
            EXPECT_EQ(engine::FormatF(c.value, c.width, c.decimals), c.text)
                << c.value << " as F" << c.width << "." << c.decimals << " in rounding mode "
                << mode;
    }
}

TEST(ReportText, FormatIRightAlignsAndFillsWithAsterisks) {
    EXPECT_EQ(engine::FormatI(1, 3), "  1");
    EXPECT_EQ(engine::FormatI(-5, 3), " -5");
    EXPECT_EQ(engine::FormatI(999, 3), "999");
    EXPECT_EQ(engine::FormatI(1000, 3), "***");
    EXPECT_EQ(engine::FormatI(-100, 3), "***");
}

TEST(ReportText, FitGbkCountsBytesOfGbkAndNeverSplitsACharacter) {
    EXPECT_EQ(engine::GbkWidth("桥名ab"), 6u);
    EXPECT_EQ(engine::FitGbk("ab", 4), "ab  ");
    EXPECT_EQ(engine::FitGbk("桥名", 4), "桥名");
    EXPECT_EQ(engine::FitGbk("桥名", 3), "桥 ");  // 名 would be split: a blank instead
    EXPECT_EQ(engine::FitGbk("abcdef", 3), "abc");
}

TEST(ReportText, AStoppedRunGoesToStderrAndAfterABlankLineToTheOpenReport) {
    vantry::testing::TempDir dir;
    const std::filesystem::path path = dir.path() / "report.txt";
    {
        engine::EngineTextFile report(path);
        report.line("前文");
        testing::internal::CaptureStderr();
        engine::ReportStop("Tendra", "配筋计算中止", "钢束太少", &report);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tendra: 钢束太少\n");
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              vantry::Utf8ToGbk("前文\r\n\r\n  配筋计算中止: 钢束太少\r\n"));

    // Before the report is made, or once it is closed, only stderr has the message.
    engine::EngineTextFile lazy(dir.path() / "never.txt", /*lazy=*/true);
    testing::internal::CaptureStderr();
    engine::ReportStop("Forsel", "内力计算中止", "无数据库", nullptr);
    engine::ReportStop("Forsel", "内力计算中止", "无数据库", &lazy);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Forsel: 无数据库\nForsel: 无数据库\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.txt"));
}

// A run stopped by an exception ends with the code its kind gives and its message on stderr
// and in the report.
TEST(ReportText, AStoppedRunEndsWithTheCodeAndMessageOfItsError) {
    struct Case {
        std::function<void()> fail;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {[] { throw engine::DeckError("input.dat 第6行: 坏"); }, vantry::kEngineRunError,
         "input.dat 第6行: 坏"},
        {[] { throw engine::DatabaseError("库坏了"); }, vantry::kEngineDatabaseError, "库坏了"},
        {[] { throw engine::EngineError("钢束太少", 1001); }, 1001, "钢束太少"},
        {[] { throw vantry::EncodingError("不是GBK"); }, vantry::kEngineRunError, "不是GBK"},
        {[] { throw std::out_of_range("index 7"); }, vantry::kEngineRunError, "内部错误: index 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        vantry::testing::TempDir dir;
        int code = 0;
        {
            engine::EngineTextFile report(dir.path() / "report.txt");
            testing::internal::CaptureStderr();
            try {
                c.fail();
            } catch (const std::exception&) {
                code = engine::StopRun("Forsel", "内力计算中止", &report);
            }
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "Forsel: " + std::string(c.said) + "\n");
        }
        EXPECT_EQ(code, c.code);
        std::ifstream in(dir.path() / "report.txt", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  vantry::Utf8ToGbk("\r\n  内力计算中止: " + std::string(c.said) + "\r\n"));
    }
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReportText, ProgressLinesReachTheFileAtOnceAReportByItsClose) {
    vantry::testing::TempDir dir;
    engine::ProgressFile progress(dir.path() / "process1.txt");
    engine::EngineTextFile report(dir.path() / "report.txt");
    progress.line("横向分配影响线计算完成。");
    report.line("横向分配影响线计算完成......");
    // The driver reads the progress file while the engine runs.
    EXPECT_EQ(FileText(progress.path()), vantry::Utf8ToGbk("  横向分配影响线计算完成。\r\n"));
    report.close();
    EXPECT_EQ(FileText(report.path()), vantry::Utf8ToGbk("横向分配影响线计算完成......\r\n"));
    report.close();  // once closed, closing again does nothing
}

TEST(ReportText, AFailedWriteThrowsAtTheLineOrAtTheLatestByTheClose) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // A progress line that cannot be written fails at once ...
    engine::ProgressFile progress("/dev/full");
    EXPECT_THROW(progress.line("内力计算完成。"), engine::EngineError);
    // ... a report's lines wait in the buffer, and the close says that they were lost.
    engine::EngineTextFile report("/dev/full");
    report.line("内力计算完成......");
    try {
        report.close();
        ADD_FAILURE() << "the close of a full file did not throw";
    } catch (const engine::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(report.isOpen());
}

TEST(ReportText, ALongReportOnAFullDiskFailsAtTheLineThatFillsItsBlock) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // 2000 lines of 52 bytes, 104 000 bytes: more than a block, so one of the lines must reach
    // the disk and fail before the close.
    engine::EngineTextFile report("/dev/full");
    const std::string text(50, '9');
    int written = 0;
    try {
        for (; written < 2000; ++written)
            report.line(text);
    } catch (const engine::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
    EXPECT_LT(written, 2000) << "every line of a full disk's report was taken";
}

}  // namespace
