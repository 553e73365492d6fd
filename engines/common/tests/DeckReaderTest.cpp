#include "engines/common/DeckReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

TEST(DeckReader, AFreeFormReadCrossesLinesSkipsEmptyOnesAndDropsTheRestOfItsLastLine) {
    DeckReader deck = Deck("1,2,\r\n\r\n   \r\n3, 4 5,6,7\r\n8,\r\n");
    EXPECT_EQ(deck.readIntegers(4, "A"), (std::vector<int>{1, 2, 3, 4}));
    // 5,6,7 were on the last line of the read before: the next read starts on a new line.
    EXPECT_EQ(deck.readIntegers(1, "B"), (std::vector<int>{8}));
}

TEST(DeckReader, RealsInTheNotationsTheDeckWriterUses) {
    DeckReader deck = Deck("29.5,100,1e-05,-0.001,1.5E+06,2.5D0,.5,\n");
    const std::vector<float> v = deck.readReals(7, "GeometryRecord");
    EXPECT_EQ(v, (std::vector<float>{29.5f, 100.0f, 1e-05f, -0.001f, 1.5e6f, 2.5f, 0.5f}));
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
        const char* message;
    };
    const Case cases[] = {
        {"1,2,\n3,\n", true, 5,
         "input.dat: cannot read ControlRecord: the deck ends after 3 of 5 values"},
        {"", true, 1, "input.dat: cannot read ControlRecord: the deck ends after 0 of 1 values"},
        {"1,abc,3\n", false, 3,
         "input.dat: cannot read ControlRecord: line 1: value 2 \"abc\" is not a number"},
        {"1,1.5,3\n", true, 3,
         "input.dat: cannot read ControlRecord: line 1: value 2 \"1.5\" is not an integer"},
        {"1,,3\n", true, 3, "input.dat: cannot read ControlRecord: line 1: value 2 is missing"},
        {"\n1,\n,2\n", true, 2, "input.dat: cannot read ControlRecord: line 3: value 2 is missing"},
        {"1e39,\n", false, 1,
         "input.dat: cannot read ControlRecord: line 1: value 1 \"1e39\" is not a number"},
    };
    for (const Case& c : cases) {
        DeckReader deck = Deck(c.deck);
        EXPECT_EQ(MessageOf([&] {
                      if (c.integers)
                          deck.readIntegers(c.count, "ControlRecord");
                      else
                          deck.readReals(c.count, "ControlRecord");
                  }),
                  c.message)
            << c.deck;
    }
    DeckReader titles = Deck("one\n");
    titles.readTextLine("TitleLines line 1", 60);
    EXPECT_EQ(MessageOf([&] { titles.readTextLine("TitleLines line 2", 60); }),
              "input.dat: cannot read TitleLines line 2: the deck ends before line 2");
}

TEST(DeckReader, AMissingFileIsAnError) {
    EXPECT_THROW(DeckReader(std::filesystem::path("/nonexistent/input.dat")), DeckError);
}

}  // namespace
