#include "engines/common/ReportText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engines/common/EngineError.h"
#include "main/testsupport/ProjectFixture.h"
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

}  // namespace
