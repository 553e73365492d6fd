// Tendra's deck read on a few hundred broken decks made from the deck writer's examples with
// a fixed seed: cut short, a line duplicated or left out, a value replaced by an extreme one
// or by text. Whatever the deck, the read either succeeds or ends with a DeckError naming a
// line; it never indexes outside its arrays, sizes a store from an unchecked count, or runs
// into another kind of failure.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/tendra/PrestressedBeamMain.h"

namespace {

constexpr unsigned kSeed = 19;
constexpr int kDecksPerExample = 150;

const char* const kExtremes[] = {"0",   "-1",     "1e30", "-1e30", "2147483647", "nan",
                                 "inf", "100000", "41",   "21",    "x",          "1.5"};

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

std::string Mutate(std::vector<std::string> lines, std::mt19937& random) {
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // Records 11 to 20 begin after line 45 in every example; most changes go there.
    const std::size_t from = pick(3) == 0 ? 0 : std::min<std::size_t>(45, lines.size() - 1);
    const std::size_t at = from + pick(lines.size() - from);
    switch (pick(4)) {
        case 0:
            lines.resize(at);
            break;
        case 1:
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
            break;
        case 2:
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        default: {
            std::string& line = lines[at];
            std::vector<std::size_t> starts;
            for (std::size_t i = 0; i < line.size(); ++i)
                if (line[i] != ',' && line[i] != '\r' && line[i] != '\n' &&
                    (i == 0 || line[i - 1] == ','))
                    starts.push_back(i);
            if (starts.empty())
                break;
            const std::size_t begin = starts[pick(starts.size())];
            std::size_t end = line.find_first_of(",\r\n", begin);
            if (end == std::string::npos)
                end = line.size();
            line.replace(begin, end - begin, kExtremes[pick(std::size(kExtremes))]);
        }
    }
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

TEST(TendraDeckFuzz, BrokenDecksEndInADeckErrorOrAReadDeck) {
    std::mt19937 random(kSeed);
    for (const char* name :
         {"tgirder30.dat", "tgirder30_check.dat", "pretensioned_check.dat", "small_tgirder.dat"}) {
        std::ifstream in(std::filesystem::path(DECK_TEST_DATA) / name, std::ios::binary);
        const std::vector<std::string> lines = Lines(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        ASSERT_GT(lines.size(), 46u) << name;
        for (int i = 0; i < kDecksPerExample; ++i) {
            const std::string text = Mutate(lines, random);
            try {
                engine::DeckReader deck(text, "input.dat");
                const tendra::TendraDeck read =
                    tendra::ReadTendraDeck(deck, [](const tendra::TendraDeck&) {});
                // What was read converts without leaving its arrays.
                tendra::PrepareRun(read, engine::GirderForces(read.computedGirderCount()));
            } catch (const engine::DeckError&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << name << " deck " << i << ": " << e.what() << "\n" << text;
            }
        }
    }
}

}  // namespace
