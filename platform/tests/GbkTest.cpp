#include "platform/Gbk.h"
#include "platform/tools/TextBytes.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <random>

using namespace vantry;

TEST(Gbk, ChineseTextRoundTripsByteExactly) {
    const std::string text = "简支梁内力计算结果, 公路I级 0.5";
    const std::string gbk = Utf8ToGbk(text);
    // 简 is BC F2 in GBK, two bytes a Chinese character; ASCII stays as it is.
    EXPECT_EQ(gbk.substr(0, 2), "\xBC\xF2");
    EXPECT_EQ(gbk.size(), 2u * 12 + std::string(", I 0.5").size());
    EXPECT_EQ(GbkToUtf8(gbk), text);
}

TEST(Gbk, CharacterOutsideGbkThrowsOrBecomesQuestionMark) {
    const std::string text = "梁😀A";  // the emoji has no GBK code
    EXPECT_THROW(Utf8ToGbk(text), EncodingError);
    EXPECT_EQ(GbkToUtf8(Utf8ToGbkLossy(text)), "梁?A");
}

TEST(Gbk, BytesThatAreNotGbkThrowOrBecomeReplacement) {
    const std::string bad = "A\x81";  // a lead byte with no trail byte
    EXPECT_THROW(GbkToUtf8(bad), EncodingError);
    EXPECT_EQ(GbkToUtf8Lossy("A\xFF"
                             "B"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_THROW(Utf8ToGbk("\xC3"), EncodingError);
}

TEST(Gbk, AFailedConversionLeavesNothingForTheNext) {
    // The converters are kept between calls: each call starts from a clean state.
    const std::string text = "简支梁";
    const std::string gbk = Utf8ToGbk(text);
    EXPECT_THROW(GbkToUtf8("A\x81"), EncodingError);
    EXPECT_EQ(GbkToUtf8(gbk), text);
    EXPECT_THROW(Utf8ToGbk("\xE7\xAE"), EncodingError);  // a cut character
    EXPECT_EQ(Utf8ToGbk(text), gbk);
    EXPECT_EQ(Utf8ToGbkLossy("\xE7\xAE"), "?");
    EXPECT_EQ(GbkToUtf8Lossy("\x81"), "\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8(gbk), text);
}

TEST(Gbk, ABrokenCharacterAmidAsciiIsTakenAsInTheWholeText) {
    // E7 AE begins a three-byte character that the "A" breaks off: the lossy conversion
    // writes '?' and skips the three bytes the lead byte announces (the "A" with them), and
    // the strict one names the lead byte as a character GBK lacks, not as a cut one.
    const std::string text =
        "梁 \xE7\xAE"
        "AB 梁 1.5";
    EXPECT_EQ(Utf8ToGbkLossy(text), Utf8ToGbk("梁 ") + "?B " + Utf8ToGbk("梁") + " 1.5");
    try {
        Utf8ToGbk(text);
        ADD_FAILURE() << "converted";
    } catch (const EncodingError& e) {
        EXPECT_EQ(std::string(e.what()), "文字第4字节处(0xE7)的字符不能转换为GBK编码");
    }
    // Plain ASCII, control bytes included, is the same bytes either way.
    const std::string ascii("A\0\r\n\t~ 1.5", 10);
    EXPECT_EQ(Utf8ToGbk(ascii), ascii);
    EXPECT_EQ(GbkToUtf8(ascii), ascii);
}

TEST(Gbk, ARefusalNamesTheBytePositionAndValue) {
    struct Case {
        const char* what;
        std::string input;
        bool toGbk;
        std::string message;
    };
    const Case cases[] = {
        // 梁 takes bytes 0 to 2; the emoji (F0 9F 98 80) has no GBK code.
        {"emoji",
         "梁\xF0\x9F\x98\x80"
         "A",
         true, "文字第3字节处(0xF0)的字符不能转换为GBK编码"},
        {"cut UTF-8", "AB\xE7\xAE", true, "文字第2字节处(0xE7)的字符不完整,不能转换为GBK编码"},
        {"no GBK lead byte",
         "A\xFF"
         "B",
         false, "文字第1字节处(0xFF)不是GBK编码的字符"},
        {"cut GBK", "AB\x81", false, "文字第2字节处(0x81)的GBK字符不完整"},
    };
    for (const Case& c : cases) {
        try {
            c.toGbk ? Utf8ToGbk(c.input) : GbkToUtf8(c.input);
            ADD_FAILURE() << c.what << ": converted";
        } catch (const EncodingError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

// A character converted once is remembered: text of random characters (Chinese, Latin,
// characters GBK lacks, bytes that are no UTF-8) converts as iconv converts it whole, also
// after many more distinct characters than are remembered, and is refused where iconv
// refuses it.
TEST(Gbk, RandomTextConvertsAsIconvConvertsItWhole) {
    const iconv_t cd = iconv_open("CP936", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const auto whole = [&](std::string text) -> std::optional<std::string> {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string out(text.size() * 2 + 8, '\0');
        char* src = text.data();
        size_t left = text.size();
        char* dst = out.data();
        size_t room = out.size();
        if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - room);
        return out;
    };
    std::mt19937 random(2004);
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            switch (random() % 6) {
                case 0:
                    text += static_cast<char>(0x20 + random() % 0x5F);
                    break;
                case 1:
                    text += Utf8(0xA0 + random() % 0x500);
                    break;  // Latin, Greek, ...
                case 2:     // Chinese
                case 3:
                    text += Utf8(0x4E00 + random() % 0x51A6);
                    break;
                case 4:
                    text += Utf8(0x1F300 + random() % 0x100);
                    break;  // no GBK code
                default:
                    text += static_cast<char>(0x80 + random() % 0x80);  // no UTF-8
            }
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        if (const auto expected = whole(text)) {
            EXPECT_EQ(Utf8ToGbk(text), *expected);
        } else {
            ++refused;
            EXPECT_THROW(Utf8ToGbk(text), EncodingError);
        }
    }
    iconv_close(cd);
    EXPECT_GT(refused, 100);
}
