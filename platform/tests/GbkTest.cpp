#include "platform/Gbk.h"

#include <gtest/gtest.h>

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
