// The whole Forsel program on the five-girder T deck: the outputs of the internal-force
// stage as the second engine and the main program read them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engines/forsel/tests/TestFiles.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/Gbk.h"

namespace {

using forsel::testfiles::ReadBytes;

using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

// DR as F(kind, g, r, s) read back the way the readers do (4X, 5F9.2).
struct ForceFile {
    int girders = 0;
    std::vector<double> values;
    double at(int kind, int g, int r, int s) const {
        const std::size_t line = static_cast<std::size_t>((kind * girders + (g - 1)) * 17 + r - 1);
        return values[line * 5 + static_cast<std::size_t>(s - 1)];
    }
};

TEST(ForselForcesRun, FiveGirderTDeckWritesForceFileTableAndDynamicFactors) {
    TempDir dir;
    const std::filesystem::path work = dir / "work";
    const std::filesystem::path config = dir / "config";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(config);
    const std::filesystem::path project = MakeProject(dir.path(), "", "t.vty");
    std::ofstream(config / "Girdova.ini")
        << "[Current Directory]\nCurrentDir=" << work.string()
        << "\n[Current Data File]\nInputDataFile=input.dat\n[Current Database File]\n"
           "CurrentDatabaseFile="
        << project.string() << "\n";
    // Five T girders, equal sidewalks: girders 1 to 3 are computed.
    std::filesystem::copy_file(std::filesystem::path(FORSEL_TEST_DATA) / "basic.dat",
                               work / "input.dat");
    const std::string command = "cd / && VANTRY_CONFIG_DIR='" + config.string() + "' '" +
                                std::string(LARKSPAN_BIN_DIR) + "/Forsel.dll' 2>'" +
                                (dir / "stderr.txt").string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 232) << ReadBytes(dir / "stderr.txt");  // 1000

    // cjxs.out: one line, two blanks and two F6.3 fields; a highway deck has a frequency.
    const std::string cjxs = ReadBytes(work / "cjxs.out");
    ASSERT_EQ(cjxs.size(), 16U);
    EXPECT_EQ(cjxs.substr(0, 2), "  ");
    EXPECT_EQ(cjxs.substr(14), "\r\n");
    const double frequency = std::stod(cjxs.substr(2, 6));
    const double impact = std::stod(cjxs.substr(8, 6));
    EXPECT_GT(frequency, 1.5);
    EXPECT_LT(frequency, 14.0);
    // 1 + 0.1767·ln f − 0.0157, to the three decimals written.
    EXPECT_NEAR(impact, 1.0 + 0.1767 * std::log(frequency) - 0.0157, 1e-3);

    // DR: 3·17·3 lines of 49 characters ended by CR LF, four blanks and five F9.2 fields.
    const std::string bytes = ReadBytes(work / "DR");
    ForceFile dr;
    dr.girders = 3;
    ASSERT_EQ(bytes.size(), 153U * 51U);
    for (std::size_t line = 0; line < 153; ++line) {
        const std::string text = bytes.substr(line * 51, 51);
        ASSERT_EQ(text.substr(49), "\r\n") << "line " << line + 1;
        ASSERT_EQ(text.substr(0, 4), "    ") << "line " << line + 1;
        for (std::size_t s = 0; s < 5; ++s) {
            const std::string field = text.substr(4 + 9 * s, 9);
            ASSERT_EQ(field[6], '.') << "line " << line + 1 << ": " << field;
            dr.values.push_back(std::stod(field));
        }
    }
    for (int kind = 0; kind < 3; ++kind) {
        for (int g = 1; g <= 3; ++g) {
            for (int s = 1; s <= 5; ++s) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << kind << " girder " << g << " s " << s);
                auto F = [&](int r) { return dr.at(kind, g, r, s); };
                // Each combination from its rows, to the rounding of the written values.
                EXPECT_NEAR(F(16), F(6) + F(9) + F(10), 0.02);
                EXPECT_NEAR(F(13), F(8) + F(16), 0.02);
                EXPECT_NEAR(F(15), F(3) + F(16), 0.02);
                EXPECT_NEAR(F(14), 0.7 * F(1) + F(16) + F(2), 0.03);
                EXPECT_NEAR(F(17), 0.4 * F(1) + F(16) + 0.4 * F(2), 0.03);
                EXPECT_EQ(F(4), 0.0);  // no check load under the 2004 code
                EXPECT_EQ(F(5), 0.0);
                if (kind != 1 && s == 1) {
                    // Moments vanish at the support, in every row.
                    for (int r = 1; r <= 17; ++r) {
                        EXPECT_EQ(F(r), 0.0) << "row " << r;
                    }
                }
            }
            // Girder 1's basic combination with its own impact factor: γ0 = 1.1.
            if (g == 1) {
                const double r12 =
                    1.1 * (1.4 * impact * dr.at(kind, 1, 1, 5) + 1.2 * dr.at(kind, 1, 16, 5) +
                           1.12 * dr.at(kind, 1, 2, 5));
                EXPECT_NEAR(dr.at(kind, 1, 12, 5), r12, 2.0);
            }
        }
    }

    // 内力表: fifteen rows per computed girder, the same values cut to two decimals.
    EXPECT_EQ(QueryText(project, "SELECT count(*) FROM [内力表]"), "45");
    const double tableValue = std::stod(
        QueryText(project,
                  "SELECT [汽车] FROM [内力表] WHERE [梁号]='3号梁' AND [截面位置]='跨中截面' AND "
                  "[内力种类]='弯矩'"));
    EXPECT_NEAR(tableValue, dr.at(0, 3, 1, 5), 0.011);

    // Girder 1's own weight at mid-span, by hand. The edge block is prismatic: node lines at
    // 0, 1.3, 1.5, 1.7 m of widths 0.2, 0.2, 0.5, 1.6 m, A = 0.26 + 0.07 + 0.21 = 0.54 m²,
    // less the joint strip 0.2 m wide over the top 0.2 m: Ap = 0.50 m². Precast girder at
    // 25 kN/m³ over L = 29.5 m: 25 · 0.50 · L²/8 = 1359.766 kN·m; the three inner diaphragms
    // of 12 kN at L/4, L/2, 3L/4 (installation 0: all in the precast row) add 12 · (3.6875 +
    // 7.375 + 3.6875) = 177, so 1536.766. The cast-in-place row is the whole area at 25 less
    // the precast row: the joint, 25 · 0.04 · L²/8 = 108.781.
    const auto midSpan = [&](const char* column) {
        return std::stod(QueryText(project, std::string("SELECT [") + column +
                                                "] FROM [内力表] WHERE [梁号]='1号梁' AND "
                                                "[截面位置]='跨中截面' AND [内力种类]='弯矩'"));
    };
    EXPECT_NEAR(midSpan("预制砼梁"), 1536.766, 0.02);
    EXPECT_NEAR(midSpan("现浇砼"), 108.781, 0.01);
    EXPECT_NEAR(dr.at(0, 1, 9, 5), 1536.77, 0.011);

    // The report carries the force block of every computed girder.
    const std::string report = vantry::GbkToUtf8(ReadBytes(work / "t内力计算结果.txt"));
    EXPECT_NE(report.find("******主梁内力******* (KN.M)"), std::string::npos);
    EXPECT_NE(report.find(std::string(35, ' ') + "主梁梁号" + std::string(4, ' ') + "  3"),
              std::string::npos);
    EXPECT_NE(report.find("作用长期效应组合"), std::string::npos);
}

}  // namespace
