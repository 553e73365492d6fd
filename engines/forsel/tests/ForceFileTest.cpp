#include "engines/forsel/ForceFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

#include "engines/common/EngineError.h"

namespace forsel {
namespace {

TEST(DynamicFactorRecordTest, FixedFieldsOfSixCharacters) {
    // Urban deck at L = 20: 1 + 20/100 = 1.2 and no frequency.
    EXPECT_EQ(DynamicFactorRecord({0.0F, 1.2F}), "   0.000 1.200");
    EXPECT_EQ(DynamicFactorRecord({9.138261F, 1.3752435F}), "   9.138 1.375");
    // 100 Hz does not fit F6.3.
    EXPECT_EQ(DynamicFactorRecord({100.0F, 1.45F}), "  ****** 1.450");
}

TEST(DrLineTest, NegativeRoundedAndTooWideValues) {
    ForceArray f(1, kLoadCaseRows, kForceSections);
    f(1, 1, 1) = -7.5F;       // a minus sign before the first digit
    f(1, 1, 2) = 1234.567F;   // rounded to two decimals
    f(1, 1, 3) = -99999.99F;  // the widest negative value
    f(1, 1, 4) = 1000000.0F;  // seven digits before the point: asterisks
    f(1, 1, 5) = -100000.0F;  // six digits and the sign: asterisks
    const std::string line = DrLine(f, 1, 1);
    EXPECT_EQ(line,
              std::string(4, ' ') + "    -7.50" + "  1234.57" + "-99999.99" + std::string(18, '*'));
    EXPECT_EQ(line.size(), 49U);
    // 999999.9 still fits (rounded 999999.88 of single precision).
    f(1, 2, 1) = 999999.9F;
    EXPECT_EQ(DrLine(f, 1, 2).substr(4, 9), "999999.88");
}

GirderForces Numbered(int girders) {
    // Every value tells its place: 1000·kind + 100·g + r + s/10.
    GirderForces forces(girders);
    int k = 0;
    for (ForceKind kind : kForceKinds) {
        ++k;
        for (int g = 1; g <= girders; ++g) {
            for (int r = 1; r <= kLoadCaseRows; ++r) {
                for (int s = 1; s <= kForceSections; ++s) {
                    forces.of(kind)(g, r, s) =
                        static_cast<float>(1000 * k + 100 * g + r) + static_cast<float>(s) / 10.0F;
                }
            }
        }
    }
    return forces;
}

TEST(DrLinesTest, OrderOfArraysGirdersAndRows) {
    GirderForces forces = Numbered(2);
    const std::vector<std::string> lines = DrLines(forces);
    ASSERT_EQ(lines.size(), 102U);  // 3·17·2
    // Line 1: Moment, girder 1, row 1; line 18: girder 2's Vehicle row of Moment;
    // line 35: girder 1's Vehicle row of Shear; line 102: ShearMoment, girder 2, row 17.
    EXPECT_EQ(lines[0], "      1101.10  1101.20  1101.30  1101.40  1101.50");
    EXPECT_EQ(lines[17].substr(4, 9), "  1201.10");
    EXPECT_EQ(lines[34].substr(4, 9), "  2101.10");
    EXPECT_EQ(lines[101].substr(40, 9), "  3217.50");
    // Without a special vehicle the combination rows are the arrays' own.
    EXPECT_EQ(lines[11].substr(4, 9), "  1112.10");
}

// One girder with a special vehicle, γ0 = 1.1. Each design row (11 正常使用, 12 基本组合,
// 14 短期, 17 长期) holds the larger of the code combination and the special vehicle's
// combination 1.1·(1.4·r8 + 1.2·r16), r8 + r16, 0.7·r8 + r16, 0.4·r8 + r16; a shear brings the
// moment of its own combination along. The other rows are written as they are.
TEST(DrLinesTest, SpecialVehicleGovernsTheDesignRowsOnlyWhereItsCombinationIsLarger) {
    GirderForces forces(1);
    const auto set = [&forces](int s, std::array<float, 3> r8, std::array<float, 3> r16,
                               std::array<std::array<float, 3>, 4> code) {
        int k = 0;
        for (ForceKind kind : kForceKinds) {
            ForceArray& f = forces.of(kind);
            const auto i = static_cast<std::size_t>(k++);
            f(1, row::SpecialLoad, s) = r8[i];
            f(1, row::AllDeadLoad, s) = r16[i];
            f(1, row::ServiceCharacteristic, s) = code[0][i];
            f(1, row::UltimateBasic, s) = code[1][i];
            f(1, row::ShortTermCombination, s) = code[2][i];
            f(1, row::LongTermCombination, s) = code[3][i];
        }
    };
    // Section 3: moment, shear, moment with the shear.
    //   r8 = 500, 200, 900; r16 = 1000, 100, 50.
    //   Special vehicle:  moment 1.1·(700 + 1200) = 2090, 1500, 1350, 1200;
    //                     shear  1.1·(280 + 120) = 440,   300,  240,  180;
    //                     its moment 1.1·(1260 + 60) = 1452, 950, 680, 410.
    set(3, {500.0F, 200.0F, 900.0F}, {1000.0F, 100.0F, 50.0F},
        {{{1700.0F, 280.0F, 1111.0F},     // 正常使用: the special shear governs
          {2000.0F, 420.0F, 1500.0F},     // 基本组合: the special moment and shear govern
          {1340.0F, 250.0F, 600.0F},      // 短期: the special moment governs, the shear not
          {1300.0F, 190.0F, 1717.0F}}});  // 长期: the code governs both
    // Section 5, signs as a deck may give them: the larger value is the algebraic one, as
    // the load cases' own maxima are taken. r8 = 0, 3, 0; r16 = −20, −10, −20.
    //   Special vehicle 基本组合: moment 1.1·1.2·(−20) = −26.4; shear 1.1·(4.2 − 12) = −8.58.
    set(5, {0.0F, 3.0F, 0.0F}, {-20.0F, -10.0F, -20.0F},
        {{{-30.0F, -4.0F, -5.0F},  // 正常使用: moment −20 > −30 governs, shear −7 < −4 not
          {-30.0F, -9.0F, -5.0F},  // 基本组合: moment −26.4 and shear −8.58 govern
          {-10.0F, -9.0F, -5.0F},  // 短期: code moment −10; shear 2.1 − 10 = −7.9 governs
          {-10.0F, -9.0F, -5.0F}}});  // 长期: code moment; shear 1.2 − 10 = −8.8 governs
    forces.moment(1, row::Vehicle, 3) = 123.0F;

    const SpecialGovernance governance = ApplySpecialVehicleToDesignRows(forces, 1.1F);
    const std::vector<std::string> lines = DrLines(forces);
    ASSERT_EQ(lines.size(), 51U);
    // Columns of section 3 and section 5 on the line of row r of array a (0 M, 1 V, 2 VM).
    const auto at = [&lines](int a, int r, int s) {
        return lines[static_cast<std::size_t>(17 * a + r - 1)].substr(
            static_cast<std::size_t>(4 + 9 * (s - 1)), 9);
    };
    struct Case {
        int r;
        const char* m3;
        const char* v3;
        const char* vm3;
        const char* m5;
        const char* v5;
        const char* vm5;
    };
    const Case cases[] = {
        {row::ServiceCharacteristic, "  1700.00", "   300.00", "   950.00", "   -20.00",
         "    -4.00", "    -5.00"},
        {row::UltimateBasic, "  2090.00", "   440.00", "  1452.00", "   -26.40", "    -8.58",
         "   -26.40"},
        {row::ShortTermCombination, "  1350.00", "   250.00", "   600.00", "   -10.00", "    -7.90",
         "   -20.00"},
        {row::LongTermCombination, "  1300.00", "   190.00", "  1717.00", "   -10.00", "    -8.80",
         "   -20.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(at(0, c.r, 3), c.m3);
        EXPECT_EQ(at(1, c.r, 3), c.v3);
        EXPECT_EQ(at(2, c.r, 3), c.vm3);
        EXPECT_EQ(at(0, c.r, 5), c.m5);
        EXPECT_EQ(at(1, c.r, 5), c.v5);
        EXPECT_EQ(at(2, c.r, 5), c.vm5);
    }
    // The load cases and the other combinations are written as they are: row 1, row 8,
    // row 13 (0 here) and row 16.
    EXPECT_EQ(at(0, row::Vehicle, 3), "   123.00");
    EXPECT_EQ(at(0, row::SpecialLoad, 3), "   500.00");
    EXPECT_EQ(at(0, row::SpecialCombination, 3), "     0.00");
    EXPECT_EQ(at(2, row::AllDeadLoad, 5), "   -20.00");
    // A section without loads stays 0 in every design row.
    EXPECT_EQ(at(1, row::UltimateBasic, 1), "     0.00");
    // Where the special vehicle's stands, the record says so, for the report's notes; the
    // moment with the shear goes with the shear.
    using K = ForceKind;
    EXPECT_TRUE(governance.governs(K::Moment, 1, row::UltimateBasic, 3));
    EXPECT_FALSE(governance.governs(K::Moment, 1, row::ServiceCharacteristic, 3));
    EXPECT_TRUE(governance.governs(K::Shear, 1, row::ServiceCharacteristic, 3));
    EXPECT_TRUE(governance.governs(K::ShearMoment, 1, row::ServiceCharacteristic, 3));
    EXPECT_FALSE(governance.governs(K::Shear, 1, row::LongTermCombination, 3));
    EXPECT_TRUE(governance.governs(K::Shear, 1, row::ShortTermCombination, 5));
    EXPECT_FALSE(governance.governs(K::Moment, 1, row::UltimateBasic, 1));
}

TEST(WriteDrTest, CrLfLinesAndNoTrailingLine) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("DR-test-" + std::to_string(::getpid()));
    {
        std::ofstream old(path);
        old << "old content that must go\n";
    }
    GirderForces forces = Numbered(1);
    WriteDr(path, forces);
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::filesystem::remove(path);
    // 51 lines of 49 characters, each followed by CR LF.
    ASSERT_EQ(text.size(), 51U * 51U);
    for (std::size_t i = 0; i < 51; ++i) {
        EXPECT_EQ(text.substr(i * 51 + 49, 2), "\r\n");
    }
    EXPECT_EQ(text.substr(0, 49), "      1101.10  1101.20  1101.30  1101.40  1101.50");
}

TEST(RequireFiniteResultsTest, NanOrInfinityStopsTheOutputs) {
    GirderForces forces(2);
    EXPECT_NO_THROW(RequireFiniteResults(forces, {{1.0F, 1.2F}, {1.0F, 1.2F}}));
    forces.shear(2, row::PrecastGirder, 1) = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(RequireFiniteResults(forces, {}), engine::EngineError);
    GirderForces clean(1);
    EXPECT_THROW(RequireFiniteResults(clean, {{std::numeric_limits<float>::infinity(), 1.45F}}),
                 engine::EngineError);
}

}  // namespace
}  // namespace forsel
