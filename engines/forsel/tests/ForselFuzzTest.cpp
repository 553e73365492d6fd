// Forsel on a few hundred broken decks made from the example decks with a fixed seed: cut
// short, a line duplicated or left out, bytes flipped, a value replaced by an extreme one.
// Whatever the deck, the engine ends by itself within 10 s of CPU time with one of its own
// codes and without a sanitizer report; a deck with a value outside the range its record
// declares never ends with success.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engines/common/DeckRecords.h"
#include "engines/forsel/tests/TestFiles.h"
#include "main/testsupport/FuzzText.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using forsel::testfiles::ReadBytes;
using vantry::testing::FuzzJoin;
using vantry::testing::FuzzLines;
using vantry::testing::TempDir;

constexpr unsigned kSeed = 15;
constexpr int kDecks = 240;

const char* const kExtremes[] = {"0",          "-1",          "1e30",   "-1e30", "2.1e9",
                                 "2147483647", "-2147483648", "1e-30",  "1e9",   "100000",
                                 "-100000",    "nan",         "inf",    "1e38",  "3.4e38",
                                 "65536",      "99999999",    "-0.001", "1e6",   "46341"};

// The rule of value `field` (from 1) of deck line `line` when the line is one of the
// records of fixed layout (control, geometry, material: lines 6 to 8 after five titles).
const engine::DeckValueRule* RuleAt(std::size_t line, std::size_t field) {
    namespace r = engine::deck;
    if (line == 6 && field <= r::kControlRules.size())
        return &r::kControlRules[field - 1];
    if (line == 7 && field <= r::kGeometryRules.size())
        return &r::kGeometryRules[field - 1];
    if (line == 8 && field <= r::kMaterialRules.size())
        return &r::kMaterialRules[field - 1];
    return nullptr;
}

bool Outside(const engine::DeckValueRule& rule, const std::string& text) {
    return vantry::testing::FuzzOutside(rule.low, rule.high, text);
}

struct FuzzDeck {
    std::string bytes;
    std::string what;           // the change, for the failure message
    bool outsideRange = false;  // a value of lines 6 to 8 set outside its rule
    std::string refusedAt;      // for the impossible decks below: the line the refusal names
};

// Decks the fuzzing found to end in success or in a message that did not name their cause,
// each refused now naming its line: value `field` (from 1) of line `line` of the T-girder
// example set to `value`.
struct Impossible {
    std::size_t line;
    std::size_t field;
    const char* value;
};
constexpr Impossible kImpossible[] = {
    {7, 9, "0.25"},  // the right railing at the left one (crowd coefficient 0)
    {7, 9, "0.1"},   // and left of it
    {7, 8, "-301"},  // the left railing beyond any deck
    {7, 13, "-1"},   // value 13 repeats value 8
    {7, 13, "1e6"},  //
    {7, 14, "-1"},   // values 14 and 15 are the writer's 50
    {7, 14, "1e6"},  //
    {7, 15, "-1"},   //
    {7, 15, "1e6"},  //
    {8, 4, "1e6"},   // a concrete modulus of 1e6 MPa
    {8, 5, "1e6"},   //
    {7, 1, "29.5"},  // the sections stop short of mid-span (14.6 of 14.75)
};

FuzzDeck ImpossibleDeck(const std::string& seed, const Impossible& c) {
    std::vector<std::string> lines = FuzzLines(seed);
    std::vector<std::string> fields = vantry::testing::FuzzFields(lines[c.line - 1]);
    fields.at(c.field - 1) = c.value;
    std::string joined;
    for (const std::string& f : fields)
        joined += f + ",";
    if (c.line == 6)
        joined.pop_back();  // the control record ends without a comma
    lines[c.line - 1] = joined + "\r\n";
    FuzzDeck deck;
    deck.bytes = FuzzJoin(lines);
    deck.what = "impossible: line " + std::to_string(c.line) + " value " + std::to_string(c.field) +
                " = " + c.value;
    deck.outsideRange = true;
    // The span is refused where the sections stop, on the edge girder's station line.
    deck.refusedAt = c.line == 7 && c.field == 1 ? "第9行" : "第" + std::to_string(c.line) + "行";
    return deck;
}

