#pragma once
// Entered values at and just beyond the ends of their deck rules, each with whether the rule
// keeps it. The engines' deck reader (engines/common/tests/DeckReaderTest.cpp) and the data
// check (main/forms/tests/EnteredRangesTest.cpp) judge this one table, so that the one range
// test they share cannot move an end for one of them only.

namespace vantry::testing {

struct RuleEdgeCase {
    const char* table;   // the settings table the value is entered in
    const char* column;  // its column; the deck value is the entered one (scale 1)
    double value;
    bool inside;
};

inline constexpr RuleEdgeCase kRuleEdgeCases[] = {
    // 行车道数: 1 to 20 lanes (a whole number: the ends are off by one or not).
    {"上构主跨横向信息", "行车道数", 0, false},
    {"上构主跨横向信息", "行车道数", 1, true},
    {"上构主跨横向信息", "行车道数", 20, true},
    {"上构主跨横向信息", "行车道数", 21, false},
    // 车行道宽度: 0.5 m to 100 m.
    {"上构主跨横向信息", "车行道宽度", 0.4999, false},
    {"上构主跨横向信息", "车行道宽度", 0.5, true},
    {"上构主跨横向信息", "车行道宽度", 100, true},
    {"上构主跨横向信息", "车行道宽度", 100.0001, false},
};

}  // namespace vantry::testing
