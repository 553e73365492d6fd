// Tendra run as the main program runs it, on a few hundred broken inputs made from the deck
// writer's example decks with a fixed seed: the deck, the force file DR or the batch files
// ZL.out/ZL1.out cut short, a line duplicated or left out, bytes flipped, a value replaced by
// an extreme one. Whatever the input, the engine ends by itself within its CPU time with one
// of its own codes and without a sanitizer report, and a value outside what its record
// declares (its range or its physical bound) never ends in success.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engines/common/DeckRecords.h"
#include "engines/forsel/tests/TestFiles.h"
#include "main/testsupport/FuzzText.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using forsel::testfiles::ReadBytes;
using vantry::testing::FuzzFields;
using vantry::testing::FuzzJoin;
using vantry::testing::FuzzLines;
using vantry::testing::FuzzOutside;
using vantry::testing::TempDir;

constexpr unsigned kSeed = 35;
constexpr int kRuns = 160;
// CPU seconds of one run; a normal run of the sanitizer build takes a few.
constexpr int kCpuSeconds = 60;

const char* const kExtremes[] = {"0",     "-1",          "1e30",   "-1e30", "2.1e9",
                                 "1e-30", "2147483647",  "1e9",    "nan",   "inf",
                                 "1e38",  "-2147483648", "-0.001", "0.5",   "41"};

// Whether `text` as value `field` (from 1) of deck line `line` (from 1) is outside what the
// record declares, for the lines of fixed layout: control, geometry and material (lines 6
// to 8), the prestress material and strength records (found by their length).
bool OutsideDeclared(const std::vector<std::string>& lines, std::size_t line, std::size_t field,
                     const std::string& text) {
    namespace r = engine::deck;
    const std::size_t n = FuzzFields(lines[line - 1]).size();
    const engine::DeckValueRule* rule = nullptr;
    std::array<engine::DeckValueRule, r::kPrestressMaterialRules.size()> materialRules{};
    std::string_view record;
    if (line == 6 && field <= r::kControlRules.size())
        rule = &r::kControlRules[field - 1];
    else if (line == 7 && field <= r::kGeometryRules.size())
        rule = &r::kGeometryRules[field - 1];
    else if (line == 8 && field <= r::kMaterialRules.size())
        rule = &r::kMaterialRules[field - 1];
    else if (line > 40 && n == 23) {
        // Value 2 is a tendon's area or the area line's mark, as its own value says.
        const std::string value2 = field == 2 ? text : FuzzFields(lines[line - 1])[1];
        materialRules = r::PrestressMaterialRules(std::strtof(value2.c_str(), nullptr));
        rule = &materialRules[field - 1];
        record = r::kPrestressMaterialRecord;
    } else if (line > 40 && n == 15 && FuzzFields(lines[line - 2]).size() == 23) {
        rule = &r::kStrengthRules[field - 1];
        record = r::kStrengthRecord;
    }
    if (rule == nullptr)
        return false;
    if (FuzzOutside(rule->low, rule->high, text))
        return true;
    const double value = std::strtod(text.c_str(), nullptr);
    for (engine::deck::PhysicalBound b : r::PhysicalBoundsOf(record, "", static_cast<int>(field)))
        if (b == engine::deck::PhysicalBound::AboveZero && !(value > 0))
            return true;
    return false;
}

struct FuzzInput {
    std::string deck;
    std::string dr;
    std::string zl;   // ZL.out
    std::string zl1;  // ZL1.out
    std::string what;
    bool outsideDeclared = false;
    std::string refusedAt;  // for the impossible decks below: the line the refusal names
};

// A force file for `girders` computed girders: 17 load cases of plausible moments and shears
// (kN·m, kN) at the five sections, the same for every girder and every array.
std::string ForceFile(int girders = 3) {
    std::string text;
    for (int kind = 0; kind < 3; ++kind)
        for (int girder = 0; girder < girders; ++girder)
            for (int row = 1; row <= 17; ++row) {
                char line[64];
                const double m = 150.0 * row;
                std::snprintf(line, sizeof line, "    %9.2f%9.2f%9.2f%9.2f%9.2f\r\n", 0.0, 0.45 * m,
                              0.75 * m, 0.93 * m, m);
                text += line;
            }
    return text;
}

