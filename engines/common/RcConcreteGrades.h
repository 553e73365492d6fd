#pragma once
// The concrete grades the reinforced-concrete engine designs with: those of its table of
// design compressive strengths. A girder of another grade is refused by it (input1.dat's first
// line), and by the main program before a computation drops any result.

#include <array>
#include <string_view>

namespace engine::rules {

inline constexpr std::array<std::string_view, 11> kRcConcreteGrades = {
    "C20", "C25", "C30", "C35", "C40", "C45", "C50", "C55", "C60", "C65", "C70"};

}  // namespace engine::rules
