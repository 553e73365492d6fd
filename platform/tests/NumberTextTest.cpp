#include "platform/NumberText.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cstdio>
#include <locale>

using namespace vantry;

TEST(NumberText, WritesTheSameUnderAGermanLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german)
        german = std::setlocale(LC_ALL, "de_DE");
    ASSERT_NE(german, nullptr) << "the de_DE.UTF-8 locale is missing (scripts/setup.sh makes it)";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", 0.5);
    ASSERT_STREQ(printed, "0,5");  // the locale really is in force
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(NumberToText(0.5), "0.5");
        EXPECT_EQ(NumberToText(30.0), "30");
        EXPECT_EQ(FixedText(1.24, 3), "1.240");
        EXPECT_EQ(NumberToText(0.1 + 0.2, 15), "0.3");
        EXPECT_EQ(TextToNumber(" 0.5 "), 0.5);
        // Again with the C++ global locale German too.
        std::locale::global(std::locale("de_DE.UTF-8"));
    }
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}

TEST(NumberText, ReadsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"12", 12.0},
                 {"-1.5e2", -150.0},
                 {"+3", 3.0},
                 {"", std::nullopt},
                 {"abc", std::nullopt},
                 {"1,5", std::nullopt},
                 {"2x", std::nullopt},
                 // Not a number a file means, nor one a computation can take.
                 {"nan", std::nullopt},
                 {"inf", std::nullopt},
                 {"-infinity", std::nullopt},
                 {"1e999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
}

TEST(NumberText, FixedTextNeverWritesNegativeZero) {
    EXPECT_EQ(FixedText(-0.0004, 3), "0.000");
    EXPECT_EQ(FixedText(-1.2394, 3), "-1.239");
}