std::string ReplaceField(std::vector<std::string>& lines, std::size_t at, std::mt19937& random,
                         std::string* value, std::size_t* fieldNumber) {
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::string& line = lines[at];
    const std::string end = line.substr(std::min(line.find_first_of("\r\n"), line.size()));
    const std::string body = line.substr(0, line.size() - end.size());
    std::vector<std::string> fields = FuzzFields(line);
    if (fields.empty())
        fields.emplace_back();
    const std::size_t field = pick(fields.size());
    *value = kExtremes[pick(std::size(kExtremes))];
    fields[field] = *value;
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
        joined += (i ? "," : "") + fields[i];
    if (!body.empty() && body.back() == ',')
        joined += ",";
    line = joined + end;
    *fieldNumber = field + 1;
    return "line " + std::to_string(at + 1) + " value " + std::to_string(field + 1) + " = " +
           *value;
}

FuzzInput Mutate(const std::string& seed, int kind, std::mt19937& random) {
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    FuzzInput in;
    in.deck = seed;
    in.dr = ForceFile();
    in.zl = "2\r\n1,2,1,2,1,\r\n";
    in.zl1 = "2\r\n1,2,1,2,\r\n";
    std::vector<std::string> lines = FuzzLines(seed);
    switch (kind) {
        case 0: {  // the deck cut short
            const std::size_t at = pick(seed.size());
            in.deck = seed.substr(0, at);
            in.what = "deck cut at byte " + std::to_string(at);
            return in;
        }
        case 1: {  // a deck line twice or left out
            const std::size_t at = 40 + pick(lines.size() - 40);
            if (pick(2) == 0)
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
            else
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
            in.what = "deck line " + std::to_string(at + 1) + " twice or left out";
            break;
        }
        case 2: {  // bytes flipped
            for (int n = 0; n < 3; ++n) {
                const std::size_t at = pick(in.deck.size());
                in.deck[at] = static_cast<char>(pick(256));
                in.what += " " + std::to_string(at);
            }
            in.what = "deck bytes" + in.what;
            return in;
        }
        case 3:
        case 4:
        case 5: {  // one deck value extreme, most in the tendon and strength records
            const std::size_t at = pick(3) == 0 ? pick(lines.size()) : 44 + pick(lines.size() - 44);
            std::string value;
            std::size_t field = 0;
            in.what = "deck " + ReplaceField(lines, at, random, &value, &field);
            in.outsideDeclared = OutsideDeclared(FuzzLines(seed), at + 1, field, value);
            break;
        }
        case 6: {  // a DR value extreme, or DR cut short
            std::vector<std::string> dr = FuzzLines(in.dr);
            const std::size_t at = pick(dr.size());
            if (pick(4) == 0) {
                dr.resize(at);
                in.what = "DR cut at line " + std::to_string(at + 1);
            } else {
                std::string& line = dr[at];
                const std::size_t field = pick(5);
                std::string value = kExtremes[pick(std::size(kExtremes))];
                char text[16];
                std::snprintf(text, sizeof text, "%9s", value.c_str());
                line.replace(4 + 9 * field, 9, text);
                in.what = "DR line " + std::to_string(at + 1) + " field " +
                          std::to_string(field + 1) + " = " + value;
                // Nine characters hold no force of 1000000 or more as Forsel writes it.
                in.outsideDeclared = FuzzOutside(-999999.99, 999999.99, value);
            }
            in.dr = FuzzJoin(dr);
            return in;
        }
        default: {  // a batch file value extreme, a value more or less, text after it
            std::vector<std::string> zl = FuzzLines(in.zl);
            const std::size_t choice = pick(3);
            if (choice == 0) {
                std::string value;
                std::size_t field = 0;
                const std::size_t at = pick(2);
                in.what = "ZL.out " + ReplaceField(zl, at, random, &value, &field);
                // The count lies within 1 to the five tendons, a batch within 1 to the count.
                in.outsideDeclared = at == 0 ? FuzzOutside(1, 5, value) : FuzzOutside(1, 2, value);
            } else if (choice == 1) {
                zl[1] = pick(2) == 0 ? "1,2,1,2,1,2,\r\n" : "1,2,1,2,\r\n";
                in.what = "ZL.out with a batch more or less";
                in.outsideDeclared = true;
            } else {
                zl.push_back("1,1,1,1,1,\r\n");
                in.what = "ZL.out with a line more";
                in.outsideDeclared = true;
            }
            in.zl = FuzzJoin(zl);
            return in;
        }
    }
    in.deck = FuzzJoin(lines);
    return in;
}

