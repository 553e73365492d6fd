// The design strengths the engine looks up, against the code's tables copied by hand
// (main/testsupport/MaterialCases.h, which the main program's tests check too).
#include <gtest/gtest.h>

#include <optional>

#include "main/testsupport/MaterialCases.h"
#include "rcengine/BeamDesignEngine.h"

namespace armaton {
namespace {

using vantry::testing::kBarCases;
using vantry::testing::kConcreteCases;
using vantry::testing::kUnknownBarGrades;
using vantry::testing::kUnknownConcreteGrades;

TEST(Materials, ConcreteStrengthsOfTheCode) {
    for (const auto& c : kConcreteCases) {
        // fcd only for the grades the design takes (C20 to C70), ftd for every grade.
        const std::optional<double> fcd = ConcreteFcd(c.grade);
        if (c.number >= 20 && c.number <= 70) {
            ASSERT_TRUE(fcd.has_value()) << c.grade;
            EXPECT_DOUBLE_EQ(*fcd, c.fcd) << c.grade;
        } else {
            EXPECT_FALSE(fcd.has_value()) << c.grade;
        }
        EXPECT_DOUBLE_EQ(ConcreteFtd(c.grade), c.ftd) << c.grade;
    }
    // A grade no table has: no fcd, and the ftd of the highest grade.
    for (const char* grade : kUnknownConcreteGrades) {
        EXPECT_FALSE(ConcreteFcd(grade).has_value()) << grade;
        EXPECT_DOUBLE_EQ(ConcreteFtd(grade), 2.14) << grade;
    }
}

TEST(Materials, BarStrengthsOfTheCode) {
    for (const auto& b : kBarCases) {
        const std::optional<double> fsd = SteelFsd(b.grade);
        ASSERT_TRUE(fsd.has_value()) << b.grade;
        EXPECT_DOUBLE_EQ(*fsd, b.fsd) << b.grade;
    }
    for (const char* grade : kUnknownBarGrades)
        EXPECT_FALSE(SteelFsd(grade).has_value()) << grade;
}

}  // namespace
}  // namespace armaton
