// The main program reads input.dat and input1.dat back before a computation drops anything
// (engine::deck::CheckDeckAsEnginesRead), so that it refuses what this engine would refuse
// from them. One table of inputs, each read by the engine (its readers and the check of the
// files together, before DR) and by the read-back: both give the same verdict, a refusal in
// the same words or none. The grades are left out: which grades the design knows is this
// engine's, and the main program refuses another grade before it writes the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engines/common/DeckCheck.h"
#include "main/testsupport/ProjectFixture.h"
#include "rcengine/BeamDesignEngine.h"

namespace armaton {
namespace {

namespace fs = std::filesystem;
using vantry::testing::TempDir;

const fs::path kData = ARMATON_ENGINEIO_DATA;
constexpr const char* kAccepted = "accepted";

std::string Verdict(const std::function<void()>& read) {
    try {
        read();
    } catch (const engine::DeckError& e) {
        return e.what();
    }
    return kAccepted;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The slab example's input1.dat: C30, HRB335, then 25 (mm), 0.045 (m), 0.6, 0.2 (mm), 0 (mm),
// 1.005 (cm²) and 195 (MPa), one a line.
TEST(ReadBack, TheEngineAndTheReadBackGiveOneVerdict) {
    struct Case {
        const char* input1;   // the lines of input1.dat, or nullptr for the example's
        const char* replace;  // in input.dat: this text ...
        const char* by;       // ... by this one
        const char* says;     // in the refusal, or kAccepted
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, kAccepted},
        // An overlap the design refuses for a girder's effective depth only, after DR: no
        // reading's verdict.
        {"C30\r\nHRB335\r\n25\r\n0.045\r\n0.6\r\n0.2\r\n490\r\n1.005\r\n195\r\n", nullptr, nullptr,
         kAccepted},
        {"C30\r\nHRB335\r\n0\r\n0.045\r\n0.6\r\n0.2\r\n0\r\n1.005\r\n195\r\n", nullptr, nullptr,
         "input1.dat 第3行: 纵向受拉钢筋直径(mm)第1个值(纵向受拉钢筋直径(mm))为0"},
        {"C30\r\nHRB335\r\n25\r\nabc\r\n0.6\r\n0.2\r\n0\r\n1.005\r\n195\r\n", nullptr, nullptr,
         "input1.dat 第4行: 重心至梁底的距离(m)第1个值\"abc\"不是数"},
        // A tension cover above the slab's 0.55 m: outside the section.
        {"C30\r\nHRB335\r\n25\r\n0.6\r\n0.6\r\n0.2\r\n0\r\n1.005\r\n195\r\n", nullptr, nullptr,
         "input1.dat 第4行: 重心至梁底的距离(m)为0.6,不小于边梁第1截面的高度0.55 m"},
        {"C30\r\nHRB335\r\n25\r\n0.045\r\n0\r\n0.2\r\n0\r\n1.005\r\n195\r\n", nullptr, nullptr,
         "input1.dat 第5行: 混凝土箍筋承担剪力比"},
        {"C30\r\nHRB335\r\n25\r\n0.045\r\n0.6\r\n0\r\n0\r\n1.005\r\n195\r\n", nullptr, nullptr,
         "input1.dat 第6行: 最大裂缝宽度(mm)"},
        {"C30\r\nHRB335\r\n25\r\n0.045\r\n0.6\r\n0.2\r\n-1\r\n1.005\r\n195\r\n", nullptr, nullptr,
         "input1.dat 第7行: 剪力筋重叠宽(mm)"},
        {"C30\r\nHRB335\r\n25\r\n0.045\r\n0.6\r\n0.2\r\n0\r\n0\r\n195\r\n", nullptr, nullptr,
         "input1.dat 第8行: 箍筋面积(cm2)"},
        {"C30\r\nHRB335\r\n25\r\n0.045\r\n0.6\r\n0.2\r\n0\r\n1.005\r\n1950\r\n", nullptr, nullptr,
         "input1.dat 第9行: 箍筋抗拉强度设计值(MPa)第1个值(箍筋抗拉强度设计值(MPa))为1950"},
        {"C30\r\nHRB335\r\n25\r\n0.045\r\n0.6\r\n", nullptr, nullptr,
         "input1.dat 在读最大裂缝宽度(mm)时结束"},
        // input.dat: a calculation width the design cannot work with, a value of the material
        // record that is no number.
        {nullptr, "0.99,0.99,\r\n", "0.99,0,\r\n", "普通钢筋混凝土梁的设计须给出计算宽度"},
        {nullptr, "26,25,24", "2x,25,24", "input.dat 第8行"},
    };
    const std::string deck = Bytes(kData / "slab10.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        TempDir dir;
        std::string input = deck;
        if (c.replace != nullptr) {
            const std::size_t at = input.find(c.replace);
            ASSERT_NE(at, std::string::npos);
            input.replace(at, std::string(c.replace).size(), c.by);
        }
        std::ofstream(dir / "input.dat", std::ios::binary) << input;
        if (c.input1 != nullptr)
            std::ofstream(dir / "input1.dat", std::ios::binary) << c.input1;
        else
            fs::copy_file(kData / "slab10_input1.dat", dir / "input1.dat");

        const std::string engine = Verdict([&] {
            CBeamDesignEngine e;
            e.ReadInputDat(dir.path());
            e.ReadInput1Dat(dir.path());
            e.CheckInputsTogether();  // before DR: no girder's forces to check yet
        });
        const std::string readBack = Verdict([&] {
            engine::deck::CheckDeckAsEnginesRead(dir.path(),
                                                 engine::deck::SecondEngine::ReinforcedConcrete);
        });
        EXPECT_EQ(engine, readBack);
        EXPECT_NE(engine.find(c.says), std::string::npos) << engine;
    }
}

}  // namespace
}  // namespace armaton
