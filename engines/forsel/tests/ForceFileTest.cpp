#include "engines/forsel/ForceFile.h"

#include <gtest/gtest.h>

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
    const std::vector<std::string> lines = DrLines(forces, 1);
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

TEST(DrLinesTest, SpecialVehicleReplacesTheCombinationRows) {
    GirderForces forces = Numbered(1);
    const std::vector<std::string> lines = DrLines(forces, 3);
    // Rows 11, 12, 14, 17 of Moment, girder 1, section 1: r8 + r16 = 1108.1 + 1116.1 = 2224.2.
    for (int r : {11, 12, 14, 17}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(lines[static_cast<std::size_t>(r - 1)].substr(4, 9), "  2224.20");
    }
    // Shear: 2108.1 + 2116.1 = 4224.2; the other rows keep their values.
    EXPECT_EQ(lines[17 + 11].substr(4, 9), "  4224.20");
    EXPECT_EQ(lines[12].substr(4, 9), "  1113.10");
}

TEST(WriteDrTest, CrLfLinesAndNoTrailingLine) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("DR-test-" + std::to_string(::getpid()));
    {
        std::ofstream old(path);
        old << "old content that must go\n";
    }
    GirderForces forces = Numbered(1);
    WriteDr(path, forces, 1);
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