// Decks the fuzzing found to end in success, or in a code that did not name their cause,
// each refused now naming its line: lines (from 1) of an example deck replaced whole.
struct Impossible {
    const char* seed;
    std::vector<std::pair<std::size_t, const char*>> lines;
    std::size_t refusedAt;
    int girders = 3;  // of the force file
};
const std::vector<Impossible>& ImpossibleDecks() {
    static const std::vector<Impossible> decks = {
        // f'pd: 1e-30 ended in 1001 "钢束根数不够", 1e6 in success.
        {"tgirder30.dat",
         {{49, "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,1e-30,1209,1860,"}},
         49},
        {"tgirder30.dat",
         {{49, "32.4,50,32.4,22.4,22.4,2.65,2.65,2.65,2.65,1260,1395,0,1e6,1209,1860,"}},
         49},
        // Values 10, 11 and 23 of the prestress material record, which the writer fixes.
        {"tgirder30.dat",
         {{48,
           "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,1e6,0.25,2,0.00025,0.4,0.001608,0.05,"
           "280,0.001608,0.05,280,0.0001571,195,6.08"}},
         48},
        {"tgirder30.dat",
         {{48,
           "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,-1,2,0.00025,0.4,0.001608,0.05,"
           "280,0.001608,0.05,280,0.0001571,195,6.08"}},
         48},
        {"tgirder30.dat",
         {{48,
           "0.00385,10,195000,0.3,0.25,0.0015,0.006,0.2,0.35,0.3,0.25,2,0.00025,0.4,0.001608,0.05,"
           "280,0.001608,0.05,280,0.0001571,195,1e6"}},
         48},
        // A negative bend angle, in design and in check mode.
        {"tgirder30.dat", {{55, "700,-1,1200,"}}, 55},
        {"tgirder30_check.dat", {{65, "2.99228,-1,7.12502,8.83341,9.26311,"}}, 65},
        // The tendon lines at -1 or 1e6: anchors beyond the next span's support, the span gap,
        // guide points out of their order.
        {"tgirder30.dat", {{57, "-1,-0.4,-0.4,-0.4,-0.4,"}}, 57},
        {"tgirder30.dat", {{59, "1e6,"}}, 59},
        {"tgirder30.dat", {{59, "-1e6,"}}, 59},
        {"tgirder30.dat", {{73, "-0.4,-0.4,-1,-0.4,"}}, 73},
        {"tgirder30_check.dat", {{67, "-1,2.95668,5.04474,14.6,4,"}}, 67},
        {"tgirder30_check.dat", {{67, "-0.4,-1,5.04474,14.6,4,"}}, 67},
        {"tgirder30_check.dat", {{68, "-0.4,2.87026,-1,14.6,5,"}}, 68},
        {"pretensioned_check.dat", {{60, "0,-1,10,10,10,"}}, 60},
        {"pretensioned_check.dat", {{59, "-1,10,10,10,10,"}}, 59},
        // The middle girder's anchor spacing count.
        {"tgirder30.dat", {{62, "-1"}}, 62},
        // Different reinforcement of edge and middle girders without a middle girder: two
        // girders on a symmetric deck compute one, the edge girder.
        {"tgirder30.dat", {{6, "1,6,20,1,0,2,2,2,1,3,3,2,0,3,0,0,100"}, {50, "1,"}}, 50, 1},
    };
    return decks;
}

FuzzInput ImpossibleInput(const std::string& seed, const Impossible& c) {
    FuzzInput in;
    std::vector<std::string> lines = FuzzLines(seed);
    for (const auto& [line, text] : c.lines) {
        lines.at(line - 1) = std::string(text) + "\r\n";
        in.what += "line " + std::to_string(line) + " = " + text + "; ";
    }
    in.deck = FuzzJoin(lines);
    in.dr = ForceFile(c.girders);
    in.zl = "2\r\n1,2,1,2,1,\r\n";
    in.zl1 = "2\r\n1,2,1,2,\r\n";
    in.what = "impossible: " + in.what;
    in.outsideDeclared = true;
    in.refusedAt = "第" + std::to_string(c.refusedAt) + "行";
    return in;
}

