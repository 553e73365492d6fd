#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engines/common/ReportText.h"
#include "platform/Gbk.h"

#include "engines/common/ForselDeckReader.h"
#include "engines/forsel/InternalForceMain.h"
#include "engines/forsel/tests/TestFiles.h"

namespace {

using forsel::ForselDeck;

struct CountCase {
    int girders;         // ControlRecord value 7
    int nodesPerGirder;  // value 9
    int equalFlag;       // value 4
    float left, right;   // GeometryRecord values 3 and 4 (m)
    int points, middle, computed, diaphragmGirders, diaphragmSections;
};

TEST(DerivedCounts, FollowGirdersSidewalksAndSymmetry) {
    // P = 2·n·m + 1, middle = P/2 + 1; NB = (n − 1)/2 + 1 on a symmetric deck;
    // NG = NB + 1 when NB = n/2 exactly; NM = 3·NG − 3 (3 when NG = 1, 0 for one girder).
    const CountCase cases[] = {
        {5, 1, 1, 0.75f, 0.75f, 11, 6, 3, 3, 6},   // symmetric, odd
        {5, 2, 1, 0.75f, 0.75f, 21, 11, 3, 3, 6},  // two nodes per girder
        {6, 1, 1, 0.75f, 0.75f, 13, 7, 3, 4, 9},   // symmetric, even: NB = n/2
        {5, 1, 0, 0.75f, 1.0f, 11, 6, 5, 5, 12},   // unequal sidewalks
        {5, 1, 1, 0.75f, 1.0f, 11, 6, 5, 5, 12},   // flag set but widths differ
        {5, 1, 1, 0.0f, 0.0f, 11, 6, 5, 5, 12},    // equal widths of 0: unsymmetric
        {1, 1, 0, 0.5f, 0.5f, 3, 2, 1, 1, 0},      // a single girder has no joints
        {2, 1, 1, 0.5f, 0.5f, 5, 3, 1, 2, 3},      // NB = 1 = n/2: NG = 2
        {3, 2, 1, 0.5f, 0.5f, 13, 7, 2, 2, 3},
    };
    for (const CountCase& c : cases) {
        ForselDeck deck;
        deck.control.value(7) = c.girders;
        deck.control.value(9) = c.nodesPerGirder;
        deck.control.value(4) = c.equalFlag;
        deck.geometry.value(3) = c.left;
        deck.geometry.value(4) = c.right;
        const forsel::DerivedCounts counts = forsel::ComputeDerivedCounts(deck);
        SCOPED_TRACE(testing::Message()
                     << "n=" << c.girders << " m=" << c.nodesPerGirder << " flag=" << c.equalFlag
                     << " " << c.left << "/" << c.right);
        EXPECT_EQ(counts.influencePointCount, c.points);
        EXPECT_EQ(counts.middlePoint, c.middle);
        EXPECT_EQ(counts.computedGirderCount, c.computed);
        EXPECT_EQ(counts.diaphragmGirderCount, c.diaphragmGirders);
        EXPECT_EQ(counts.diaphragmSectionCount, c.diaphragmSections);
        EXPECT_EQ(counts.harmonicCount, 1);
    }
}

TEST(DerivedCounts, CountsBeyondTheDeckLimitsAreRefusedBeforeAnythingIsSized) {
    // 2·n·m + 1 and diaphragms + 1 would overflow an int from counts like these.
    const int cases[][3] = {{100000, 1, 3}, {0, 1, 3},          {5, 2147483647, 3},
                            {5, -1, 3},     {5, 1, 2147483647}, {5, 1, -1}};
    for (const auto& c : cases) {
        ForselDeck deck;
        deck.control.value(7) = c[0];
        deck.control.value(9) = c[1];
        deck.control.value(14) = c[2];
        EXPECT_THROW(forsel::ComputeDerivedCounts(deck), engine::DeckError)
            << c[0] << " " << c[1] << " " << c[2];
    }
}

}  // namespace

