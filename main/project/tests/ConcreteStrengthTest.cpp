// The concrete strengths the deck's strength record and the check diagrams take, against the
// code's tables copied by hand (main/testsupport/MaterialCases.h, which the engines' tests
// check too).
#include "main/project/ConcreteStrength.h"

#include <gtest/gtest.h>

#include "main/testsupport/MaterialCases.h"

namespace vantry {
namespace {

using testing::kConcreteCases;
using testing::kUnknownConcreteGrades;

TEST(ConcreteStrength, EveryGradeOfTheCode) {
    for (const auto& c : kConcreteCases) {
        const auto s = ConcreteStrengthOfGrade(QString::fromUtf8(c.grade));
        ASSERT_TRUE(s.has_value()) << c.grade;
        EXPECT_DOUBLE_EQ(s->fck, c.fck) << c.grade;
        EXPECT_DOUBLE_EQ(s->grade, c.number) << c.grade;
        EXPECT_DOUBLE_EQ(s->fcd, c.fcd) << c.grade;
        EXPECT_DOUBLE_EQ(s->ftk, c.ftk) << c.grade;
    }
}

TEST(ConcreteStrength, AGradeTheCodeLacksHasNoStrength) {
    for (const char* grade : kUnknownConcreteGrades) {
        EXPECT_FALSE(ConcreteStrengthOfGrade(QString::fromUtf8(grade)).has_value()) << grade;
        MaterialRow row;
        row.concreteGrade = QString::fromUtf8(grade);
        const ConcreteStrength s = GirderConcreteStrength(row);
        EXPECT_EQ(s.fck, 0) << grade;
        EXPECT_EQ(s.grade, 0) << grade;
        EXPECT_EQ(s.fcd, 0) << grade;
        EXPECT_EQ(s.ftk, 0) << grade;
        EXPECT_TRUE(UnknownGirderGrade(row, false).has_value()) << grade;
    }
}

// A reinforced-concrete girder needs a grade the reinforced-concrete engine designs with,
// C20 to C70; a prestressed girder takes any grade of the code.
TEST(ConcreteStrength, TheGradesAReinforcedConcreteGirderTakes) {
    for (const auto& c : kConcreteCases) {
        MaterialRow row;
        row.concreteGrade = QString::fromUtf8(c.grade);
        const bool designed = c.number >= 20 && c.number <= 70;
        EXPECT_EQ(UnknownGirderGrade(row, true).has_value(), !designed) << c.grade;
        EXPECT_FALSE(UnknownGirderGrade(row, false).has_value()) << c.grade;
    }
    MaterialRow c75;
    c75.concreteGrade = QStringLiteral("C75");
    EXPECT_EQ(UnknownGirderGrade(c75, true),
              QStringLiteral("上构材料信息中的预制梁混凝土强度等级“C75”不在C20至C70之间，"
                             "普通钢筋混凝土梁无法设计，请在材料信息中选择C20至C70之一"));
}

}  // namespace
}  // namespace vantry