TEST(TendraFuzz, BrokenInputsEndWithinTheirCpuTimeWithAFailureAndNoSanitizerReport) {
    const std::filesystem::path decks = DECK_TEST_DATA;
    const char* const seeds[] = {"tgirder30.dat", "tgirder30_check.dat", "pretensioned_check.dat",
                                 "small_tgirder.dat"};
    std::vector<std::string> seedBytes;
    for (const char* name : seeds) {
        seedBytes.push_back(ReadBytes(decks / name));
        ASSERT_GT(FuzzLines(seedBytes.back()).size(), 50u) << name;
    }

    TempDir dir;
    std::mt19937 random(kSeed);
    std::vector<FuzzInput> inputs;
    std::vector<bool> postTensionedCheck;
    std::vector<std::string> seedOf;
    for (int i = 0; i < kRuns; ++i) {
        const std::size_t seed = static_cast<std::size_t>(i) % seedBytes.size();
        inputs.push_back(Mutate(seedBytes[seed], (i / 4) % 8, random));
        seedOf.push_back(seeds[seed]);
    }
    for (const Impossible& c : ImpossibleDecks()) {
        const auto seed = static_cast<std::size_t>(
            std::find(std::begin(seeds), std::end(seeds), std::string(c.seed)) - std::begin(seeds));
        inputs.push_back(ImpossibleInput(seedBytes.at(seed), c));
        seedOf.push_back(c.seed);
    }
    const int runs = static_cast<int>(inputs.size());
    for (int i = 0; i < runs; ++i) {
        const FuzzInput& in = inputs[static_cast<std::size_t>(i)];
        // Only the post-tensioned check reads the batch files.
        postTensionedCheck.push_back(seedOf[static_cast<std::size_t>(i)] == "tgirder30_check.dat");
        const std::filesystem::path run = dir / std::to_string(i);
        std::filesystem::create_directories(run / "work");
        std::filesystem::create_directories(run / "config");
        std::filesystem::copy_file(vantry::testing::TemplateDatabase(), run / "p.vty");
        std::ofstream(run / "work" / "input.dat", std::ios::binary) << in.deck;
        std::ofstream(run / "work" / "DR", std::ios::binary) << in.dr;
        std::ofstream(run / "work" / "ZL.out", std::ios::binary) << in.zl;
        std::ofstream(run / "work" / "ZL1.out", std::ios::binary) << in.zl1;
        std::ofstream(run / "config" / "Girdova.ini")
            << "[Current Directory]\nCurrentDir=" << (run / "work").string()
            << "\n[Current Database File]\nCurrentDatabaseFile=" << (run / "p.vty").string()
            << "\n";
    }
    // Four at a time, each limited in CPU time (ulimit -t sets RLIMIT_CPU in the child, which
    // the kernel ends with SIGXCPU, status 152): a loaded machine slows a run, never fails it.
    const std::string command =
        "cd '" + dir.path().string() + "' && seq 0 " + std::to_string(runs - 1) +
        " | xargs -P 4 -I@ sh -c 'ulimit -t " + std::to_string(kCpuSeconds) +
        "; VANTRY_CONFIG_DIR=\"$PWD/@/config\" \"" + std::string(LARKSPAN_BIN_DIR) +
        "/Tendra.dll\" >/dev/null 2>\"$PWD/@/err\"; echo $? >\"$PWD/@/status\"'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    int succeeded = 0;
    for (int i = 0; i < runs; ++i) {
        const std::filesystem::path run = dir / std::to_string(i);
        const FuzzInput& in = inputs[static_cast<std::size_t>(i)];
        SCOPED_TRACE("run " + std::to_string(i) + " (" + seedOf[static_cast<std::size_t>(i)] +
                     "): " + in.what);
        const std::string statusText = ReadBytes(run / "status");
        const int status = std::atoi(statusText.c_str());
        const std::string err = ReadBytes(run / "err");
        // 232 to 235 are 1000 to 1003, 2 a fault of the input, 3 a fault of the database.
        EXPECT_TRUE((status >= 232 && status <= 235) || status == 2 || status == 3)
            << "status " << statusText << err.substr(0, 2000);
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err.substr(0, 4000);
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err.substr(0, 4000);
        EXPECT_EQ(err.find("内部错误"), std::string::npos) << err;
        const bool readsBatches = postTensionedCheck[static_cast<std::size_t>(i)];
        if (in.outsideDeclared && (readsBatches || in.what.rfind("ZL.out", 0) != 0)) {
            EXPECT_NE(status, 232) << "a value outside what its record declares was accepted";
        }
        if (!in.refusedAt.empty()) {
            EXPECT_EQ(status, 2) << err;
            EXPECT_NE(err.find("input.dat " + in.refusedAt + ": "), std::string::npos) << err;
        }
        succeeded += status == 232;
    }
    // The mutations leave many inputs whole enough to run through.
    EXPECT_GT(succeeded, kRuns / 10);
}

}  // namespace