FuzzDeck Mutate(const std::string& seed, int kind, std::mt19937& random) {
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    FuzzDeck deck;
    std::vector<std::string> lines = FuzzLines(seed);
    switch (kind) {
        case 0: {  // cut short anywhere
            const std::size_t at = pick(seed.size());
            deck.bytes = seed.substr(0, at);
            deck.what = "cut at byte " + std::to_string(at);
            return deck;
        }
        case 1: {  // a line twice
            const std::size_t at = pick(lines.size());
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
            deck.what = "line " + std::to_string(at + 1) + " twice";
            break;
        }
        case 2: {  // a line left out
            const std::size_t at = pick(lines.size());
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
            deck.what = "line " + std::to_string(at + 1) + " left out";
            break;
        }
        case 3: {  // a few bytes flipped
            deck.bytes = seed;
            deck.what = "bytes";
            for (int n = 0; n < 3; ++n) {
                const std::size_t at = pick(deck.bytes.size());
                deck.bytes[at] = static_cast<char>(pick(256));
                deck.what += " " + std::to_string(at);
            }
            return deck;
        }
        default: {  // one value extreme; half of them in the control, geometry or material line
            const std::size_t line = pick(2) == 0 ? 5 + pick(3) : pick(lines.size());
            std::vector<std::string> fields;
            std::string text = lines[line];
            const std::string end = text.substr(text.find_first_of("\r\n"));
            text.erase(text.find_first_of("\r\n"));
            std::istringstream in(text);
            for (std::string f; std::getline(in, f, ',');)
                fields.push_back(f);
            if (fields.empty())
                fields.emplace_back();
            const std::size_t field = pick(fields.size());
            const std::string value = kExtremes[pick(std::size(kExtremes))];
            fields[field] = value;
            std::string joined;
            for (std::size_t i = 0; i < fields.size(); ++i)
                joined += (i ? "," : "") + fields[i];
            if (!text.empty() && text.back() == ',')
                joined += ",";
            lines[line] = joined + end;
            deck.what = "line " + std::to_string(line + 1) + " value " + std::to_string(field + 1) +
                        " = " + value;
            if (const engine::DeckValueRule* rule = RuleAt(line + 1, field + 1))
                deck.outsideRange = Outside(*rule, value);
            break;
        }
    }
    deck.bytes = FuzzJoin(lines);
    return deck;
}

TEST(ForselFuzz, BrokenDecksEndInTimeWithAFailureAndNoSanitizerReport) {
    const std::filesystem::path data = FORSEL_TEST_DATA;
    const std::filesystem::path examples = FORSEL_EXAMPLE_DECKS;
    const std::vector<std::string> seeds = {ReadBytes(examples / "slab10.dat"),
                                            ReadBytes(examples / "tgirder30.dat"),
                                            ReadBytes(data / "basic.dat")};
    for (const std::string& seed : seeds)
        ASSERT_GT(seed.size(), 100u);

    TempDir dir;
    std::mt19937 random(kSeed);
    std::vector<FuzzDeck> decks;
    for (int i = 0; i < kDecks; ++i)
        decks.push_back(Mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], i % 5, random));
    for (const Impossible& c : kImpossible)
        decks.push_back(ImpossibleDeck(seeds[1], c));
    const int runs = static_cast<int>(decks.size());
    for (int i = 0; i < runs; ++i) {
        const std::filesystem::path run = dir / std::to_string(i);
        std::filesystem::create_directories(run / "work");
        std::filesystem::create_directories(run / "config");
        std::filesystem::copy_file(vantry::testing::TemplateDatabase(), run / "p.vty");
        std::ofstream(run / "work" / "input.dat", std::ios::binary)
            << decks[static_cast<std::size_t>(i)].bytes;
        std::ofstream(run / "config" / "Girdova.ini")
            << "[Current Directory]\nCurrentDir=" << (run / "work").string()
            << "\n[Current Database File]\nCurrentDatabaseFile=" << (run / "p.vty").string()
            << "\n";
    }
    // Four at a time, each limited to 10 s of CPU time (ulimit -t sets RLIMIT_CPU in the
    // child): a run still computing then is ended by SIGXCPU and shows as status 152, while a
    // loaded machine only slows the runs down.
    const std::string command =
        "cd '" + dir.path().string() + "' && seq 0 " + std::to_string(runs - 1) +
        " | xargs -P 4 -I@ sh -c 'ulimit -t 10; VANTRY_CONFIG_DIR=\"$PWD/@/config\" \"" +
        std::string(LARKSPAN_BIN_DIR) +
        "/Forsel.dll\" >/dev/null 2>\"$PWD/@/err\"; echo $? >\"$PWD/@/status\"'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (int i = 0; i < runs; ++i) {
        const std::filesystem::path run = dir / std::to_string(i);
        const FuzzDeck& deck = decks[static_cast<std::size_t>(i)];
        SCOPED_TRACE("deck " + std::to_string(i) + ": " + deck.what);
        const std::string statusText = ReadBytes(run / "status");
        const int status = std::atoi(statusText.c_str());
        const std::string err = ReadBytes(run / "err");
        // 232 is 1000, 2 a fault of the deck, 3 a fault of the database.
        EXPECT_TRUE(status == 232 || status == 2 || status == 3)
            << "status " << statusText << err.substr(0, 2000);
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err.substr(0, 4000);
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err.substr(0, 4000);
        EXPECT_EQ(err.find("内部错误"), std::string::npos) << err;
        if (deck.outsideRange) {
            EXPECT_NE(status, 232) << "a value outside its range was accepted";
        }
        if (!deck.refusedAt.empty()) {
            EXPECT_EQ(status, 2) << err;
            EXPECT_NE(err.find("input.dat " + deck.refusedAt + ": "), std::string::npos) << err;
        }
    }
}

}  // namespace
