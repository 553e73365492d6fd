// The main program reads a written deck back before a computation drops anything
// (engine::deck::CheckDeckAsEnginesRead), so that it refuses what Forsel would refuse. One
// table of decks, each read by Forsel's own read (forsel::ReadDeck, with the engine's work
// between the reads) and by the read-back: both give the same verdict, a refusal in the same
// words or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engines/common/DeckCheck.h"
#include "engines/forsel/InternalForceMain.h"
#include "engines/forsel/tests/TestFiles.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using forsel::testfiles::ReadBytes;
using Lines = std::vector<std::string>;
using Edit = std::function<void(Lines&)>;

const std::filesystem::path kExamples = FORSEL_EXAMPLE_DECKS;
constexpr const char* kAccepted = "accepted";

// Value `field` (from 1) of line `line` (from 1) set to `value`.
Edit Set(std::size_t line, std::size_t field, const std::string& value) {
    return [=](Lines& lines) {
        std::string& text = lines.at(line - 1);
        std::size_t start = 0;
        for (std::size_t f = 1; f < field; ++f)
            start = text.find(',', start) + 1;
        const std::size_t end = text.find(',', start);
        text.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
    };
}

Edit Insert(std::size_t before, Lines added) {
    return [=](Lines& lines) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(before - 1), added.begin(),
                     added.end());
    };
}

Edit Erase(std::size_t line) {
    return
        [=](Lines& lines) { lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line - 1)); };
}

Edit Both(Edit a, Edit b) {
    return [=](Lines& lines) {
        a(lines);
        b(lines);
    };
}

std::string Verdict(const std::function<void()>& read) {
    try {
        read();
    } catch (const engine::DeckError& e) {
        return e.what();
    }
    return kAccepted;
}

// The T-girder example's deck: lines 1-5 titles, 6 control, 7 geometry, 8 material, 9-25 the
// edge girder's section block (14-16 chord widths), 26-42 the middle girder's, 43 and 44
// torsion, 45 load, then the prestressed engine's records.
TEST(ForselReadBack, ForselsReadAndTheReadBackGiveOneVerdict) {
    struct Case {
        Edit edit;
        const char* says;  // in the refusal, or kAccepted
    };
    const Lines vehicle = {"1.8,4,0.6,1.2,0.5,0.5,1,", "70,130,140,", "0,1.4,8.4,"};
    const Case cases[] = {
        {[](Lines&) {}, kAccepted},
        // A title longer than its 60 bytes is cut, not refused.
        {[](Lines& lines) { lines[0] = std::string(80, 'x'); }, kAccepted},
        {Set(6, 1, "0"), "第6行: 控制数据第1个值(首计算阶段)为0"},
        {Set(6, 7, "2.5"), "第7个值(主梁片数)为2.5,应为整数"},
        // A girder node count of 0 is read (and taken as 1 by the engine afterwards).
        {Set(6, 9, "0"), kAccepted},
        {Set(6, 10, "4"), "第9行: 边梁截面数据的截面变化点位置一行应有4个值,此行有3个"},
        {Set(7, 1, "29.5"), "未到跨中14.75,截面变化点应输入到主梁跨中"},
        {Set(8, 4, "-34500"), "第8行: 材料数据第4个值(预制梁弹性模量(MPa))为-34500"},
        {Insert(8, {"26,25,24,34500,34500,1,"}), "第9行: 边梁截面数据的截面变化点位置"},
        {Set(40, 6, "x"), "第40行: 中梁截面数据"},
        // The edge girder's torsion record left out: the middle one's read in its place, the
        // load record in the middle one's.
        {Erase(43), "第44行: 中梁抗扭"},
        {Set(45, 7, "-1.5"), "第45行: 荷载数据第7个值(栏杆恒载(kN/m))为-1.5"},
        // A special vehicle of three axles after the load record, as the writer lays it out.
        {Both(Set(6, 16, "3"), Insert(46, vehicle)), kAccepted},
        {Both(Set(6, 16, "3"), Insert(46, {"1e9,4,0.6,1.2,0.5,0.5,1,", vehicle[1], vehicle[2]})),
         "第46行: 特载数据第1个值(外侧车轮中距(m))为1e+09"},
        {Both(Set(6, 16, "3"), Insert(46, {vehicle[0] + "70,", "130,140,", vehicle[2]})),
         "第46行: 特载数据一行应有7个值,此行有8个"},
        {Both(Set(6, 16, "3"), Insert(46, {vehicle[0], vehicle[1]})),
         "第48行: 特载数据的轴位坐标一行应有3个值,此行有7个"},
    };
    std::vector<std::string> original;
    {
        std::istringstream in(ReadBytes(kExamples / "tgirder30.dat"));
        for (std::string line; std::getline(in, line);)
            original.push_back(line.substr(0, line.find('\r')));
    }
    ASSERT_GT(original.size(), 45u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i + 1) + ": " + c.says);
        Lines lines = original;
        c.edit(lines);
        vantry::testing::TempDir dir;
        {
            std::ofstream out(dir / "input.dat", std::ios::binary);
            for (const std::string& line : lines)
                out << line << "\r\n";
        }
        const std::string engine = Verdict([&] {
            engine::DeckReader deck(dir / "input.dat");
            forsel::ForselRun run;
            forsel::ReadDeck(deck, run);
        });
        const std::string readBack = Verdict([&] {
            engine::deck::CheckDeckAsEnginesRead(dir.path(),
                                                 engine::deck::SecondEngine::Prestressed);
        });
        EXPECT_EQ(engine, readBack);
        EXPECT_NE(engine.find(c.says), std::string::npos) << engine;
    }
}

}  // namespace
