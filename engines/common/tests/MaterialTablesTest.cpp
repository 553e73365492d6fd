// The code's material tables the main program and the engines share, against the code's
// tables copied by hand (main/testsupport/MaterialCases.h, which the main program's tests
// check too).
#include "engines/common/MaterialTables.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engines/common/RcConcreteGrades.h"
#include "main/testsupport/MaterialCases.h"

namespace engine::rules {
namespace {

using vantry::testing::kBarCases;
using vantry::testing::kConcreteCases;
using vantry::testing::kUnknownBarGrades;
using vantry::testing::kUnknownConcreteGrades;

// Compares kConcreteGrades with the hand-copied cases row by row; the size assertion comes first
// so that the indexed loop cannot read past the end of either array.
TEST(MaterialTables, TheConcreteGradesOfTheCode) {
    ASSERT_EQ(kConcreteGrades.size(), std::size(kConcreteCases));
    for (size_t i = 0; i < kConcreteGrades.size(); ++i) {
        const ConcreteGradeRow& row = kConcreteGrades[i];
        const auto& c = kConcreteCases[i];  // in the same ascending order
        EXPECT_EQ(row.grade, c.grade);
        EXPECT_EQ(row.number, c.number) << c.grade;
        EXPECT_DOUBLE_EQ(row.fck, c.fck) << c.grade;
        EXPECT_DOUBLE_EQ(row.fcd, c.fcd) << c.grade;
        EXPECT_DOUBLE_EQ(row.ftk, c.ftk) << c.grade;
        EXPECT_DOUBLE_EQ(row.ftd, c.ftd) << c.grade;
        EXPECT_EQ(row.ec, c.ec) << c.grade;
        // The lookup must return the address of this very table row, not an equal copy, so callers
        // can compare row pointers.
        EXPECT_EQ(FindConcreteGrade(c.grade), &row) << c.grade;
    }
    // Grades absent from the table must give nullptr rather than some nearby row.
    for (const char* grade : kUnknownConcreteGrades)
        EXPECT_EQ(FindConcreteGrade(grade), nullptr) << grade;
}

TEST(MaterialTables, TheReinforcedConcreteDesignTakesC20ToC70) {
    for (const auto& c : kConcreteCases) {
        // Inclusive on both ends: numbers 20 and 70 count as designed, while a grade numbered 75
        // would have to give nullptr.
        const bool designed = c.number >= 20 && c.number <= 70;
        const ConcreteGradeRow* row = FindRcConcreteGrade(c.grade);
        EXPECT_EQ(row != nullptr, designed) << c.grade;
        if (row) {
            // The reinforced-concrete lookup points into the same shared table as
            // FindConcreteGrade.
            EXPECT_EQ(row, FindConcreteGrade(c.grade)) << c.grade;
        }
    }
    for (const char* grade : kUnknownConcreteGrades)
        EXPECT_EQ(FindRcConcreteGrade(grade), nullptr) << grade;
}

TEST(MaterialTables, TheBarGradesOfTheCodeInThePickersOrder) {
    ASSERT_EQ(kBarGrades.size(), std::size(kBarCases));
    for (size_t i = 0; i < kBarGrades.size(); ++i) {
        EXPECT_EQ(kBarGrades[i].grade, kBarCases[i].grade);
        EXPECT_EQ(kBarGrades[i].fsd, kBarCases[i].fsd) << kBarCases[i].grade;
        // Order matters here: each bar case is matched to the row at the same index, and the
        // lookup must hand back that row's address.
        EXPECT_EQ(FindBarGrade(kBarCases[i].grade), &kBarGrades[i]);
    }
    for (const char* grade : kUnknownBarGrades)
        EXPECT_EQ(FindBarGrade(grade), nullptr) << grade;
    // The expected text joins the grade names with 、 and puts 或 before the last one.
    EXPECT_EQ(BarGradeList(), "R235、HRB335、HRB400或KL400");
}

}  // namespace
}  // namespace engine::rules
