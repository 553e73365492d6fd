#pragma once
// The concrete grades the reinforced-concrete engine designs with: C20 to C70 of the code's
// concrete table, the grades it takes a design compressive strength for. A girder of another
// grade is refused by it (input1.dat's first line), and by the main program before a
// computation drops any result.

#include <span>
#include <string_view>

#include "engines/common/MaterialTables.h"

namespace engine::rules {

inline constexpr std::span<const ConcreteGradeRow> kRcConcreteGrades =
    std::span(kConcreteGrades).subspan<1, 11>();
static_assert(kRcConcreteGrades.front().grade == "C20" && kRcConcreteGrades.back().grade == "C70");

// The row of a grade the engine designs with; nullptr for any other text.
constexpr const ConcreteGradeRow* FindRcConcreteGrade(std::string_view grade) {
    for (const ConcreteGradeRow& row : kRcConcreteGrades)
        if (row.grade == grade)
            return &row;
    return nullptr;
}

}  // namespace engine::rules