namespace {

using engine::DeckReader;

const std::filesystem::path kData = FORSEL_TEST_DATA;

DeckReader Deck(const std::string& text) {
    return DeckReader(vantry::Utf8ToGbk(text), "input.dat");
}

TEST(ForselDeckReading, RecordsOneToNineOfAHandWrittenDeck) {
    DeckReader deck(kData / "basic.dat");
    forsel::ForselRun run;
    forsel::ReadDeck(deck, run);
    const ForselDeck& d = run.deck;
    EXPECT_EQ(d.titles.lines[0], "测试大桥" + std::string(52, ' '));  // 8 bytes + 52 blanks
    EXPECT_EQ(d.control.sectionCode(), 20);
    EXPECT_EQ(d.control.girderCount(), 5);
    EXPECT_EQ(d.control.importanceFactorTimes100(), 110);
    EXPECT_EQ(d.control.specialAxleCount(), 1);  // 0 in the deck: no special vehicle
    EXPECT_FLOAT_EQ(d.geometry.span(), 29.5f);
    EXPECT_FLOAT_EQ(d.geometry.diaphragmStiffness(), 0.0123456f);
    EXPECT_FLOAT_EQ(d.material.precastModulus(), 34500.0f);
    ASSERT_EQ(d.middleSections.stationCount(), 2);
    const forsel::SectionStation& s2 = d.middleSections.station(2);
    EXPECT_FLOAT_EQ(s2.abscissa, 14.75f);
    EXPECT_EQ(s2.nodeLineCount, 4);
    EXPECT_FLOAT_EQ(s2.topChordWidth, 1.6f);
    EXPECT_FLOAT_EQ(s2.nodeHeight(4), 1.7f);
    EXPECT_FLOAT_EQ(s2.nodeWidth(3), 0.5f);
    EXPECT_FLOAT_EQ(d.edgeTorsion.dimension(3), 1.7f);
    EXPECT_FLOAT_EQ(d.load.sidewalkDeadLoad(), 4.5f);
}

// The stages computed decide which of basic.dat's lines 35 (edge torsion, marked by a first
// dimension of 2.6), 36 (middle torsion) and 37 (load) the deck holds: the edge girder's
// torsion only from the first stage, the load only when the stages computed include the
// second or the third. A record read where the deck does not hold it would take the lines
// after it.
TEST(ForselDeckReading, TheStagesComputedDecideWhichRecordsAreRead) {
    struct Case {
        const char* stages;  // ControlRecord values 1 and 2
        bool edgeTorsion, load;
    };
    const Case cases[] = {
        {"1,6,", true, true},  {"1,1,", true, false},  {"2,6,", false, true},
        {"3,3,", false, true}, {"4,6,", false, false}, {"5,5,", false, false},
    };
    std::vector<std::string> original;
    {
        const std::string bytes = forsel::testfiles::ReadBytes(kData / "basic.dat");
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find("\r\n", at);
            original.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
    }
    ASSERT_EQ(original.size(), 40u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stages);
        std::vector<std::string> lines = original;
        lines[5].replace(0, 4, c.stages);
        lines[34].replace(0, 3, "2.6");
        if (!c.load)
            lines.erase(lines.begin() + 36);
        if (!c.edgeTorsion)
            lines.erase(lines.begin() + 34);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        DeckReader deck(text, "input.dat");
        ForselDeck d;
        ASSERT_NO_THROW(forsel::ReadForselDeck(deck, d));
        EXPECT_FLOAT_EQ(d.edgeTorsion.dimension(1), c.edgeTorsion ? 2.6f : 0.0f);
        EXPECT_FLOAT_EQ(d.middleTorsion.dimension(1), 1.6f);
        EXPECT_FLOAT_EQ(d.load.sidewalkDeadLoad(), c.load ? 4.5f : 0.0f);
    }
}

// A deck of 2 girders, node count 0, one station, given coefficients (value 1 = 3), whose
// special vehicle of 3 axles is broken over lines anywhere.
const char* const kGivenDeck =
    "t1\nt2\nt3\nt4\nt5\n"
    "3,6,20,1,0,2,2,1,0,1,1,0,0,0,0,3,100\n"
    "20,7,1,1,3.5,1.5,3.5,0,9,4,0.1,0.1,0,50,50,0,0,1,\n"
    "25,25,23,34500,32500,0.85,\n"
    // One station each, at mid-span: the stations reach it.
    "10,\n2,2,\n\n1.6,0.18,\n\n0,1.5,\n\n0.2,0.2,\n\n"  // edge block
    "10,\n2,2,\n\n1.6,0.18,\n\n0,1.5,\n\n0.2,0.2,\n\n"  // middle block
    "1,2,3,4,5,6,7,8\n"
    "1,0,0,3,3,4.5,1.5,12,10,0\n"
    "1,2,3,4,5,6,7,\n100,140,140,\n0,1.4,7,\n"
    "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,\n";

