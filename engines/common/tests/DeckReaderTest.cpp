#include "engines/common/DeckReader.h"
#include "engines/common/DeckRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "main/testsupport/RuleEdgeCases.h"
#include "platform/Gbk.h"

namespace {

using engine::DeckError;
using engine::DeckReader;

DeckReader Deck(const std::string& utf8) {
    return DeckReader(vantry::Utf8ToGbk(utf8), "input.dat");
}

std::string MessageOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const DeckError& e) {
        return e.what();
    }
    return "no error";
}

TEST(DeckReader, ReadsFollowTheirLayoutAndPassOverEmptyLines) {
    DeckReader deck = Deck("1,2,\r\n\r\n   \r\n3, 4\r\n5 6,7,\r\n\r\n8,9,\r\n10,11,\r\n12,\r\n");
    EXPECT_EQ(deck.readIntegers(4, "A", engine::kAnyLines), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(deck.readIntegers(3, "B"), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(deck.readIntegers(4, "C", 2), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(deck.lineOf(0), 7u);
    EXPECT_EQ(deck.lineOf(3), 8u);
    EXPECT_EQ(deck.readIntegers(1, "D"), (std::vector<int>{12}));
}

TEST(DeckReader, RealsInTheNotationsTheDeckWriterUses) {
    DeckReader deck = Deck("29.5,100,1e-05,-0.001,1.5E+06,2.5D0,.5,\n");
    const std::vector<float> v = deck.readReals(7, "GeometryRecord");
    EXPECT_EQ(v, (std::vector<float>{29.5f, 100.0f, 1e-05f, -0.001f, 1.5e6f, 2.5f, 0.5f}));
}

// A value that is not a number, whatever it leaves unread or however it fails, has no say in
// the values read after it, in the same deck or in another.
TEST(DeckReader, ARealThatIsNotANumberLeavesTheNextOnesAsTheyAre) {
    for (const char* bad : {"abc", "1.5x", "1e", "-", "1e39", "2.5.1", "0x10"}) {
        SCOPED_TRACE(bad);
        DeckReader deck = Deck(std::string("1,") + bad + ",\n");
        EXPECT_THROW(deck.readReals(2, "R", engine::kOneLine), engine::DeckError);
        DeckReader next = Deck("2.5,-3D1,.5,7,\n");
        EXPECT_EQ(next.readReals(4, "S"), (std::vector<float>{2.5f, -30.0f, 0.5f, 7.0f}));
    }
}

TEST(DeckReader, TextLinesAreWholeLinesEvenWhenBlankOrEmpty) {
    DeckReader deck = Deck(
        "大桥\r\n    \r\n\r\n一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一\n5,\n");
    EXPECT_EQ(deck.readTextLine("T1", 8), "大桥    ");
    EXPECT_EQ(deck.readTextLine("T2", 4), "    ");
    EXPECT_EQ(deck.readTextLine("T3", 4), "    ");
    // 31 characters = 62 bytes of GBK, cut at 60.
    EXPECT_EQ(deck.readTextLine("T4", 60),
              "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    EXPECT_EQ(deck.readIntegers(1, "N"), (std::vector<int>{5}));
}

TEST(DeckReader, AReadOfNothingUsesUpOneLine) {
    DeckReader deck = Deck("\n7,\n");
    EXPECT_TRUE(deck.readReals(0, "empty station line").empty());
    EXPECT_EQ(deck.readIntegers(1, "after"), (std::vector<int>{7}));
}

TEST(DeckReader, FaultsNameTheRecordAndTheLine) {
    struct Case {
        const char* deck;
        bool integers;
        std::size_t count;
        std::size_t perLine;
        const char* message;
    };
    const std::size_t any = engine::kAnyLines;
    const std::size_t one = engine::kOneLine;
    const Case cases[] = {
        {"1,2,\n3,\n", true, 5, any, "input.dat 在读控制数据时结束: 读到3个值,应有5个"},
        {"", true, 1, one, "input.dat 在读控制数据时结束: 读到0个值,应有1个"},
        {"1,abc,3\n", false, 3, one, "input.dat 第1行: 控制数据第2个值\"abc\"不是数"},
        {"1,1.5,3\n", true, 3, one, "input.dat 第1行: 控制数据第2个值\"1.5\"不是整数"},
        {"1,,3\n", true, 3, one, "input.dat 第1行: 控制数据第2个值缺失"},
        {"\n1,\n,2\n", true, 2, any, "input.dat 第3行: 控制数据第2个值缺失"},
        {"1e39,\n", false, 1, one, "input.dat 第1行: 控制数据第1个值\"1e39\"不是数"},
        // Lines that do not fit the record: a value left over, a line too short, a line of
        // a block with one value too few, a read broken anywhere that does not end with
        // its line.
        {"1,2,3\n", true, 2, one,
         "input.dat 第1行: 控制数据一行应有2个值,此行有3个(数据行缺失、重复或错位)"},
        {"1,2,\n3,\n", true, 3, one,
         "input.dat 第1行: 控制数据一行应有3个值,此行有2个(数据行缺失、重复或错位)"},
        {"1,2,\n3,\n", true, 4, 2,
         "input.dat 第2行: 控制数据一行应有2个值,此行有1个(数据行缺失、重复或错位)"},
        {"1,2,\n3,4,5\n", false, 4, any,
         "input.dat 第2行: 控制数据只剩2个值,此行有3个(数据行缺失、重复或错位)"},
    };
    for (const Case& c : cases) {
        DeckReader deck = Deck(c.deck);
        EXPECT_EQ(MessageOf([&] {
                      if (c.integers)
                          deck.readIntegers(c.count, "控制数据", c.perLine);
                      else
                          deck.readReals(c.count, "控制数据", c.perLine);
                  }),
                  c.message)
            << c.deck;
    }
    DeckReader titles = Deck("one\n");
    titles.readTextLine("标题行第1行", 60);
    EXPECT_EQ(MessageOf([&] { titles.readTextLine("标题行第2行", 60); }),
              "input.dat 在第2行之前结束,缺少标题行第2行");
}

TEST(DeckReader, AValueOutsideItsRuleIsRefusedWithItsNameValueAndLine) {
    DeckReader deck = Deck("\n1,6,100000,\n");
    const std::vector<float> v = deck.readReals(3, "控制数据");
    const engine::DeckValueRule girders{"主梁片数", 1, 60, "实际桥梁不会超过此数"};
    EXPECT_EQ(MessageOf([&] { deck.checkValue("控制数据", 2, v[2], girders); }),
              "input.dat 第2行: 控制数据第3个值(主梁片数)为100000,应在1与60之间,"
              "实际桥梁不会超过此数");
    // Both ends belong to the range; below it, or not finite, is refused.
    const engine::DeckValueRule width{"左侧人行道宽度(m)", 0, 100};
    EXPECT_EQ(MessageOf([&] { deck.checkValue("几何数据", 0, 0.0, width); }), "no error");
    EXPECT_EQ(MessageOf([&] { deck.checkValue("几何数据", 0, 100.0, width); }), "no error");
    EXPECT_EQ(MessageOf([&] { deck.checkValue("几何数据", 0, -0.001, width); }),
              "input.dat 第2行: 几何数据第1个值(左侧人行道宽度(m))为-0.001,应在0与100之间");
    EXPECT_NE(MessageOf([&] { deck.checkValue("几何数据", 0, std::nan(""), width); }), "no error");
}

// The entered values at the ends of their rules as the reader judges them: the data check
// judges the same table (EnteredRangesTest), so the two cannot drift apart.
TEST(DeckReader, EdgeValuesAreJudgedAsTheDataCheckJudgesThem) {
    DeckReader deck = Deck("1,\n");
    deck.readReals(1, "数据");
    for (const auto& c : vantry::testing::kRuleEdgeCases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.value));
        const auto entry =
            std::find_if(engine::deck::kEnteredValues.begin(), engine::deck::kEnteredValues.end(),
                         [&](const auto& e) { return e.table == c.table && e.column == c.column; });
        ASSERT_NE(entry, engine::deck::kEnteredValues.end());
        ASSERT_EQ(entry->scale, 1.0);
        const std::string message =
            MessageOf([&] { deck.checkValue("数据", 0, c.value, *entry->rule); });
        EXPECT_EQ(message == "no error", c.inside) << message;
    }
}

// A fixed value is compared as the deck's single-precision number; a note on the upper limit
// is left out of the refusal of a value below the lower one.
TEST(DeckReader, FixedValuesAndUpperLimitNotes) {
    DeckReader deck = Deck("1,\n");
    deck.readReals(1, "数据");
    const engine::DeckValueRule fixed{"", 0.3, 0.3, engine::deck::kWriterFixed};
    EXPECT_EQ(MessageOf([&] { deck.checkValue("数据", 0, static_cast<float>(0.3), fixed); }),
              "no error");
    EXPECT_EQ(MessageOf([&] { deck.checkValue("数据", 0, 0.31, fixed); }),
              "input.dat 第1行: 数据第1个值为0.31,应为0.3,此值由程序写入,不应改动");
    const engine::DeckValueRule lanes{"行车道数", 1, 20, engine::deck::kBeyondAnyBridge};
    EXPECT_EQ(MessageOf([&] { deck.checkValue("数据", 0, 0, lanes); }),
              "input.dat 第1行: 数据第1个值(行车道数)为0,应在1与20之间");
    EXPECT_EQ(MessageOf([&] { deck.checkValue("数据", 0, 21, lanes); }),
              "input.dat 第1行: 数据第1个值(行车道数)为21,应在1与20之间,实际桥梁不会超过此数");
}

TEST(DeckReader, AMissingOrUnreadableFileIsAnError) {
    // The message, in the words of the report, names the file.
    EXPECT_EQ(MessageOf([] { DeckReader(std::filesystem::path("/nonexistent/input.dat")); }),
              "输入数据文件 /nonexistent/input.dat 不存在或不能打开");
    // A folder where the deck should be opens and fails only when read.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("deck-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "input.dat");
    EXPECT_EQ(MessageOf([&] { DeckReader(folder / "input.dat"); }),
              "输入数据文件 " + (folder / "input.dat").string() + " 不能读");
    std::filesystem::remove_all(folder);
}

}  // namespace

// The entered-value table names the tables made from a number by a pattern: a number from 1
// up as the program writes it, and nothing else.
TEST(EnteredValues, ATablePatternMatchesItsNumberedTablesOnly) {
    struct Case {
        std::string_view pattern, table;
        bool matches;
    };
    const Case cases[] = {
        {"第%d类截面参数", "第3类截面参数", true},
        {"第%d类截面参数", "第12类截面参数", true},
        {"第%d类截面参数", "第03类截面参数", false},
        {"第%d类截面参数", "第类截面参数", false},
        {"第%d类截面参数", "第x类截面参数", false},
        {"第%d类截面参数", "第3类截面参数HBT", false},
        {"边梁第%d层钢束信息", "中梁第1层钢束信息", false},
        {"上构材料信息", "上构材料信息", true},
        {"上构材料信息", "上构材料", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::deck::TableMatches(c.pattern, c.table), c.matches) << c.table;
}