TEST(ForselDeckReading, ControlValuesAreIntegersButTheImportanceFactor) {
    const std::string rest(kGivenDeck + std::string(kGivenDeck).find("20,7,"));
    {
        DeckReader deck =
            Deck("t1\nt2\nt3\nt4\nt5\n3,6,20,1,0,2,2,1,0,1,1,0,0,0,0,3,105.5\n" + rest);
        ForselDeck d;
        forsel::ReadForselDeck(deck, d);
        EXPECT_FLOAT_EQ(d.control.importanceFactorTimes100(), 105.5f);
        EXPECT_EQ(d.control.girderCount(), 2);
    }
    {
        DeckReader deck =
            Deck("t1\nt2\nt3\nt4\nt5\n3,6,20,1,0,2,2.5,1,0,1,1,0,0,0,0,3,100\n" + rest);
        ForselDeck d;
        try {
            forsel::ReadForselDeck(deck, d);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("第7个值(主梁片数)为2.5,应为整数"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(ForselDeckReading, CountsOfZeroAndASpecialVehicleOnItsThreeLines) {
    DeckReader deck = Deck(kGivenDeck);
    forsel::ForselRun run;
    // Given coefficients (value 1 = 3): 1 of the 1 + 3 records is there.
    EXPECT_THROW(forsel::ReadDeck(deck, run), engine::DeckError);
    EXPECT_EQ(run.deck.control.girderNodeCount(), 1);  // 0 read as 1
    EXPECT_EQ(run.deck.edgeSections.stationCount(), 1);
    // Value 1 is 3: the edge torsion record is not in the deck and stays zero.
    EXPECT_FLOAT_EQ(run.deck.edgeTorsion.dimension(1), 0.0f);
    EXPECT_FLOAT_EQ(run.deck.middleTorsion.dimension(8), 8.0f);
    const forsel::SpecialVehicleRecords& sv = run.deck.specialVehicle;
    EXPECT_FLOAT_EQ(sv.vehicle.value(7), 7.0f);
    EXPECT_FLOAT_EQ(sv.axleLoad(1), 100.0f);
    EXPECT_FLOAT_EQ(sv.axleLoad(3), 140.0f);
    EXPECT_FLOAT_EQ(sv.axlePosition(1), 0.0f);
    EXPECT_FLOAT_EQ(sv.axlePosition(3), 7.0f);
    // The vehicle's three lines must be as the writer writes them: values moved from one
    // line to another are refused naming the line.
    const std::string vehicleLines = "1,2,3,4,5,6,7,\n100,140,140,\n0,1.4,7,\n";
    const std::size_t at = std::string(kGivenDeck).find(vehicleLines);
    ASSERT_NE(at, std::string::npos);
    const struct {
        const char* lines;
        const char* says;
    } refused[] = {
        {"1,2,3,4,5,6,7,100,\n140,140,0,\n1.4,7\n", "第29行: 特载数据一行应有7个值,此行有8个"},
        {"1,2,3,4,5,6,7,\n100,140,\n140,0,1.4,7,\n",
         "第30行: 特载数据的轴重一行应有3个值,此行有2个"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.lines);
        std::string text(kGivenDeck);
        text.replace(at, vehicleLines.size(), r.lines);
        DeckReader broken = Deck(text);
        forsel::ForselRun other;
        try {
            forsel::ReadDeck(broken, other);
            ADD_FAILURE() << "no error";
        } catch (const engine::DeckError& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
    }
    // Equal sidewalks of 1.0 m: NB = (2 − 1)/2 + 1 = 1 = n/2, so NG = 2 and NM = 3.
    ASSERT_EQ(run.counts.computedGirderCount, 1);
    ASSERT_EQ(run.counts.diaphragmSectionCount, 3);
    // Diaphragm count 0: governing position L/2.
    EXPECT_FLOAT_EQ(run.counts.governingDiaphragmPosition, 10.0f);
    // Given coefficients: per kind k the 跨中 then the 支点 value.
    EXPECT_FLOAT_EQ(run.pool.distributionCoefficient(1, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(run.pool.distributionCoefficient(1, 2, 1), 2.0f);
    EXPECT_FLOAT_EQ(run.pool.distributionCoefficient(1, 1, 13), 25.0f);
    EXPECT_FLOAT_EQ(run.pool.distributionCoefficient(1, 2, 13), 26.0f);
}

forsel::ForselRun EchoRun() {
    forsel::ForselRun run;
    ForselDeck& d = run.deck;
    d.control.value(7) = 5;
    d.control.value(6) = 2;
    d.control.importanceTimes100 = 100;
    d.geometry.value(1) = 29.5f;
    d.load.value(1) = 1.0f;
    run.typeText = forsel::SectionTypeText(d.control.sectionCode());
    return run;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DesignDataEcho, ItemsFollowTheirConditionsAndFields) {
    {
        forsel::ForselRun run = EchoRun();
        run.deck.geometry.value(1) = 100.0f;       // does not fit F5.2
        run.deck.control.importanceTimes100 = 90;  // 90 / 100 = 0
        run.deck.control.value(15) = 1;            // urban
        run.deck.load.value(1) = 2.0f;
        const auto lines = forsel::DesignDataEcho(run);
        EXPECT_TRUE(Has(lines, "  3,计算跨径:  *****  (M)"));
        EXPECT_TRUE(Has(lines, "  10,结构安全等级:  0"));
        EXPECT_TRUE(Has(lines, "  1,桥梁类型：  城市桥梁"));
        EXPECT_TRUE(Has(lines, "  5,设计荷载:汽车  城市B级"));
    }
    {
        forsel::ForselRun run = EchoRun();
        run.deck.load.value(1) = 3.0f;  // no vehicle grade: no item 5 and no empty line for it
        const auto lines = forsel::DesignDataEcho(run);
        const auto item4 =
            std::find(lines.begin(), lines.end(), "  4,桥面净宽: 0.0+0.00+0.00  (M)");
        ASSERT_NE(item4, lines.end());
        EXPECT_EQ(*(item4 + 1), "");
        EXPECT_EQ(*(item4 + 2), "  6,全桥满布人群荷载:  0.00 kN/m2");
    }
}

TEST(DesignDataEcho, TypeTextBySectionCode) {
    const std::pair<int, const char*> cases[] = {
        {10, "箱    梁       "}, {15, "箱    梁       "}, {20, "T - 梁         "},
        {25, "T - 梁         "}, {30, "整  体  板     "}, {45, "实心铰结板     "},
        {55, "空心铰结板     "}, {17, "               "}, {47, "               "},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(forsel::SectionTypeText(code), text) << code;
        EXPECT_EQ(engine::GbkWidth(forsel::SectionTypeText(code)), 15u) << code;
    }
}

TEST(ForselAdjustments, TorsionDimensionSixIsLoweredWhereFlangesMeet) {
    ForselDeck d;
    d.geometry.value(5) = 2.2f;  // spacing of the middle girders (m)
    d.edgeTorsion.value(3) = 1.7f;
    d.edgeTorsion.value(6) = 0.5f;  // 1.7 + 0.5 = 2.2: lowered to 0.495
    d.middleTorsion.value(3) = 1.6f;
    d.middleTorsion.value(6) = 0.5f;  // 2.1: kept
    forsel::AdjustTorsionDimensions(d);
    EXPECT_FLOAT_EQ(d.edgeTorsion.dimension(6), 0.495f);
    EXPECT_FLOAT_EQ(d.middleTorsion.dimension(6), 0.5f);
}

TEST(ForselAdjustments, LoadKindLabelsAreFifteenBytes) {
    forsel::ForselRun run;
    forsel::FillLoadKindLabels(run);
    EXPECT_EQ(run.label(1), "汽    车       ");
    EXPECT_EQ(run.label(13), "桥面铺装重     ");
    for (int k = 1; k <= forsel::kLoadKindCount; ++k)
        EXPECT_EQ(engine::GbkWidth(run.label(k)), 15u) << k;
}

TEST(ForselReport, BannerIsFortyTwoLinesOfEightyBytes) {
    forsel::TitleLines titles;
    titles.lines = {"大桥", "设计院", "甲", "乙", std::string(60, '9')};
    titles.lines[1] = "一二三四五六七八九十一二三四五六";  // 32 bytes: cut after 15 characters
    const auto lines = forsel::BannerLines(titles);
    ASSERT_EQ(lines.size(), 42u);
    for (const std::string& line : lines)
        EXPECT_EQ(engine::GbkWidth(line), 80u);
    const std::string line18 = vantry::Utf8ToGbk(lines[17]);
    EXPECT_EQ(vantry::GbkToUtf8(line18.substr(41, 30)), "一二三四五六七八九十一二三四五");
    EXPECT_EQ(vantry::Utf8ToGbk(lines[26]).substr(41, 30), std::string(30, '9'));
    EXPECT_EQ(vantry::GbkToUtf8(vantry::Utf8ToGbk(lines[10]).substr(10, 60)),
              "     计          算           结           果               ");
}

}  // namespace
